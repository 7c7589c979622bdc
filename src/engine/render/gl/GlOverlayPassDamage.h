#pragma once

#include "engine/render/DrawList2D.h"

#include <cstdint>
#include <vector>

namespace engine::gl {

/// Whole pixels from the top-left of the screen: columns [x0, x1), rows [y0, y1).
struct PixelRect {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    bool empty() const { return x1 <= x0 || y1 <= y0; }
    std::int64_t area() const {
        return empty() ? 0 : static_cast<std::int64_t>(x1 - x0) * static_cast<std::int64_t>(y1 - y0);
    }
    bool Overlaps(const PixelRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    PixelRect Intersect(const PixelRect& o) const;
    bool operator==(const PixelRect&) const = default;
};

/// The pixels a triangle can touch: its bounds rounded out, inside `box`; all of `box` where a corner is
/// not a number.
PixelRect TriangleBounds(Vector2 a, Vector2 b, Vector2 c, const PixelRect& box);

/// Where a command may draw: the screen, cut to its clip rectangle as the scissor rounds it.
PixelRect CommandBox(const DrawCommand2D& command, int width, int height);

/// Square cells laid over the screen from its top-left; marked cells come back as few rectangles.
class CellGrid {
public:
    void Reset(int width, int height, int cell);
    void Mark(const PixelRect& rect);
    std::int64_t markedArea() const;
    /// Runs of marked cells along each row, merged with the run above where they span the same columns;
    /// clipped to the screen.
    void Rects(std::vector<PixelRect>& out) const;

private:
    int m_width = 0;
    int m_height = 0;
    int m_cell = 1;
    int m_columns = 0;
    int m_rows = 0;
    std::vector<std::uint8_t> m_marked;
};

/// Where this frame's DrawList2D draws differently from the last one's. Commands are compared in order,
/// each by its image (and its version), clip and the vertices its triangles name; within a command whose
/// image and clip stayed, only the triangles between the equal first and last ones count as changed.
/// The old and the new bounds of what changed, grown to `kCell`, are the damage.
class OverlayDamage {
public:
    static constexpr int kCell = 16;
    /// Past this share of the screen, drawing everything again costs no more than the pieces.
    static constexpr double kMostChangedShare = 0.4;

    /// Compares `list` with the list of the last call and keeps it for the next. False when everything
    /// has to be drawn again: the first list, a new screen size, a different number of commands, or too
    /// much changed.
    bool Update(const DrawList2D& list, int width, int height);
    /// The changed rectangles after an Update that returned true; none when nothing changed.
    const std::vector<PixelRect>& rects() const { return m_rects; }
    /// The next Update redraws everything (the pixels kept from earlier lists are gone).
    void Forget() { m_known = false; }

private:
    struct Kept {
        ImageRef image;
        std::uint32_t version = 0;
        Vector4 clip{0.0f};
        PixelRect box;
        /// Its triangles' corners in `vertices`, three a triangle.
        std::size_t first = 0;
        std::size_t count = 0;
    };
    struct Snapshot {
        std::vector<Kept> commands;
        std::vector<Vertex2D> vertices;
    };
    void Take(const DrawList2D& list, int width, int height, Snapshot& out) const;
    void MarkTriangles(const Snapshot& s, const Kept& k, std::size_t from, std::size_t to);
    bool SameTriangle(const Snapshot& a, std::size_t ia, const Snapshot& b, std::size_t ib) const;

    Snapshot m_last;
    Snapshot m_next;
    bool m_known = false;
    int m_width = 0;
    int m_height = 0;
    CellGrid m_grid;
    std::vector<PixelRect> m_rects;
};

}
