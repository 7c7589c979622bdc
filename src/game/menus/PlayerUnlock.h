#pragma once

#include "engine/core/Engine.h"

#include <array>
#include <cstdint>

namespace engine::ui {
class Slider;
class Text;
}

namespace game {

/// The progress panel on the interface root of the reward-wheel scene: for each paid vehicle a bar and a
/// percentage of how far the star total goes towards its price, and a button that opens the showroom on
/// that vehicle.
class PlayerUnlock : public engine::Component {
public:
    /// Seconds of scaled time a bar or a percentage takes to count up.
    static constexpr float kCountSeconds = 1.5f;

    static void Describe(engine::TypeBuilder<PlayerUnlock>& type);

    /// The star total as last read from the save record.
    std::int32_t TotalStar = 0;
    engine::Ref<engine::ui::Slider> GhostRider;
    engine::Ref<engine::ui::Slider> BatMan;
    engine::Ref<engine::ui::Slider> Vespa;
    engine::Ref<engine::ui::Text> GhostRiderText;
    engine::Ref<engine::ui::Text> BatManText;
    engine::Ref<engine::ui::Text> VespaText;
    /// Captions of the three vehicle buttons: "Select" or "Unlock".
    engine::Ref<engine::ui::Text> GhostRiderBt;
    engine::Ref<engine::ui::Text> BatManBt;
    engine::Ref<engine::ui::Text> VespaBt;
    /// Marks of the current vehicle on the buttons.
    engine::Ref<engine::GameObject> GhostRiderBtImg;
    engine::Ref<engine::GameObject> BatManBtImg;
    engine::Ref<engine::GameObject> VespaBtImg;

    /// Refreshes the bars and captions after the star total changed (the reward wheel paid out).
    void ReCheck();
    /// Vehicle button: for 1-3 stores it in "CurrentVehicle" and opens the showroom at once; always saves.
    void SelectVehicle(int Num);

    /// Counts a bar from `from` to `target` over kCountSeconds; does nothing unless from < target. Ends
    /// when the bar is destroyed.
    engine::Routine BarCounter(engine::Ref<engine::ui::Slider> bar, int target, int from);
    /// Counts a percentage label the same way, ending on "<target>%".
    engine::Routine LabelCounter(engine::Ref<engine::ui::Text> label, int target, int from);

protected:
    void Start() override;

private:
    /// One paid vehicle's row, in the panel's order GhostRider, BatMan, Vespa.
    struct Row {
        int vehicle;
        engine::ui::Slider* bar;
        engine::ui::Text* percent;
        engine::ui::Text* caption;
        engine::GameObject* mark;
    };
    std::array<Row, 3> Rows() const;
    /// Whole per cent of `price` that `stars` make, in single precision, cut towards zero.
    static int Percent(std::int32_t stars, float price);
    void ShowCaptions();
    /// Replaces the running counters of a row, so two never write the same bar.
    void StartCounters(std::size_t row, engine::Routine bar, engine::Routine label);
    void StopCounters(std::size_t row);

    std::array<engine::RoutineId, 3> m_barCounters{};
    std::array<engine::RoutineId, 3> m_labelCounters{};
};

}
