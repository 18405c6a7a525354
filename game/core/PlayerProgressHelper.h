#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "game/core/Encryptor.h"

namespace game {

/// Reads and writes the progress file: Base64 of the record's compact JSON, one line.
///
/// T is a record with `ToJson()` and a static `FromJson(json) -> std::optional<T>`.
class PlayerProgressHelper {
public:
    /// The data folder followed by "/qzpp"; computed once for each data folder in use.
    static const std::string& SaveFilePath();

    /// The saved record; with no file, or one that holds no readable record, a fresh record,
    /// saved at once. Never fails.
    template <class T>
    static T ReadPlayerProgress() {
        if (std::optional<std::string> content = ReadSaveText()) {
            if (std::optional<T> record = DecodeSaveText<T>(*content)) return *record;
            ReportUnreadable();
        }
        T fresh{};
        SavePlayerProgress(fresh);
        return fresh;
    }

    /// The record that a save file's content holds, or nothing when it holds none. Touches no
    /// file: ReadPlayerProgress reads the file through it, and checks of a file's content can
    /// use it alone.
    template <class T>
    static std::optional<T> DecodeSaveText(const std::string& content) {
        const std::string json = Encryptor::DecryptBase64(content);
        if (json.empty()) return std::nullopt;
        const nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
        if (parsed.is_discarded()) return std::nullopt;
        return T::FromJson(parsed);
    }

    /// Replaces the file with the record as a whole: until the new content is complete the old
    /// one stays readable. A failure is logged as an error and the game goes on.
    template <class T>
    static void SavePlayerProgress(const T& progress) {
        WriteSaveText(Encryptor::EncryptBase64(progress.ToJson().dump()));
    }

private:
    /// The file's content; nothing when there is no file. A file that cannot be read gives
    /// empty text (it is then replaced like an unreadable one).
    static std::optional<std::string> ReadSaveText();
    static void WriteSaveText(const std::string& text);
    static void ReportUnreadable();
};

}  // namespace game
