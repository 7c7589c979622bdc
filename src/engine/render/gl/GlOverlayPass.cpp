/*
 * Draws a 2D triangle list over the frame, either straight to the screen or into a kept layer
 * where just the changed rectangles are drawn again. Both ways begin in Split, which drops
 * triangles with no visible area and groups the rest into runs sharing a command, a program and a
 * filter. Directly, the runs are then uploaded and drawn in order; layered, the damage tracker
 * supplies rectangles, PickRedraws lists the triangles touching each, and the layer is copied to
 * the screen at the end. The index lists, runs and bounds are members refilled per frame, so each
 * step reads what the one before it left. Init has to succeed before the first Draw.
 */
#include "engine/render/gl/GlOverlayPass.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine::gl {
namespace {

// The program key is written out as the macro's value: key 1, used by DrawRun for textures other
// than the white one, gives "#define TEXTURED 1".
std::string OverlayDefines(std::uint32_t textured) {
    return "#define TEXTURED " + std::to_string(textured) + "\n";
}

/// Area in pixels of a triangle's part inside a rectangle (x0, y0, x1, y1).
double ClippedArea(Vector2 a, Vector2 b, Vector2 c, const Vector4& box) {
    // Twice the signed area of the triangle; the products are taken in double because the areas
    // are summed over a whole list.
    const auto cross = [](Vector2 p, Vector2 q, Vector2 r) {
        return static_cast<double>(q.x - p.x) * (r.y - p.y) - static_cast<double>(q.y - p.y) * (r.x - p.x);
    };
    const float minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    const float minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
    // Touching an edge of the box counts as outside, since the shared area is zero.
    if (maxX <= box.x || minX >= box.z || maxY <= box.y || minY >= box.w) {
        return 0.0;
    }
    // Wholly inside, so half the cross product is the answer and the vectors below need not be
    // allocated.
    if (minX >= box.x && maxX <= box.z && minY >= box.y && maxY <= box.w) {
        return std::abs(cross(a, b, c)) * 0.5;
    }
    // Clips the polygon against one box side at a time: inside corners are kept, and an edge that
    // changes sides adds its crossing point. For (0,0), (4,0), (0,4) in a box ending at x = 2, the
    // result is (0,0), (2,0), (2,2), (0,4), whose area is 6 of the original 8.
    std::vector<Vector2> poly = {a, b, c}, next;
    const auto clip = [&](auto inside, auto cut) {
        next.clear();
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const Vector2 p = poly[i], q = poly[(i + 1) % poly.size()];
            const bool pin = inside(p), qin = inside(q);
            if (pin) {
                next.push_back(p);
            }
            if (pin != qin) {
                next.push_back(cut(p, q));
            }
        }
        poly.swap(next);
    };
    // The divisor cannot be zero: a cut is made where p and q lie on different sides of the line,
    // so their coordinates on that axis differ.
    const auto atX = [](Vector2 p, Vector2 q, float x) { return Vector2(x, p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x)); };
    const auto atY = [](Vector2 p, Vector2 q, float y) { return Vector2(p.x + (q.x - p.x) * (y - p.y) / (q.y - p.y), y); };
    clip([&](Vector2 p) { return p.x >= box.x; }, [&](Vector2 p, Vector2 q) { return atX(p, q, box.x); });
    clip([&](Vector2 p) { return p.x <= box.z; }, [&](Vector2 p, Vector2 q) { return atX(p, q, box.z); });
    clip([&](Vector2 p) { return p.y >= box.y; }, [&](Vector2 p, Vector2 q) { return atY(p, q, box.y); });
    clip([&](Vector2 p) { return p.y <= box.w; }, [&](Vector2 p, Vector2 q) { return atY(p, q, box.w); });
    double area = 0.0;
    // A fan from the first corner works because clipping a triangle to a box leaves a convex
    // polygon. With fewer than three corners left the loop does not run and the area is 0.
    for (std::size_t i = 1; i + 1 < poly.size(); ++i) {
        area += cross(poly[0], poly[i], poly[i + 1]);
    }
    return std::abs(area) * 0.5;
}

/// Texels of an image crossed per screen pixel across a triangle (its uv map is affine on screen), in the
/// direction that crosses most: above 1 the image is shrunk and wants its smaller levels.
float TexelsPerPixel(const Vertex2D& a, const Vertex2D& b, const Vertex2D& c, Vector2 size) {
    // Solves for the 2x2 matrix that takes screen edges to texel edges. Edges (10,0) and (0,10)
    // that span a 20 by 20 image give det 100, alongX (2,0) and alongY (0,2), so 2 texels per
    // pixel.
    const Vector2 e1 = b.position - a.position, e2 = c.position - a.position;
    const Vector2 f1 = (b.uv - a.uv) * size, f2 = (c.uv - a.uv) * size;
    const float det = e1.x * e2.y - e1.y * e2.x;
    // A flat triangle has no inverse; 0 makes the caller treat it as not shrunk.
    if (std::abs(det) < 1e-12f) {
        return 0.0f;
    }
    const Vector2 alongX = (f1 * e2.y - f2 * e1.y) / det;
    const Vector2 alongY = (f2 * e1.x - f1 * e2.x) / det;
    return std::max(glm::length(alongX), glm::length(alongY));
}

Vector4 AsBox(const PixelRect& r) {
    return {static_cast<float>(r.x0), static_cast<float>(r.y0), static_cast<float>(r.x1), static_cast<float>(r.y1)};
}

PixelRect Union(const PixelRect& a, const PixelRect& b) {
    // An empty side must not take part, or its corners would stretch the result over pixels
    // nothing touches.
    if (a.empty()) {
        return b;
    }
    if (b.empty()) {
        return a;
    }
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

/// Shrinking this little or less, filtering between levels gives level 0's bilinear answer anyway.
constexpr float kMostTexelsPerPixelUnfiltered = 1.001f;

} // namespace

bool GlOverlayPass::WhiteAt(const Image& image, Vector2 uv) {
    // Pixel data shorter than the size claims would be read past its end below; such an image
    // counts as not white and stays textured.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() < static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        return false;
    }
    // Texel centres sit at half-texel offsets; bilinear filtering reads the two on each side of the point.
    const float x = uv.x * static_cast<float>(image.width) - 0.5f;
    const float y = uv.y * static_cast<float>(image.height) - 0.5f;
    // Floor rather than a plain cast, which rounds towards zero: uv 0 on a 4-texel image gives
    // -0.5, whose left neighbour is -1 and not 0. The clamp below brings that index back into the
    // image.
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    for (int ty = y0; ty <= y0 + 1; ++ty) {
        for (int tx = x0; tx <= x0 + 1; ++tx) {
            const int cx = std::clamp(tx, 0, image.width - 1), cy = std::clamp(ty, 0, image.height - 1);
            const std::uint8_t* texel =
                image.rgba.data() + (static_cast<std::size_t>(cy) * static_cast<std::size_t>(image.width) +
                                     static_cast<std::size_t>(cx)) * 4;
            if (texel[0] != 255 || texel[1] != 255 || texel[2] != 255 || texel[3] != 255) {
                return false;
            }
        }
    }
    return true;
}

// The three outputs stay in step: triangle t occupies m_indices[3t] to m_indices[3t + 2] and has
// its bounds at m_triangleBounds[t]. The list's order is kept because blending depends on it, so a
// triangle can join the last run but no earlier one.
void GlOverlayPass::Split(const DrawList2D& list, int width, int height) {
    m_indices.clear();
    m_runs.clear();
    m_triangleBounds.clear();
    const Vector4 screen{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
    double blended = 0.0;
    const auto indexCount = static_cast<std::uint32_t>(list.indices.size());
    const auto vertexCount = list.vertices.size();
    for (std::size_t c = 0; c < list.commands.size(); ++c) {
        const DrawCommand2D& command = list.commands[c];
        // Also guarantees that indexCount - firstIndex below does not wrap around.
        if (command.indexCount == 0 || command.firstIndex >= indexCount) {
            continue;
        }
        // The float box measures area exactly; pixelBox is the same clip in whole pixels, used for
        // the scissor and the bounds.
        Vector4 box = screen;
        // A negative clip width means no clip. The clip holds a corner and a size, so its far
        // corner is their sum.
        if (command.clip.z >= 0.0f) {
            box = {std::max(box.x, command.clip.x), std::max(box.y, command.clip.y),
                   std::min(box.z, command.clip.x + command.clip.z), std::min(box.w, command.clip.y + command.clip.w)};
        }
        const PixelRect pixelBox = CommandBox(command, width, height);
        // Limits the count before adding, so a huge indexCount cannot overflow the sum. With 100
        // indices, first 90 and count 30, end is 100: triangles start at 90, 93 and 96, and the
        // leftover index 99 is ignored.
        const std::uint32_t end = command.firstIndex + std::min(command.indexCount, indexCount - command.firstIndex);
        for (std::uint32_t i = command.firstIndex; i + 2 < end; i += 3) {
            const std::uint32_t a = list.indices[i], b = list.indices[i + 1], d = list.indices[i + 2];
            if (a >= vertexCount || b >= vertexCount || d >= vertexCount) {
                continue;
            }
            // Off screen, clipped away or flat: nothing to draw.
            const double area = ClippedArea(list.vertices[a].position, list.vertices[b].position,
                                            list.vertices[d].position, box);
            // Phrased as a negation so that a NaN area is dropped too.
            if (!(area > 0.0)) {
                continue;
            }
            blended += area;
            bool sampled = command.image != nullptr;
            const Vector2 uv = list.vertices[a].uv;
            // Three equal uvs read a single point of the image; if that point is white, the plain
            // colour program serves. The last answer is reused while image, version and uv match,
            // the version catching new pixels behind the same address.
            if (sampled && list.vertices[b].uv == uv && list.vertices[d].uv == uv) {
                const Image& image = *command.image;
                if (&image != m_whiteImage || image.version != m_whiteVersion || uv != m_whiteUv) {
                    m_whiteImage = &image;
                    m_whiteVersion = image.version;
                    m_whiteUv = uv;
                    m_whiteAnswer = WhiteAt(image, uv);
                }
                sampled = !m_whiteAnswer;
            }
            // Testing sampled first is what protects the reads through command.image, which may be
            // null when sampled is false.
            const bool shrunk =
                sampled && TexelsPerPixel(list.vertices[a], list.vertices[b], list.vertices[d],
                                          {static_cast<float>(command.image->width),
                                           static_cast<float>(command.image->height)}) > kMostTexelsPerPixelUnfiltered;
            // A run must be drawable in one call, so a change of command, program or filter starts
            // another. Two textured triangles followed by a white one in the same command give
            // runs of 6 and 3 indices.
            if (m_runs.empty() || m_runs.back().command != c || m_runs.back().sampled != sampled ||
                m_runs.back().shrunk != shrunk) {
                m_runs.push_back({static_cast<std::uint32_t>(m_indices.size()), 0, c, sampled, shrunk, pixelBox, {}});
            }
            m_indices.insert(m_indices.end(), {a, b, d});
            const PixelRect bounds = TriangleBounds(list.vertices[a].position, list.vertices[b].position,
                                                    list.vertices[d].position, pixelBox);
            m_triangleBounds.push_back(bounds);
            m_runs.back().indexCount += 3;
            m_runs.back().bounds = Union(m_runs.back().bounds, bounds);
        }
    }
    // Overlapping triangles count separately, as each is blended. DrawLayered replaces this figure
    // with its own.
    m_blendedPixels = static_cast<std::int64_t>(std::llround(blended));
}

GlOverlayPass::GlOverlayPass() : m_programs(kOverlayShader, OverlayDefines) {}

// GL ignores the name 0 in these calls, so members Init never filled are harmless here. The
// context must still be current.
GlOverlayPass::~GlOverlayPass() {
    glDeleteVertexArrays(1, &m_vao);
    glDeleteBuffers(1, &m_vertexBuffer);
    glDeleteBuffers(1, &m_indexBuffer);
    glDeleteSamplers(1, &m_unfiltered);
}

bool GlOverlayPass::Init(bool es) {
    m_programs.SetEs(es);
    // Both variants are built up front so that a shader failure shows here, before any GL object
    // is made. A failing layer, in contrast, only rules out the layered way.
    if (!m_programs.Compiles(0) || !m_programs.Compiles(1)) {
        return false;
    }
    m_layerReady = m_layer.Init(es);
    if (!m_layerReady) {
        Log::Warning("GlOverlayPass: the interface layer's shader failed; the interface is drawn directly");
    }
    // While bound, a sampler object overrides the texture's own filtering and wrapping, so one
    // texture can be drawn with or without mipmaps.
    glGenSamplers(1, &m_unfiltered);
    glSamplerParameteri(m_unfiltered, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(m_unfiltered, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(m_unfiltered, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(m_unfiltered, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_vertexBuffer);
    glGenBuffers(1, &m_indexBuffer);
    // The vertex array records the index buffer binding and, per attribute, the array buffer bound
    // when its pointer is set. Both buffers must therefore be bound before the pointers are given.
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    // Locations 0, 1 and 2 take position, uv and colour as 2, 2 and 4 floats; a change to Vertex2D
    // has to be matched here.
    const auto stride = static_cast<GLsizei>(sizeof(Vertex2D));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, color)));
    glBindVertexArray(0);
    return true;
}

void GlOverlayPass::Upload(const DrawList2D& list, const std::vector<std::uint32_t>& indices) {
    // Comes first because binding an index buffer alters whichever vertex array is current.
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    // The whole vertex list goes up even for a partial redraw, since the picked indices still
    // number the full list.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(Vertex2D)),
                 list.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STREAM_DRAW);
}

void GlOverlayPass::BeginRuns(int width, int height) {
    // Uniforms belong to a program, so both variants need them before runs start switching between
    // the two.
    for (std::uint32_t key : {0u, 1u}) {
        if (GlProgram* program = m_programs.Get(key)) {
            program->Use();
            program->Set("u_screenSize", Vector2(static_cast<float>(width), static_cast<float>(height)));
            program->Set("u_texture", 0);
        }
    }
    // Other code may have changed the program since the last frame; forgetting it makes the first
    // run bind its own.
    m_current = nullptr;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage builds up correctly in the layer: 0.5 over 0.5
    // gives 0.5 + 0.5 * 0.5 = 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_SCISSOR_TEST);
    glActiveTexture(GL_TEXTURE0);
}

bool GlOverlayPass::DrawRun(const DrawList2D& list, const Run& run, std::uint32_t firstIndex,
                            std::uint32_t indexCount, const PixelRect& scissor, int height,
                            GlTextureCache& textures) {
    if (scissor.empty() || indexCount == 0) {
        return false;
    }
    const DrawCommand2D& command = list.commands[run.command];
    // The program follows from the texture obtained, not from run.sampled, so a sampled run that
    // gets the white texture also uses the plain one.
    const GLuint texture = run.sampled ? textures.Get(command.image, false) : textures.white();
    GlProgram* program = m_programs.Get(texture != textures.white() ? 1 : 0);
    if (!program) {
        return false;
    }
    if (program != m_current) {
        m_current = program;
        program->Use();
    }
    // Top-left pixels to GL's bottom-left scissor.
    glScissor(scissor.x0, height - scissor.y1, scissor.x1 - scissor.x0, scissor.y1 - scissor.y0);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Sampler 0 hands filtering back to the texture's own settings, which a shrunk image needs for
    // its mipmaps.
    glBindSampler(0, run.shrunk ? 0 : m_unfiltered);
    // With an index buffer bound, the last argument is a byte offset into it: firstIndex 6 becomes
    // 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::size_t>(firstIndex) * sizeof(std::uint32_t)));
    return true;
}

bool GlOverlayPass::MakeLayer(int width, int height) {
    if (!m_layerReady) {
        return false;
    }
    // Remembering the failed size avoids a new attempt and a new warning each frame.
    if (width == m_failedWidth && height == m_failedHeight) {
        return false;
    }
    bool remade = false;
    if (!m_layer.Ensure(width, height, remade)) {
        Log::Warning("GlOverlayPass: no interface layer can be made at " + std::to_string(width) + "x" +
                     std::to_string(height) + "; the interface is drawn directly");
        m_failedWidth = width;
        m_failedHeight = height;
        return false;
    }
    // A new layer lacks the last frame's picture, so the next comparison must ask for a full
    // redraw.
    if (remade) {
        m_damage.Forget();
    }
    return true;
}

// Rectangles form the outer loop, which leaves m_redraws sorted by rectangle as DrawLayered
// expects. A triangle crossing two rectangles is listed twice; the scissor confines each drawing
// to its own rectangle.
void GlOverlayPass::PickRedraws(const DrawList2D& list, const std::vector<PixelRect>& rects) {
    m_redraws.clear();
    m_layerIndices.clear();
    double redrawn = 0.0;
    for (std::size_t r = 0; r < rects.size(); ++r) {
        const PixelRect& rect = rects[r];
        for (std::size_t i = 0; i < m_runs.size(); ++i) {
            const Run& run = m_runs[i];
            if (!run.bounds.Overlaps(rect)) {
                continue;
            }
            const Vector4 box = AsBox(run.box.Intersect(rect));
            const auto first = static_cast<std::uint32_t>(m_layerIndices.size());
            for (std::uint32_t k = run.firstIndex; k < run.firstIndex + run.indexCount; k += 3) {
                if (!m_triangleBounds[k / 3].Overlaps(rect)) {
                    continue;
                }
                const std::uint32_t a = m_indices[k], b = m_indices[k + 1], c = m_indices[k + 2];
                redrawn += ClippedArea(list.vertices[a].position, list.vertices[b].position,
                                       list.vertices[c].position, box);
                m_layerIndices.insert(m_layerIndices.end(), {a, b, c});
            }
            const auto count = static_cast<std::uint32_t>(m_layerIndices.size()) - first;
            // A rectangle can fall in a gap between a run's triangles: it overlaps the run's
            // bounds yet touches none of them.
            if (count > 0) {
                m_redraws.push_back({i, r, first, count});
            }
        }
    }
    m_redrawnPixels = static_cast<std::int64_t>(std::llround(redrawn));
}

int GlOverlayPass::DrawLayered(const DrawList2D& list, int width, int height, GlTextureCache& textures) {
    Split(list, width, height);
    m_rects.clear();
    // True with no rectangles means nothing changed, and the layer is merely copied again.
    if (m_damage.Update(list, width, height)) {
        m_rects = m_damage.rects();
        m_wholeRedraws = 0;
    } else {
        m_rects.push_back({0, 0, width, height});
        // The fourth whole redraw in a row still goes through the layer; the 60 direct frames
        // start with the next Draw. They make the tracker forget, so the first layered frame after
        // them is a whole redraw again.
        if (++m_wholeRedraws >= kMostWholeRedraws) {
            m_wholeRedraws = 0;
            m_directFrames = kDirectFrames;
        }
    }
    PickRedraws(list, m_rects);
    int calls = 0;
    if (!m_rects.empty()) {
        // Where something vanished, a changed rectangle may have no triangles. It still gets its
        // BeginRect below, but there is nothing to upload.
        if (!m_layerIndices.empty()) {
            Upload(list, m_layerIndices);
        }
        BeginRuns(width, height);
        std::size_t next = 0;
        for (std::size_t r = 0; r < m_rects.size(); ++r) {
            m_layer.BeginRect(m_rects[r]);
            for (; next < m_redraws.size() && m_redraws[next].rect == r; ++next) {
                const Redraw& redraw = m_redraws[next];
                const Run& run = m_runs[redraw.run];
                calls += DrawRun(list, run, redraw.firstIndex, redraw.indexCount, run.box.Intersect(m_rects[r]),
                                 height, textures)
                             ? 1
                             : 0;
            }
        }
        // A sampler left on unit 0 would override the filtering of later draws there.
        glBindSampler(0, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // The copy covers all of this frame's triangles, not just the redrawn ones. Going through
    // cells merges overlaps, so no pixel of the layer is blended onto the screen twice.
    m_copyCells.Reset(width, height, GlOverlayLayer::kCell);
    for (const PixelRect& bounds : m_triangleBounds) {
        m_copyCells.Mark(bounds);
    }
    m_copyCells.Rects(m_copyRects);
    const std::int64_t copied = m_layer.Composite(m_copyRects);
    calls += copied > 0 ? 1 : 0;
    m_blendedPixels = m_redrawnPixels + copied;
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    return calls;
}

int GlOverlayPass::Draw(const DrawList2D& list, int width, int height, GlTextureCache& textures, bool layered) {
    m_blendedPixels = 0;
    m_redrawnPixels = 0;
    // Counts down on each Draw, whether or not the caller asks for the layer.
    if (m_directFrames > 0) {
        --m_directFrames;
        layered = false;
    }
    m_layered = layered && MakeLayer(width, height);
    // Taken even for an empty list: an interface that has just disappeared must still be removed
    // from the layer.
    if (m_layered) {
        return DrawLayered(list, width, height, textures);
    }
    // What the layer holds stops following the lists while they are drawn directly.
    m_damage.Forget();
    if (list.commands.empty() || list.vertices.empty() || list.indices.empty()) {
        return 0;
    }
    Split(list, width, height);
    if (m_runs.empty()) {
        return 0;
    }
    Upload(list, m_indices);
    BeginRuns(width, height);
    int calls = 0;
    // Runs are drawn in list order, so later shapes blend over earlier ones.
    for (const Run& run : m_runs) {
        calls += DrawRun(list, run, run.firstIndex, run.indexCount, run.box, height, textures) ? 1 : 0;
    }
    glBindSampler(0, 0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    return calls;
}

}
