/*
 * Turns a SaveData record into compact JSON text and back. Writing appends members by hand in a
 * fixed order; reading drops a byte-order mark, checks the UTF-8, parses, and lets Mapper lay the
 * members over a default record. Mapper grades what it finds: absent or unknown members become
 * notes, values outside their domain become repairs, and a wrong type throws, which discards the
 * whole record. A new member therefore needs a line in the writer, a name in the matching kKnown
 * list and a read in Mapper.
 */
#include "game/state/SaveDataJson.h"

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace game {
namespace {

using Json = nlohmann::json;

// A member of known name whose value does not fit; the whole record is then unreadable.
struct MappingError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A damaged file may hold megabytes in one string; messages show its start only.
std::string Shortened(const std::string& text) {
    // The limit counts bytes: a text of 250 bytes shows its first 200 and then "… (250 bytes)".
    constexpr std::size_t kShown = 200;
    return text.size() <= kShown ? text : text.substr(0, kShown) + "… (" + std::to_string(text.size()) + " bytes)";
}

// The name goes out without escaping, so it must be a plain literal free of quotes and
// backslashes.
void AppendBool(std::string& out, const char* name, bool value) {
    out += '"';
    out += name;
    out += "\":";
    out += value ? "true" : "false";
}

void AppendInt(std::string& out, const char* name, std::int32_t value) {
    out += '"';
    out += name;
    out += "\":";
    out += std::to_string(value);
}

// Commas are placed by hand between the calls, so a member added at either end needs its comma
// checked. Time is written as quoted text because MapLevel accepts only a string there and gives
// it to ParseTimeSpan.
void AppendLevel(std::string& out, const Level& level) {
    out += '{';
    AppendBool(out, "completed", level.completed);
    out += ',';
    AppendBool(out, "unlocked", level.unlocked);
    out += ",\"Time\":\"";
    out += FormatTimeSpan(level.Time);
    out += "\",";
    AppendInt(out, "Stars", level.Stars);
    out += ',';
    AppendInt(out, "Flip", level.Flip);
    out += ',';
    AppendBool(out, "MainBike", level.MainBike);
    out += ',';
    AppendBool(out, "Vespa", level.Vespa);
    out += ',';
    AppendBool(out, "GhostRider", level.GhostRider);
    out += ',';
    AppendBool(out, "BatMan", level.BatMan);
    out += ',';
    AppendInt(out, "PlayerNeed", level.PlayerNeed);
    out += '}';
}

// Overlays parsed JSON on a record and logs oddities as it goes. It only borrows the two lists,
// which must outlive it. A throw can leave the record half filled and the lists partly written, so
// the caller has to drop all three.
class Mapper {
public:
    Mapper(std::vector<std::string>& notes, std::vector<std::string>& repairs)
        : m_notes(notes), m_repairs(repairs) {}

    // Expects a default-built record: an absent member keeps what is already there, and the loop
    // below indexes data.levels without checking its size.
    void MapRecord(const Json& json, SaveData& data) {
        if (!json.is_object()) {
            throw MappingError("the JSON text is not an object");
        }
        // Used for the unknown-member notes only. A name that is read below but not listed here
        // would be mapped and still reported as ignored.
        static const std::initializer_list<const char*> kKnown{
            "CurrentLevel",       "TotalStars",    "TotalHeart",         "isBatmanUnlock",
            "isGhostRiderUnlock", "isVespaUnLock", "isTutorialComplete", "levels"};
        NoteUnknown(json, kKnown, "");
        Int(json, "CurrentLevel", data.CurrentLevel, "");
        Int(json, "TotalStars", data.TotalStars, "");
        // Runs after Int has stored the value: a TotalStars of -5 is reported and becomes 0, while
        // an absent one keeps its default and passes.
        Within(data.TotalStars, "TotalStars", 0, kNoLimit, 0, "");
        Int(json, "TotalHeart", data.TotalHeart, "");
        Within(data.TotalHeart, "TotalHeart", 0, kNoLimit, 0, "");
        Bool(json, "isBatmanUnlock", data.isBatmanUnlock, "");
        Bool(json, "isGhostRiderUnlock", data.isGhostRiderUnlock, "");
        Bool(json, "isVespaUnLock", data.isVespaUnLock, "");
        Bool(json, "isTutorialComplete", data.isTutorialComplete, "");

        auto levels = json.find("levels");
        if (levels == json.end()) {
            m_notes.push_back("member \"levels\" missing: the default level table is kept");
            return;
        }
        if (!levels->is_array()) {
            throw MappingError("member \"levels\" is not an array");
        }
        // A wrong length is a note, not a failure. With 12 entries, indexes 0-11 are mapped and
        // 12-14 stay as in the default table.
        if (levels->size() != SaveData::kLevelCount) {
            m_notes.push_back("\"levels\" has " + std::to_string(levels->size()) + " entries, not " +
                              std::to_string(SaveData::kLevelCount) +
                              (levels->size() < SaveData::kLevelCount
                                   ? ": the missing ones keep the default table"
                                   : ": the extra ones are ignored"));
        }
        for (std::size_t i = 0; i < levels->size() && i < SaveData::kLevelCount; ++i) {
            // The old entry still holds the default row when MapLevel reads it as `fresh`; it is
            // replaced only after the new Level is complete. The path text, such as "levels[3].",
            // prefixes the messages about that entry.
            data.levels[i] = MapLevel((*levels)[i], "levels[" + std::to_string(i) + "].", data.levels[i]);
        }
    }

private:
    // Doubles as the sign for "no upper end": Within then leaves the upper number out, as in
    // "TotalStars -5 is outside 0..; 0 is used".
    static constexpr std::int32_t kNoLimit = std::numeric_limits<std::int32_t>::max();

    // A value outside its domain would break the game (a required vehicle that does not exist makes the
    // level impossible); it falls back and is reported, and the rest of the record still counts.
    void Within(std::int32_t& field, const char* name, std::int32_t lowest, std::int32_t highest,
                std::int32_t fallback, const std::string& where) {
        if (field < lowest || field > highest) {
            m_repairs.push_back(where + name + " " + std::to_string(field) + " is outside " +
                                std::to_string(lowest) + ".." +
                                (highest == kNoLimit ? std::string() : std::to_string(highest)) + "; " +
                                std::to_string(fallback) + " is used");
            field = fallback;
        }
    }

    // Builds the level from an empty Level, not from the default row, so absent members do not
    // inherit the row's values. `fresh` serves only as the fallback for a PlayerNeed outside its
    // domain.
    Level MapLevel(const Json& json, const std::string& where, const Level& fresh) {
        if (!json.is_object()) {
            // Cuts the trailing dot, so "levels[3]." reads "levels[3]" in the message.
            throw MappingError(where.substr(0, where.size() - 1) + " is not an object");
        }
        static const std::initializer_list<const char*> kKnown{
            "completed", "unlocked", "Time",       "Stars",  "Flip",
            "MainBike",  "Vespa",    "GhostRider", "BatMan", "PlayerNeed"};
        NoteUnknown(json, kKnown, where);
        Level level;
        Bool(json, "unlocked", level.unlocked, where);
        Bool(json, "completed", level.completed, where);
        auto time = json.find("Time");
        if (time == json.end()) {
            NoteMissing(where, "Time");
        } else {
            if (!time->is_string()) {
                throw MappingError(where + "Time is not a string");
            }
            // get_ref looks at the string in place, which spares a copy of a text that may be very
            // long.
            auto parsed = ParseTimeSpan(time->get_ref<const std::string&>());
            if (!parsed) {
                throw MappingError(where + "Time \"" + Shortened(time->get_ref<const std::string&>()) +
                                   "\" is not a time span");
            }
            level.Time = *parsed;
            // Text that is no time span has already thrown; a negative span is well formed, so it
            // costs only this field and the record survives.
            if (level.Time.count() < 0) {
                m_repairs.push_back(where + "Time " + FormatTimeSpan(level.Time) + " is negative; 00:00:00 is used");
                level.Time = TimeSpan{0};
            }
        }
        Int(json, "Stars", level.Stars, where);
        Within(level.Stars, "Stars", 0, kNoLimit, 0, where);
        Int(json, "Flip", level.Flip, where);
        Within(level.Flip, "Flip", 0, kNoLimit, 0, where);
        Bool(json, "MainBike", level.MainBike, where);
        Bool(json, "Vespa", level.Vespa, where);
        Bool(json, "GhostRider", level.GhostRider, where);
        Bool(json, "BatMan", level.BatMan, where);
        // Must follow the read of "completed", which picks the fallback. Under the built-in rules
        // level 6 requires vehicle 1, so a PlayerNeed of 9 there becomes 1 while the level is
        // unfinished and 4 once it is completed.
        Int(json, "PlayerNeed", level.PlayerNeed, where);
        // The fresh table's requirement is the designer's; a finished level needs nothing any more.
        Within(level.PlayerNeed, "PlayerNeed", 0, SaveData::kAnyVehicle,
               level.completed ? SaveData::kAnyVehicle : fresh.PlayerNeed, where);
        return level;
    }

    // Stores an integer only if it fits 32 bits. An absent member leaves the field alone with a
    // note; too large a number or another type throws instead of being repaired, since no usable
    // value can be stored.
    void Int(const Json& json, const char* name, std::int32_t& field, const std::string& where) {
        auto it = json.find(name);
        if (it == json.end()) {
            NoteMissing(where, name);
            return;
        }
        // Must be tested first, because is_number_integer is true for unsigned values too. Read as
        // signed 64-bit, 18446744073709551615 would turn into -1 and pass the range test below.
        if (it->is_number_unsigned()) {
            if (it->get<std::uint64_t>() >
                static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
                throw MappingError(where + name + " is out of the 32-bit range");
            }
        } else if (it->is_number_integer()) {
            auto value = it->get<std::int64_t>();
            if (value < std::numeric_limits<std::int32_t>::min() ||
                value > std::numeric_limits<std::int32_t>::max()) {
                throw MappingError(where + name + " is out of the 32-bit range");
            }
        } else {
            // Reached by 3.0 as well, which the parser stores as a floating-point number.
            throw MappingError(where + name + " is not an integer");
        }
        field = static_cast<std::int32_t>(it->get<std::int64_t>());
    }

    // Accepts only JSON true and false; 0, 1 and "true" throw.
    void Bool(const Json& json, const char* name, bool& field, const std::string& where) {
        auto it = json.find(name);
        if (it == json.end()) {
            NoteMissing(where, name);
            return;
        }
        if (!it->is_boolean()) {
            throw MappingError(where + name + " is not true or false");
        }
        field = it->get<bool>();
    }

    void NoteMissing(const std::string& where, const char* name) {
        m_notes.push_back("member \"" + where + name + "\" missing: the default is kept");
    }

    // Names are compared exactly, case included: "totalstars" is noted as unknown, and TotalStars
    // is then noted as missing as well.
    void NoteUnknown(const Json& json, std::initializer_list<const char*> known, const std::string& where) {
        for (const auto& [key, value] : json.items()) {
            bool isKnown = false;
            for (const char* name : known) {
                isKnown = isKnown || key == name;
            }
            if (!isKnown) {
                m_notes.push_back("unknown member \"" + where + key + "\" ignored");
            }
        }
    }

    std::vector<std::string>& m_notes;
    std::vector<std::string>& m_repairs;
};

} // namespace

std::string WriteSaveDataJson(const SaveData& data) {
    std::string out;
    // Only a size estimate, 160 + 15 * 160 = 2560 bytes for a full table; longer text just makes
    // the string grow.
    out.reserve(160 + data.levels.size() * 160);
    out += '{';
    AppendInt(out, "CurrentLevel", data.CurrentLevel);
    out += ',';
    AppendInt(out, "TotalStars", data.TotalStars);
    out += ',';
    AppendInt(out, "TotalHeart", data.TotalHeart);
    out += ',';
    AppendBool(out, "isBatmanUnlock", data.isBatmanUnlock);
    out += ',';
    AppendBool(out, "isGhostRiderUnlock", data.isGhostRiderUnlock);
    out += ',';
    AppendBool(out, "isVespaUnLock", data.isVespaUnLock);
    out += ',';
    AppendBool(out, "isTutorialComplete", data.isTutorialComplete);
    out += ",\"levels\":[";
    for (std::size_t i = 0; i < data.levels.size(); ++i) {
        if (i != 0) {
            out += ',';
        }
        AppendLevel(out, data.levels[i]);
    }
    out += "]}";
    return out;
}

// Leaves either `data` or `error` set, never both. The record is mapped into a local and moved out
// only after MapRecord returns, so a half-mapped one cannot reach the caller.
SaveDataJsonRead ReadSaveDataJson(std::string_view text) {
    SaveDataJsonRead result;
    text = SkipUtf8Bom(text);
    if (!IsValidUtf8(text)) {
        result.error = "the JSON bytes are not valid UTF-8";
        return result;
    }
    // Any exception is a damaged file: the library throws out_of_range for a number past a double (1e400)
    // even inside a member nobody reads, and a huge nesting may run out of memory.
    try {
        Json json = Json::parse(text);
        SaveData data;
        Mapper(result.notes, result.repairs).MapRecord(json, data);
        result.data = std::move(data);
    } catch (const std::exception& error) {
        result.error = error.what();
        // Notes and repairs gathered before the throw describe a record that is being dropped.
        result.notes.clear();
        result.repairs.clear();
    }
    return result;
}

// Decodes each sequence to its code point and then judges the number, so overlong forms and
// surrogates need no byte patterns of their own. Empty input is valid.
bool IsValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        std::uint32_t code = 0;
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code = lead & 0x1Fu;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code = lead & 0x0Fu;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code = lead & 0x07u;
        } else {
            // A continuation byte with no lead before it (0x80-0xBF) ends here, as do 0xF8 and
            // above.
            return false;
        }
        // Written as a subtraction because i is below the size here, so it cannot wrap.
        if (bytes.size() - i < static_cast<std::size_t>(length)) {
            return false;
        }
        for (int k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            // Each following byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
            code = (code << 6) | (next & 0x3Fu);
        }
        // Indexed by sequence length; the first two entries are fillers. C0 80 decodes to 0, below
        // the 0x80 that two bytes must reach, and is refused; ED A0 80 gives the surrogate 0xD800
        // and fails too.
        constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += static_cast<std::size_t>(length);
    }
    return true;
}

std::string_view SkipUtf8Bom(std::string_view text) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    // substr shortens itself at the end of the text, so input under three bytes is fine. Just one
    // mark is removed, and the result still points into the caller's memory.
    if (text.substr(0, kBom.size()) == kBom) {
        text.remove_prefix(kBom.size());
    }
    return text;
}

} // namespace game
