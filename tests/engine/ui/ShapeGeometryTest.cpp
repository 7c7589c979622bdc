/*
 * Checks the polygon helpers behind drawn interface shapes by measuring the area of what they
 * return. Contours from ShapeContour feed the other helpers: ApplyFill cuts a share out of them,
 * TriangulateConvex indexes their corners, SubtractConvex removes a cover and InsetConvex shifts
 * their sides. SignedArea2 gives twice the area, positive for counterclockwise points, so the
 * tests halve it and use its sign as the winding check.
 */
#include "engine/ui/ShapeGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::ui::test {
namespace {

/// Area of a drawn shape: a fan around its first point, or a plain polygon.
float Area(const FilledShape& shape) {
    // Without a centre the points are one closed outline, which may be concave after a radial cut,
    // so the polygon formula is used.
    if (!shape.fromCentre) {
        return std::abs(SignedArea2(shape.points)) * 0.5f;
    }
    // Triangles are summed with their signs and the sign is dropped only at the end, so a fan that
    // folds back on itself loses area here. The fan does not close from the last point to the
    // second.
    float area = 0.0f;
    for (std::size_t i = 1; i + 1 < shape.points.size(); ++i) {
        const Vector2 a = shape.points[i] - shape.points[0], b = shape.points[i + 1] - shape.points[0];
        area += (a.x * b.y - a.y * b.x) * 0.5f;
    }
    return std::abs(area);
}

// The plain average of the points, not the centroid: a fan's centre counts as one point. The shape
// must not be empty, since the sum is divided by the count.
Vector2 Mean(const FilledShape& shape) {
    Vector2 sum(0.0f);
    for (const Vector2& p : shape.points) {
        sum += p;
    }
    return sum / static_cast<float>(shape.points.size());
}

TEST(ShapeGeometry, ContoursAreCounterClockwiseAndCoverTheirArea) {
    const Rect square{0, 0, 200, 200};
    EXPECT_NEAR(std::abs(SignedArea2(ShapeContour(ShapeKind::Rect, square, 0, 1))) * 0.5f, 40000.0f, 1e-2f);
    const float pi = std::numbers::pi_v<float>;
    const auto circle = ShapeContour(ShapeKind::Circle, square, 0, 1);
    EXPECT_GT(SignedArea2(circle), 0.0f);
    // The contour is a polygon standing in for a curve, so one percent of the area is allowed,
    // about 314 here.
    EXPECT_NEAR(SignedArea2(circle) * 0.5f, pi * 100 * 100, 0.01f * pi * 100 * 100);
    const auto rounded = ShapeContour(ShapeKind::Rounded, square, 40, 1);
    // Each rounded corner loses a quarter of the square around its circle: together (4 - pi) *
    // 1600, about 1373, which leaves about 38627.
    EXPECT_NEAR(SignedArea2(rounded) * 0.5f, 40000.0f - (4.0f - pi) * 40 * 40, 30.0f);
    // A radius beyond half the short side makes a pill with no repeated points.
    const auto pill = ShapeContour(ShapeKind::Rounded, {0, 0, 300, 80}, 500, 1);
    // The index wraps so the closing side is checked too. With the radius held to 40 the short
    // sides have no straight part, and there two arcs could meet in a doubled point.
    for (std::size_t i = 0; i < pill.size(); ++i) {
        EXPECT_GT(glm::distance(pill[i], pill[(i + 1) % pill.size()]), 1e-4f);
    }
    EXPECT_NEAR(SignedArea2(pill) * 0.5f, 220 * 80 + pi * 40 * 40, 30.0f);
    EXPECT_TRUE(ShapeContour(ShapeKind::Rounded, {0, 0, 0, 50}, 10, 1).empty());
}

TEST(ShapeGeometry, FillsCutTheRightShare) {
    const Rect square{-100, -100, 200, 200};
    const auto contour = ShapeContour(ShapeKind::Rect, square, 0, 1);
    // An eighth of a turn covers an eighth of a square (a triangle of 100 by 100 over 2 is 5000 of
    // 40000), so at multiples of 0.125 the radial share equals the amount. Other angles would need
    // their own expected area.
    struct Case {
        FillSpec fill;
        float share;
    } cases[] = {
        {{FillMethod::Horizontal, 0, 0.3f}, 0.3f},   {{FillMethod::Horizontal, 1, 0.3f}, 0.3f},
        {{FillMethod::Vertical, 0, 0.75f}, 0.75f},   {{FillMethod::Radial360, 0, 0.125f}, 0.125f},
        {{FillMethod::Radial360, 0, 0.25f}, 0.25f},  {{FillMethod::Radial360, 2, 0.5f}, 0.5f},
        {{FillMethod::Radial360, 1, 0.875f, false}, 0.875f},
        {{FillMethod::Radial360, 0, 0.0f}, 0.0f},    {{FillMethod::Radial360, 0, 1.0f}, 1.0f},
        {{FillMethod::None, 0, 0.2f}, 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Area(ApplyFill(contour, square, c.fill)) / 40000.0f, c.share, 1e-4f)
            << static_cast<int>(c.fill.method) << " origin " << c.fill.origin << " amount " << c.fill.amount;
    }
    // Where the cut lies: a horizontal fill from the right keeps the right; a clockwise quarter from the
    // bottom sweeps towards the left, an anticlockwise one towards the right.
    EXPECT_GT(Mean(ApplyFill(contour, square, {FillMethod::Horizontal, 1, 0.3f})).x, 50.0f);
    // The quarter runs from the middle of the bottom side over the left corner to the middle of
    // the left side, so with the centre its mean x is near -50.
    EXPECT_LT(Mean(ApplyFill(contour, square, {FillMethod::Radial360, 0, 0.25f, true})).x, -10.0f);
    EXPECT_GT(Mean(ApplyFill(contour, square, {FillMethod::Radial360, 0, 0.25f, false})).x, 10.0f);
}

TEST(ShapeGeometry, ConvexPolygonsAreCutIntoTrianglesThatTileThemWithoutSlivers) {
    // A long pill, as interface panels are: a fan from one corner would span its whole length every time.
    const std::vector<Vector2> pill = ShapeContour(ShapeKind::Rounded, {0, 0, 1000, 40}, 20, 1);
    for (const std::uint32_t count : {3u, 4u, 5u, 8u, 17u, static_cast<std::uint32_t>(pill.size())}) {
        SCOPED_TRACE(count);
        std::vector<Vector2> points;
        if (count == pill.size()) {
            points = pill;
        } else {
            for (std::uint32_t i = 0; i < count; ++i) {
                const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(count);
                points.push_back({50.0f * std::cos(a), 50.0f * std::sin(a)});
            }
        }
        // Only the corner count is passed, so one pattern of indices has to suit every convex
        // polygon of that size.
        const std::vector<std::uint32_t> triangles = TriangulateConvex(count);
        ASSERT_EQ(triangles.size(), 3u * (count - 2));
        float area = 0.0f;
        for (std::size_t t = 0; t < triangles.size(); t += 3) {
            ASSERT_LT(std::max({triangles[t], triangles[t + 1], triangles[t + 2]}), count);
            const float a2 = SignedArea2({points[triangles[t]], points[triangles[t + 1]], points[triangles[t + 2]]});
            // No triangle may be turned over; together with the equal total area below, this shows
            // that they tile the polygon without overlap.
            EXPECT_GE(a2, 0.0f);
            area += a2 * 0.5f;
        }
        EXPECT_NEAR(area, SignedArea2(points) * 0.5f, 1e-3f * SignedArea2(points));
    }
    // A rasteriser walks each triangle's bounding box: the cut walks far less of it than a fan from a corner.
    const auto boxes = [&](const std::vector<std::uint32_t>& triangles) {
        float sum = 0.0f;
        for (std::size_t t = 0; t < triangles.size(); t += 3) {
            const Vector2 a = pill[triangles[t]], b = pill[triangles[t + 1]], c = pill[triangles[t + 2]];
            sum += (std::max({a.x, b.x, c.x}) - std::min({a.x, b.x, c.x})) *
                   (std::max({a.y, b.y, c.y}) - std::min({a.y, b.y, c.y}));
        }
        return sum;
    };
    // The baseline for comparison: each triangle shares corner 0, so many boxes stretch along the
    // pill.
    std::vector<std::uint32_t> fan;
    for (std::uint32_t i = 1; i + 1 < pill.size(); ++i) {
        fan.insert(fan.end(), {0u, i, i + 1});
    }
    EXPECT_LT(boxes(TriangulateConvex(static_cast<std::uint32_t>(pill.size()))), 0.5f * boxes(fan));
    EXPECT_TRUE(TriangulateConvex(2).empty());
}

TEST(ShapeGeometry, SubtractingAConvexPolygonLeavesNonOverlappingPiecesOfWhatShows) {
    const std::vector<Vector2> square = ShapeContour(ShapeKind::Rect, {0, 0, 100, 100}, 0, 1);
    struct Case {
        const char* name;
        Rect cover;
        float shownArea;
    };
    // The expected areas follow from the overlap: a shift of 20 both ways covers 80 by 80, leaving
    // 3600, and a shift of ten leaves a strip of 100 by 10.
    const Case cases[] = {
        {"shifted down by ten", {0, 10, 100, 100}, 1000.0f},
        {"shifted diagonally", {20, 20, 100, 100}, 10000.0f - 80.0f * 80.0f},
        {"covering it all", {-5, -5, 110, 110}, 0.0f},
        {"far away", {300, 300, 50, 50}, 10000.0f},
        {"inside it", {25, 25, 50, 50}, 7500.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pieces = SubtractConvex(square, ShapeContour(ShapeKind::Rect, c.cover, 0, 1));
        float area = 0.0f;
        for (const auto& piece : pieces) {
            // Pieces keep the counterclockwise winding and have real area. Overlapping pieces
            // would be counted twice and push the sum above the shown area.
            EXPECT_GT(SignedArea2(piece), 0.0f);
            area += SignedArea2(piece) * 0.5f;
        }
        EXPECT_NEAR(area, c.shownArea, 0.5f);
    }
    EXPECT_TRUE(SubtractConvex({}, square).empty());
    // An empty cover hides nothing, so the subject comes back as a single piece.
    EXPECT_EQ(SubtractConvex(square, {}).size(), 1u);
}

TEST(ShapeGeometry, InsetMovesEverySideInwardsByTheDistance) {
    // Both opposite sides move, so 5 takes 10 off each dimension, and a negative distance adds as
    // much.
    const std::vector<Vector2> inset = InsetConvex(ShapeContour(ShapeKind::Rect, {0, 0, 100, 50}, 0, 1), 5.0f);
    EXPECT_NEAR(SignedArea2(inset) * 0.5f, 90.0f * 40.0f, 1e-2f);
    const std::vector<Vector2> grown = InsetConvex(ShapeContour(ShapeKind::Rect, {0, 0, 100, 50}, 0, 1), -5.0f);
    EXPECT_NEAR(SignedArea2(grown) * 0.5f, 110.0f * 60.0f, 1e-2f);
}

}
}
