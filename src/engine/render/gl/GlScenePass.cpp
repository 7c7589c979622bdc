/*
 * Turns a scene's mesh items into a flat list of parts, then draws that list into the shadow map
 * and each camera's image, and paints the sky. Collect refills the list. The shadow and opaque
 * passes cull it, choose a detail level per part, group matching parts into batches and upload
 * their placements before issuing one instanced draw per batch. Both passes reuse the same batch
 * and instance vectors, so each must finish drawing before the other starts. Init must succeed
 * before any drawing, and Collect must run before the passes that read its parts.
 */
#include "engine/render/gl/GlScenePass.h"

#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_inverse.hpp>

namespace engine::gl {

namespace {

constexpr std::uint32_t kTextured = GlScenePass::kTextured;
constexpr std::uint32_t kUnlit = GlScenePass::kUnlit;
constexpr std::uint32_t kVertexLighting = GlScenePass::kVertexLighting;
constexpr std::uint32_t kInstanced = GlScenePass::kInstanced;

// Unpacks the fields that LightingKey and DrawKey packed. Key 787 is 3 + 16 + 256 + 512: output
// bits 3, SHADOWS (787 >> 3) & 3 = 2, POINT_LIGHTS (787 >> 5) & 15 = 8, and TEXTURED 1. A field
// that outgrew its mask would spill into its neighbour, so shifts and masks must change together
// with the key layout.
std::string SceneDefines(std::uint32_t key) {
    return OutputDefines(key & 7u) + "#define SHADOWS " + std::to_string((key >> 3) & 3u) +
           "\n#define POINT_LIGHTS " + std::to_string((key >> 5) & 15u) + "\n#define TEXTURED " +
           std::to_string((key & kTextured) ? 1 : 0) + "\n#define UNLIT " +
           std::to_string((key & kUnlit) ? 1 : 0) + "\n#define VERTEX_LIGHTING " +
           std::to_string((key & kVertexLighting) ? 1 : 0) + "\n#define INSTANCED " +
           std::to_string((key & kInstanced) ? 1 : 0) + "\n" +
           // Lit per vertex, a surface is soft anyway: a square root stands in for the 1/2.2 power.
           ((key & kVertexLighting) ? "#define FAST_GAMMA 1\n" : "");
}

// The whole key is the INSTANCED value, so 1 is the key that both Init and DrawShadows ask for.
std::string ShadowDefines(std::uint32_t instanced) {
    return "#define INSTANCED " + std::to_string(instanced) + "\n";
}

// The shifts of the seed make the result depend on order, so the same numbers held by different
// fields give different hashes.
std::size_t Mix(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2));
}

// Sky keys: bits 0-2 the output bits, bit 3 dither, bit 4 per vertex.
constexpr std::uint32_t kDither = 1u << 3;
// These bits overlap the scene keys' shadow field, which is harmless because sky keys only reach
// m_sky, a separate set of programs.
constexpr std::uint32_t kSkyPerVertex = 1u << 4;
/// Cells of the per-vertex sky's grid, as the shader has them.
constexpr int kSkyGridCells = 16 * 9;

// DrawSky sets at most one of the two sky bits: a per-vertex sky is requested without dithering.
std::string SkyDefines(std::uint32_t key) {
    const bool perVertex = (key & kSkyPerVertex) != 0;
    return OutputDefines(key & 7u) + "#define DITHER " + std::to_string((key & kDither) ? 1 : 0) +
           "\n#define PER_VERTEX " + std::to_string(perVertex ? 1 : 0) + "\n" +
           (perVertex ? "#define FAST_GAMMA 1\n" : "");
}

} // namespace

GlScenePass::GlScenePass()
    : m_scene(kSceneShader, SceneDefines), m_sky(kSkyShader, SkyDefines),
      m_shadow(kShadowShader, ShadowDefines) {}

// Needs the GL context to be current. GL ignores the name 0, so a pass whose Init failed before
// creating these objects deletes nothing.
GlScenePass::~GlScenePass() {
    glDeleteSamplers(1, &m_nearestMipSampler);
    glDeleteVertexArrays(1, &m_emptyVao);
}

// Returns at the first program that fails, before the vertex array and sampler exist, so both
// names are then still 0.
bool GlScenePass::Init(bool es) {
    m_scene.SetEs(es);
    m_sky.SetEs(es);
    m_shadow.SetEs(es);
    // Shadows draw every part as instances.
    if (!m_shadow.Compiles(1)) {
        return false;
    }
    // Between them these compile every switch's code at least once.
    const std::uint32_t rich = 1u | (1u << 1) | LightingKey(2, 8, false) | kTextured;
    // Adds up to 4 + 8 + 64 + 2048 = 2124: value 2 in output bits 1-2, shadow mode 1, two point
    // lights and vertex lighting, with no texture.
    const std::uint32_t plain = (2u << 1) | LightingKey(1, 2, true);
    const std::uint32_t texturedPerVertex = 1u | LightingKey(1, 1, true) | kTextured | kInstanced;
    if (!m_scene.Compiles(rich) || !m_scene.Compiles(plain) || !m_scene.Compiles(texturedPerVertex) ||
        !m_scene.Compiles(kUnlit) || !m_sky.Compiles(1u | (1u << 1)) || !m_sky.Compiles(kDither) ||
        !m_sky.Compiles(1u | (2u << 1) | kSkyPerVertex)) {
        return false;
    }
    // A core profile context refuses to draw without a vertex array bound, even when no attributes
    // are read, as in DrawSky.
    glGenVertexArrays(1, &m_emptyVao);
    // Surface textures all have mip levels and repeat.
    glGenSamplers(1, &m_nearestMipSampler);
    // Blends four texels within one mip level. A bound sampler overrides the texture's own filter
    // and wrap state, so all of it is spelled out here.
    glSamplerParameteri(m_nearestMipSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glSamplerParameteri(m_nearestMipSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(m_nearestMipSampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(m_nearestMipSampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return true;
}

// Looks up the program and its uniform locations once per key. The returned pointer stays good
// while other keys are added, because unordered_map never moves its elements.
GlScenePass::Variant* GlScenePass::SceneVariant(std::uint32_t key) {
    auto it = m_variants.find(key);
    if (it == m_variants.end()) {
        Variant v;
        v.program = m_scene.Get(key);
        if (v.program) {
            GlProgram& p = *v.program;
            v.model = p.Location("u_model");
            v.normalMatrix = p.Location("u_normalMatrix");
            v.color = p.Location("u_color");
            v.emission = p.Location("u_emission");
            v.textureScale = p.Location("u_textureScale");
            v.shininess = p.Location("u_shininess");
            v.specular = p.Location("u_specular");
            v.pointPosition = p.Location("u_pointPosition");
            v.pointColor = p.Location("u_pointColor");
            v.pointRange = p.Location("u_pointRange");
        }
        // A failed program is stored too, with a null pointer, so later requests for that key
        // return null without asking m_scene again.
        it = m_variants.emplace(key, v).first;
    }
    return it->second.program ? &it->second : nullptr;
}

// Rebuilds the list from nothing. Its entries hold raw GpuMesh pointers, which must outlive the
// last pass that draws them, and the passes in turn keep pointers into m_draws, so this must not
// run in the middle of one.
void GlScenePass::Collect(const RenderScene& scene, GlMeshCache& meshes, GlTextureCache& textures) {
    m_draws.clear();
    for (const MeshItem* item : scene.meshes()) {
        if (!item->transform || !item->model) {
            continue;
        }
        const Matrix4 world = item->transform->localToWorldMatrix();
        // Coarser versions apply to single-part round shapes whose versions are single-part too.
        const bool round = item->segments > 0 && !item->lods.empty() && item->model->parts.size() == 1;
        for (const ModelPart& part : item->model->parts) {
            const GpuMesh* gpu = meshes.Get(part.mesh);
            if (!gpu) {
                continue;
            }
            Draw d;
            d.mesh[0] = gpu;
            d.triangles[0] = gpu->indexCount / 3;
            d.model = world * part.localMatrix;
            // The inverse transpose keeps normals perpendicular to their surface under uneven
            // scale: stretching x by 2 multiplies a normal's x by 0.5.
            d.normalMatrix = glm::inverseTranspose(glm::mat3(d.model));
            // These world-space boxes serve frustum culling, the reach of point lights, the shadow
            // distance and the front-to-back order.
            CameraMath::TransformBounds(d.model, part.mesh->boundsMin, part.mesh->boundsMax, d.boundsMin, d.boundsMax);
            d.centre = (d.boundsMin + d.boundsMax) * 0.5f;
            if (round) {
                d.lodSegments[0] = item->segments;
                for (const MeshLod& lod : item->lods) {
                    // Stopping at the first unusable version keeps the filled slots contiguous
                    // from 0, as PickLod expects. Slot 0 is the full mesh, so at most five coarser
                    // ones fit.
                    if (d.lodCount == kMaxLods || !lod.model || lod.model->parts.size() != 1) {
                        break;
                    }
                    const GpuMesh* coarse = meshes.Get(lod.model->parts[0].mesh);
                    if (!coarse) {
                        break;
                    }
                    d.mesh[d.lodCount] = coarse;
                    d.lodSegments[d.lodCount] = lod.segments;
                    d.triangles[d.lodCount] = coarse->indexCount / 3;
                    ++d.lodCount;
                }
                // Takes the longest axis of the matrix, so uneven scale errs towards more detail:
                // scale (1, 3, 1) turns a radius of 0.5 into 1.5.
                const float scale =
                    std::max({glm::length(Vector3(d.model[0])), glm::length(Vector3(d.model[1])),
                              glm::length(Vector3(d.model[2]))});
                d.roundRadius = item->roundRadius * scale;
            }
            // Item and part materials combine: colours and texture scales multiply, emissions add,
            // and the item's texture, if set, replaces the part's.
            d.color = item->material.color * part.material.color;
            d.emission = Vector3(item->material.emission) + Vector3(part.material.emission);
            const ImageRef& image = item->material.texture ? item->material.texture : part.material.texture;
            d.texture = textures.Get(image, true);
            d.textured = d.texture != textures.white();
            d.textureScale = item->material.textureScale * part.material.textureScale;
            const float smoothness = std::clamp(item->material.smoothness, 0.0f, 1.0f);
            // The exponent doubles with every tenth of smoothness: 0 gives 2, 0.5 gives 64 and 1
            // gives 2048. At 0.5 the strength below becomes (0.04 + 0.15) * 72 / 25.13, about
            // 0.54.
            d.shininess = std::exp2(10.0f * smoothness + 1.0f);
            // Energy-conserving Blinn-Phong: a tighter highlight is a brighter one.
            d.specular = (0.04f + 0.6f * smoothness * smoothness) * (d.shininess + 8.0f) / 25.13f;
            d.unlit = item->material.unlit || part.material.unlit;
            d.castShadows = item->castShadows;
            d.receiveShadows = item->receiveShadows;
            d.translucent = item->translucent;
            m_draws.push_back(d);
        }
    }
    // Sorting moves the elements, so it has to come before any pass stores pointers to them.
    std::sort(m_draws.begin(), m_draws.end(), [](const Draw& a, const Draw& b) { return a.texture < b.texture; });
}

// The result lacks kInstanced, which DrawOpaque adds itself and DrawTranslucent leaves out. Bit i
// of `lights` stands for entry i of the frame's point light list.
std::uint32_t GlScenePass::DrawKey(const Draw& d, const GlFrameData& frame, std::uint32_t output, int shadows,
                                   unsigned& lights) {
    std::uint32_t key = output | (d.textured ? kTextured : 0u);
    // Only the point lights that reach the part are shaded: a light left out costs nothing.
    lights = 0;
    // An unlit part carries no light or shadow bits, so copies standing under different lights can
    // still share a batch.
    if (d.unlit) {
        return key | kUnlit;
    }
    int lightCount = 0;
    // Lights earlier in the list win once pointLimit is reached. If lights 0 and 2 reach the part,
    // `lights` is 5 and the count 2, which adds 64 to the key. The count has to match what
    // ApplyPointLights uploads, and that reads only the first eight entries.
    for (int i = 0; i < frame.pointCount && lightCount < frame.pointLimit; ++i) {
        // Clamping the light's position to the box gives the box's closest point, so a light
        // inside the box is at distance 0.
        const Vector3 nearest = glm::clamp(frame.pointPosition[i], d.boundsMin, d.boundsMax);
        if (glm::distance(nearest, frame.pointPosition[i]) < frame.pointRange[i]) {
            lights |= 1u << i;
            ++lightCount;
        }
    }
    // Beyond the shadow distance every pixel is fully lit, so a part lying wholly past it skips the shadow
    // map reads, most of a software rasteriser's cost for shadows.
    const bool shadowed =
        d.receiveShadows && glm::distance(glm::clamp(frame.view.position, d.boundsMin, d.boundsMax),
                                          frame.view.position) < frame.shadowDistance;
    return key | LightingKey(shadowed ? shadows : 0, lightCount, frame.vertexLighting);
}

// Solving R (1 - cos(pi / n)) = error for n gives the segments needed. With a radius of 100 pixels
// and an error of 0.5, that is pi / acos(0.995), about 31.4, so of versions with 64, 32 and 16
// segments the 32 is picked. The negated radius test also sends NaN to the full mesh.
int GlScenePass::PickLod(const Draw& d, float radiusPixels, float errorPixels) {
    if (d.lodCount < 2 || errorPixels <= 0.0f || !(radiusPixels > 0.0f)) {
        return 0;
    }
    // A regular n-gon of radius R strays R (1 - cos(pi / n)) from its circle.
    const float needed =
        radiusPixels <= errorPixels ? 0.0f : glm::pi<float>() / std::acos(1.0f - errorPixels / radiusPixels);
    // The last version that passes wins, which is the coarsest only because the versions are
    // ordered finest first.
    int pick = 0;
    for (int i = 1; i < d.lodCount; ++i) {
        if (static_cast<float>(d.lodSegments[i]) >= needed) {
            pick = i;
        }
    }
    return pick;
}

// Covers the values DrawOpaque sets once per batch from its first part. Texturing, unlit, shadow
// and lighting choices are already in the key. A new per-batch uniform must be compared here, or
// parts would take on another part's value.
bool GlScenePass::SameLook(const Draw& a, const Draw& b) {
    return a.texture == b.texture && a.color == b.color && a.emission == b.emission &&
           a.textureScale == b.textureScale && a.shininess == b.shininess && a.specular == b.specular;
}

// Appends exactly one entry to m_batchOf per call, so the caller must add the same draw to its
// members list to keep the two parallel. `lights` is part of the match because one draw call has a
// single set of light arrays.
int GlScenePass::JoinBatch(const Draw& d, const GpuMesh* mesh, int triangles, std::uint32_t key,
                           unsigned lights, bool compareLook) {
    std::size_t hash = Mix(Mix(std::hash<const void*>()(mesh), key), lights);
    if (compareLook) {
        hash = Mix(hash, d.texture);
        for (float f : {d.color.x, d.color.y, d.color.z, d.color.w, d.emission.x, d.emission.y, d.emission.z,
                        d.textureScale.x, d.textureScale.y, d.shininess, d.specular}) {
            hash = Mix(hash, std::hash<float>()(f));
        }
    }
    // Reserves the index the next batch will get; when the entry is new, the code below always
    // pushes that batch.
    auto [it, added] = m_batchIndex.try_emplace(hash, static_cast<int>(m_batches.size()));
    if (!added) {
        Batch& b = m_batches[static_cast<std::size_t>(it->second)];
        // Equal hashes do not prove equal contents, so the real values are compared before
        // joining.
        if (b.mesh == mesh && b.key == key && b.lights == lights && (!compareLook || SameLook(*b.first, d))) {
            ++b.count;
            m_batchOf.push_back(it->second);
            return it->second;
        }
    }
    // New, or a rare clash of hashes: a batch of its own, found by no later part.
    Batch b;
    b.first = &d;
    b.mesh = mesh;
    b.key = key;
    b.lights = lights;
    b.triangles = triangles;
    b.count = 1;
    m_batches.push_back(b);
    m_batchOf.push_back(static_cast<int>(m_batches.size()) - 1);
    return static_cast<int>(m_batches.size()) - 1;
}

void GlScenePass::UploadInstances(const std::vector<const Draw*>& members) {
    // A lone part draws as one instance too: every program a level uses costs a software rasteriser about
    // half a megabyte of compiled code and driver state, so lone parts and copies share their programs.
    std::size_t next = 0;
    // Running totals give each batch a contiguous range: counts 3, 1 and 2 start at 0, 3 and 4,
    // for 6 instances in all.
    for (Batch& b : m_batches) {
        b.firstInstance = next;
        next += static_cast<std::size_t>(b.count);
    }
    m_instances.resize(next);
    std::vector<std::size_t>& fill = m_fill;
    // Counts how many slots of each batch are taken. For members in batches 0, 1, 0 the batches
    // start at 0 and 2, so the members land in slots 0, 2 and 1.
    fill.assign(m_batches.size(), 0);
    for (std::size_t i = 0; i < members.size(); ++i) {
        const auto batch = static_cast<std::size_t>(m_batchOf[i]);
        InstanceData& instance = m_instances[m_batches[batch].firstInstance + fill[batch]++];
        instance.model = members[i]->model;
        instance.normal = members[i]->normalMatrix;
    }
    m_instanceBuffer.Upload(m_instances);
}

// Draws into whichever framebuffer and viewport are bound; the caller sets those up.
void GlScenePass::DrawShadows(const Matrix4& lightViewProjection, float texelsPerMetre, float errorTexels,
                              RenderStats& stats) {
    const Frustum frustum = Frustum::FromMatrix(lightViewProjection);
    m_batches.clear();
    m_batchOf.clear();
    m_batchIndex.clear();
    m_members.clear();
    // Depth only: copies of a mesh join one draw whatever their material.
    for (const Draw& d : m_draws) {
        if (!d.castShadows || d.translucent || !frustum.Intersects(d.boundsMin, d.boundsMax)) {
            continue;
        }
        // One scale holds for the whole map, so unlike in DrawOpaque the radius is not divided by
        // distance: 0.5 m at 40 texels per metre covers 20 texels.
        const int lod = PickLod(d, d.roundRadius * texelsPerMetre, errorTexels);
        JoinBatch(d, d.mesh[lod], d.triangles[lod], 0, 0, false);
        m_members.push_back(&d);
    }
    UploadInstances(m_members);
    GlProgram* instanced = m_shadow.Get(1);
    if (!instanced) {
        return;
    }
    instanced->Use();
    instanced->Set("u_lightViewProj", lightViewProjection);
    for (const Batch& b : m_batches) {
        m_instanceBuffer.Draw(*b.mesh, b.firstInstance, b.count, false);
        ++stats.drawCalls;
        stats.triangles += b.triangles * b.count;
    }
    glBindVertexArray(0);
}

// The program must already be in use. Callers run this once per variant for each DrawOpaque stamp,
// so only values shared by the whole view belong here.
void GlScenePass::ApplyViewUniforms(GlProgram& program, const GlFrameData& frame) {
    const RenderSettings& settings = *frame.settings;
    ApplyOutputUniforms(program, frame);
    program.Set("u_viewProj", frame.view.viewProjection);
    program.Set("u_lightViewProj", frame.lightViewProjection);
    program.Set("u_shadowNormalOffset", frame.shadowNormalOffset);
    program.Set("u_cameraPos", frame.view.position);
    program.Set("u_sunDirection", frame.sunDirection);
    program.Set("u_sunColor", frame.sunColor);
    program.Set("u_ambientSky", Vector3(settings.ambientSky));
    program.Set("u_ambientGround", Vector3(settings.ambientGround));
    program.Set("u_shadowTexel", frame.shadowTexel);
    program.Set("u_shadowDistance", frame.shadowDistance);
    // These unit numbers must match the texture units the draw passes bind: surface on 0, shadow
    // map on 1.
    program.Set("u_texture", 0);
    program.Set("u_shadowMap", 1);
}

// Writes to the program in use, which must be the variant's own. Chosen lights are packed to the
// front, so mask 5 puts light 0 in slot 0 and light 2 in slot 1.
void GlScenePass::ApplyPointLights(Variant& v, const GlFrameData& frame, unsigned lights) {
    if (v.lights == lights) {
        return;
    }
    v.lights = lights;
    Vector3 position[8], color[8];
    float range[8];
    int n = 0;
    for (int i = 0; i < frame.pointCount && i < 8; ++i) {
        if (lights & (1u << i)) {
            position[n] = frame.pointPosition[i];
            color[n] = frame.pointColor[i];
            range[n] = frame.pointRange[i];
            ++n;
        }
    }
    if (n > 0) {
        glUniform3fv(v.pointPosition, n, &position[0].x);
        glUniform3fv(v.pointColor, n, &color[0].x);
        glUniform1fv(v.pointRange, n, range);
    }
}

void GlScenePass::DrawOpaque(const GlFrameData& frame, RenderStats& stats) {
    // Makes every variant's view uniforms stale. DrawTranslucent compares against the same stamp
    // without raising it, so it must follow the DrawOpaque call of its own camera.
    ++m_stamp;
    const int shadows = frame.shadowTexture ? std::clamp(frame.shadowMode, 0, 2) : 0;
    const std::uint32_t output = OutputKey(frame);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, frame.shadowTexture);
    // Unit 0 stays active, so the texture binds in the batch loop cannot replace the shadow map.
    glActiveTexture(GL_TEXTURE0);
    const bool nearestMip = !frame.blendMipLevels && m_nearestMipSampler;
    if (nearestMip) {
        glBindSampler(0, m_nearestMipSampler);
    }

    // Front to back, so hidden pixels fail the depth test before they are shaded.
    m_visible.clear();
    for (const Draw& d : m_draws) {
        if (!d.translucent && frame.frustum.Intersects(d.boundsMin, d.boundsMax)) {
            // Measures to the nearest point of the box, so a large part the camera stands inside
            // sorts first with distance 0.
            const Vector3 nearest = glm::clamp(frame.view.position, d.boundsMin, d.boundsMax);
            m_visible.emplace_back(glm::distance(nearest, frame.view.position), &d);
        }
    }
    std::sort(m_visible.begin(), m_visible.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    // Batches in the order of their nearest part: copies of a mesh that look the same join one instanced
    // draw.
    m_batches.clear();
    m_batchOf.clear();
    m_batchIndex.clear();
    m_members.clear();
    for (const auto& entry : m_visible) {
        const Draw& d = *entry.second;
        unsigned lights = 0;
        const std::uint32_t key = DrawKey(d, frame, output, shadows, lights);
        // Keeping the distance at or above the radius caps the projected size at pixelsPerMetre
        // and avoids dividing by zero at a round shape's centre. A 1 m radius at 800 pixels per
        // metre covers 80 pixels from 10 m away, and 800 from 1 m or closer.
        const float distance = std::max(glm::distance(d.centre, frame.view.position), d.roundRadius);
        const int lod = PickLod(d, d.roundRadius * frame.pixelsPerMetre / distance, frame.lodErrorPixels);
        JoinBatch(d, d.mesh[lod], d.triangles[lod], key, lights, true);
        m_members.push_back(&d);
    }
    UploadInstances(m_members);

    GLuint bound = 0;
    // No real key has all bits set, so the first batch always selects a program.
    std::uint32_t currentKey = ~0u;
    Variant* v = nullptr;
    for (const Batch& b : m_batches) {
        const Draw& d = *b.first;
        const std::uint32_t key = b.key | kInstanced;
        if (key != currentKey) {
            currentKey = key;
            v = SceneVariant(key);
            if (!v) {
                continue;
            }
            v->program->Use();
            if (v->stamp != m_stamp) {
                v->stamp = m_stamp;
                // Forces a fresh upload of the light arrays: a mask equal to the last view's may
                // now stand for lights that have moved.
                v->lights = ~0u;
                ApplyViewUniforms(*v->program, frame);
            }
        }
        // Skips the remaining batches of a run whose program failed; they share the key, so the
        // lookup above is not repeated.
        if (!v) {
            continue;
        }
        if (b.lights != 0) {
            ApplyPointLights(*v, frame, b.lights);
        }
        if (d.texture != bound) {
            glBindTexture(GL_TEXTURE_2D, d.texture);
            bound = d.texture;
        }
        glUniform4f(v->color, d.color.x, d.color.y, d.color.z, d.color.w);
        glUniform3f(v->emission, d.emission.x, d.emission.y, d.emission.z);
        glUniform2f(v->textureScale, d.textureScale.x, d.textureScale.y);
        glUniform1f(v->shininess, d.shininess);
        glUniform1f(v->specular, d.specular);
        m_instanceBuffer.Draw(*b.mesh, b.firstInstance, b.count, true);
        ++stats.drawCalls;
        stats.triangles += b.triangles * b.count;
    }
    glBindVertexArray(0);
    // A sampler stays on its unit whatever texture is bound, so it is removed here to give later
    // draws their textures' own filtering.
    if (nearestMip) {
        glBindSampler(0, 0);
    }
}

void GlScenePass::DrawSky(const GlFrameData& frame) {
    const bool perVertex = frame.vertexLighting;
    GlProgram* sky = m_sky.Get(OutputKey(frame) | (perVertex ? kSkyPerVertex : (frame.ditherSky ? kDither : 0u)));
    if (!sky) {
        return;
    }
    const SkySettings& settings = frame.settings->sky;
    sky->Use();
    ApplyOutputUniforms(*sky, frame);
    sky->Set("u_inverseViewProj", glm::inverse(frame.view.viewProjection));
    sky->Set("u_cameraPos", frame.view.position);
    sky->Set("u_zenith", Vector3(settings.zenith));
    sky->Set("u_horizon", Vector3(settings.horizon));
    sky->Set("u_ground", Vector3(settings.ground));
    sky->Set("u_sunDirection", frame.sunDirection);
    // The sky's sun keeps its hue when the light is dimmed, so it never vanishes from a dusky scene.
    const float strength = std::max({frame.sunColor.x, frame.sunColor.y, frame.sunColor.z, 0.001f});
    // Scales down only colours brighter than 1: (4, 2, 1) becomes (1, 0.5, 0.25), while (0.5, 0.4,
    // 0.2) passes unchanged.
    sky->Set("u_sunColor", frame.sunColor / std::max(strength, 1.0f));
    // The floor of 0.05 degrees keeps the cosine just below 1, so the disc cannot shrink to
    // nothing.
    sky->Set("u_sunCos", std::cos(glm::radians(std::max(settings.sunSize, 0.05f))));
    sky->Set("u_sunIntensity", settings.sunIntensity);
    // Sky at exactly the cleared far depth would fail GL_LESS. Depth writes are off so that the
    // opaque depth stays as it was for later tests.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(m_emptyVao);
    // Without vertex buffers the shader works from the vertex index alone: 144 cells of two
    // triangles make 864 vertices, otherwise one triangle is drawn.
    glDrawArrays(GL_TRIANGLES, 0, perVertex ? kSkyGridCells * 6 : 3);
    glBindVertexArray(0);
    // Puts back the culling and depth state that the other passes rely on without setting it
    // themselves.
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

}
