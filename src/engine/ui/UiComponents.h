#pragma once

// Scene files build interfaces from these components. A canvas root carries "Canvas" (and the "Canvas"
// tag); each element below has a "RectTransform" (anchors are fractions of the parent, y up; positions
// and sizes in units of the 1920 x 1080 reference) and what it shows or does:
//
//   {"name": "NextBt", "components": [
//      {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
//                                           "anchoredPosition": [190, 90], "sizeDelta": [340, 110]}},
//      {"type": "Image", "fields": {"sprite": "rounded", "cornerRadius": 55, "color": [1, 0.58, 0.1]}},
//      {"type": "Button", "fields": {"onClick": [
//          {"target": "Canvas", "component": "SceneLoad", "method": "NextLevel"}]}}],
//    "children": [{"name": "Text", "components": [
//      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
//      {"type": "Text", "fields": {"text": "Next", "fontSize": 46, "fontStyle": "Bold",
//                                  "alignment": "MiddleCenter"}}]}]}
//
// Enumerations take their names: alignment "UpperLeft" .. "LowerRight", fontStyle "Normal"/"Bold",
// fillMethod "None"/"Horizontal"/"Vertical"/"Radial360", direction "LeftToRight" .. "TopToBottom",
// transition "None"/"ColorTint". Sprites: "white", "rounded", "circle" or an image file under assets/.
// Held controls (accelerate, lean) take a "PointerEvents" beside their Image; a "Slider" with
// "interactable": false and "showHandle": false is a progress bar.

namespace engine {
class ComponentRegistry;
}

namespace engine::ui {

/// Registers the UI components for scene files: "RectTransform", "Canvas", "CanvasGroup", "Image", "Text",
/// "Button", "PointerEvents", "Slider", "Toggle", "Dropdown", "ScrollRect".
void RegisterUiComponents(ComponentRegistry& registry);

}
