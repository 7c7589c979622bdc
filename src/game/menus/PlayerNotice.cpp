/*
 * Shows the save store's pending notice when the scene starts and hides its panel on Close; with
 * no notice pending, the text and panel stay as the scene set them.
 */
#include "game/menus/PlayerNotice.h"

#include "game/state/DataStore.h"

namespace game {

void PlayerNotice::Describe(engine::TypeBuilder<PlayerNotice>& type) {
    type.Field("Panel", &PlayerNotice::Panel).Field("Message", &PlayerNotice::Message).Method("Close", &PlayerNotice::Close);
}

void PlayerNotice::Start() {
    const std::string notice = DataStore::TakePlayerNotice();
    if (notice.empty()) {
        return;
    }
    if (Message) {
        Message->SetText(notice);
    }
    if (Panel) {
        Panel->SetActive(true);
    }
}

void PlayerNotice::Close() {
    if (Panel) {
        Panel->SetActive(false);
    }
}

}
