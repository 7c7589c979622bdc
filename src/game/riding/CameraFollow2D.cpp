#include "game/riding/CameraFollow2D.h"

namespace game {

void CameraFollow2D::Describe(engine::TypeBuilder<CameraFollow2D>& type) {
    type.Field("target", &CameraFollow2D::target);
}

void CameraFollow2D::Start() {
    cam = &transform();
}

void CameraFollow2D::LateUpdate() {
    if (!target || !cam) {
        return;
    }
    const engine::Vector3 followed = target->transform().position();
    cam->SetPosition({followed.x, followed.y, cam->position().z});
}

}
