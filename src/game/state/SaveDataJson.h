#pragma once

#include "game/state/SaveData.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// The record as the save file's compact JSON: no spaces, members in the file's fixed order.
std::string WriteSaveDataJson(const SaveData& data);

struct SaveDataJsonRead {
    /// The mapped record; empty when the text is not UTF-8, not JSON, or a member has the wrong type or
    /// range.
    std::optional<SaveData> data;
    /// Why `data` is empty.
    std::string error;
    /// Unknown members ignored and missing members defaulted: not faults, but worth telling a support person.
    std::vector<std::string> notes;
    /// Members outside their domain (a negative count, a required vehicle past 4) that fell back to a safe
    /// value: the record is usable, but the file is damaged and worth keeping.
    std::vector<std::string> repairs;
};

/// Maps JSON text by member name onto a default record: order free, unknown members ignored, missing members
/// keep the default (inside a level object: false, zero, zero duration). A leading UTF-8 byte-order mark is
/// skipped. A "levels" array shorter than 15 keeps the default table's later entries; entries past 15 are
/// ignored. A value outside its domain falls back (see `repairs`).
SaveDataJsonRead ReadSaveDataJson(std::string_view text);

/// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsValidUtf8(std::string_view bytes);

/// Drops a leading UTF-8 byte-order mark.
std::string_view SkipUtf8Bom(std::string_view text);

} // namespace game
