#pragma once

#include "engine/core/Component.h"
#include "engine/core/DataNode.h"
#include "engine/core/Event.h"
#include "engine/core/LoadContext.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

/// One field of a component as scene files name it.
struct FieldInfo {
    std::string name;
    std::function<bool(Component&, const DataNode&, LoadContext&)> read;
    std::function<void(Component&, const Component&, const CopyMap&)> copy;
};

/// A component type known to scene files: its name, how to make one, its fields and its bindable operations.
struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::map<std::string, MethodInfo, std::less<>> methods;

    const FieldInfo* FindField(std::string_view fieldName) const;
    const MethodInfo* FindMethod(std::string_view methodName) const;
};

template <class T>
class TypeBuilder;

/// The component types that scene files may use, registered once by the game's own names.
class ComponentRegistry {
public:
    /// Registers T under `name`; T describes its fields with `static void Describe(TypeBuilder<T>&)`.
    template <class T>
    ComponentType& Register(std::string name);

    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;
    /// Makes a component of a registered type, its type name set.
    std::unique_ptr<Component> Create(const ComponentType& type) const;
    /// The registered type of a live component, or null.
    const ComponentType* TypeOf(const Component& component) const;
    /// Every registered type, by name.
    std::vector<const ComponentType*> Types() const;

private:
    ComponentType& Add(ComponentType type);

    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> m_byName;
    std::map<std::type_index, ComponentType*> m_byType;
};

}

#include "engine/core/FieldTraits.h"

namespace engine {

/// Describes the fields and operations of a component type T (or of its bases).
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& type) : m_type(type) {}

    template <class C, class F>
    TypeBuilder& Field(std::string name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo info;
        info.name = std::move(name);
        info.read = [member](Component& c, const DataNode& node, LoadContext& ctx) {
            return FieldTraits<F>::Read(static_cast<T&>(c).*member, node, ctx);
        };
        info.copy = [member](Component& dst, const Component& src, const CopyMap& map) {
            FieldTraits<F>::Copy(static_cast<T&>(dst).*member, static_cast<const T&>(src).*member, map);
        };
        m_type.fields.push_back(std::move(info));
        return *this;
    }

    template <class C, class... A>
    TypeBuilder& Method(std::string name, void (C::*method)(A...)) {
        static_assert(std::is_base_of_v<C, T>);
        static_assert(sizeof...(A) <= 1, "bound operations take at most one argument");
        MethodInfo info;
        info.name = name;
        info.arity = static_cast<int>(sizeof...(A));
        info.invoke = [method](Component& c, const MethodArg& arg) {
            if constexpr (sizeof...(A) == 0) {
                (void)arg;
                (static_cast<T&>(c).*method)();
            } else {
                (static_cast<T&>(c).*method)(MethodArgAs<std::decay_t<A>...>(arg));
            }
        };
        m_type.methods[std::move(name)] = std::move(info);
        return *this;
    }

private:
    ComponentType& m_type;
};

template <class T>
ComponentType& ComponentRegistry::Register(std::string name) {
    ComponentType type;
    type.name = std::move(name);
    type.type = typeid(T);
    type.create = [] { return std::make_unique<T>(); };
    ComponentType& added = Add(std::move(type));
    if constexpr (requires(TypeBuilder<T>& builder) { T::Describe(builder); }) {
        TypeBuilder<T> builder(added);
        T::Describe(builder);
    }
    return added;
}

}
