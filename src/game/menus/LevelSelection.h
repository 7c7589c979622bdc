#pragma once

#include "engine/core/Engine.h"
#include "game/menus/LevelTables.h"

#include <string>
#include <vector>

namespace engine::ui {
class Image;
class Text;
}

namespace game {

struct Level;

/// The level map (build index 17; 18 in quick mode): the camera moves from level place to level place, the
/// level panel shows the level in view against its record, and Select drives the chosen vehicle to the
/// level and loads it through the loading screen. In quick mode (SceneLoad::quickMap) the level in
/// "CurrentLevel" starts by itself. Carries the level tables as class-wide constants.
class LevelSelection : public engine::Component, public LevelTables {
public:
    static void Describe(engine::TypeBuilder<LevelSelection>& type);

    /// The level in view, 1-15.
    int CurrentLevel = 1;
    /// The vehicle chosen in the showroom, 0-3.
    int CurrentVehicle = 0;
    /// The "TreePoint" light brightens every frame.
    bool isLightStart = false;

    /// Camera poses and vehicle target points, one per level, in level order.
    std::vector<engine::Ref<engine::GameObject>> Lpose;
    std::vector<engine::Ref<engine::GameObject>> BikePos;
    engine::Ref<engine::GameObject> MainCamera;
    /// The title board: an Animator with the trigger "UpDown", and as its first child the title label.
    engine::Ref<engine::GameObject> LevelBoard;
    /// The four vehicle models by vehicle number, each attached to a parent in the scene.
    std::vector<engine::Ref<engine::GameObject>> Vehicls;
    /// The start effect, activated just before the level loads.
    engine::Ref<engine::GameObject> Particle;
    /// The start button; interactable only for an unlocked level.
    engine::Ref<engine::GameObject> Select;
    engine::Ref<engine::GameObject> Locked;
    /// Navigation controls, hidden in quick mode.
    engine::Ref<engine::GameObject> NavMenu1;
    engine::Ref<engine::GameObject> NavMenu2;
    engine::Ref<engine::GameObject> NavMenu3;
    engine::Ref<engine::GameObject> NavMenu4;
    engine::Ref<engine::ui::Text> TotalStars;
    engine::Ref<engine::ui::Text> Timer;
    engine::Ref<engine::ui::Text> StarsHave;
    engine::Ref<engine::ui::Text> TimeNeed;
    engine::Ref<engine::ui::Text> FlipNeed;
    engine::Ref<engine::ui::Text> FlipHave;
    engine::Ref<engine::ui::Image> TimerCheck;
    engine::Ref<engine::ui::Image> FlipCheck;
    engine::Ref<engine::ui::Image> PlayerBoxCheck;
    /// Sprites (an Image's `sprite`) of the tick and the cross.
    std::string RightCheck = "white";
    std::string WrongCheck = "white";
    engine::Ref<engine::GameObject> FlipBox;
    /// Vehicle images, white once the level was finished on that vehicle, else grey.
    engine::Ref<engine::ui::Image> Bike;
    engine::Ref<engine::ui::Image> Vespa;
    engine::Ref<engine::ui::Image> GhostRider;
    engine::Ref<engine::ui::Image> Batman;
    /// The required-vehicle box with one marker per vehicle.
    engine::Ref<engine::GameObject> PlayerBox;
    engine::Ref<engine::GameObject> BikeNeed;
    engine::Ref<engine::GameObject> VespaNeed;
    engine::Ref<engine::GameObject> GhostRiderNeed;
    engine::Ref<engine::GameObject> BatmanNeed;

    /// Fills the level panel for CurrentLevel from its record.
    void LevelCheck();
    /// Camera to pose i over 0.5 s, then the level starts by itself in quick mode.
    void LevelLoad(int i);
    /// Next-level arrow: to CurrentLevel + 1 unless the last pose is in view.
    void NextLevel();
    void LevelChange(int i);
    /// Previous-level arrow: to CurrentLevel - 1 unless level 1 is in view.
    void PreLevel();
    void PreChange(int i);
    /// Select button: starts the level-start routine (once).
    void LevelSelect();

protected:
    void Start() override;
    void Update() override;

private:
    const Level* Record() const;
    /// The vehicle drives to the level, the effect plays, the level loads through the loading screen.
    engine::Routine LevelStart();

    bool m_starting = false;
};

}
