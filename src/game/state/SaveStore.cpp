#include "game/state/SaveStore.h"

#include "SavePassphrase.h"
#include "engine/core/Log.h"
#include "game/state/AtomicFile.h"
#include "game/state/SaveDataJson.h"

#include <system_error>

namespace game {

SaveStore::SaveStore(std::filesystem::path file) : SaveStore(std::move(file), std::string(kSavePassphrase)) {}

SaveStore::SaveStore(std::filesystem::path file, std::string passphrase)
    : m_file(std::move(file)), m_passphrase(std::move(passphrase)) {}

std::filesystem::path SaveStore::damagedCopy() const {
    std::filesystem::path copy = m_file;
    copy += ".damaged";
    return copy;
}

SaveStore::ReadResult SaveStore::Read() const {
    ReadResult result;
    std::error_code ec;
    auto status = std::filesystem::status(m_file, ec);
    if (!std::filesystem::exists(status)) {
        result.status = Status::Missing;
        result.reason = "there is no file " + m_file.string();
        return result;
    }
    if (std::filesystem::is_regular_file(status)) {
        auto size = std::filesystem::file_size(m_file, ec);
        if (!ec && size > kMaxFileBytes) {
            result.status = Status::Damaged;
            result.reason = "the file has " + std::to_string(size) + " bytes, far more than a save file";
            return result;
        }
    }
    std::string readError;
    auto text = ReadWholeFile(m_file, readError);
    if (!text) {
        result.status = Status::Unreadable;
        result.reason = readError;
        return result;
    }
    SaveTextDecoding decoded = DecodeSaveText(*text, m_passphrase);
    if (!decoded.Ok()) {
        result.status = decoded.fault == SaveFileFault::KeyDerivation ? Status::Unreadable : Status::Damaged;
        result.reason = decoded.reason;
        return result;
    }
    SaveDataJsonRead mapped = ReadSaveDataJson(decoded.json);
    result.json = std::move(decoded.json);
    if (!mapped.data) {
        result.status = Status::Damaged;
        result.reason = "its JSON cannot be read: " + mapped.error;
        return result;
    }
    result.status = Status::Ok;
    result.data = std::move(*mapped.data);
    result.notes = std::move(mapped.notes);
    return result;
}

SaveData SaveStore::Load() {
    RemoveStaleAtomicTempFiles(m_file);
    ReadResult result = Read();
    m_damagedPending = false;
    switch (result.status) {
    case Status::Ok:
        break;
    case Status::Missing:
        engine::Log::Warning(
            "The specified identifier (" + m_file.filename().string() +
            ") does not exists. please use Exists () to check for existent before calling Load.\n"
            "returning the default(T) instance.");
        break;
    case Status::Unreadable:
        engine::Log::Error("Save file " + m_file.string() + " cannot be read (" + result.reason +
                           "); using the default record.");
        break;
    case Status::Damaged:
        m_damagedPending = true;
        engine::Log::Error("Save file " + m_file.string() + " cannot be decoded (" + result.reason +
                           "); using the default record. The file is kept as " +
                           damagedCopy().filename().string() + " when the next save replaces it.");
        break;
    }
    return std::move(result.data);
}

bool SaveStore::Save(const SaveData& data) {
    std::string error;
    auto text = EncodeSaveText(WriteSaveDataJson(data), m_passphrase, error);
    if (!text) {
        engine::Log::Error("Cannot write the save file " + m_file.string() + ": " + error +
                           "; the progress stays in memory.");
        return false;
    }
    if (m_damagedPending) {
        // A rename, not a copy: it cannot run out of space, and the new file replaces a damaged one either
        // way.
        std::error_code ec;
        std::filesystem::rename(m_file, damagedCopy(), ec);
        if (ec && std::filesystem::exists(m_file)) {
            engine::Log::Error("Cannot keep the damaged save file as " + damagedCopy().string() + ": " +
                               ec.message());
        }
        m_damagedPending = false;
    }
    if (auto failure = ReplaceFileAtomically(m_file, *text)) {
        engine::Log::Error("Cannot write the save file " + m_file.string() + ": " + *failure +
                           "; the progress stays in memory.");
        return false;
    }
    return true;
}

} // namespace game
