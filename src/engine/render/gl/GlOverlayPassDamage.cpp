/*
 * Finds which pixels of the interface differ between one draw list and the next. Update has Take
 * expand the new list into plain triangles, compares them command by command with the snapshot
 * kept from the last call, and marks both the old and the new place of what differs in a CellGrid.
 * The grid then joins its marked cells into rectangles that do not overlap. The snapshots swap on
 * each call, so the answer fits the layer only if the list last drawn into it was also the last
 * one given to Update.
 */
#include "engine/render/gl/GlOverlayPassDamage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::gl {

// Rectangles that do not meet give a far side before the near one, as x 0 to 10 with 20 to 30
// gives 20 to 10. Callers must test empty() before using the size.
PixelRect PixelRect::Intersect(const PixelRect& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

PixelRect TriangleBounds(Vector2 a, Vector2 b, Vector2 c, const PixelRect& box) {
    const float minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    const float minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
    // The minimum and maximum can pass over a NaN, depending on its place, so the sum of all
    // coordinates is tested too. When the extent is unknown, the whole box is the answer that
    // misses nothing.
    if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) || !std::isfinite(maxY) ||
        !std::isfinite(a.x + a.y + b.x + b.y + c.x + c.y)) {
        return box;
    }
    // Clamped before converting: a corner a billion pixels away is still only off the screen.
    const auto lo = [](float v, int limit) { return static_cast<int>(std::floor(std::clamp(v, -1.0f, limit + 1.0f))); };
    // Near sides round down and far sides up, so 10.2 to 19.5 becomes 10 to 20. The clamp leaves
    // one pixel beyond the limits, enough for a triangle wholly off one side to come out empty
    // after the intersection.
    const auto hi = [](float v, int limit) { return static_cast<int>(std::ceil(std::clamp(v, -1.0f, limit + 1.0f))); };
    const PixelRect bounds{lo(minX, box.x1), lo(minY, box.y1), hi(maxX, box.x1), hi(maxY, box.y1)};
    return bounds.Intersect(box);
}

PixelRect CommandBox(const DrawCommand2D& command, int width, int height) {
    const PixelRect screen{0, 0, width, height};
    const Vector4& clip = command.clip;
    // The negation also sends a NaN width to the unclipped case.
    if (!(clip.z >= 0.0f)) {
        return screen;
    }
    if (!std::isfinite(clip.x) || !std::isfinite(clip.y) || !std::isfinite(clip.z) || !std::isfinite(clip.w)) {
        return screen;
    }
    // The scissor's rounding: the corner down, the size up.
    const auto whole = [](float v) { return static_cast<int>(std::clamp(v, -1e7f, 1e7f)); };
    // The limit of ten million keeps both the conversion and the later x + w within an int. A clip
    // at 10.5 with width 20.2 gives x 10 and w 21, so pixels 10 to 31.
    const int x = whole(std::floor(clip.x)), y = whole(std::floor(clip.y));
    const int w = std::max(0, whole(std::ceil(clip.z))), h = std::max(0, whole(std::ceil(clip.w)));
    return PixelRect{x, y, x + w, y + h}.Intersect(screen);
}

// Column and row counts round up so that a partial cell covers the remainder: width 100 with cells
// of 64 gives two columns, the second 36 pixels wide. A cell of at least 1 prevents division by
// zero.
void CellGrid::Reset(int width, int height, int cell) {
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    m_cell = std::max(cell, 1);
    m_columns = (m_width + m_cell - 1) / m_cell;
    m_rows = (m_height + m_cell - 1) / m_cell;
    m_marked.assign(static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(m_rows), 0);
}

void CellGrid::Mark(const PixelRect& rect) {
    // Clipping to the grid first keeps the cell numbers below within m_marked.
    const PixelRect r = rect.Intersect({0, 0, m_width, m_height});
    if (r.empty()) {
        return;
    }
    // The far side is exclusive, hence the - 1: with cells of 16, pixels 0 to 16 mark column 0
    // alone, where 16 / 16 would mark column 1 as well.
    const int c0 = r.x0 / m_cell, c1 = (r.x1 - 1) / m_cell;
    const int r0 = r.y0 / m_cell, r1 = (r.y1 - 1) / m_cell;
    for (int row = r0; row <= r1; ++row) {
        std::uint8_t* line = m_marked.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columns);
        std::fill(line + c0, line + c1 + 1, std::uint8_t{1});
    }
}

std::int64_t CellGrid::markedArea() const {
    std::int64_t area = 0;
    for (int row = 0; row < m_rows; ++row) {
        // Cells at the right and bottom edges count at their cut-off size, so a fully marked grid
        // gives exactly width times height.
        const int h = std::min(m_cell, m_height - row * m_cell);
        for (int column = 0; column < m_columns; ++column) {
            if (m_marked[static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columns) +
                         static_cast<std::size_t>(column)]) {
                area += static_cast<std::int64_t>(std::min(m_cell, m_width - column * m_cell)) * h;
            }
        }
    }
    return area;
}

// Joins marked cells along each row, then extends a rectangle downwards while the next row has a
// stretch with the same two sides. With cells of 16, columns 0 and 1 marked in two rows give one
// 32 by 32 rectangle; if the second row has column 0 alone, the result is a 32 by 16 and a 16 by
// 16 one.
void CellGrid::Rects(std::vector<PixelRect>& out) const {
    out.clear();
    // Rectangles still growing downwards: those whose last row is the row above.
    std::vector<std::size_t> open, nextOpen;
    for (int row = 0; row < m_rows; ++row) {
        nextOpen.clear();
        const std::uint8_t* line = m_marked.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columns);
        const int y0 = row * m_cell, y1 = std::min(m_height, y0 + m_cell);
        for (int column = 0; column < m_columns;) {
            if (!line[column]) {
                ++column;
                continue;
            }
            const int start = column;
            while (column < m_columns && line[column]) {
                ++column;
            }
            const int x0 = start * m_cell, x1 = std::min(m_width, column * m_cell);
            // Both sides must match exactly, or growing the rectangle would take in unmarked cells
            // or leave marked ones out.
            const auto above = std::find_if(open.begin(), open.end(), [&](std::size_t i) {
                return out[i].x0 == x0 && out[i].x1 == x1;
            });
            if (above != open.end()) {
                out[*above].y1 = y1;
                nextOpen.push_back(*above);
            } else {
                out.push_back({x0, y0, x1, y1});
                nextOpen.push_back(out.size() - 1);
            }
        }
        // A rectangle not continued in this row drops out here, so a later row cannot extend it
        // across the gap.
        open.swap(nextOpen);
    }
}

// Vertices are copied out per corner, so the comparison does not depend on how the list numbers
// them: a vertex inserted early shifts the indices but not the result.
void OverlayDamage::Take(const DrawList2D& list, int width, int height, Snapshot& out) const {
    out.commands.clear();
    out.vertices.clear();
    const auto indexCount = static_cast<std::uint32_t>(list.indices.size());
    for (const DrawCommand2D& command : list.commands) {
        // Commands without triangles are kept too, as Update pairs old and new commands by
        // position.
        Kept kept;
        kept.image = command.image;
        kept.version = command.image ? command.image->version : 0;
        kept.clip = command.clip;
        kept.box = CommandBox(command, width, height);
        kept.first = out.vertices.size();
        if (command.firstIndex < indexCount) {
            // Rounds down to whole triangles: 8 usable indices give 6 corners. The division by 3
            // in Update relies on this.
            const std::uint32_t end =
                command.firstIndex + std::min(command.indexCount, indexCount - command.firstIndex) / 3 * 3;
            for (std::uint32_t i = command.firstIndex; i < end; ++i) {
                const std::uint32_t v = list.indices[i];
                // A corner that names no vertex is never drawn; a marker keeps the triangles in step.
                out.vertices.push_back(v < list.vertices.size()
                                           ? list.vertices[v]
                                           : Vertex2D{Vector2(NAN), Vector2(0.0f), Vector4(0.0f)});
            }
        }
        kept.count = out.vertices.size() - kept.first;
        out.commands.push_back(std::move(kept));
    }
}

// ia and ib are the positions of a triangle's first corner in each snapshot, not triangle numbers.
// Comparing bytes also lets the NaN marker equal itself, so an unchanged invalid triangle does not
// count as a change.
bool OverlayDamage::SameTriangle(const Snapshot& a, std::size_t ia, const Snapshot& b, std::size_t ib) const {
    // Bytes, not values: a vertex is the same only if it draws the same.
    return std::memcmp(&a.vertices[ia], &b.vertices[ib], 3 * sizeof(Vertex2D)) == 0;
}

// Takes triangle numbers within the command, with to exclusive. Bounds are cut to the box of the
// command's own snapshot, since the clip may have moved between the two.
void OverlayDamage::MarkTriangles(const Snapshot& s, const Kept& k, std::size_t from, std::size_t to) {
    for (std::size_t t = from; t < to; ++t) {
        const Vertex2D* v = &s.vertices[k.first + t * 3];
        m_grid.Mark(TriangleBounds(v[0].position, v[1].position, v[2].position, k.box));
    }
}

// False asks the caller to redraw the whole screen and leaves no rectangles. The new snapshot is
// kept either way, so the next call compares with this frame.
bool OverlayDamage::Update(const DrawList2D& list, int width, int height) {
    Take(list, width, height, m_next);
    const bool comparable = m_known && width == m_width && height == m_height &&
                            m_next.commands.size() == m_last.commands.size();
    m_rects.clear();
    bool partial = comparable;
    if (comparable) {
        m_grid.Reset(width, height, kCell);
        for (std::size_t c = 0; c < m_next.commands.size(); ++c) {
            const Kept& old = m_last.commands[c];
            const Kept& now = m_next.commands[c];
            const std::size_t oldCount = old.count / 3, newCount = now.count / 3;
            // Such a change can affect all of the command's triangles, so both where they were and
            // where they are now must be redrawn.
            if (old.image != now.image || old.version != now.version || old.clip != now.clip) {
                MarkTriangles(m_last, old, 0, oldCount);
                MarkTriangles(m_next, now, 0, newCount);
                continue;
            }
            // Skips the equal triangles at both ends, so an insertion does not mark everything
            // after it. From A B C D to A X B C D the head is 1 and the tail 3, which leaves just
            // X to mark. Limiting the tail to shorter - head stops one triangle from being matched
            // from both ends.
            const std::size_t shorter = std::min(oldCount, newCount);
            std::size_t head = 0;
            while (head < shorter && SameTriangle(m_last, old.first + head * 3, m_next, now.first + head * 3)) {
                ++head;
            }
            std::size_t tail = 0;
            while (tail < shorter - head && SameTriangle(m_last, old.first + (oldCount - 1 - tail) * 3, m_next,
                                                         now.first + (newCount - 1 - tail) * 3)) {
                ++tail;
            }
            if (oldCount == newCount) {
                // Same number in between: a text whose digits changed, a shape that moved.
                for (std::size_t t = head; t < oldCount - tail; ++t) {
                    if (!SameTriangle(m_last, old.first + t * 3, m_next, now.first + t * 3)) {
                        MarkTriangles(m_last, old, t, t + 1);
                        MarkTriangles(m_next, now, t, t + 1);
                    }
                }
            } else {
                // With different counts the triangles in between cannot be paired one to one, so
                // all of them are marked on both sides.
                MarkTriangles(m_last, old, head, oldCount - tail);
                MarkTriangles(m_next, now, head, newCount - tail);
            }
        }
        const double screen = static_cast<double>(width) * static_cast<double>(height);
        // Above this share of the screen the rectangles are given up for a whole redraw. The area
        // counts full marked cells, not the triangles' own pixels.
        partial = static_cast<double>(m_grid.markedArea()) <= screen * kMostChangedShare;
        if (partial) {
            m_grid.Rects(m_rects);
        }
    }
    // Swapping instead of copying also lets the next Take reuse the older snapshot's memory.
    std::swap(m_last, m_next);
    m_known = true;
    m_width = width;
    m_height = height;
    return partial;
}

}
