/*
 * Turns a scene value into an enumeration index, trying text first and then a number, and reports
 * the accepted names when neither fits.
 */
#include "engine/render/RenderEnums.h"

namespace engine {

bool ReadRenderEnum(int& out, const DataNode& node, LoadContext& ctx, const std::string_view* names,
                    std::size_t count) {
    // Names must match exactly, including case.
    if (auto text = node.String()) {
        for (std::size_t i = 0; i < count; ++i) {
            if (names[i] == *text) {
                out = static_cast<int>(i);
                return true;
            }
        }
    } else if (auto number = node.Number()) {
        // The range is checked before the cast, which drops fractions: 1.7 gives 1.
        if (*number >= 0.0 && *number < static_cast<double>(count)) {
            out = static_cast<int>(*number);
            return true;
        }
    }
    std::string expected;
    for (std::size_t i = 0; i < count; ++i) {
        expected += (i ? ", " : "") + std::string(names[i]);
    }
    ctx.Error("expected one of " + expected + ", found " + node.Dump());
    return false;
}

}
