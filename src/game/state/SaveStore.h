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
    /// Damaged files kept beside the save file, the newest ones; older ones are removed.
    static constexpr std::size_t kKeptDamagedFiles = 5;

    enum class Status {
        Ok,
        /// No file or folder of that name.
        Missing,
        /// It exists but cannot be read (no permission, an I/O error, the crypto library failing).
        Unreadable,
        /// It reads but does not decode: damaged, another pass phrase, JSON that does not map, or not a
        /// regular file at all (a folder, a FIFO, a device).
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
        /// Members outside their domain that fell back; with any, the file counts as damaged and is kept.
        std::vector<std::string> repairs;
    };

    /// With the pass phrase of this build.
    explicit SaveStore(std::filesystem::path file);
    SaveStore(std::filesystem::path file, std::string passphrase);

    const std::filesystem::path& file() const { return m_file; }
    /// Where the last damaged or unreadable file was kept ("<name>.damaged-<UTC time>-<n>"); empty when
    /// none was kept by this store.
    std::filesystem::path damagedCopy() const { return m_keptAs; }

    /// Reads and decodes the file; no log line and no side effect.
    ReadResult Read() const;

    /// The record to use: the file's, or the default one with a log line (a warning for a missing file, an
    /// error for a damaged or unreadable one). A damaged file is remembered, to be kept by the next Save; an
    /// unreadable one is set aside at once, and while it cannot be, Save refuses to replace it.
    SaveData Load();

    /// Writes the record, replacing the file atomically; first keeps a damaged file that Load found. False,
    /// with an error logged, when the file cannot be written or what Load could not read cannot be kept
    /// aside; the old file then stays.
    bool Save(const SaveData& data);

    /// Load found a damaged file that the next Save will keep.
    bool damagedPending() const { return m_damagedPending; }

    /// The one-time message for the player when progress could not be read, naming where it was kept;
    /// empty otherwise. Taking it clears it.
    std::string TakePlayerNotice();

private:
    // Renames the file to a new time-stamped name and removes the oldest kept files past the limit.
    bool KeepAside();

    std::filesystem::path m_file;
    std::string m_passphrase;
    bool m_damagedPending = false;
    bool m_refuseSave = false;
    std::filesystem::path m_keptAs;
    std::string m_notice;
};

} // namespace game
