/*
 * Checks distance queries on a path against results that can be worked out by hand. Apart from the
 * spline test, each test uses the L from LShape: its legs of 3 and 4 add up to 7, and closing it
 * adds the 5 long hypotenuse for 12. A distance outside the length is first brought back into
 * range by the end instruction, then turned into a point, a direction and a rotation that have to
 * agree. The last test covers the change calls, which must fire once per setter and stop when
 * removed or when their owner dies.
 */
#include "engine/anim/Path.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <numbers>

using engine::EndOfPathInstruction;
using engine::Path;
using engine::PathType;
using engine::Vector3;

namespace {

// An L: 3 m along +x, then 4 m up +y; 7 m open, 12 m closed.
Path LShape(bool closed = false) {
    return Path({{0, 0, 0}, {3, 0, 0}, {3, 4, 0}}, PathType::Polyline, closed);
}

// Compares each component on its own with EXPECT, so one failure still reports the other axes and
// the test goes on. The text in what tells which table row failed.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// The closed L adds the edge from (3, 4) back to the origin, sqrt(9 + 16) = 5. With no points or a
// single one there is no segment to measure, and the length has to be 0.
TEST(PathTest, PolylineLengthOpenAndClosed) {
    EXPECT_FLOAT_EQ(LShape().length(), 7.0f);
    EXPECT_FLOAT_EQ(LShape(true).length(), 12.0f);
    EXPECT_FLOAT_EQ(Path().length(), 0.0f);
    EXPECT_FLOAT_EQ(Path({{1, 2, 3}}).length(), 0.0f);
}

TEST(PathTest, PointAndRotationAtDistanceUnderEachEndBehaviour) {
    struct Case {
        float distance;
        EndOfPathInstruction end;
        Vector3 point;
        Vector3 direction;
    };
    const Vector3 east(1, 0, 0);
    const Vector3 west(-1, 0, 0);
    const Vector3 up(0, 1, 0);
    const Vector3 down(0, -1, 0);
    // On the open L of length 7, Loop wraps by 7: 8 becomes 1, and -1 becomes 6, which is 3 up the
    // second leg. Reverse repeats every 14: 8 becomes 14 - 8 = 6 on the way back, so the direction
    // flips to down, while 15 becomes 1 and runs forward again. At -1 it mirrors to 1 heading
    // west. Stop clamps to 0 or 7 and keeps the direction of the end segment.
    const Case cases[] = {
        {1.0f, EndOfPathInstruction::Loop, {1, 0, 0}, east},
        {3.5f, EndOfPathInstruction::Loop, {3, 0.5f, 0}, up},
        {8.0f, EndOfPathInstruction::Loop, {1, 0, 0}, east},
        {-1.0f, EndOfPathInstruction::Loop, {3, 3, 0}, up},
        {15.0f, EndOfPathInstruction::Loop, {1, 0, 0}, east},
        {8.0f, EndOfPathInstruction::Reverse, {3, 3, 0}, down},
        {12.0f, EndOfPathInstruction::Reverse, {2, 0, 0}, west},
        {15.0f, EndOfPathInstruction::Reverse, {1, 0, 0}, east},
        {-1.0f, EndOfPathInstruction::Reverse, {1, 0, 0}, west},
        {8.0f, EndOfPathInstruction::Stop, {3, 4, 0}, up},
        {-1.0f, EndOfPathInstruction::Stop, {0, 0, 0}, east},
        {7.0f, EndOfPathInstruction::Stop, {3, 4, 0}, up},
    };
    const Path path = LShape();
    for (const Case& c : cases) {
        const std::string what =
            "distance " + std::to_string(c.distance) + " end " + std::to_string(static_cast<int>(c.end));
        ExpectNear(path.GetPointAtDistance(c.distance, c.end), c.point, 1e-4f, what);
        ExpectNear(path.GetDirectionAtDistance(c.distance, c.end), c.direction, 1e-4f, what);
        // The rotation faces the direction of travel.
        const engine::Quaternion rotation = path.GetRotationAtDistance(c.distance, c.end);
        ExpectNear(rotation * Vector3(0, 0, 1), c.direction, 1e-4f, what + " forward");
    }
    // Moving along x, up stays world up.
    ExpectNear(path.GetRotationAtDistance(1.0f) * Vector3(0, 1, 0), up, 1e-5f, "up");
    // Closed, the loop runs on round the corner back to the start.
    ExpectNear(LShape(true).GetPointAtDistance(9.5f), {1.5f, 2.0f, 0}, 1e-4f, "closed");
}

TEST(PathTest, ClosestDistanceAlongThePath) {
    struct Case {
        Vector3 position;
        float distance;
    };
    const Path path = LShape();
    // (4, 2, 0) projects onto the second leg at height 2, so 3 + 2 = 5. Positions beyond an end
    // clamp to 0 or 7. The last row is 3 off the plane: the first leg is sqrt(0.25 + 9) away and
    // the second sqrt(1 + 9), so the first wins at 2.
    for (const Case& c : {Case{{4, 2, 0}, 5.0f}, Case{{1, -5, 0}, 1.0f}, Case{{-2, -2, 0}, 0.0f},
                          Case{{3, 9, 0}, 7.0f}, Case{{2, 0.5f, 3}, 2.0f}}) {
        EXPECT_NEAR(path.GetClosestDistanceAlongPath(c.position), c.distance, 1e-4f)
            << c.position.x << "," << c.position.y << "," << c.position.z;
    }
    ExpectNear(path.GetClosestPointOnPath({4, 2, 0}), {3, 2, 0}, 1e-4f, "closest point");
    EXPECT_EQ(Path().GetClosestDistanceAlongPath({1, 1, 1}), 0.0f);
}

TEST(PathTest, SplinePassesThroughItsPointsAndMeasuresTheCurve) {
    // Twelve points on a circle of radius 10: the closed spline is close to the circle.
    std::vector<Vector3> points;
    const float pi = std::numbers::pi_v<float>;
    for (int i = 0; i < 12; ++i) {
        const float a = 2.0f * pi * static_cast<float>(i) / 12.0f;
        points.emplace_back(10.0f * std::cos(a), 0.0f, 10.0f * std::sin(a));
    }
    const Path circle(points, PathType::CatmullRom, true);
    // Allows half a percent of the circumference, about 0.31 on 62.8, since a spline through
    // points 30 degrees apart only approximates the circle.
    EXPECT_NEAR(circle.length(), 2.0f * pi * 10.0f, 0.005f * 2.0f * pi * 10.0f);
    for (const Vector3& p : points) {
        // Goes from point to distance and back, so an error in either direction of the mapping
        // shows. The first point is also the seam of the closed curve, where distance 0 and the
        // full length mean the same place.
        const float d = circle.GetClosestDistanceAlongPath(p);
        ExpectNear(circle.GetPointAtDistance(d), p, 1e-3f, "through a control point");
    }
    // A quarter of the way round, heading along the tangent (+x to -x through +z: at +z the tangent is -x).
    const float quarter = circle.GetClosestDistanceAlongPath({0, 0, 10});
    EXPECT_NEAR(quarter, circle.length() / 4.0f, 0.01f * circle.length());
    ExpectNear(circle.GetDirectionAtDistance(quarter), {-1, 0, 0}, 0.02f, "tangent");

    // Two points make a straight spline; repeated points do not break it.
    const Path line({{0, 0, 0}, {0, 0, 5}}, PathType::CatmullRom);
    EXPECT_NEAR(line.length(), 5.0f, 1e-4f);
    // The doubled ends give spans of zero length. The direction at distance 0 must still come from
    // the span that has length, hence +x.
    const Path repeated({{0, 0, 0}, {0, 0, 0}, {2, 0, 0}, {2, 0, 0}}, PathType::CatmullRom);
    EXPECT_NEAR(repeated.length(), 2.0f, 1e-3f);
    ExpectNear(repeated.GetDirectionAtDistance(0.0f), {1, 0, 0}, 1e-3f, "repeated start");
    EXPECT_TRUE(std::isfinite(repeated.GetPointAtDistance(1.0f).x));
}

TEST(PathTest, DegeneratePathsAnswerSafely) {
    const Path none;
    EXPECT_EQ(none.GetPointAtDistance(3.0f), Vector3(0.0f));
    const Path single({{1, 2, 3}});
    EXPECT_EQ(single.GetPointAtDistance(3.0f, EndOfPathInstruction::Reverse), Vector3(1, 2, 3));
    // With one point there is no travel direction, so the answer is +z, the axis that the
    // rotations in these tests turn onto the path.
    EXPECT_EQ(single.GetDirectionAtDistance(3.0f), Vector3(0, 0, 1));
    const Path path = LShape();
    // The L begins at the origin, so the zero vector expected here is also its first point.
    EXPECT_EQ(path.GetPointAtDistance(NAN), Vector3(0.0f));
    // Straight up: the rotation still faces the path.
    const Path vertical({{0, 0, 0}, {0, 5, 0}});
    // The path runs parallel to world up, where a rotation built from a forward and an up vector
    // has no unique sideways axis.
    ExpectNear(vertical.GetRotationAtDistance(1.0f) * Vector3(0, 0, 1), {0, 1, 0}, 1e-5f, "vertical");
}

TEST(PathTest, ChangeListenersHearEveryChangeUntilRemovedOrTheirOwnerGoes) {
    Path path = LShape();
    int plain = 0;
    int owned = 0;
    auto owner = std::make_shared<int>(0);
    const int id = path.AddChangeListener([&plain] { ++plain; });
    // The second argument ties the call to the owner's life. Its id is not kept, so only the end
    // of the owner can silence it.
    path.AddChangeListener([&owned] { ++owned; }, owner);
    path.SetPoints({{0, 0, 0}, {1, 0, 0}});
    EXPECT_FLOAT_EQ(path.length(), 1.0f);
    path.SetClosed(true);
    path.SetType(PathType::CatmullRom);
    EXPECT_EQ(plain, 3);
    EXPECT_EQ(owned, 3);
    // Drops the last reference to the owner. Together with the removal by id this leaves the path
    // without listeners, so both counts must stay at 3 through the next SetPoints.
    owner.reset();
    path.RemoveChangeListener(id);
    path.SetPoints({{0, 0, 0}, {2, 0, 0}});
    EXPECT_EQ(plain, 3);
    EXPECT_EQ(owned, 3);
    // A copy has the curve but not the listeners.
    Path copy = path;
    int copied = 0;
    copy.AddChangeListener([&copied] { ++copied; });
    path.SetClosed(false);
    EXPECT_EQ(copied, 0);
    // The copy was taken while closed, so it runs out and back for 4, while the reopened original
    // measures 2. Changing the original therefore left the copy's curve alone.
    EXPECT_FLOAT_EQ(copy.length(), path.length() * 2.0f);
}

} // namespace
