/*
 * Turns a glTF file into a Model: tinygltf parses it, then Reader walks the chosen scene's node
 * tree and emits one ModelPart per usable triangle primitive. Placement flows down the recursion
 * as accumulated matrices, while vertex data goes through bounds-checked accessor readers that
 * return nothing instead of reading outside a buffer. A primitive that cannot be read is dropped
 * and the rest of the model is kept; loading fails only when parsing fails or no part is left.
 * Decoded images are shared between materials through a cache that lives for one load. Built
 * without tinygltf, loading just logs and returns null.
 */
#include "engine/render/GltfLoader.h"

#include "engine/core/Log.h"

#ifndef STUNTLINE_NO_TINYGLTF
#include <tiny_gltf.h>
#endif

#include <glm/gtc/type_ptr.hpp>

#include <cstring>
#include <map>
#include <optional>

namespace engine {
#ifndef STUNTLINE_NO_TINYGLTF
namespace {

/// Reads an accessor as `width` floats per element; normalised integers become 0..1.
std::optional<std::vector<float>> ReadFloats(const tinygltf::Model& gltf, int accessorIndex, int width) {
    // A missing attribute arrives here as -1, so this check also serves as the "not present"
    // answer.
    if (accessorIndex < 0 || accessorIndex >= static_cast<int>(gltf.accessors.size())) {
        return std::nullopt;
    }
    const tinygltf::Accessor& accessor = gltf.accessors[static_cast<std::size_t>(accessorIndex)];
    if (accessor.bufferView < 0 || accessor.bufferView >= static_cast<int>(gltf.bufferViews.size())) {
        return std::nullopt;
    }
    const tinygltf::BufferView& view = gltf.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(gltf.buffers.size())) {
        return std::nullopt;
    }
    const std::vector<unsigned char>& data = gltf.buffers[static_cast<std::size_t>(view.buffer)].data;
    const int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(accessor.componentType));
    const int components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type));
    // An accessor may have more components than asked for; only the first `width` of each element
    // are read. Fewer is a failure.
    if (componentSize <= 0 || components < width) {
        return std::nullopt;
    }
    // Interleaved data steps by the view's stride; without a positive one the elements are taken
    // as tightly packed.
    const std::size_t stride = accessor.ByteStride(view) > 0 ? static_cast<std::size_t>(accessor.ByteStride(view))
                                                             : static_cast<std::size_t>(componentSize * components);
    const std::size_t start = view.byteOffset + accessor.byteOffset;
    const std::size_t elementBytes = static_cast<std::size_t>(componentSize * width);
    // The last element needs only its own bytes, not a whole stride: three 12-byte positions at
    // stride 32 need 2 * 32 + 12 = 76 bytes, not 96. Testing count first keeps the unsigned count
    // - 1 from wrapping when the accessor is empty.
    if (accessor.count > 0 && start + stride * (accessor.count - 1) + elementBytes > data.size()) {
        return std::nullopt;
    }
    std::vector<float> out(accessor.count * static_cast<std::size_t>(width));
    for (std::size_t i = 0; i < accessor.count; ++i) {
        const unsigned char* element = data.data() + start + stride * i;
        for (int c = 0; c < width; ++c) {
            const unsigned char* p = element + c * componentSize;
            float value = 0.0f;
            switch (accessor.componentType) {
            // Copied bytewise because nothing guarantees that the buffer offset is aligned for a
            // float.
            case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&value, p, 4); break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: value = static_cast<float>(*p) / 255.0f; break;
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                std::uint16_t v;
                std::memcpy(&v, p, 2);
                value = static_cast<float>(v) / 65535.0f;
                break;
            }
            // Any other component type rejects the whole accessor, so the caller treats the
            // attribute as absent.
            default: return std::nullopt;
            }
            out[i * static_cast<std::size_t>(width) + static_cast<std::size_t>(c)] = value;
        }
    }
    return out;
}

// Widens 1-, 2- or 4-byte indices to 32 bits, reading them as tightly packed. The caller must have
// range-checked accessorIndex, and must compare the values with the vertex count itself.
std::optional<std::vector<std::uint32_t>> ReadIndices(const tinygltf::Model& gltf, int accessorIndex) {
    const tinygltf::Accessor& accessor = gltf.accessors[static_cast<std::size_t>(accessorIndex)];
    if (accessor.bufferView < 0 || accessor.bufferView >= static_cast<int>(gltf.bufferViews.size())) {
        return std::nullopt;
    }
    const tinygltf::BufferView& view = gltf.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
    const std::vector<unsigned char>& data = gltf.buffers.at(static_cast<std::size_t>(view.buffer)).data;
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(accessor.componentType));
    const std::size_t start = view.byteOffset + accessor.byteOffset;
    if (size <= 0 || start + accessor.count * static_cast<std::size_t>(size) > data.size()) {
        return std::nullopt;
    }
    std::vector<std::uint32_t> out(accessor.count);
    for (std::size_t i = 0; i < accessor.count; ++i) {
        const unsigned char* p = data.data() + start + i * static_cast<std::size_t>(size);
        std::uint32_t v = 0;
        if (size == 1) {
            v = *p;
        } else if (size == 2) {
            std::uint16_t s;
            std::memcpy(&s, p, 2);
            v = s;
        } else {
            std::memcpy(&v, p, 4);
        }
        out[i] = v;
    }
    return out;
}

// The node's transform relative to its parent. A full 16-element matrix wins; otherwise
// translation, rotation and scale are combined, each one left out when the file does not give it.
Matrix4 NodeMatrix(const tinygltf::Node& node) {
    if (node.matrix.size() == 16) {
        Matrix4 m;
        // glTF and glm both store matrices column by column, so the elements copy across in order
        // without a transpose.
        for (int i = 0; i < 16; ++i) {
            glm::value_ptr(m)[i] = static_cast<float>(node.matrix[static_cast<std::size_t>(i)]);
        }
        return m;
    }
    // Each step multiplies on the right, giving T * R * S: a vertex is scaled first, then rotated,
    // then moved. Reordering the steps would shear or misplace rotated nodes.
    Matrix4 m(1.0f);
    if (node.translation.size() == 3) {
        m = glm::translate(m, Vector3(node.translation[0], node.translation[1], node.translation[2]));
    }
    if (node.rotation.size() == 4) {
        // glTF stores quaternions as x, y, z, w while this constructor takes w first, hence
        // element 3 in front.
        m *= glm::mat4_cast(Quaternion(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                                       static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2])));
    }
    if (node.scale.size() == 3) {
        m = glm::scale(m, Vector3(node.scale[0], node.scale[1], node.scale[2]));
    }
    return m;
}

// Converts the nodes of one parsed file. It keeps a reference to the tinygltf model, which must
// outlive it, and one instance should serve all roots so that they share the image cache.
class Reader {
public:
    explicit Reader(const tinygltf::Model& gltf) : m_gltf(gltf) {}

    // Appends the parts of a node and its descendants, depth first. The depth limit ends the
    // recursion should a damaged file link nodes in a cycle; roots start at 0, so 65 levels are
    // visited. A mesh used by two nodes is converted twice, once per placement.
    void Node(int index, const Matrix4& parent, Model& model, int depth) {
        if (index < 0 || index >= static_cast<int>(m_gltf.nodes.size()) || depth > 64) {
            return;
        }
        const tinygltf::Node& node = m_gltf.nodes[static_cast<std::size_t>(index)];
        // Parent on the left, so a child's own transform applies before those of its ancestors.
        const Matrix4 world = parent * NodeMatrix(node);
        if (node.mesh >= 0 && node.mesh < static_cast<int>(m_gltf.meshes.size())) {
            for (const tinygltf::Primitive& primitive : m_gltf.meshes[static_cast<std::size_t>(node.mesh)].primitives) {
                if (auto part = Primitive(primitive)) {
                    part->localMatrix = world;
                    model.parts.push_back(std::move(*part));
                }
            }
        }
        for (int child : node.children) {
            Node(child, world, model, depth + 1);
        }
    }

private:
    std::optional<ModelPart> Primitive(const tinygltf::Primitive& primitive) {
        // Strips, fans, lines and points are skipped. A mode of -1 means unset in tinygltf and is
        // taken as triangles, the glTF default.
        if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1) {
            return std::nullopt;
        }
        auto attribute = [&](const char* name) {
            auto it = primitive.attributes.find(name);
            return it == primitive.attributes.end() ? -1 : it->second;
        };
        // Positions are the one attribute a part cannot do without; normals and texture
        // coordinates have fallbacks.
        auto positions = ReadFloats(m_gltf, attribute("POSITION"), 3);
        if (!positions) {
            return std::nullopt;
        }
        MeshData mesh;
        const std::size_t count = positions->size() / 3;
        for (std::size_t i = 0; i < count; ++i) {
            mesh.positions.emplace_back((*positions)[i * 3], (*positions)[i * 3 + 1], (*positions)[i * 3 + 2]);
        }
        if (primitive.indices >= 0 && primitive.indices < static_cast<int>(m_gltf.accessors.size())) {
            auto indices = ReadIndices(m_gltf, primitive.indices);
            if (!indices) {
                return std::nullopt;
            }
            mesh.indices = std::move(*indices);
        } else {
            // Without an index accessor the vertices are used in file order, each three forming a
            // triangle.
            for (std::size_t i = 0; i < count; ++i) {
                mesh.indices.push_back(static_cast<std::uint32_t>(i));
            }
        }
        // Drops a trailing incomplete triangle: 8 indices become 8 / 3 * 3 = 6.
        mesh.indices.resize(mesh.indices.size() / 3 * 3);
        // Must come before ComputeNormals, which indexes the positions with these values
        // unchecked.
        for (std::uint32_t i : mesh.indices) {
            if (i >= count) {
                return std::nullopt;
            }
        }
        // File normals count only when there is exactly one per vertex; otherwise they are rebuilt
        // from the triangles.
        if (auto normals = ReadFloats(m_gltf, attribute("NORMAL"), 3); normals && normals->size() == count * 3) {
            for (std::size_t i = 0; i < count; ++i) {
                const Vector3 n((*normals)[i * 3], (*normals)[i * 3 + 1], (*normals)[i * 3 + 2]);
                // Normalising a zero vector would divide by zero, so such a normal becomes
                // straight up.
                mesh.normals.push_back(glm::length(n) > 0.0f ? glm::normalize(n) : Vector3(0, 1, 0));
            }
        } else {
            ComputeNormals(mesh);
        }
        // Without matching coordinates uvs stays empty rather than being filled with zeros.
        if (auto uvs = ReadFloats(m_gltf, attribute("TEXCOORD_0"), 2); uvs && uvs->size() == count * 2) {
            for (std::size_t i = 0; i < count; ++i) {
                mesh.uvs.emplace_back((*uvs)[i * 2], (*uvs)[i * 2 + 1]);
            }
        }
        // Has to happen here: the positions are complete, and the mesh becomes const in the next
        // steps.
        mesh.ComputeBounds();
        ModelPart part;
        part.mesh = std::make_shared<const MeshData>(std::move(mesh));
        part.material = MaterialOf(primitive.material);
        return part;
    }

    // Smooth normals: each triangle adds its cross product to its three corners, and the sums are
    // normalised at the end. The product's length is twice the triangle's area, so large faces
    // weigh more. Corners (0,0,0), (1,0,0), (0,1,0) add (0,0,1): counter-clockwise triangles face
    // the viewer.
    static void ComputeNormals(MeshData& mesh) {
        mesh.normals.assign(mesh.positions.size(), Vector3(0.0f));
        for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
            const std::uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
            const Vector3 n = glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
            mesh.normals[a] += n;
            mesh.normals[b] += n;
            mesh.normals[c] += n;
        }
        // A vertex that no triangle uses, or whose contributions cancel out, has a zero sum and
        // gets the up vector.
        for (Vector3& n : mesh.normals) {
            n = glm::length(n) > 0.0f ? glm::normalize(n) : Vector3(0, 1, 0);
        }
    }

    // A primitive without a valid material index gets a default-constructed Material.
    Material MaterialOf(int index) {
        Material material;
        if (index < 0 || index >= static_cast<int>(m_gltf.materials.size())) {
            return material;
        }
        const tinygltf::Material& source = m_gltf.materials[static_cast<std::size_t>(index)];
        const auto& pbr = source.pbrMetallicRoughness;
        if (pbr.baseColorFactor.size() == 4) {
            material.color = Color(pbr.baseColorFactor[0], pbr.baseColorFactor[1], pbr.baseColorFactor[2],
                                   pbr.baseColorFactor[3]);
        }
        if (source.emissiveFactor.size() == 3) {
            material.emission = Color(source.emissiveFactor[0], source.emissiveFactor[1], source.emissiveFactor[2], 1.0);
        }
        // Smoothness is the inverse of glTF roughness: roughness 0.3 gives 0.7, and fully rough
        // gives 0.
        material.smoothness = 1.0f - static_cast<float>(pbr.roughnessFactor);
        material.texture = Texture(pbr.baseColorTexture.index);
        return material;
    }

    // Resolves a texture to its image, converted to RGBA8. The cache is keyed by image, not
    // texture, so two textures over the same image share one copy of the pixels. Null means the
    // material has no usable texture.
    ImageRef Texture(int textureIndex) {
        if (textureIndex < 0 || textureIndex >= static_cast<int>(m_gltf.textures.size())) {
            return nullptr;
        }
        const int source = m_gltf.textures[static_cast<std::size_t>(textureIndex)].source;
        if (source < 0 || source >= static_cast<int>(m_gltf.images.size())) {
            return nullptr;
        }
        if (auto it = m_images.find(source); it != m_images.end()) {
            return it->second;
        }
        const tinygltf::Image& in = m_gltf.images[static_cast<std::size_t>(source)];
        ImageRef result;
        // Only 8-bit RGB or RGBA whose byte count matches its dimensions is converted; anything
        // else leaves result null.
        if (in.width > 0 && in.height > 0 && in.bits == 8 && (in.component == 3 || in.component == 4) &&
            in.image.size() == static_cast<std::size_t>(in.width * in.height * in.component)) {
            auto image = std::make_shared<Image>();
            image->width = in.width;
            image->height = in.height;
            image->version = 1;
            image->rgba.resize(static_cast<std::size_t>(in.width * in.height) * 4);
            // RGB gains an opaque alpha: pixel 2 is read from bytes 6 to 8 and written to bytes 8
            // to 10, with 255 in byte 11.
            for (std::size_t p = 0; p < static_cast<std::size_t>(in.width * in.height); ++p) {
                for (std::size_t c = 0; c < 4; ++c) {
                    image->rgba[p * 4 + c] = c < static_cast<std::size_t>(in.component)
                                                 ? in.image[p * static_cast<std::size_t>(in.component) + c]
                                                 : 255;
                }
            }
            result = image;
        }
        // Null is stored too, so an unusable image is examined only once per load.
        m_images[source] = result;
        return result;
    }

    const tinygltf::Model& m_gltf;
    std::map<int, ImageRef> m_images;
};

}

ModelRef GltfLoader::Load(const std::filesystem::path& file) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model gltf;
    std::string error, warning;
    const bool binary = file.extension() == ".glb";
    const bool ok = binary ? loader.LoadBinaryFromFile(&gltf, &error, &warning, file.string())
                           : loader.LoadASCIIFromFile(&gltf, &error, &warning, file.string());
    // Warnings are logged whether or not the load succeeded.
    if (!warning.empty()) {
        Log::Warning("GltfLoader: '" + file.string() + "': " + warning);
    }
    if (!ok) {
        Log::Error("GltfLoader: cannot read '" + file.string() + "': " + (error.empty() ? "unknown error" : error));
        return nullptr;
    }
    auto model = std::make_shared<Model>();
    model->name = file.stem().string();
    Reader reader(gltf);
    std::vector<int> roots;
    // The file's default scene is preferred, then its first one. With no scenes there are no
    // roots, and the load ends in the error below.
    if (gltf.defaultScene >= 0 && gltf.defaultScene < static_cast<int>(gltf.scenes.size())) {
        roots = gltf.scenes[static_cast<std::size_t>(gltf.defaultScene)].nodes;
    } else if (!gltf.scenes.empty()) {
        roots = gltf.scenes.front().nodes;
    }
    for (int root : roots) {
        reader.Node(root, Matrix4(1.0f), *model, 0);
    }
    // Also reached when meshes exist but every primitive was skipped, so a returned model has at
    // least one part.
    if (model->parts.empty()) {
        Log::Error("GltfLoader: '" + file.string() + "' holds no triangle meshes");
        return nullptr;
    }
    return model;
}

#else
// Same signature as the full loader, so callers build unchanged and see an ordinary failed read.
ModelRef GltfLoader::Load(const std::filesystem::path& file) {
    Log::Error("GltfLoader: built without tinygltf; cannot read '" + file.string() + "'");
    return nullptr;
}
#endif

}
