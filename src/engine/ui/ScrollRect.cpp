/*
 * Collects drag movement and speed from pointer events and applies them to the content's anchored
 * position in AfterLayout, when the sizes are known. One source drives each pass: a pending
 * position first, then drag movement, then the glide. The result is clamped so that the content
 * stops at its top and bottom.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

float ScrollRect::verticalNormalizedPosition() const {
    if (m_range <= 1e-3f) {
        return 1.0f;
    }
    return std::clamp(1.0f - m_hiddenAbove / m_range, 0.0f, 1.0f);
}

void ScrollRect::SetVerticalNormalizedPosition(float position) {
    m_pending = std::clamp(position, 0.0f, 1.0f);
    m_velocity = 0.0f;
}

void ScrollRect::OnBeginDrag(const PointerEventData& /*event*/) {
    ++m_dragging;
    m_velocity = 0.0f;
}

void ScrollRect::OnDrag(const PointerEventData& event) {
    m_dragShift += event.localDelta.y;
    const float dt = engine().time().unscaledDeltaTime();
    if (dt > 0.0f) {
        const float now = event.localDelta.y / dt;
        // A frame of 0.02 s moves the speed 20% of the way to the latest one, so a single jerky
        // frame does not decide the glide.
        m_velocity += (now - m_velocity) * std::min(1.0f, dt * 10.0f);
    }
}

void ScrollRect::OnEndDrag(const PointerEventData& /*event*/) {
    m_dragging = std::max(0, m_dragging - 1);
    if (!inertia) {
        m_velocity = 0.0f;
    }
}

bool ScrollRect::AfterLayout(const Rect& view, const Rect& contentBounds, float realSeconds) {
    m_hiddenAbove = (contentBounds.y + contentBounds.height) - (view.y + view.height);
    m_range = std::max(0.0f, contentBounds.height - view.height);
    float shift = 0.0f;
    if (m_pending) {
        // With a range of 400, a pending 0.75 wants 100 units hidden above; if 40 are hidden now,
        // the shift is 60.
        shift = (1.0f - *m_pending) * m_range - m_hiddenAbove;
        m_pending.reset();
    } else if (m_dragging > 0 || m_dragShift != 0.0f) {
        shift = m_dragShift;
    } else if (inertia && std::abs(m_velocity) > 1.0f) {
        shift = m_velocity * realSeconds;
        // The power of elapsed time makes the slowdown independent of frame rate.
        m_velocity *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), realSeconds);
    } else {
        m_velocity = 0.0f;
    }
    m_dragShift = 0.0f;
    // Runs even without a requested shift: if the content shrinks until the range is 100 while 150
    // are hidden, it moves back by 50.
    const float target = std::clamp(m_hiddenAbove + shift, 0.0f, m_range);
    shift = target - m_hiddenAbove;
    if (target <= 0.0f || target >= m_range) {
        m_velocity = 0.0f;
    }
    RectTransform* moved = content ? content->GetComponent<RectTransform>() : nullptr;
    if (!moved || std::abs(shift) < 1e-4f) {
        return false;
    }
    moved->anchoredPosition.y += shift;
    m_hiddenAbove = target;
    onValueChanged.Invoke(verticalNormalizedPosition());
    return true;
}

void ScrollRect::Describe(TypeBuilder<ScrollRect>& type) {
    type.Field("content", &ScrollRect::content)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("onValueChanged", &ScrollRect::onValueChanged)
        .Method("SetVerticalNormalizedPosition", &ScrollRect::SetVerticalNormalizedPosition);
}

}
