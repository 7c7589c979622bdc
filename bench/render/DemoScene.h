#pragma once

#include "engine/render/DrawList2D.h"

namespace engine {
class Engine;
class Renderer;
}

namespace bench {

/// A level-like scene built in code: a hilly track with ramps, about 200 props, a vehicle-sized set of
/// meshes, sun and point lights, fog, dirt and spark particles, 3D text.
void BuildDemoScene(engine::Engine& engine);

/// A HUD-like overlay: buttons, a bar and labels drawn with the renderer's font atlas.
void BuildDemoOverlay(engine::Renderer& renderer, engine::DrawList2D& list, int width, int height);

}
