/*
 * Supplies, for each kind of field, a Read that fills it from a scene data node and a Copy that
 * carries it over when its object is copied. Read returns false after a mismatch and reports it
 * through the LoadContext. Plain values are assigned at once, while object and component
 * references go through ReadObjectPath and are filled in by a later callback, so a field must stay
 * at the same address until then. Copy passes references through the CopyMap, which turns links
 * inside the copied tree into links inside the copy. Vectors and events apply the same steps to
 * each element or call.
 */
#pragma once

// How each kind of component field is read from scene data and copied with its object.
// Specialise FieldTraits for a game type to make it a field kind of its own.

#include "engine/core/DataNode.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Math.h"

#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Component;
class ComponentRegistry;

// The primary template has no definition, so a field of a type without a specialisation fails to
// compile. The Enable slot lets a specialisation apply to a whole family of types, such as all
// enums or all component pointers.
template <class T, class Enable = void>
struct FieldTraits;

/// Converts a stored or passed argument to a parameter type; a mismatch gives the type's zero value.
template <class P>
P MethodArgAs(const MethodArg& arg) {
    // Text converts only from text: a stored int 5 gives an empty string here, not "5".
    if constexpr (std::is_same_v<P, std::string>) {
        if (const auto* s = std::get_if<std::string>(&arg)) {
            return *s;
        }
        return {};
    } else {
        // A variant holds one alternative, so at most one of these tests succeeds. A stored 2.7f
        // gives 2 for an int parameter, and a stored int 5 gives true for a bool.
        if (const auto* i = std::get_if<int>(&arg)) {
            return static_cast<P>(*i);
        }
        if (const auto* f = std::get_if<float>(&arg)) {
            return static_cast<P>(*f);
        }
        if (const auto* b = std::get_if<bool>(&arg)) {
            return static_cast<P>(*b);
        }
        // Reached for text and for an argument that was never set.
        return P{};
    }
}

// bool is arithmetic too, but this full specialisation wins over the numeric one below, so a flag
// must be written as true or false and not as 0 or 1.
template <>
struct FieldTraits<bool> {
    static bool Read(bool& out, const DataNode& node, LoadContext& ctx) {
        if (auto v = node.Bool()) {
            out = *v;
            return true;
        }
        ctx.Error("expected true or false, found " + node.Dump());
        return false;
    }
    static void Copy(bool& dst, const bool& src, const CopyMap&) { dst = src; }
};

// Enums are stored as their number, not by name. The cast also cuts off a fraction when the field
// is an integer.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T> || std::is_enum_v<T>>> {
    static bool Read(T& out, const DataNode& node, LoadContext& ctx) {
        if (auto v = node.Number()) {
            out = static_cast<T>(*v);
            return true;
        }
        ctx.Error("expected a number, found " + node.Dump());
        return false;
    }
    static void Copy(T& dst, const T& src, const CopyMap&) { dst = src; }
};

template <>
struct FieldTraits<std::string> {
    static bool Read(std::string& out, const DataNode& node, LoadContext& ctx) {
        if (auto v = node.String()) {
            out = *v;
            return true;
        }
        ctx.Error("expected a text, found " + node.Dump());
        return false;
    }
    static void Copy(std::string& dst, const std::string& src, const CopyMap&) { dst = src; }
};

/// Vectors and colours are arrays of numbers; a colour may leave out alpha (1).
template <int N>
struct FieldTraits<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static bool Read(V& out, const DataNode& node, LoadContext& ctx) {
        // Only four-component values may be one number short; for the other sizes the count must
        // match N exactly.
        const std::size_t needed = N == 4 ? 3 : N;
        if (!node.IsArray() || node.Size() < needed || node.Size() > static_cast<std::size_t>(N)) {
            ctx.Error("expected an array of " + std::to_string(N) + " numbers, found " + node.Dump());
            return false;
        }
        // Starting from all ones is what supplies a missing alpha: [0.2, 0.4, 0.6] read into four
        // components gives (0.2, 0.4, 0.6, 1).
        V value(1.0f);
        for (std::size_t i = 0; i < node.Size(); ++i) {
            auto n = node.At(i).Number();
            if (!n) {
                ctx.Error("expected a number at index " + std::to_string(i) + ", found " + node.At(i).Dump());
                return false;
            }
            value[static_cast<int>(i)] = static_cast<float>(*n);
        }
        // Assigned only after every number was read, so a bad entry leaves the field as it was.
        out = value;
        return true;
    }
    static void Copy(V& dst, const V& src, const CopyMap&) { dst = src; }
};

/// Rotations are written as Euler angles in degrees.
template <>
struct FieldTraits<Quaternion> {
    static bool Read(Quaternion& out, const DataNode& node, LoadContext& ctx) {
        // Read into a temporary with the rules for three-component vectors, so exactly three
        // numbers are needed and a failure keeps the old rotation.
        Vector3 euler;
        if (!FieldTraits<Vector3>::Read(euler, node, ctx)) {
            return false;
        }
        out = QuaternionFromEuler(euler);
        return true;
    }
    static void Copy(Quaternion& dst, const Quaternion& src, const CopyMap&) { dst = src; }
};

/// Reads an object path ("Canvas/Panel/Button"; null or "" for none) and hands the object found to `assign`
/// once every object of the file exists; `assign` returns an error text or "".
template <class Assign>
bool ReadObjectPath(const DataNode& node, LoadContext& ctx, Assign assign) {
    // Null succeeds without calling `assign`, so callers must clear their field beforehand.
    if (node.IsNull()) {
        return true;
    }
    auto path = node.String();
    if (!path) {
        ctx.Error("expected an object path, found " + node.Dump());
        return false;
    }
    // True here means only that the path is well formed. Whether the object exists, or has the
    // wanted component, comes out when `assign` runs.
    ctx.ResolveLater(*path, assign);
    return true;
}

/// An object reference is the object's path, e.g. "Canvas/Panel/Button"; null or "" for none.
template <>
struct FieldTraits<GameObject*> {
    static bool Read(GameObject*& out, const DataNode& node, LoadContext& ctx) {
        out = nullptr;
        // The callback keeps this address rather than a value, so the field must not move or be
        // destroyed before references are resolved.
        GameObject** target = &out;
        return ReadObjectPath(node, ctx, [target](GameObject* object) {
            *target = object;
            return std::string();
        });
    }
    // A reference into the copied tree becomes the matching object of the copy; Map decides what
    // any other reference turns into.
    static void Copy(GameObject*& dst, GameObject* const& src, const CopyMap& map) { dst = map.Map(src); }
};

/// A component reference is the path of its object; the first component of the field's type there.
template <class T>
struct FieldTraits<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static bool Read(T*& out, const DataNode& node, LoadContext& ctx) {
        out = nullptr;
        T** target = &out;
        // Kept as a copy for the later error message. A node that is not text gives "" here, and
        // ReadObjectPath reports it.
        const std::string wanted = node.String().value_or("");
        return ReadObjectPath(node, ctx, [target, wanted](GameObject* object) {
            // No object means the reference was left empty on purpose, so the field stays null and
            // no error text is returned.
            if (!object) {
                return std::string();
            }
            *target = object->GetComponent<T>();
            return *target ? std::string() : "object '" + wanted + "' has no component of the wanted type";
        });
    }
    static void Copy(T*& dst, T* const& src, const CopyMap& map) {
        if (!src) {
            dst = nullptr;
            return;
        }
        // The map knows objects, not components, so the owner is mapped first and the component is
        // then found on the mapped owner.
        GameObject* mapped = map.Map(&src->gameObject());
        // The owner was not copied, so the reference keeps pointing at the same component outside
        // the tree.
        if (mapped == &src->gameObject()) {
            dst = src;
            return;
        }
        // The same position among the copy's components of this type.
        std::vector<T*> originals = src->gameObject().template GetComponents<T>();
        std::vector<T*> copies = mapped->template GetComponents<T>();
        dst = nullptr;
        // If src is the second T on its object, the result is the second T on the copy. When the
        // copy has fewer components of that type, dst stays null.
        for (std::size_t i = 0; i < originals.size() && i < copies.size(); ++i) {
            if (originals[i] == src) {
                dst = copies[i];
            }
        }
    }
};

/// A reference field reads and copies like the pointer it wraps, and reads empty once its target is gone.
template <>
struct FieldTraits<Ref<GameObject>> {
    static bool Read(Ref<GameObject>& out, const DataNode& node, LoadContext& ctx) {
        out = nullptr;
        Ref<GameObject>* target = &out;
        return ReadObjectPath(node, ctx, [target](GameObject* object) {
            *target = object;
            return std::string();
        });
    }
    static void Copy(Ref<GameObject>& dst, const Ref<GameObject>& src, const CopyMap& map) {
        // get() turns a reference whose target is gone into null before mapping, so the copy
        // starts out empty.
        dst = map.Map(src.get());
    }
};

// Same steps as for a raw component pointer, but the callback writes through the Ref, and the
// success check needs get() to see whether a component was found.
template <class T>
struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static bool Read(Ref<T>& out, const DataNode& node, LoadContext& ctx) {
        out = nullptr;
        Ref<T>* target = &out;
        const std::string wanted = node.String().value_or("");
        return ReadObjectPath(node, ctx, [target, wanted](GameObject* object) {
            if (!object) {
                return std::string();
            }
            *target = object->GetComponent<T>();
            return target->get() ? std::string() : "object '" + wanted + "' has no component of the wanted type";
        });
    }
    static void Copy(Ref<T>& dst, const Ref<T>& src, const CopyMap& map) {
        T* copied = nullptr;
        // Reuses the pointer version, so the matching by position among components of one type
        // lives in one place.
        FieldTraits<T*>::Copy(copied, src.get(), map);
        dst = copied;
    }
};

template <class E>
struct FieldTraits<std::vector<E>> {
    static bool Read(std::vector<E>& out, const DataNode& node, LoadContext& ctx) {
        if (!node.IsArray()) {
            ctx.Error("expected an array, found " + node.Dump());
            return false;
        }
        // Sized first: pending references point into the elements.
        out.assign(node.Size(), E{});
        bool ok = true;
        for (std::size_t i = 0; i < node.Size(); ++i) {
            LoadContext::Scope scope(ctx, i);
            // Read stands before `&& ok` so that it still runs after an earlier failure; one load
            // then reports every bad element.
            ok = FieldTraits<E>::Read(out[i], node.At(i), ctx) && ok;
        }
        return ok;
    }
    static void Copy(std::vector<E>& dst, const std::vector<E>& src, const CopyMap& map) {
        // Old elements are dropped and dst gets src's length before each element is copied by its
        // own traits, so references inside a list are remapped too.
        dst.assign(src.size(), E{});
        for (std::size_t i = 0; i < src.size(); ++i) {
            FieldTraits<E>::Copy(dst[i], src[i], map);
        }
    }
};

/// Reads one bound call: {"target": path, "component": type, "method": name, "arg": value}.
bool ReadPersistentCall(std::vector<PersistentCall>& calls, const DataNode& node, LoadContext& ctx);
// Copies the calls bound in scene data, with the map available for their targets.
void CopyPersistentCalls(std::vector<PersistentCall>& dst, const std::vector<PersistentCall>& src,
                         const CopyMap& map);

template <class... Args>
struct FieldTraits<BasicEvent<Args...>> {
    static bool Read(BasicEvent<Args...>& out, const DataNode& node, LoadContext& ctx) {
        if (!node.IsArray()) {
            ctx.Error("expected an array of calls, found " + node.Dump());
            return false;
        }
        // Replaces only the calls bound in data; listeners added in code stay. Reserving one slot
        // per entry means that appending up to that many calls does not move the earlier ones.
        out.persistentCalls().clear();
        out.persistentCalls().reserve(node.Size());
        bool ok = true;
        for (std::size_t i = 0; i < node.Size(); ++i) {
            LoadContext::Scope scope(ctx, i);
            ok = ReadPersistentCall(out.persistentCalls(), node.At(i), ctx) && ok;
        }
        return ok;
    }
    static void Copy(BasicEvent<Args...>& dst, const BasicEvent<Args...>& src, const CopyMap& map) {
        // Listeners added in code are not carried over to the copy.
        CopyPersistentCalls(dst.persistentCalls(), src.persistentCalls(), map);
    }
};

template <>
struct FieldTraits<PrefabRef> {
    static bool Read(PrefabRef& out, const DataNode& node, LoadContext& ctx) {
        // Cleared first, so null data and a failed load both leave the field empty.
        out = nullptr;
        if (node.IsNull()) {
            return true;
        }
        auto path = node.String();
        if (!path) {
            ctx.Error("expected a prefab file, found " + node.Dump());
            return false;
        }
        out = ctx.LoadPrefab(*path);
        return out != nullptr;
    }
    // No mapping is needed, because a prefab is not an object of the copied tree: original and
    // copy refer to the same one.
    static void Copy(PrefabRef& dst, const PrefabRef& src, const CopyMap&) { dst = src; }
};

}
