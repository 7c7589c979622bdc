#include "engine/render/GlRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Window.h"
#include "engine/render/gl/GlOverlayPass.h"
#include "engine/render/gl/GlPostProcess.h"
#include "engine/render/gl/GlRenderTarget.h"
#include "engine/render/gl/GlScenePass.h"
#include "engine/render/gl/GlShadowMap.h"
#include "engine/render/gl/GlTransparentPass.h"
#include "engine/render/gl/ShaderSources.h"

#include <epoxy/gl.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>

namespace engine {

struct GlRenderer::Impl {
    explicit Impl(platform::Window& w) : window(w) {}

    platform::Window& window;
    bool es = false;
    bool hdrSupported = true;
    int maxSamples = 0;
    /// Sample counts the driver offers natively for the LDR and HDR formats, descending; empty if unknown.
    std::vector<int> sampleCounts[2];
    int maxTextureSize = 2048;
    gl::GlMeshCache meshes;
    gl::GlTextureCache textures;
    gl::GlScenePass scenePass;
    gl::GlTransparentPass transparentPass;
    gl::GlPostProcess post;
    gl::GlOverlayPass overlayPass;
    gl::GlShadowMap shadowMap;
    gl::GlRenderTarget target;
    std::vector<const CameraItem*> cameras;
    MachineProfile machine;
    /// A later depth-only camera blends over an earlier one by the alpha of its image.
    bool camerasNeedAlpha = false;
    /// A CPU rasteriser pays for every sample: it draws without multisampling whatever a level asks.
    bool software = false;
    bool softwareMultisampling = false;
    bool overlayLayer = true;
    /// Whether the screen has a depth buffer, so a camera may draw straight into it.
    bool screenDepth = false;
};

namespace {

float Encode(float linear) {
    return std::pow(std::clamp(linear, 0.0f, 1.0f), 1.0f / 2.2f);
}

/// A software rasteriser allocates megabytes of command memory per frame and frees it again; by default
/// the C library hands freed memory back to the system at once, so every frame page-faults it back in
/// (some 400 faults a frame at the top level here, on the thread that feeds the rasteriser). Up to 64 MiB
/// of pieces under 4 MiB are kept for reuse instead; larger buffers (render targets) still go back.
void KeepFrameMemory(const std::string& rendererName) {
#if defined(__GLIBC__)
    if (IsSoftwareRasteriser(rendererName)) {
        mallopt(M_TRIM_THRESHOLD, 64 << 20);
        mallopt(M_MMAP_THRESHOLD, 4 << 20);
    }
#else
    (void)rendererName;
#endif
}

}

GlRenderer::GlRenderer(platform::Window& window, std::vector<std::filesystem::path> fontDirs,
                       std::filesystem::path probeCache)
    : Renderer(std::move(fontDirs)), m_impl(std::make_unique<Impl>(window)) {
    m_valid = Init(probeCache);
}

std::unique_ptr<GlRenderer> GlRenderer::Create(platform::Window& window, std::vector<std::filesystem::path> fontDirs,
                                               std::filesystem::path probeCache) {
    auto renderer = std::make_unique<GlRenderer>(window, std::move(fontDirs), std::move(probeCache));
    if (!renderer->valid()) {
        return nullptr;
    }
    return renderer;
}

bool GlRenderer::Init(const std::filesystem::path& probeCache) {
    Impl& s = *m_impl;
    s.es = s.window.api() == platform::GraphicsApi::OpenGLES30;
    if (!s.es && epoxy_gl_version() < 33) {
        Log::Error("GlRenderer: OpenGL 3.3 is needed, the context offers " + std::to_string(epoxy_gl_version()));
        return false;
    }
    s.hdrSupported = !s.es || epoxy_has_gl_extension("GL_EXT_color_buffer_float");
    s.target.SetEs(s.es);
    GLint depthBits = 0;
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH,
                                          GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
    s.screenDepth = glGetError() == GL_NO_ERROR && depthBits > 0;
    glGetIntegerv(GL_MAX_SAMPLES, &s.maxSamples);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &s.maxTextureSize);
    if (s.es || epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_internalformat_query")) {
        const GLenum formats[2] = {GL_RGBA8, GL_RGBA16F};
        for (int f = 0; f < 2; ++f) {
            GLint count = 0;
            glGetInternalformativ(GL_RENDERBUFFER, formats[f], GL_NUM_SAMPLE_COUNTS, 1, &count);
            std::vector<GLint> counts(static_cast<std::size_t>(std::clamp(count, 0, 16)));
            if (!counts.empty()) {
                glGetInternalformativ(GL_RENDERBUFFER, formats[f], GL_SAMPLES, static_cast<GLsizei>(counts.size()),
                                      counts.data());
            }
            s.sampleCounts[f].assign(counts.begin(), counts.end());
            std::sort(s.sampleCounts[f].rbegin(), s.sampleCounts[f].rend());
        }
    }
    if (!s.scenePass.Init(s.es) || !s.transparentPass.Init(s.es) || !s.post.Init(s.es) || !s.overlayPass.Init(s.es)) {
        Log::Error("GlRenderer: shaders failed; drawing is not possible with this context");
        return false;
    }
    KeepFrameMemory(s.window.rendererName());
    s.machine.rendererName = s.window.rendererName();
    s.software = IsSoftwareRasteriser(s.machine.rendererName);
    s.machine.sampleCounts = s.sampleCounts[0];
    s.machine.maxSamples = s.maxSamples;
    // The probe costs a shader build and a few full-screen passes at every start; the same renderer at the
    // same size gives the same verdict, so it is measured once.
    const std::string probeKey = ProbeCacheKey(s.machine.rendererName, outputWidth(), outputHeight());
    const std::optional<double> kept = probeCache.empty() ? std::nullopt : ReadProbeCache(probeCache, probeKey);
    s.machine.probePassMs = kept ? *kept : ProbePass();
    if (!kept && !probeCache.empty() && s.machine.probePassMs > 0.0) {
        WriteProbeCache(probeCache, probeKey, s.machine.probePassMs);
    }
    const int level = ChooseDefaultQuality(s.machine);
    quality().SetDefaultLevel(level);
    quality().SetQualityLevel(level);
    Log::Info("GlRenderer: " + s.window.rendererName() + ", up to " + std::to_string(s.maxSamples) +
              " samples, a full-screen pass in " + std::to_string(s.machine.probePassMs) + " ms" +
              (kept ? " (measured at an earlier start)" : "") + ": quality level " +
              std::to_string(level) + " by default");
    return true;
}

double GlRenderer::ProbePass() {
    gl::GlProgram program;
    if (!program.Build(gl::kProbeShader, m_impl->es)) {
        return 0.0;
    }
    const int w = outputWidth(), h = outputHeight();
    const std::uint8_t checker[16] = {200, 180, 160, 255, 90, 110, 70, 255, 90, 110, 70, 255, 200, 180, 160, 255};
    GLuint texture = 0, target = 0, fbo = 0, vao = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, checker);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenRenderbuffers(1, &target);
    glBindRenderbuffer(GL_RENDERBUFFER, target);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target);
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    program.Use();
    program.Set("u_texture", 0);
    program.Set("u_light", glm::normalize(Vector3(0.3f, 0.8f, 0.5f)));
    // The first pass compiles the shader; the fastest of the next few is the machine's speed, the others
    // carry whatever else the machine was doing.
    constexpr int kPasses = 6;
    double best = 0.0;
    for (int i = 0; i <= kPasses; ++i) {
        glFinish();
        const auto start = std::chrono::steady_clock::now();
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glFinish();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (i > 0 && (best == 0.0 || ms < best)) {
            best = ms;
        }
    }
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteVertexArrays(1, &vao);
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &target);
    glDeleteTextures(1, &texture);
    return glGetError() == GL_NO_ERROR ? best : 0.0;
}

GlRenderer::~GlRenderer() = default;

int GlRenderer::outputWidth() const {
    return std::max(m_impl->window.drawableWidth(), 1);
}

int GlRenderer::outputHeight() const {
    return std::max(m_impl->window.drawableHeight(), 1);
}

void GlRenderer::SetVSync(bool on) {
    m_impl->window.SetVSync(on);
}

bool GlRenderer::vsync() const {
    return m_impl->window.vsync();
}

int GlRenderer::maxSamples() const {
    return m_impl->maxSamples;
}

void GlRenderer::AllowSoftwareMultisampling(bool allow) {
    m_impl->softwareMultisampling = allow;
}

void GlRenderer::AllowOverlayLayer(bool allow) {
    m_impl->overlayLayer = allow;
}

const MachineProfile& GlRenderer::machine() const {
    return m_impl->machine;
}

void GlRenderer::Render() {
    scene().SyncAll();
    if (!m_valid) {
        return;
    }
    Impl& s = *m_impl;
    const int frames = m_stats.frames + 1;
    m_stats = {};
    m_stats.frames = frames;
    if (frames % 600 == 0) {
        s.meshes.Collect();
        s.textures.Collect();
    }
    const int outW = outputWidth(), outH = outputHeight();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, outW, outH);

    s.cameras.clear();
    for (const CameraItem* camera : scene().cameras()) {
        if (camera->transform) {
            s.cameras.push_back(camera);
        }
    }
    std::stable_sort(s.cameras.begin(), s.cameras.end(),
                     [](const CameraItem* a, const CameraItem* b) { return a->depth < b->depth; });
    if (s.cameras.empty() || s.cameras.front()->clear == CameraClear::DepthOnly) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (!s.cameras.empty()) {
        s.scenePass.Collect(scene(), s.meshes, s.textures);
    }
    // One answer for every camera, so cameras sharing the target never make it change format.
    s.camerasNeedAlpha = false;
    for (std::size_t i = 1; i < s.cameras.size(); ++i) {
        s.camerasNeedAlpha = s.camerasNeedAlpha || s.cameras[i]->clear == CameraClear::DepthOnly;
    }
    for (std::size_t i = 0; i < s.cameras.size(); ++i) {
        RenderCamera(*s.cameras[i], i == 0, outW, outH);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (overlay()) {
        // A software rasteriser pays for every blended pixel: it keeps the interface in a layer and
        // draws only what changed; a GPU blends the whole of it for less than the copy.
        m_stats.drawCalls += s.overlayPass.Draw(*overlay(), outW, outH, s.textures, s.software && s.overlayLayer);
        m_stats.overlayBlendedPixels = s.overlayPass.blendedPixels();
    }
}

void GlRenderer::RenderCamera(const CameraItem& camera, bool first, int outW, int outH) {
    Impl& s = *m_impl;
    const RenderPipelineSettings& pipeline = quality().current();
    const RenderSettings& look = settings();
    const float aspect = static_cast<float>(outW) / static_cast<float>(outH);

    gl::GlFrameData frame;
    frame.settings = &look;
    frame.view = CameraMath::Setup(camera.transform->position(), camera.transform->rotation(), camera.fieldOfView,
                                   aspect, camera.nearClip, camera.farClip);
    frame.frustum = Frustum::FromMatrix(frame.view.viewProjection);
    frame.exposure = look.postProcess.exposure;
    frame.vertexLighting = pipeline.vertexLighting;
    frame.blendMipLevels = pipeline.blendMipLevels;
    float scale = std::clamp(pipeline.renderScale, 0.25f, 2.0f);
    if (camera.allowDynamicResolution) {
        scale *= dynamicResolutionScale();
    }
    const float pixels = static_cast<float>(resolutionWidth()) * static_cast<float>(resolutionHeight()) * scale * scale;
    if (s.software && pixels > static_cast<float>(kSoftwarePixelBudget)) {
        scale *= std::sqrt(static_cast<float>(kSoftwarePixelBudget) / pixels);
    }
    const int sceneW =
        std::max(1, static_cast<int>(std::floor(static_cast<float>(resolutionWidth()) * scale)));
    const int sceneH =
        std::max(1, static_cast<int>(std::floor(static_cast<float>(resolutionHeight()) * scale)));
    frame.pixelsPerMetre = static_cast<float>(sceneH) * 0.5f /
                           std::tan(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)) * 0.5f);
    frame.lodErrorPixels = std::max(pipeline.lodErrorPixels, 0.0f);

    // The first directional light is the sun. Up to eight point lights, nearest first, are candidates; each
    // part is shaded by the first few of them that reach it.
    const LightItem* sun = nullptr;
    std::vector<std::pair<float, const LightItem*>> points;
    for (const LightItem* light : scene().lights()) {
        if (!light->transform) {
            continue;
        }
        if (light->type == LightType::Directional) {
            if (!sun) {
                sun = light;
            }
        } else if (light->range > 0.0f && light->intensity > 0.0f) {
            const float d = glm::distance(light->transform->position(), frame.view.position) - light->range;
            points.emplace_back(d, light);
        }
    }
    if (sun) {
        frame.sunDirection = glm::normalize(-sun->transform->forward());
        frame.sunColor = Vector3(sun->color) * std::max(sun->intensity, 0.0f);
    }
    std::sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    frame.pointLimit = std::clamp(pipeline.maxPointLights, 0, 8);
    frame.pointCount = frame.pointLimit > 0 ? std::min(static_cast<int>(points.size()), 8) : 0;
    for (int i = 0; i < frame.pointCount; ++i) {
        const LightItem& light = *points[static_cast<std::size_t>(i)].second;
        frame.pointPosition[i] = light.transform->position();
        frame.pointColor[i] = Vector3(light.color) * light.intensity;
        frame.pointRange[i] = light.range;
    }

    if (sun && sun->shadows && pipeline.shadowResolution > 0 &&
        s.shadowMap.Ensure(std::clamp(pipeline.shadowResolution, 64, s.maxTextureSize))) {
        // The levels that light per vertex are the software rasteriser's, where every texel read counts.
        s.shadowMap.SetFiltered(pipeline.softShadows || !pipeline.vertexLighting);
        const float distance = std::clamp(pipeline.shadowDistance, 1.0f, camera.farClip);
        frame.lightViewProjection =
            s.shadowMap.Fit(frame.view, camera.fieldOfView, aspect, frame.sunDirection, distance);
        s.shadowMap.Bind();
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        // Only faces towards the light can cast: the light's view is not mirrored, so they wind
        // counter-clockwise.
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CCW);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 3.0f);
        // Shadow edges are soft, so casters may be coarser than what the camera sees.
        s.scenePass.DrawShadows(frame.lightViewProjection,
                                1.0f / std::max(s.shadowMap.texelWorldSize(), 1e-6f),
                                std::max(frame.lodErrorPixels * 4.0f, 2.0f), m_stats);
        glDisable(GL_POLYGON_OFFSET_FILL);
        // Texture lookups in [0, 1] instead of clip space.
        const Matrix4 bias = glm::translate(Matrix4(1.0f), Vector3(0.5f)) * glm::scale(Matrix4(1.0f), Vector3(0.5f));
        frame.lightViewProjection = bias * frame.lightViewProjection;
        frame.shadowTexture = s.shadowMap.texture();
        frame.shadowMode = pipeline.softShadows ? 2 : 1;
        frame.shadowTexel = 1.0f / static_cast<float>(s.shadowMap.size());
        frame.shadowNormalOffset = s.shadowMap.texelWorldSize() * 1.5f;
        frame.shadowDistance = distance;
    }

    const bool hdr = pipeline.supportsHDR && s.hdrSupported;
    const int samples =
        s.software && !s.softwareMultisampling
            ? 0
            : ChooseSampleCount(pipeline.msaaSampleCount, s.maxSamples, s.sampleCounts[hdr ? 1 : 0]);
    const bool post = camera.postProcessing;
    const int bloomLevels = post && look.postProcess.bloomActive ? std::max(pipeline.bloomIterations, 0) : 0;
    bool direct = s.screenDepth && !hdr && samples == 0 && sceneW == outW && sceneH == outH && bloomLevels == 0;
    // At the output's size the composite resolves the samples itself, saving a full-size copy (GLSL ES 3.00
    // cannot read multisampled textures).
    const bool readSamples = !s.es && samples > 0 && sceneW == outW && sceneH == outH;
    if (!direct && !s.target.Ensure(sceneW, sceneH, samples, hdr, readSamples, s.camerasNeedAlpha) &&
        !(readSamples && s.target.Ensure(sceneW, sceneH, samples, hdr, false, s.camerasNeedAlpha))) {
        direct = true;
    }
    frame.ditherSky = !direct && s.target.packed();
    const bool linear = !direct && hdr;
    frame.outputMode = linear ? 0 : (post && look.postProcess.tonemapping ? 1 : 2);

    GLbitfield clearBits = GL_DEPTH_BUFFER_BIT;
    if (direct) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, outW, outH);
        m_stats.sceneWidth = outW;
        m_stats.sceneHeight = outH;
    } else {
        s.target.BindForDrawing();
        m_stats.sceneWidth = sceneW;
        m_stats.sceneHeight = sceneH;
    }
    if (camera.clear == CameraClear::SolidColor) {
        const Color c = camera.backgroundColor;
        if (linear) {
            glClearColor(c.r, c.g, c.b, 1.0f);
        } else {
            glClearColor(Encode(c.r), Encode(c.g), Encode(c.b), 1.0f);
        }
        clearBits |= GL_COLOR_BUFFER_BIT;
    } else if (!direct && camera.clear == CameraClear::DepthOnly) {
        // Alpha 0 where nothing is drawn lets a depth-only camera blend over earlier ones.
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        clearBits |= GL_COLOR_BUFFER_BIT;
    }
    // A sky camera needs no colour clear: the sky fills every pixel the geometry leaves.
    glDepthMask(GL_TRUE);
    glClear(clearBits);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The mirrored view turns counter-clockwise faces clockwise on screen.
    glFrontFace(GL_CW);
    s.scenePass.DrawOpaque(frame, m_stats);
    if (camera.clear == CameraClear::Skybox) {
        s.scenePass.DrawSky(frame);
    }
    s.scenePass.DrawTranslucent(frame, m_stats);
    s.transparentPass.Draw(scene(), frame, s.textures, m_stats);
    glFrontFace(GL_CCW);

    if (!direct) {
        if (!s.target.sampleTexture()) {
            s.target.Resolve();
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        gl::CompositeOptions options;
        options.mode = hdr ? (post && look.postProcess.tonemapping ? 0 : 1) : 2;
        options.bloomIterations = bloomLevels;
        options.vignette = post && pipeline.vignette;
        options.blendOver = !first && camera.clear == CameraClear::DepthOnly;
        options.readSamples = s.target.sampleTexture() != 0;
        options.outputWidth = outW;
        options.outputHeight = outH;
        m_stats.drawCalls += s.post.Run(s.target, look.postProcess, options);
    }
}

bool GlRenderer::ReadFrame(Image& out) {
    if (m_stats.frames == 0) {
        return false;
    }
    const int w = outputWidth(), h = outputHeight();
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    out.width = w;
    out.height = h;
    out.rgba.resize(rows.size());
    const std::size_t stride = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y) {
        std::copy_n(rows.data() + static_cast<std::size_t>(h - 1 - y) * stride, stride,
                    out.rgba.data() + static_cast<std::size_t>(y) * stride);
    }
    for (std::size_t p = 3; p < out.rgba.size(); p += 4) {
        out.rgba[p] = 255;
    }
    ++out.version;
    return true;
}

}
