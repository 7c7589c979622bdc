/*
 * Performs the visual steps of travelling across the level map on scene references that the caller
 * passes in. Nothing is kept between calls. Entry turns an index into an object or null, and the
 * movers accept null, so a missing reference drops its own step while the rest goes on.
 */
#include "game/menus/MapMoves.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/core/Log.h"
#include "engine/render/Light.h"
#include "engine/ui/Text.h"
#include "game/run/OptionalRefs.h"

#include <string>

namespace game::map {

namespace {

/// Seconds the chosen vehicle takes to reach its level's point.
constexpr float kDriveSeconds = 1.0f;
/// Intensity added each frame while the light brightens.
constexpr float kLightStep = 10.0f;

}

engine::GameObject* Entry(const std::vector<engine::Ref<engine::GameObject>>& list, int index, std::string_view what,
                          std::string_view reader) {
    // The bounds are tested before the entry is read, so -1, an index past the end and an empty
    // slot all take the logged null path.
    if (index >= 0 && index < static_cast<int>(list.size()) && list[index]) {
        return list[index];
    }
    engine::Log::Warning(std::string(reader) + ": no " + std::string(what) + " " + std::to_string(index) +
                         " in the scene; skipped");
    return nullptr;
}

void MoveCamera(engine::GameObject* camera, engine::GameObject* pose, float seconds,
                engine::GameObject* board, std::weak_ptr<void> link) {
    // Triggered ahead of the null check, so the board still moves when the camera or pose is
    // missing.
    SetAnimatorTrigger(board ? board->GetComponent<engine::Animator>() : nullptr, "UpDown");
    if (!camera || !pose) {
        return;
    }
    // A move that is still running would fight the new one.
    engine::Tween::Kill(*camera);
    engine::Tween::Move(*camera, pose->transform().position(), seconds).SetLink(std::move(link));
    camera->transform().SetRotation(pose->transform().localRotation());
}

void ShowTitle(engine::GameObject* board, int level) {
    if (board && board->childCount() > 0) {
        SetLabel(board->GetChild(0)->GetComponent<engine::ui::Text>(), "Level " + std::to_string(level));
    }
}

void ShowOnlyVehicle(const std::vector<engine::Ref<engine::GameObject>>& vehicles, int vehicle) {
    // A number outside the list matches no entry, so every model is hidden.
    for (int i = 0; i < static_cast<int>(vehicles.size()); ++i) {
        SetObjectActive(vehicles[i], i == vehicle);
    }
}

void DriveVehicleTo(const std::vector<engine::Ref<engine::GameObject>>& vehicles, int vehicle, engine::GameObject* point,
                    std::weak_ptr<void> link) {
    // All models are detached, even when the point is missing and no drive follows.
    for (engine::GameObject* model : vehicles) {
        if (model) {
            model->SetParent(nullptr, true);
        }
    }
    if (vehicle >= 0 && vehicle < static_cast<int>(vehicles.size()) && vehicles[vehicle] && point) {
        engine::Tween::Move(*vehicles[vehicle], point->transform().position(), kDriveSeconds)
            .SetLink(std::move(link));
    }
}

void BrightenTreePoint(engine::Engine& engine) {
    engine::GameObject* tree = engine.FindWithTag("TreePoint");
    if (auto* light = tree ? tree->GetComponentInChildren<engine::Light>() : nullptr) {
        // Added per call and not scaled by frame time, so 30 frames raise it by 300.
        light->intensity += kLightStep;
    }
}

}
