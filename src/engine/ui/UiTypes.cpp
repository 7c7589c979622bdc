/*
 * Turns a scene file's text name or numeric index into an enumeration value; names must match
 * exactly, and anything else is reported to the load context with `out` left as it was.
 */
#include "engine/ui/UiTypes.h"

namespace engine::ui {

bool ReadEnumByName(int& out, const DataNode& node, LoadContext& ctx, const std::string_view* names, std::size_t count) {
    if (auto text = node.String()) {
        for (std::size_t i = 0; i < count; ++i) {
            if (names[i] == *text) {
                out = static_cast<int>(i);
                return true;
            }
        }
        std::string known;
        for (std::size_t i = 0; i < count; ++i) {
            known += (i ? ", " : "") + std::string(names[i]);
        }
        ctx.Error("unknown name '" + *text + "'; expected one of " + known);
        return false;
    }
    if (auto number = node.Number()) {
        const int index = static_cast<int>(*number);
        // Comparing back with the original rejects fractions: 2.5 truncates to 2, which differs
        // from 2.5.
        if (index >= 0 && static_cast<std::size_t>(index) < count && *number == static_cast<double>(index)) {
            out = index;
            return true;
        }
    }
    ctx.Error("expected a name or an index below " + std::to_string(count) + ", found " + node.Dump());
    return false;
}

}
