#pragma once

#include "engine/core/Engine.h"

#include <string_view>

namespace game {

/// The component of type T (or implementing the interface T) on the first active object with the tag, found
/// at the moment of use; null when there is no such object or it has no such component.
template <class T> T* FindTagged(const engine::Engine& engine, std::string_view tag) {
    engine::GameObject* object = engine.FindWithTag(tag);
    return object ? object->GetComponent<T>() : nullptr;
}

}
