#pragma once

#include <string>

namespace app {

/// Every component the game registers and the names of its fields, as JSON, one component a line:
/// {"format": 1, "components": [{"type": "AddForce", "fields": ["force", ...]}, ...]}. The content generators
/// check the component fields a course sets against it.
std::string ComponentListJson();

}
