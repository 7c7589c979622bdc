#include "engine/ui/ShapeGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace engine::ui::test {
namespace {

/// Area of a drawn shape: a fan around its first point, or a plain polygon.
float Area(const FilledShape& shape) {
    if (!shape.fromCentre) {
        return std::abs(SignedArea2(shape.points)) * 0.5f;
    }
    float area = 0.0f;
    for (std::size_t i = 1; i + 1 < shape.points.size(); ++i) {
        const Vector2 a = shape.points[i] - shape.points[0], b = shape.points[i + 1] - shape.points[0];
        area += (a.x * b.y - a.y * b.x) * 0.5f;
    }
    return std::abs(area);
}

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
    EXPECT_NEAR(SignedArea2(circle) * 0.5f, pi * 100 * 100, 0.01f * pi * 100 * 100);
    const auto rounded = ShapeContour(ShapeKind::Rounded, square, 40, 1);
    EXPECT_NEAR(SignedArea2(rounded) * 0.5f, 40000.0f - (4.0f - pi) * 40 * 40, 30.0f);
    // A radius beyond half the short side makes a pill with no repeated points.
    const auto pill = ShapeContour(ShapeKind::Rounded, {0, 0, 300, 80}, 500, 1);
    for (std::size_t i = 0; i < pill.size(); ++i) {
        EXPECT_GT(glm::distance(pill[i], pill[(i + 1) % pill.size()]), 1e-4f);
    }
    EXPECT_NEAR(SignedArea2(pill) * 0.5f, 220 * 80 + pi * 40 * 40, 30.0f);
    EXPECT_TRUE(ShapeContour(ShapeKind::Rounded, {0, 0, 0, 50}, 10, 1).empty());
}

TEST(ShapeGeometry, FillsCutTheRightShare) {
    const Rect square{-100, -100, 200, 200};
    const auto contour = ShapeContour(ShapeKind::Rect, square, 0, 1);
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
    EXPECT_LT(Mean(ApplyFill(contour, square, {FillMethod::Radial360, 0, 0.25f, true})).x, -10.0f);
    EXPECT_GT(Mean(ApplyFill(contour, square, {FillMethod::Radial360, 0, 0.25f, false})).x, 10.0f);
}

}
}
