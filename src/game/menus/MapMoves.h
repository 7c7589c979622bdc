#pragma once

// The moves that both map controllers (LevelSelection, QuickLoadLevel) make: the camera from level place to
// level place, the title board, the chosen vehicle driving to a level and the brightening "TreePoint" light.

#include "engine/core/Engine.h"

#include <memory>
#include <string_view>
#include <vector>

namespace game::map {

/// The object at `index`, or null with a log line naming `reader` when the list has no such entry.
engine::GameObject* Entry(const std::vector<engine::Ref<engine::GameObject>>& list, int index, std::string_view what,
                          std::string_view reader);

/// Fires "UpDown" on the board's Animator, tweens the camera's position to the pose's over `seconds` (the
/// tween ends with `link`) and sets the camera's rotation at once to the pose's local rotation.
void MoveCamera(engine::GameObject* camera, engine::GameObject* pose, float seconds,
                engine::GameObject* board, std::weak_ptr<void> link);

/// "Level <n>" on the text label of the board's first child.
void ShowTitle(engine::GameObject* board, int level);

/// Shows the model of `vehicle` and hides the other three.
void ShowOnlyVehicle(const std::vector<engine::Ref<engine::GameObject>>& vehicles, int vehicle);

/// Detaches every model from its parent (keeping its place in the world) and tweens the model of `vehicle`
/// to `point` over 1 s.
void DriveVehicleTo(const std::vector<engine::Ref<engine::GameObject>>& vehicles, int vehicle, engine::GameObject* point,
                    std::weak_ptr<void> link);

/// Raises the intensity of the light on the object tagged "TreePoint" (or below it) by 10.
void BrightenTreePoint(engine::Engine& engine);

}
