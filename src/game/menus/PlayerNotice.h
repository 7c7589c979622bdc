#pragma once

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

namespace game {

/// Tells the player, once, what the save store had to do with a progress file it could not read (where
/// the file was kept); the store hands the message out only once.
class PlayerNotice : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<PlayerNotice>& type);

    /// Shown with the message; hidden by `Close()`.
    engine::Ref<engine::GameObject> Panel;
    engine::Ref<engine::ui::Text> Message;

    void Close();

protected:
    void Start() override;
};

}
