#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/Encryptor.h"

namespace game {

/// Reads and writes the progress file: Base64 of the record's compact JSON, one line.
///
/// One game at a time owns the data folder: reading the record takes the folder's lock (a file
/// beside the record that the system lets go of when the game ends, however it ends), and only
/// the game that holds it writes the record. A game that has not read the record never writes
/// it.
///
/// T is a record with `ToJson()` and a static
/// `FromJson(json, std::vector<std::string>* defaulted) -> std::optional<T>`.
class PlayerProgressHelper {
public:
    /// The data folder followed by "/qzpp"; computed once for each data folder in use.
    static const std::string& SaveFilePath();
    /// Where the content of a save file that held no readable record is kept before a fresh
    /// record replaces it (the latest such content): the save file followed by ".unreadable".
    static std::string UnreadableFilePath();
    /// The data folder's lock: the save file followed by ".lock".
    static std::string LockFilePath();

    /// The saved record; with no file a fresh record, saved at once. Never fails:
    /// - a second game on the same data folder reads the record and plays on without saving;
    /// - content that holds no record is kept at UnreadableFilePath() and a fresh record
    ///   replaces it (when it cannot be kept, nothing is saved over it);
    /// - a file that cannot be read at all (no permission, an I/O error, not a regular file) is
    ///   left alone: the game plays with a fresh record and saves nothing over it.
    template <class T>
    static T ReadPlayerProgress() {
        std::string content;
        switch (ReadSaveText(content)) {
            case Found::Nothing:
                break;
            case Found::Text: {
                std::vector<std::string> defaulted;
                if (std::optional<T> record = DecodeSaveText<T>(content, &defaulted)) {
                    ReportDefaulted(defaulted);
                    return *record;
                }
                SetAsideUnreadable(content);
                break;
            }
            case Found::Unreadable:
                return T{};
        }
        T fresh{};
        SavePlayerProgress(fresh);
        return fresh;
    }

    /// The record that a save file's content holds, or nothing when it holds none. A byte-order
    /// mark before the text and white space in it are skipped; keys whose values are not of their
    /// field take their defaults (named in `defaulted`). Touches no file: ReadPlayerProgress reads
    /// the file through it, and checks of a file's content can use it alone.
    template <class T>
    static std::optional<T> DecodeSaveText(const std::string& content,
                                           std::vector<std::string>* defaulted = nullptr) {
        std::string_view text = content;
        if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
        const std::string json = Encryptor::DecryptBase64(std::string(text));
        if (json.empty()) return std::nullopt;
        const nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
        if (parsed.is_discarded()) return std::nullopt;
        return T::FromJson(parsed, defaulted);
    }

    /// Replaces the file with the record as a whole: until the new content is complete the old
    /// one stays readable. Writes nothing unless SavesProgress(). A failure is logged as an error
    /// and the game goes on.
    template <class T>
    static void SavePlayerProgress(const T& progress) {
        WriteSaveText(Encryptor::EncryptBase64(progress.ToJson().dump()));
    }

    /// Whether saves are written: the record of the current data folder was read by this game,
    /// which owns the folder, and the read left nothing that a save would destroy.
    static bool SavesProgress();

private:
    enum class Found { Nothing, Text, Unreadable };
    /// Claims the data folder and reads the file into `content`.
    static Found ReadSaveText(std::string& content);
    static void WriteSaveText(const std::string& text);
    static void SetAsideUnreadable(const std::string& content);
    static void ReportDefaulted(const std::vector<std::string>& keys);
};

}  // namespace game
