#pragma once

#include "engine/render/CameraMath.h"

#include <epoxy/gl.h>

namespace engine::gl {

/// The directional light's depth map, fitted round the part of the view within the shadow distance.
class GlShadowMap {
public:
    GlShadowMap() = default;
    ~GlShadowMap();
    GlShadowMap(const GlShadowMap&) = delete;
    GlShadowMap& operator=(const GlShadowMap&) = delete;

    bool Ensure(int size);
    /// Each lookup blends the comparisons of the four nearest texels (softer edges), or compares the
    /// nearest texel only: a quarter of the reads, for a stepped edge a texel wide.
    void SetFiltered(bool filtered);
    /// The light's view-projection covering the view out to `distance` metres; snapped to whole texels
    /// so edges do not crawl as the camera moves.
    Matrix4 Fit(const ViewSetup& view, float fieldOfView, float aspect, const Vector3& towardsLight, float distance);
    void Bind() const;
    GLuint texture() const { return m_texture; }
    int size() const { return m_size; }
    /// World metres covered by one texel of the last fit.
    float texelWorldSize() const { return m_texelWorld; }

private:
    GLuint m_fbo = 0;
    GLuint m_texture = 0;
    int m_size = 0;
    bool m_filtered = true;
    float m_texelWorld = 0.0f;
};

}
