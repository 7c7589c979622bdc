/*
 * Turns data nodes into objects of a scene, recursively. Build creates a plain object, applies its
 * keys and components, then builds its children; a node with a prefab key goes to Instantiate,
 * which builds the prefab's tree first and lays the node's own settings over it. Objects join
 * their parent or the scene before their keys are read. Problems are reported through the
 * LoadContext, whose scopes must match the part being read, and building carries on with a
 * fallback.
 */
#include "engine/core/ObjectBuilder.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Scene.h"

#include <cmath>

namespace engine {

namespace {

std::unique_ptr<GameObject> NewObject(const DataNode& node, Scene& scene) {
    return std::make_unique<GameObject>(node.Get("name").String().value_or("GameObject"), &scene);
}

}

GameObject& ObjectBuilder::Place(std::unique_ptr<GameObject> object, Scene& scene, GameObject* parent) {
    // The reference is taken before the move. Ownership goes to the parent's child list or to the
    // scene, and the object itself stays at the same address.
    GameObject& raw = *object;
    if (parent) {
        object->m_parent = parent;
        parent->m_children.push_back(std::move(object));
        GameObject::HierarchyChanged();
    } else {
        scene.AddRoot(std::move(object));
    }
    return raw;
}

GameObject& ObjectBuilder::Build(const DataNode& node, Scene& scene, GameObject* parent) {
    // Each level of objects (and of prefabs inside prefabs) is a level of this recursion.
    Depth depth(m_depth);
    if (m_depth > kMaxDepth) {
        m_context.Error("objects nested deeper than " + std::to_string(kMaxDepth) +
                        " levels (or a prefab that holds itself); this object is left empty");
        // The empty node gives the default name and no children, so the recursion ends here while
        // the caller still gets a real object.
        return Place(NewObject(DataNode(), scene), scene, parent);
    }
    if (node.Has("prefab")) {
        return Instantiate(node, scene, parent);
    }
    GameObject& object = Place(NewObject(node, scene), scene, parent);
    ApplyObjectKeys(object, node);
    {
        LoadContext::Scope scope(m_context, "components");
        // No merging for a plain object: two entries of the same type make two components.
        ApplyComponents(object, node.Get("components"), false);
    }
    BuildChildren(node, scene, object);
    return object;
}

void ObjectBuilder::BuildChildren(const DataNode& node, Scene& scene, GameObject& parent) {
    const DataNode children = node.Get("children");
    LoadContext::Scope scope(m_context, "children");
    for (std::size_t i = 0; i < children.Size(); ++i) {
        LoadContext::Scope item(m_context, i);
        Build(children.At(i), scene, &parent);
    }
}

// The order is what makes overrides work: prefab tree, then its internal references, then this
// node's name, keys, components, patches and extra children. Later steps replace what the earlier
// ones set.
GameObject& ObjectBuilder::Instantiate(const DataNode& node, Scene& scene, GameObject* parent) {
    const std::string assetPath = node.Get("prefab").String().value_or("");
    PrefabRef prefab;
    {
        LoadContext::Scope scope(m_context, "prefab");
        if (assetPath.empty()) {
            m_context.Error("expected the asset path of a prefab, found " + node.Get("prefab").Dump());
        } else {
            prefab = m_context.LoadPrefab(assetPath);
        }
    }
    GameObject* root = nullptr;
    if (prefab) {
        // The prefab gets its own context, so messages from its tree name the prefab's file and
        // start from its root, not from the node that uses it.
        LoadContext prefabContext(assetPath, m_context.registry(), &m_engine.prefabs());
        ObjectBuilder prefabBuilder(m_engine, prefabContext);
        // Carries the depth on into the new builder. Starting again from zero would let a prefab
        // that contains itself recurse without end.
        prefabBuilder.m_depth = m_depth;
        root = &prefabBuilder.Build(prefab->root(), scene, parent);
        // Paths inside the prefab are looked up from its own root, and before the overrides below,
        // so renaming the root or adding children here cannot change what they find.
        prefabContext.ResolveAll([root](const std::string& path) { return root->FindChild(path); });
    } else {
        // A missing prefab still gives the object its own keys, so references to it resolve.
        root = &Place(NewObject(node, scene), scene, parent);
    }
    // A name that is present but not a string is reported, and a missing one silently keeps the
    // prefab's name.
    if (auto name = node.Get("name").String()) {
        root->SetName(*name);
    } else if (node.Has("name")) {
        LoadContext::Scope scope(m_context, "name");
        m_context.Error("expected a name, found " + node.Get("name").Dump() + "; the prefab's name is kept");
    }
    ApplyObjectKeys(*root, node);
    {
        LoadContext::Scope scope(m_context, "components");
        ApplyComponents(*root, node.Get("components"), true);
    }
    {
        LoadContext::Scope scope(m_context, "patch");
        ApplyPatches(*root, node.Get("patch"));
    }
    BuildChildren(node, scene, *root);
    return *root;
}

// Changes only what the node mentions, so the same code serves new objects, prefab overrides and
// patches. A key left out keeps the object's present value.
void ObjectBuilder::ApplyObjectKeys(GameObject& object, const DataNode& node) {
    if (auto tag = node.Get("tag").String()) {
        object.SetTag(*tag);
    }
    const DataNode layer = node.Get("layer");
    if (auto name = layer.String()) {
        const int index = m_engine.scenes().LayerFromName(*name);
        if (index < 0) {
            LoadContext::Scope scope(m_context, "layer");
            m_context.Warning("unknown layer '" + *name + "', using 0");
        }
        object.SetLayer(index < 0 ? 0 : index);
    } else if (auto number = layer.Number()) {
        // A cast of a number outside int is undefined; layers are a few small indices.
        if (*number >= 0 && *number < kLayerCount && *number == std::floor(*number)) {
            object.SetLayer(static_cast<int>(*number));
        } else {
            LoadContext::Scope scope(m_context, "layer");
            m_context.Warning("layer " + layer.Dump() + " is not a whole number from 0 to " +
                              std::to_string(kLayerCount - 1) + ", using 0");
            object.SetLayer(0);
        }
    }
    if (auto active = node.Get("active").Bool()) {
        // Writes the flag directly, so HierarchyChanged has to be called by hand afterwards.
        object.m_activeSelf = *active;
        GameObject::HierarchyChanged();
    }
    Transform& t = object.transform();
    Vector3 v;
    if (node.Has("position")) {
        LoadContext::Scope scope(m_context, "position");
        // When the read fails, the transform keeps the value it had; rotation and scale below do
        // the same.
        if (FieldTraits<Vector3>::Read(v, node.Get("position"), m_context)) {
            t.SetLocalPosition(v);
        }
    }
    if (node.Has("rotation")) {
        LoadContext::Scope scope(m_context, "rotation");
        if (FieldTraits<Vector3>::Read(v, node.Get("rotation"), m_context)) {
            t.SetLocalEulerAngles(v);
        }
    }
    if (node.Has("scale")) {
        LoadContext::Scope scope(m_context, "scale");
        const DataNode scale = node.Get("scale");
        // A single number scales all axes alike: 2 becomes (2, 2, 2).
        if (auto uniform = scale.Number()) {
            t.SetLocalScale(Vector3(static_cast<float>(*uniform)));
        } else if (FieldTraits<Vector3>::Read(v, scale, m_context)) {
            t.SetLocalScale(v);
        }
    }
}

// With mergeWithExisting, an entry changes the first component of its type and attaches one only
// if there is none. Two entries of a type the object lacks therefore end in one component: the
// first attaches it, the second finds it.
void ObjectBuilder::ApplyComponents(GameObject& object, const DataNode& list, bool mergeWithExisting) {
    for (std::size_t i = 0; i < list.Size(); ++i) {
        LoadContext::Scope item(m_context, i);
        const DataNode entry = list.At(i);
        const std::string typeName = entry.Get("type").String().value_or("");
        const ComponentType* type = m_context.registry().Find(typeName);
        if (!type) {
            m_context.Error("unknown component type '" + typeName + "'");
            // Only this entry is skipped; the rest of the list is still applied.
            continue;
        }
        Component* component = nullptr;
        if (mergeWithExisting) {
            for (const auto& existing : object.components()) {
                if (existing->typeName() == typeName) {
                    component = existing.get();
                    break;
                }
            }
        }
        if (!component) {
            component = object.AttachComponent(m_context.registry().Create(*type));
        }
        // Without an "enabled" key the flag stays as it is, so an override can change fields
        // without switching the component on or off.
        if (auto enabled = entry.Get("enabled").Bool()) {
            component->m_enabled = *enabled;
        }
        LoadContext::Scope scope(m_context, "fields");
        ReadFields(*component, entry.Get("fields"));
    }
}

// Goes through the keys in the data and not the type's fields, so fields left out keep their
// values and a misspelled key is noticed. Each key opens its own scope, which puts the field name
// in any message from its reader.
void ObjectBuilder::ReadFields(Component& component, const DataNode& fields) {
    const ComponentType* type = m_context.registry().Find(component.typeName());
    for (const std::string& key : fields.Keys()) {
        LoadContext::Scope scope(m_context, key);
        const FieldInfo* field = type ? type->FindField(key) : nullptr;
        if (!field) {
            m_context.Warning("'" + component.typeName() + "' has no field '" + key + "'");
            continue;
        }
        field->read(component, fields.Get(key), m_context);
    }
}

void ObjectBuilder::ApplyPatches(GameObject& root, const DataNode& list) {
    for (std::size_t i = 0; i < list.Size(); ++i) {
        LoadContext::Scope item(m_context, i);
        const DataNode patch = list.At(i);
        const std::string path = patch.Get("path").String().value_or("");
        // The path is looked up from the instance's root, after the prefab's tree is complete but
        // before this node's extra children are built, so a patch cannot reach those.
        GameObject* target = root.FindChild(path);
        if (!target) {
            m_context.Error("no object '" + path + "' inside '" + root.name() + "' to patch");
            continue;
        }
        ApplyObjectKeys(*target, patch);
        LoadContext::Scope scope(m_context, "components");
        // Merging lets a patch adjust components the prefab already has and add the ones it lacks.
        ApplyComponents(*target, patch.Get("components"), true);
    }
}

}
