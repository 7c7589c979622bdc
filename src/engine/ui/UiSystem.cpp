/*
 * Runs the interface each frame: FrameBegin lays out the element tree and passes touches to the
 * router, then Render lays out again, advances transitions and scrolling, and paints into
 * m_drawList. The tree is the shared state. Input, painting and lookups such as ScreenCenter read
 * what Layout built last, so it is rebuilt after steps that may move elements. Canvases enter
 * through AddCanvas and are put in order by RootCanvases. Labels from DrawLabel wait in a queue
 * that the next Render empties.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiPainter.h"

#include <algorithm>
#include <unordered_map>

namespace engine::ui {

UiSystem::UiSystem(Engine& engine) : m_engine(engine), m_sprites(engine.config().assetsDir) {
    m_fonts.LoadDefaults(engine.config().assetsDir);
    // Canvases enabled before the system existed.
    for (Canvas* canvas : engine.FindObjectsOfType<Canvas>()) {
        if (canvas->isActiveAndEnabled()) {
            AddCanvas(*canvas);
        }
    }
}

void UiSystem::AddCanvas(Canvas& canvas) {
    // Removing first keeps a canvas from being listed twice. Adding it again gives it a new
    // sequence number, which puts it above its equals.
    RemoveCanvas(canvas);
    m_canvases.push_back({&canvas, canvas.lifetime(), m_canvasSequence++});
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    std::erase_if(m_canvases, [&](const CanvasEntry& entry) { return entry.canvas == &canvas; });
}

UiSystem::~UiSystem() = default;

Vector2 UiSystem::screenSize() const {
    return {static_cast<float>(m_engine.application().screenWidth()), static_cast<float>(m_engine.application().screenHeight())};
}

std::vector<Canvas*> UiSystem::RootCanvases() const {
    struct Root {
        Canvas* canvas;
        int sceneRank;
        std::uint64_t sequence;
    };
    std::vector<Root> roots;
    const Scene* kept = &m_engine.scenes().keptScene();
    for (const CanvasEntry& entry : m_canvases) {
        // The lifetime is tested first because the raw pointer may no longer be used once it has
        // expired.
        if (entry.lifetime.expired() || !entry.canvas->isActiveAndEnabled() || entry.canvas->gameObject().destroyPending()) {
            continue;
        }
        bool nested = false;
        // A canvas below another one at any depth isn't a root of its own.
        for (GameObject* p = entry.canvas->gameObject().parent(); p && !nested; p = p->parent()) {
            nested = p->GetComponent<Canvas>() != nullptr;
        }
        if (!nested) {
            // Among equal sorting orders, what survives scene loads (a loading screen) goes on top.
            roots.push_back({entry.canvas, entry.canvas->gameObject().scene() == kept ? 1 : 0, entry.sequence});
        }
    }
    // Later entries are drawn on top. Sorting order decides first, then the kept scene, then the
    // newer sequence. Sequences are unique, so ties can't arise and the order stays the same from
    // frame to frame, which std::sort wouldn't promise for equals.
    std::sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) {
        if (a.canvas->sortingOrder != b.canvas->sortingOrder) {
            return a.canvas->sortingOrder < b.canvas->sortingOrder;
        }
        return a.sceneRank != b.sceneRank ? a.sceneRank < b.sceneRank : a.sequence < b.sequence;
    });
    std::vector<Canvas*> ordered;
    ordered.reserve(roots.size());
    for (const Root& root : roots) {
        ordered.push_back(root.canvas);
    }
    return ordered;
}

void UiSystem::Layout() {
    m_tree.Build(RootCanvases(), screenSize());
}

void UiSystem::FrameBegin() {
    // Touches have to be matched against where elements are now, so layout comes before the
    // router.
    Layout();
    if (m_router.Process(m_engine.input().touches(), m_tree)) {
        // Handlers may have shown, hidden or moved elements.
        Layout();
    }
    m_router.UpdateControlStates(m_tree);
}

void UiSystem::Render() {
    if (!m_painting) {
        // Labels asked for are for this frame only, drawn or not.
        m_labels.clear();
        return;
    }
    const float realSeconds = m_engine.time().unscaledDeltaTime();
    Layout();
    bool moved = false;
    for (const UiPart& part : m_tree.parts()) {
        if (part.selectable) {
            // Only a changed scale affects layout; a transition that changes just the tint needs
            // no second pass.
            const float before = part.selectable->currentScale();
            part.selectable->AdvanceTransition(realSeconds);
            moved = moved || part.selectable->currentScale() != before;
        }
    }
    for (const UiNode& node : m_tree.nodes()) {
        if (node.scroll && node.scroll->enabled() && node.scroll->content) {
            const int content = m_tree.Find(node.scroll->content);
            if (content >= 0) {
                const UiNode& c = m_tree.nodes()[static_cast<std::size_t>(content)];
                // Going through canvas space and back by the inverse expresses the content's
                // bounds in the scroll area's own space, the one node.rect uses.
                const Rect bounds = TransformBounds(glm::inverse(node.toCanvas) * c.toCanvas, c.rect);
                // AfterLayout stands on the left of the || so that it runs for each scroll area,
                // even when something has already moved.
                moved = node.scroll->AfterLayout(node.rect, bounds, realSeconds) || moved;
            }
        }
    }
    if (moved) {
        Layout();
    }
    Paint();
}

void UiSystem::Paint() {
    m_fonts.BeginFrame();
    m_drawList.Clear();
    UiPainter painter(m_drawList, m_fonts, m_sprites);
    // Which graphics carry a control's state tint.
    std::unordered_map<const Graphic*, Color> tints;
    // Tints are gathered before painting because a control's target graphic may belong to a node
    // that is painted before the control.
    for (const UiPart& part : m_tree.parts()) {
        if (Graphic* target = part.selectable && part.selectable->enabled() ? part.selectable->TintTarget() : nullptr) {
            tints[target] = part.selectable->currentTint();
        }
    }
    const std::vector<UiNode>& nodes = m_tree.nodes();
    for (std::size_t i = 0; i < nodes.size();) {
        const UiNode& node = nodes[i];
        if (node.alpha <= 0.0f) {
            // Everything below fades with it.
            i = static_cast<std::size_t>(node.end);
            continue;
        }
        painter.SetTransform(m_tree.CanvasToScreen(node.canvas) * node.drawToCanvas);
        painter.SetClip(node.clipped ? m_tree.ScreenClip(node.canvas, node.clip) : Vector4(0.0f, 0.0f, -1.0f, -1.0f));
        const Color alpha(1.0f, 1.0f, 1.0f, node.alpha);
        for (const UiPart& part : m_tree.PartsOf(static_cast<int>(i))) {
            if (!part.component->enabled()) {
                continue;
            }
            if (part.graphic) {
                auto it = tints.find(part.graphic);
                part.graphic->Paint(painter, node.rect, (it == tints.end() ? Color(1.0f) : it->second) * alpha);
            } else if (part.selectable) {
                // Reached only by parts without a graphic, such as a control that draws itself.
                part.selectable->PaintWidget(painter, node.rect, node.alpha);
            }
        }
        ++i;
    }
    // The open list is painted after all nodes and without a clip, so later elements don't cover
    // it and a scroll area around its dropdown doesn't cut it off.
    int popupNode = -1;
    if (Dropdown* open = PointerRouter::OpenDropdown(m_tree, &popupNode)) {
        const UiNode& node = nodes[static_cast<std::size_t>(popupNode)];
        painter.SetTransform(m_tree.CanvasToScreen(node.canvas));
        painter.SetClip({0.0f, 0.0f, -1.0f, -1.0f});
        open->PaintList(painter, PointerRouter::PopupRect(*open, popupNode, m_tree), m_router.PopupHighlight(*open, m_tree));
    }
    const Vector2 screen = screenSize();
    // Labels are given from the top-left; the painter's element space is y up.
    painter.SetTransform(Translation({0.0f, screen.y}) * Scaling({1.0f, -1.0f}));
    painter.SetClip({0.0f, 0.0f, -1.0f, -1.0f});
    for (const Label& label : m_labels) {
        // The rectangle's y is its lower edge: on a 1080 pixel screen a label at 20 with height 40
        // gets y 1020, and the transform above maps it back to 20 to 60 from the top.
        const Rect rect{label.rect.x, screen.y - label.rect.y - label.rect.w, label.rect.z, label.rect.w};
        painter.DrawText(label.text, rect, label.fontSize, {1, label.fontStyle, label.alignment, false, 1.0f}, label.color);
    }
    m_labels.clear();
}

void UiSystem::DrawLabel(std::string text, const Vector4& rect, float fontSize, const Color& color, TextAnchor alignment,
                         FontStyle fontStyle) {
    m_labels.push_back({std::move(text), rect, fontSize, color, alignment, fontStyle});
}

void UiSystem::SceneUnloading(Scene& scene) {
    // The router may still refer to objects of this scene, so it is told before they go.
    m_router.Forget(scene);
}

bool UiSystem::IsPointerOverUi(Vector2 screen) const {
    return m_tree.Raycast(screen) >= 0;
}

std::optional<Vector2> UiSystem::ScreenCenter(const GameObject& object) const {
    const int node = m_tree.Find(&object);
    // Objects outside the last layout have no position to report.
    if (node < 0) {
        return std::nullopt;
    }
    const UiNode& n = m_tree.nodes()[static_cast<std::size_t>(node)];
    const float scale = m_tree.canvases()[static_cast<std::size_t>(n.canvas)].scale;
    // toCanvas yields canvas units; the canvas scale turns them into screen pixels.
    return Apply(n.toCanvas, n.rect.center()) * scale;
}

}
