/*
 * Turns the save file into a record and back, and moves a file it could not fully use to another
 * name before a new one takes its place. Read only classifies what is on disk; Load acts on that
 * result and sets m_damagedPending and m_refuseSave, which Save then obeys. A store that has not
 * run Load has both flags false, so its Save writes straight over what is there. KeepAside does
 * the renaming for both and leaves the message that TakePlayerNotice hands out.
 */
#include "game/state/SaveStore.h"

#include "SavePassphrase.h"
#include "engine/core/FileStamp.h"
#include "engine/core/Log.h"
#include "game/state/AtomicFile.h"
#include "game/state/SaveDataJson.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <cstdio>
#include <system_error>

namespace game {
namespace {

std::string KeptPrefix(const std::filesystem::path& file) {
    return file.filename().string() + ".damaged-";
}

std::string Joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) {
        out += (out.empty() ? "" : "; ") + item;
    }
    return out;
}

} // namespace

SaveStore::SaveStore(std::filesystem::path file) : SaveStore(std::move(file), std::string(kSavePassphrase)) {}

SaveStore::SaveStore(std::filesystem::path file, std::string passphrase)
    : m_file(std::move(file)), m_passphrase(std::move(passphrase)) {}

SaveStore::ReadResult SaveStore::Read() const {
    ReadResult result;
    std::error_code ec;
    // symlink_status: a dangling link is still something in the way of the file, not a missing file.
    if (!std::filesystem::exists(std::filesystem::symlink_status(m_file, ec))) {
        result.status = Status::Missing;
        result.reason = "there is no file " + m_file.string();
        return result;
    }
    FileRead read = ReadFileAtMost(m_file, kMaxFileBytes);
    switch (read.outcome) {
    case FileRead::Outcome::Ok:
        break;
    case FileRead::Outcome::Missing:
    case FileRead::Outcome::NotRegular:
    case FileRead::Outcome::TooLarge:
        // Something in place of the file that is no save file: a dangling link, a folder, a FIFO, a device.
        result.status = Status::Damaged;
        result.reason = read.reason;
        return result;
    case FileRead::Outcome::Unreadable:
        result.status = Status::Unreadable;
        result.reason = read.reason;
        return result;
    }
    try {
        SaveTextDecoding decoded = DecodeSaveText(read.content, m_passphrase);
        if (!decoded.Ok()) {
            // A failed key derivation says nothing about the file's contents, so it counts as
            // Unreadable, and Load tries to move the file away at once instead of waiting for a
            // save.
            result.status = decoded.fault == SaveFileFault::KeyDerivation ? Status::Unreadable : Status::Damaged;
            result.reason = decoded.reason;
            return result;
        }
        SaveDataJsonRead mapped = ReadSaveDataJson(decoded.json);
        // Moved only after ReadSaveDataJson has used the text, and before the check below, so that
        // a caller gets the JSON even when it does not map.
        result.json = std::move(decoded.json);
        if (!mapped.data) {
            result.status = Status::Damaged;
            result.reason = "its JSON cannot be read: " + mapped.error;
            return result;
        }
        result.status = Status::Ok;
        result.data = std::move(*mapped.data);
        result.notes = std::move(mapped.notes);
        result.repairs = std::move(mapped.repairs);
    } catch (const std::exception& error) {
        // Drops whatever was filled in before the exception, so the result carries the default
        // record and no JSON.
        result = ReadResult{};
        result.status = Status::Damaged;
        result.reason = std::string("it cannot be decoded: ") + error.what();
    }
    return result;
}

SaveData SaveStore::Load() {
    RemoveStaleAtomicTempFiles(m_file);
    ReadResult result = Read();
    m_damagedPending = false;
    m_refuseSave = false;
    switch (result.status) {
    case Status::Ok:
        if (!result.repairs.empty()) {
            // The repaired record is used, yet the next save would wipe out the original values,
            // hence the same flag as for a damaged file.
            m_damagedPending = true;
            engine::Log::Error("Save file " + m_file.string() + " holds values outside their range (" +
                               Joined(result.repairs) +
                               "); the rest of the record is used, and the file is kept beside it when the "
                               "next save replaces it.");
        }
        break;
    case Status::Missing:
        engine::Log::Warning(
            "The specified identifier (" + m_file.filename().string() +
            ") does not exists. please use Exists () to check for existent before calling Load.\n"
            "returning the default(T) instance.");
        break;
    case Status::Unreadable:
        // Never written over: what could not be read may be the player's whole progress.
        if (KeepAside()) {
            engine::Log::Error("Save file " + m_file.string() + " cannot be read (" + result.reason +
                               "); using the default record. The file is kept as " + m_keptAs.string() + ".");
        } else {
            // Holds until another Load clears it; without it the next save would replace a file
            // that has no copy.
            m_refuseSave = true;
            m_notice = "Your progress could not be read; it has been kept in " + m_file.string();
            engine::Log::Error("Save file " + m_file.string() + " cannot be read (" + result.reason +
                               ") nor set aside; using the default record, and no save replaces the file "
                               "in this run.");
        }
        break;
    case Status::Damaged:
        // Nothing is moved yet, so the player notice appears only once a Save has called
        // KeepAside.
        m_damagedPending = true;
        engine::Log::Error("Save file " + m_file.string() + " cannot be decoded (" + result.reason +
                           "); using the default record. The file is kept beside it when the next save "
                           "replaces it.");
        break;
    }
    return std::move(result.data);
}

bool SaveStore::KeepAside() {
    // A bare file name has an empty parent path, which cannot be listed, so the current folder
    // stands in.
    const std::filesystem::path folder = m_file.parent_path().empty() ? "." : m_file.parent_path();
    const std::string prefix = KeptPrefix(m_file);
    const std::string stem = prefix + engine::UtcFileStamp() + "-";
    std::error_code ec;
    std::vector<std::filesystem::path> kept;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().filename().string().starts_with(prefix)) {
            kept.push_back(entry.path());
        }
    }
    // Past the highest number of this second, so that a name freed by pruning is not reused out of order.
    int next = 1;
    for (const auto& path : kept) {
        const std::string name = path.filename().string();
        // Only names of this second with exactly three characters after the stem count: with -001
        // and -003 present, next becomes 4 and the new name ends in -004.
        if (name.size() == stem.size() + 3 && name.starts_with(stem)) {
            next = std::max(next, std::atoi(name.c_str() + stem.size()) + 1);
        }
    }
    char counter[16];
    // Zero padding makes the text order match the number order, 002 before 010, which the sort
    // below depends on.
    std::snprintf(counter, sizeof counter, "%03d", next);
    const std::filesystem::path target = folder / (stem + counter);
    // A rename, not a copy: it cannot run out of space and moves a folder or a link as well.
    std::filesystem::rename(m_file, target, ec);
    if (ec) {
        engine::Log::Error("Cannot keep " + m_file.string() + " as " + target.string() + ": " + ec.message());
        return false;
    }
    m_keptAs = target;
    m_notice = "Your progress could not be read; it has been kept in " + target.string();

    // The listing was taken before the rename, so the new file is added by hand to count towards
    // the limit.
    kept.push_back(target);
    // The front of the sorted list is taken as the oldest, which requires UtcFileStamp to give
    // text that sorts in time order.
    std::sort(kept.begin(), kept.end());
    // With seven entries and a limit of five, i stops at 2 and only the first two are candidates
    // for removal. Adding to i rather than subtracting from the size avoids unsigned wrap-around
    // when fewer than five are kept.
    for (std::size_t i = 0; i + kKeptDamagedFiles < kept.size(); ++i) {
        // A folder once in the way may hold anything of the player's; only files and links go.
        if (!std::filesystem::is_directory(std::filesystem::symlink_status(kept[i], ec))) {
            std::filesystem::remove(kept[i], ec);
        }
    }
    return true;
}

bool SaveStore::Save(const SaveData& data) {
    if (m_refuseSave) {
        engine::Log::Error("Not writing the save file " + m_file.string() +
                           ": it could not be read and could not be set aside; the progress stays in memory.");
        return false;
    }
    std::string error;
    // Encoding comes before the old file is touched, so a failure here leaves it under its own
    // name.
    auto text = EncodeSaveText(WriteSaveDataJson(data), m_passphrase, error);
    if (!text) {
        engine::Log::Error("Cannot write the save file " + m_file.string() + ": " + error +
                           "; the progress stays in memory.");
        return false;
    }
    if (m_damagedPending) {
        std::error_code ec;
        const bool present = std::filesystem::exists(std::filesystem::symlink_status(m_file, ec));
        if (present && !KeepAside()) {
            engine::Log::Error("Not writing the save file " + m_file.string() +
                               ": the damaged file there cannot be kept; the progress stays in memory.");
            return false;
        }
        // The old file is now out of the way, so a retry after a failed write below does not set
        // anything aside again.
        m_damagedPending = false;
    }
    if (auto failure = ReplaceFileAtomically(m_file, *text)) {
        engine::Log::Error("Cannot write the save file " + m_file.string() + ": " + *failure +
                           "; the progress stays in memory.");
        return false;
    }
    return true;
}

std::string SaveStore::TakePlayerNotice() {
    std::string notice;
    // Swapping with an empty string guarantees that m_notice is empty afterwards, which a move
    // would not.
    notice.swap(m_notice);
    return notice;
}

} // namespace game
