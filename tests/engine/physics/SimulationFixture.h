/*
 * Drives a bare PhysicsSimulation, without engine or components, as the base for tests. The
 * helpers each create a body and give it one shape; tests then advance time in fixed steps and
 * read poses back from the shared `sim`. Box and Ball return the body and leave the shape's id in
 * `lastShape`, while Floor and StaticBox return the shape itself.
 */
#pragma once

#include "engine/physics/PhysicsSimulation.h"

#include <gtest/gtest.h>

namespace engine::test {

/// A small simulated world: a floor, boxes and balls, and time.
class SimulationTest : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;

    /// A static floor whose top is at y = 0.
    ShapeId Floor(int layer = 0, float halfWidth = 50.0f) {
        BodySettings body;
        body.motion = MotionType::Static;
        // Half a metre down, matching the 0.5 half height below, so the top lands on y = 0; change
        // both together.
        body.pose.position = Vector3(0.0f, -0.5f, 0.0f);
        const BodyId id = sim.CreateBody(body);
        ShapeSettings shape;
        shape.halfExtents = Vector3(halfWidth, 0.5f, halfWidth);
        shape.layer = layer;
        return sim.AddShape(id, shape);
    }

    BodyId Box(const Vector3& position, const Vector3& half = Vector3(0.5f), float mass = 1.0f, int layer = 0,
               MotionType motion = MotionType::Dynamic) {
        BodySettings body;
        body.motion = motion;
        body.pose.position = position;
        body.mass = mass;
        const BodyId id = sim.CreateBody(body);
        ShapeSettings shape;
        shape.halfExtents = half;
        shape.layer = layer;
        lastShape = sim.AddShape(id, shape);
        return id;
    }

    BodyId Ball(const Vector3& position, float radius = 0.5f, float mass = 1.0f, int layer = 0) {
        BodySettings body;
        body.pose.position = position;
        body.mass = mass;
        const BodyId id = sim.CreateBody(body);
        ShapeSettings shape;
        shape.type = ShapeType::Sphere;
        shape.radius = radius;
        shape.layer = layer;
        lastShape = sim.AddShape(id, shape);
        return id;
    }

    ShapeId StaticBox(const Vector3& position, const Vector3& half, int layer = 0, bool trigger = false) {
        BodySettings body;
        body.motion = MotionType::Static;
        body.pose.position = position;
        const BodyId id = sim.CreateBody(body);
        ShapeSettings shape;
        shape.halfExtents = half;
        shape.layer = layer;
        shape.isTrigger = trigger;
        return sim.AddShape(id, shape);
    }

    void Simulate(float seconds) {
        // Adding 0.5 rounds to the nearest step, since a quotient just under a whole number would
        // otherwise lose one: 0.2 s gives 10 steps, 1 s gives 50.
        const int steps = static_cast<int>(seconds / kStep + 0.5f);
        for (int i = 0; i < steps; ++i) {
            sim.Step(kStep);
        }
    }

    PhysicsSimulation sim;
    // Overwritten by each Box or Ball, so read it before making the next one.
    ShapeId lastShape = 0;
};

}
