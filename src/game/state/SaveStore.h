#pragma once

#include "game/state/SaveData.h"
#include "game/state/SaveFileCodec.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace game {

/// One save file on disk: reads it into a record and writes a record to it. Knows nothing of the engine, so
/// the save tool and tests use it as the game's DataStore does.
class SaveStore {
public:
    /// A save file is about 2 KB; anything past this is not one, and is not read into memory.
    static constexpr std::uintmax_t kMaxFileBytes = 1u << 20;

    enum class Status {
        Ok,
        /// No file or folder of that name.
        Missing,
        /// It exists but cannot be read (a folder, no permission, an I/O error, the crypto library failing).
        Unreadable,
        /// It reads but does not decode: damaged, another pass phrase, or JSON that does not map.
        Damaged,
    };

    struct ReadResult {
        Status status = Status::Missing;
        /// Why the status is not Ok; never holds the pass phrase.
        std::string reason;
        /// The decrypted JSON text, whenever the layers around it came off (even if it does not map).
        std::optional<std::string> json;
        /// The file's record when Ok, else the default record.
        SaveData data;
        /// Members ignored or defaulted while mapping.
        std::vector<std::string> notes;
    };

    /// With the pass phrase of this build.
    explicit SaveStore(std::filesystem::path file);
    SaveStore(std::filesystem::path file, std::string passphrase);

    const std::filesystem::path& file() const { return m_file; }
    /// Where a damaged file is kept before Save replaces it: the file's name with ".damaged" added.
    std::filesystem::path damagedCopy() const;

    /// Reads and decodes the file; no log line and no side effect.
    ReadResult Read() const;

    /// The record to use: the file's, or the default one with a log line (a warning for a missing file, an
    /// error for a damaged or unreadable one). A damaged file is remembered, to be kept by the next Save.
    SaveData Load();

    /// Writes the record, replacing the file atomically; first keeps a damaged file that Load found as
    /// damagedCopy(). False, with an error logged, when the file cannot be written; the old file then stays.
    bool Save(const SaveData& data);

    /// Load found a damaged file that the next Save will keep.
    bool damagedPending() const { return m_damagedPending; }

private:
    std::filesystem::path m_file;
    std::string m_passphrase;
    bool m_damagedPending = false;
};

} // namespace game
