#pragma once

#include "engine/core/Engine.h"

namespace game {

/// Lets a menu scene started directly (--scene N) read and write the player's record: when no save store
/// runs yet, it activates `store`, an inactive root object holding a DataStore. When the start-up scene's
/// store runs it does nothing, so the record in memory is not reloaded from the file.
class DataStoreFallback : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<DataStoreFallback>& type);

    engine::Ref<engine::GameObject> store;

protected:
    void Awake() override;
};

}
