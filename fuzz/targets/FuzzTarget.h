#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace fuzz {

/// One fuzz target: it feeds an input to one of the game's readers and checks what the reader
/// promises. Bad content refused with a ContentError is a good outcome; a crash, a hang, an
/// exception of another kind or a PropertyViolation is a fault.
struct FuzzTarget {
    /// Also the name of the target's folder under fuzz/ (corpus/, regressions/).
    const char* name;
    void (*run)(const std::uint8_t* data, std::size_t size);
};

/// The save file's content, read by the game's progress reader.
void SaveFile(const std::uint8_t* data, std::size_t size);
/// The JSON text inside the save file: encoded as the game encodes it, then read the same way.
void ProgressJson(const std::uint8_t* data, std::size_t size);
/// A level file, parsed and built into a level template.
void LevelFile(const std::uint8_t* data, std::size_t size);
/// A configuration asset, read as every configuration class.
void Configuration(const std::uint8_t* data, std::size_t size);

/// Every target.
std::span<const FuzzTarget> AllTargets();

/// Once per fuzzing process: no console log (a refused input logs; millions of them would only
/// slow the fuzzer down).
void QuietProcess();

}  // namespace fuzz
