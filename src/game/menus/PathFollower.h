#pragma once

#include "engine/anim/Path.h"
#include "engine/core/Engine.h"

namespace engine {
class Animator;
class PathCreator;
}

namespace game {

/// The showroom mover: carries its vehicle along a path in scaled time and stops it when the vehicle's
/// collider enters a trigger volume tagged "StopBike".
class PathFollower : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<PathFollower>& type);

    /// The path the vehicle follows; without one the follower leaves the vehicle where it is.
    engine::Ref<engine::PathCreator> path;
    engine::EndOfPathInstruction endOfPathInstruction = engine::EndOfPathInstruction::Loop;
    /// Metres per second of scaled time.
    float speed = 5.0f;
    /// Metres along the path.
    float distanceTravelled = 0.0f;
    /// The vehicle is moving.
    bool isRun = false;
    /// The vehicle's own animation (wheels); enabled exactly while the vehicle moves.
    engine::Ref<engine::Animator> anim;

    /// Takes the distance of the path point closest to where the vehicle stands. On a closed path the
    /// closing point counts as the start (distance 0, not the length), so that a vehicle that has come
    /// round and stopped at the end under Stop can go round again.
    void OnPathChanged();

    /// Puts the vehicle on its path `metres` before the path point closest to `point` (wrapping round a
    /// closed path), so it arrives there at once instead of driving in from wherever it stood.
    void PlaceShortOf(const engine::Vector3& point, float metres);

    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void Start() override;
    void Update() override;
};

}
