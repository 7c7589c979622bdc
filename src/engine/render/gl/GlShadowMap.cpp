/*
 * Keeps a square depth texture with its framebuffer, and computes the light matrix used to draw
 * into it. Ensure comes first, because Fit divides by the size it stores and Bind uses that size
 * for the viewport. The GL calls, including those in the destructor, need the context that owns
 * these objects to be current.
 */
#include "engine/render/gl/GlShadowMap.h"

#include "engine/core/Log.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace engine::gl {

GlShadowMap::~GlShadowMap() {
    glDeleteFramebuffers(1, &m_fbo);
    glDeleteTextures(1, &m_texture);
}

bool GlShadowMap::Ensure(int size) {
    // A repeat call with the same size touches no GL state; any other path ends with framebuffer 0
    // bound, so callers must Bind again before drawing.
    if (size == m_size && m_fbo) {
        return true;
    }
    glDeleteFramebuffers(1, &m_fbo);
    glDeleteTextures(1, &m_texture);
    m_size = size;
    glGenTextures(1, &m_texture);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    // 16 bits give millimetres over the light's depth range and halve what clearing and drawing write.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                 nullptr);
    const GLint filter = m_filtered ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling returns the result of comparing a reference depth with the stored one, so GL_LINEAR
    // blends comparison results rather than depths.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &m_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_texture, 0);
    // There is no colour attachment, so colour output is switched off for drawing and reading.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        Log::Error("GlShadowMap: the shadow framebuffer is incomplete; shadows are off");
        glDeleteFramebuffers(1, &m_fbo);
        glDeleteTextures(1, &m_texture);
        // Zeroed names and size make the next Ensure try again instead of taking the early return.
        m_fbo = m_texture = 0;
        m_size = 0;
    }
    return ok;
}

void GlShadowMap::SetFiltered(bool filtered) {
    if (filtered == m_filtered) {
        return;
    }
    m_filtered = filtered;
    // Before the first Ensure only the flag is stored, and Ensure applies it on creation.
    if (m_texture) {
        const GLint filter = filtered ? GL_LINEAR : GL_NEAREST;
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    }
}

Matrix4 GlShadowMap::Fit(const ViewSetup& view, float fieldOfView, float aspect, const Vector3& towardsLight,
                         float distance) {
    // A sphere round the slice of the view frustum from the camera to `distance`: stable under rotation.
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float farHalfHeight = tanHalf * distance;
    const float farHalfWidth = farHalfHeight * aspect;
    const float centreDepth = distance * 0.5f;
    const Vector3 centre = view.position + view.forward * centreDepth;
    // This reaches from the centre to the far corners. With a 90 degree field of view, aspect 1
    // and distance 10, the halves are 10 and 10, the centre depth is 5 and the radius is 15.
    const float radius = std::sqrt(centreDepth * centreDepth + farHalfHeight * farHalfHeight + farHalfWidth * farHalfWidth);

    const Vector3 dir = glm::normalize(towardsLight);
    // A light almost along Y would be nearly parallel to the usual up vector and leave lookAt
    // without a usable sideways axis.
    const Vector3 up = std::abs(dir.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    // The eye sits 100 units outside the sphere, so casters there are kept, and 20 remain beyond
    // it. Radius 15 puts the sphere at depths 100 to 130 of 150.
    const float depthRange = radius * 2.0f + 120.0f;
    Matrix4 lightView = glm::lookAt(centre + dir * (radius + 100.0f), centre, up);
    // Snap the centre to whole texels of the map.
    m_texelWorld = 2.0f * radius / static_cast<float>(m_size > 0 ? m_size : 1);
    Vector4 origin = lightView * Vector4(centre, 1.0f);
    const Vector2 snapped = glm::floor(Vector2(origin) / m_texelWorld) * m_texelWorld;
    lightView = glm::translate(Matrix4(1.0f), Vector3(snapped - Vector2(origin), 0.0f)) * lightView;
    const Matrix4 projection = glm::ortho(-radius, radius, -radius, radius, 0.0f, depthRange);
    return projection * lightView;
}

void GlShadowMap::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glViewport(0, 0, m_size, m_size);
}

}
