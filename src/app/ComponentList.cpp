/*
 * Lists the component types as JSON from a registry of its own, filled by the same
 * RegisterComponents the game uses, so no engine has to be started.
 */
#include "app/ComponentList.h"

#include "app/GameSetup.h"
#include "engine/core/ComponentRegistry.h"

#include <nlohmann/json.hpp>

namespace app {

std::string ComponentListJson() {
    engine::ComponentRegistry registry;
    RegisterComponents(registry);
    std::string out = "{\"format\": 1, \"components\": [\n";
    const auto types = registry.Types();
    for (std::size_t i = 0; i < types.size(); ++i) {
        nlohmann::ordered_json fields = nlohmann::ordered_json::array();
        for (const engine::FieldInfo& field : types[i]->fields) {
            fields.push_back(field.name);
        }
        // The ordered JSON type keeps insertion order, so "type" is written before "fields".
        const nlohmann::ordered_json entry = {{"type", types[i]->name}, {"fields", fields}};
        out += "  " + entry.dump() + (i + 1 < types.size() ? ",\n" : "\n");
    }
    return out + "]}\n";
}

}
