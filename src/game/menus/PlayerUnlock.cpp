/*
 * Animates how near the star total is to each paid vehicle's price and opens the showroom on a
 * chosen one. Start counts the rows up from zero; ReCheck goes on from the earlier state, so it
 * needs TotalStar and the bar maxima to hold the previous values when it begins. Each row has one
 * bar routine and one label routine, stored by the row's index in Rows.
 */
#include "game/menus/PlayerUnlock.h"

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menus/VehicleSelection.h"
#include "game/run/OptionalRefs.h"
#include "game/run/SceneLoad.h"
#include "game/state/DataStore.h"
#include "game/state/PrefKeys.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

void PlayerUnlock::Describe(engine::TypeBuilder<PlayerUnlock>& type) {
    type.Field("TotalStar", &PlayerUnlock::TotalStar)
        .Field("GhostRider", &PlayerUnlock::GhostRider)
        .Field("BatMan", &PlayerUnlock::BatMan)
        .Field("Vespa", &PlayerUnlock::Vespa)
        .Field("GhostRiderText", &PlayerUnlock::GhostRiderText)
        .Field("BatManText", &PlayerUnlock::BatManText)
        .Field("VespaText", &PlayerUnlock::VespaText)
        .Field("GhostRiderBt", &PlayerUnlock::GhostRiderBt)
        .Field("BatManBt", &PlayerUnlock::BatManBt)
        .Field("VespaBt", &PlayerUnlock::VespaBt)
        .Field("GhostRiderBtImg", &PlayerUnlock::GhostRiderBtImg)
        .Field("BatManBtImg", &PlayerUnlock::BatManBtImg)
        .Field("VespaBtImg", &PlayerUnlock::VespaBtImg)
        .Method("ReCheck", &PlayerUnlock::ReCheck)
        .Method("SelectVehicle", &PlayerUnlock::SelectVehicle);
}

// Rebuilt from the scene references on each call. The first number is the vehicle number, not the
// row index: row 0 is vehicle 2.
std::array<PlayerUnlock::Row, 3> PlayerUnlock::Rows() const {
    return {Row{2, GhostRider, GhostRiderText, GhostRiderBt, GhostRiderBtImg},
            Row{3, BatMan, BatManText, BatManBt, BatManBtImg}, Row{1, Vespa, VespaText, VespaBt, VespaBtImg}};
}

int PlayerUnlock::Percent(std::int32_t stars, float price) {
    // Written as a negation so that NaN is turned away as well as zero, which ReCheck passes for a
    // row without a bar.
    if (!(price > 0.0f)) {
        return 0;
    }
    const float percent = static_cast<float>(stars) / price * 100.0f;
    // Converting a float outside the int range is undefined, so the value is limited first; 2
    // stars of 3 give 66.67 and return 66.
    return static_cast<int>(std::clamp(percent, -1e9f, 1e9f));
}

void PlayerUnlock::Start() {
    TotalStar = DataStore::saveData.TotalStars;
    const auto rows = Rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const std::int32_t price = VehicleSelection::PriceOf(row.vehicle);
        if (row.bar) {
            row.bar->SetMaxValue(static_cast<float>(price));
            row.bar->SetMinValue(0.0f);
            row.bar->SetValue(0.0f);
        }
        // An owned vehicle fills its bar even when the star total is below its price.
        if (price <= TotalStar || VehicleSelection::IsOwned(DataStore::saveData, row.vehicle)) {
            StartCounters(i, BarCounter(row.bar, price, 0), LabelCounter(row.percent, 100, 0));
        } else {
            StartCounters(i, BarCounter(row.bar, TotalStar, 0),
                          LabelCounter(row.percent, Percent(TotalStar, static_cast<float>(price)), 0));
        }
    }
    ShowCaptions();
}

void PlayerUnlock::ReCheck() {
    const auto rows = Rows();
    std::array<float, 3> oldMaxima{};
    // Read before the loop below sets new maxima, because the label's starting percentage needs
    // the old ones.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        oldMaxima[i] = rows[i].bar ? rows[i].bar->maxValue : 0.0f;
    }
    const std::int32_t oldTotal = TotalStar;
    TotalStar = DataStore::saveData.TotalStars;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const std::int32_t price = VehicleSelection::PriceOf(row.vehicle);
        // Needed in both branches: a counter left running would overwrite the full value set
        // below.
        StopCounters(i);
        if (row.bar) {
            row.bar->SetMaxValue(static_cast<float>(price));
            row.bar->SetMinValue(0.0f);
        }
        // Vespa's row asks for strictly more stars than its price before it snaps to full.
        const bool affordable = row.vehicle == 1 ? price < TotalStar : price <= TotalStar;
        if (VehicleSelection::IsOwned(DataStore::saveData, row.vehicle) || affordable) {
            if (row.bar) {
                row.bar->SetValue(static_cast<float>(price));
            }
            SetLabel(row.percent, "100%");
        } else {
            // The bar goes on from the value it shows, even in mid-count, while the label starts
            // from the old total's percentage: with a price of 2000 and stars rising from 500 to
            // 1000, it counts from 25 to 50.
            const int barFrom = row.bar ? static_cast<int>(row.bar->value()) : 0;
            StartCounters(i, BarCounter(row.bar, TotalStar, barFrom),
                          LabelCounter(row.percent, Percent(TotalStar, static_cast<float>(price)),
                                       Percent(oldTotal, oldMaxima[i])));
        }
    }
    ShowCaptions();
}

void PlayerUnlock::ShowCaptions() {
    const int current = engine().preferences().GetInt(prefs::kCurrentVehicle, 0);
    for (const Row& row : Rows()) {
        const bool owned = VehicleSelection::IsOwned(DataStore::saveData, row.vehicle);
        if (VehicleSelection::PriceOf(row.vehicle) <= TotalStar || owned) {
            SetLabel(row.caption, "Select");
            // An affordable vehicle that is not owned already reads "Select", but the mark needs
            // ownership too.
            SetObjectActive(row.mark, current == row.vehicle && owned);
        } else {
            SetLabel(row.caption, "Unlock");
            SetObjectActive(row.mark, false);
        }
    }
}

void PlayerUnlock::StartCounters(std::size_t row, engine::Routine bar, engine::Routine label) {
    StopCounters(row);
    m_barCounters[row] = StartCoroutine(std::move(bar));
    m_labelCounters[row] = StartCoroutine(std::move(label));
}

void PlayerUnlock::StopCounters(std::size_t row) {
    StopCoroutine(m_barCounters[row]);
    StopCoroutine(m_labelCounters[row]);
    // Clearing the ids keeps a later call from naming a routine that was already stopped.
    m_barCounters[row] = {};
    m_labelCounters[row] = {};
}

// The arguments are taken by value because the routine runs on after its caller has returned.
engine::Routine PlayerUnlock::BarCounter(engine::Ref<engine::ui::Slider> bar, int target, int from) {
    if (!bar || from >= target) {
        co_return;
    }
    bar->SetValue(static_cast<float>(from));
    float elapsed = 0.0f;
    // Waits first, so the frame that starts the count adds no time to it.
    co_await engine::NextFrame();
    while (bar) {
        elapsed += engine().time().deltaTime();
        const float t = std::clamp(elapsed / kCountSeconds, 0.0f, 1.0f);
        if (elapsed >= kCountSeconds) {
            bar->SetValue(static_cast<float>(target));
            co_return;
        }
        // From 100 to 300, 0.75 s gives t = 0.5 and a value of 200.
        bar->SetValue(static_cast<float>(from) + t * static_cast<float>(target - from));
        co_await engine::NextFrame();
    }
}

engine::Routine PlayerUnlock::LabelCounter(engine::Ref<engine::ui::Text> label, int target, int from) {
    // Leaves the text as it stands when there is nothing to count up, as with a target of 0 from
    // 0.
    if (!label || from >= target) {
        co_return;
    }
    label->SetText(std::to_string(from));
    float elapsed = 0.0f;
    co_await engine::NextFrame();
    while (label) {
        elapsed += engine().time().deltaTime();
        const float t = std::clamp(elapsed / kCountSeconds, 0.0f, 1.0f);
        if (elapsed >= kCountSeconds) {
            label->SetText(std::to_string(target) + "%");
            co_return;
        }
        const float value = static_cast<float>(from) + t * static_cast<float>(target - from);
        // Rounded to the nearest whole number, halves upwards: a count from 0 to 25 shows 13% at
        // half time.
        label->SetText(std::to_string(std::lround(value)) + "%");
        co_await engine::NextFrame();
    }
}

void PlayerUnlock::SelectVehicle(int Num) {
    if (Num >= 1 && Num <= 3) {
        engine().preferences().SetInt(prefs::kCurrentVehicle, Num);
        // The time scale belongs to the engine, not to this panel, so it is put back to normal
        // before the scene changes.
        engine().time().SetTimeScale(1.0f);
        engine().preferences().SetInt(prefs::kCheckpoint, 0);
        engine().scenes().LoadScene(SceneLoad::kVehicleScene);
    }
    DataStore::Save();
}

}
