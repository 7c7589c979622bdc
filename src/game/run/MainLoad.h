#pragma once

#include "engine/core/Engine.h"

namespace game {

/// Hides an object 2.5 s of scaled time after it starts (a splash over a menu).
class MainLoad : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<MainLoad>& type);

    engine::Ref<engine::GameObject> UI;

protected:
    void Start() override;

private:
    engine::Routine HideLater();
};

}
