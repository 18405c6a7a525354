#include <bit>
#include <optional>
#include <string>

#include "engine/io/Application.h"
#include "engine/io/FileSystem.h"
#include "fuzz/targets/FuzzTarget.h"
#include "fuzz/targets/MemoryFileSystem.h"
#include "fuzz/targets/PropertyViolation.h"
#include "game/core/DateTime.h"
#include "game/core/Encryptor.h"
#include "game/core/PlayerProgress.h"
#include "game/core/PlayerProgressHelper.h"

namespace fuzz {

namespace {

using game::Encryptor;
using game::PlayerProgress;
using game::PlayerProgressHelper;

constexpr const char* kDataFolder = "/brickloop-fuzz-data";

// The data folder lives in memory; the layer stays installed for the rest of the process.
MemoryFileSystem& dataFolder() {
    static MemoryFileSystem* memory = nullptr;
    if (!memory || &engine::FileSystem::Get() != memory) {
        auto layer = std::make_unique<MemoryFileSystem>(kDataFolder);
        memory = layer.get();
        engine::FileSystem::Install(std::move(layer));
    }
    engine::Application::SetPersistentDataPath(kDataFolder);
    return *memory;
}

bool sameRecord(const PlayerProgress& a, const PlayerProgress& b) {
    return a.ToJson() == b.ToJson() && std::bit_cast<std::uint64_t>(a.appQuitTime) ==
                                           std::bit_cast<std::uint64_t>(b.appQuitTime);
}

bool isOneLineOfBase64(const std::string& text) {
    if (text.size() % 4 != 0) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool alphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                              (c >= '0' && c <= '9') || c == '+' || c == '/';
        const bool padding = c == '=' && i + 2 >= text.size();
        if (!alphabet && !padding) return false;
    }
    return true;
}

// Reads `content` as the save file the way the game manager does, and checks what the reader
// promises: a record, always; the file's own record when it holds one (and the file left as it
// was); else a fresh record that replaces the file, the content kept beside it. Whatever was read
// saves and reads back the same.
void readSaveFile(const std::string& content) {
    MemoryFileSystem& folder = dataFolder();
    const std::string& path = PlayerProgressHelper::SaveFilePath();
    folder.files.clear();
    folder.files[path] = content;

    const std::optional<PlayerProgress> held =
        PlayerProgressHelper::DecodeSaveText<PlayerProgress>(content);
    PlayerProgress read = PlayerProgressHelper::ReadPlayerProgress<PlayerProgress>();
    read.FillData();

    const std::string fresh = Encryptor::EncryptBase64(PlayerProgress{}.ToJson().dump());
    if (held) {
        Require(sameRecord(read, *held), "the reader gave another record than the file holds");
        Require(folder.files[path] == content, "reading a readable file rewrote it");
    } else {
        Require(sameRecord(read, PlayerProgress{}),
                "an unreadable file gave a record that is not fresh");
        Require(folder.files[path] == fresh,
                "an unreadable file was not replaced by a fresh record");
        const auto kept = folder.files.find(PlayerProgressHelper::UnreadableFilePath());
        Require(content.empty() ? kept == folder.files.end()
                                : kept != folder.files.end() && kept->second == content,
                "the content of an unreadable file was not kept beside it");
    }
    Require(read.Level >= 0, "a record with a negative level was read");

    const game::DateTime& quit = read.appQuitDateTime;
    Require(quit.millisecondsSinceEpoch() >= 0 &&
                quit.millisecondsSinceEpoch() <= game::DateTime::kMaxMilliseconds,
            "the quit date left the calendar");
    Require(quit.ToString().size() == 23,
            "the quit date does not print as a date: " + quit.ToString());

    PlayerProgressHelper::SavePlayerProgress(read);
    const std::string saved = folder.files[path];
    Require(isOneLineOfBase64(saved), "a saved file is not one line of Base64");
    const std::optional<PlayerProgress> back =
        PlayerProgressHelper::DecodeSaveText<PlayerProgress>(saved);
    Require(back && sameRecord(*back, read), "a saved record did not read back the same");
}

}  // namespace

void SaveFile(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // The codec itself: any bytes encode and decode back to themselves.
    const std::string encoded = Encryptor::EncryptBase64(bytes);
    Require(isOneLineOfBase64(encoded), "Base64 text with a foreign character");
    Require(Encryptor::DecryptBase64(encoded) == bytes, "bytes did not decode back to themselves");
    readSaveFile(bytes);
}

void ProgressJson(const std::uint8_t* data, std::size_t size) {
    readSaveFile(Encryptor::EncryptBase64(std::string(reinterpret_cast<const char*>(data), size)));
}

}  // namespace fuzz
