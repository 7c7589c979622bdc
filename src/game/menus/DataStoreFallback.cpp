/*
 * On waking, activates the referenced store object if no DataStore instance exists and the
 * reference is set.
 */
#include "game/menus/DataStoreFallback.h"

#include "game/state/DataStore.h"

namespace game {

void DataStoreFallback::Describe(engine::TypeBuilder<DataStoreFallback>& type) {
    type.Field("store", &DataStoreFallback::store);
}

void DataStoreFallback::Awake() {
    if (!DataStore::Instance && store) {
        store->SetActive(true);
    }
}

}
