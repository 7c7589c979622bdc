/*
 * Turns type and method names from scene data into components and bound calls. A call is read in
 * two stages: its method is looked up at once, while its target is filled in by a callback once
 * the objects can be found. When a tree is cloned, the calls are copied and those aimed inside the
 * tree are moved to the matching component of the copy.
 */
#include "engine/core/ComponentRegistry.h"

#include "engine/core/Log.h"

#include <cmath>

namespace engine {

const FieldInfo* ComponentType::FindField(std::string_view fieldName) const {
    for (const FieldInfo& field : fields) {
        if (field.name == fieldName) {
            return &field;
        }
    }
    return nullptr;
}

const MethodInfo* ComponentType::FindMethod(std::string_view methodName) const {
    auto it = methods.find(methodName);
    return it == methods.end() ? nullptr : &it->second;
}

ComponentType& ComponentRegistry::Add(ComponentType type) {
    // Copied first, because moving the type below takes its name with it.
    const std::string name = type.name;
    if (m_byName.count(name)) {
        Log::Warning("component type '" + name + "' registered twice; the later one wins");
    }
    // Held on the heap so that its address stays put: Register goes on adding fields and methods
    // through the returned reference, and m_byType points to it as well.
    auto owned = std::make_unique<ComponentType>(std::move(type));
    ComponentType* raw = owned.get();
    m_byName[name] = std::move(owned);
    m_byType[raw->type] = raw;
    return *raw;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = m_byName.find(name);
    return it == m_byName.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
    auto it = m_byType.find(type);
    return it == m_byType.end() ? nullptr : it->second;
}

std::unique_ptr<Component> ComponentRegistry::Create(const ComponentType& type) const {
    std::unique_ptr<Component> component = type.create();
    component->m_typeName = type.name;
    return component;
}

// The typeid of a reference gives the dynamic type and the lookup is exact, so an unregistered
// class derived from a registered one yields null.
const ComponentType* ComponentRegistry::TypeOf(const Component& component) const {
    return Find(std::type_index(typeid(component)));
}

namespace {

MethodArg ReadArgument(const DataNode& node) {
    // Bool() also converts numbers, so without the IsBool test an argument of 3 would arrive as
    // true.
    if (auto b = node.IsBool() ? node.Bool() : std::nullopt) {
        return *b;
    }
    if (auto n = node.Number()) {
        const double value = *n;
        // Whole numbers become int and the rest float: 3.0 gives int 3, 2.5 gives a float. The
        // bound keeps the cast in range, since converting a double too large for int is undefined.
        if (std::floor(value) == value && std::abs(value) < 2147483647.0) {
            return static_cast<int>(value);
        }
        return static_cast<float>(value);
    }
    if (auto s = node.String()) {
        return *s;
    }
    return std::monostate{};
}

}

bool ReadPersistentCall(std::vector<PersistentCall>& calls, const DataNode& node, LoadContext& ctx) {
    auto target = node.Get("target").String();
    auto componentName = node.Get("component").String();
    auto methodName = node.Get("method").String();
    if (!target || !componentName || !methodName) {
        ctx.Error("a call needs \"target\", \"component\" and \"method\" texts, found " + node.Dump());
        return false;
    }
    const ComponentType* type = ctx.registry().Find(*componentName);
    if (!type) {
        ctx.Error("unknown component type '" + *componentName + "'");
        return false;
    }
    const MethodInfo* method = type->FindMethod(*methodName);
    if (!method) {
        ctx.Error("'" + *componentName + "' has no operation '" + *methodName + "'");
        return false;
    }
    calls.push_back(PersistentCall{nullptr, {}, method, ReadArgument(node.Get("arg"))});
    // The callback keeps the list and an index, not a pointer to the element, because later
    // push_backs may move the elements. The list itself must stay at its address, and its entries
    // in their order, until the callback has run.
    const std::size_t index = calls.size() - 1;
    std::vector<PersistentCall>* list = &calls;
    const std::string wantedType = *componentName;
    const std::string wantedPath = *target;
    ctx.ResolveLater(*target, [list, index, wantedType, wantedPath](GameObject* object) {
        // No message is added here for an object that was not found; the call just stays without a
        // target.
        if (!object) {
            return std::string();
        }
        for (const auto& component : object->components()) {
            // With several components of the same type on the object, the first one is bound.
            if (component->typeName() == wantedType) {
                (*list)[index].target = component.get();
                (*list)[index].targetLifetime = component->lifetime();
                return std::string();
            }
        }
        return "object '" + wantedPath + "' has no '" + wantedType + "'";
    });
    return true;
}

void CopyPersistentCalls(std::vector<PersistentCall>& dst, const std::vector<PersistentCall>& src,
                         const CopyMap& map) {
    dst = src;
    for (PersistentCall& call : dst) {
        if (!call.target) {
            continue;
        }
        GameObject* original = &call.target->gameObject();
        GameObject* mapped = map.Map(original);
        // An object that maps to itself keeps its call as copied, so a call to something outside
        // the cloned tree still reaches the original.
        if (mapped == original) {
            continue;
        }
        call.target = nullptr;
        call.targetLifetime.reset();
        const auto& originals = original->components();
        // Components are paired by position, which relies on both objects holding them in the same
        // order.
        for (std::size_t i = 0; i < originals.size() && i < mapped->components().size(); ++i) {
            // call.target was cleared above, so the original pointer is read from src at the same
            // index; dst began as a plain copy, so the indices agree.
            if (originals[i].get() == src[static_cast<std::size_t>(&call - dst.data())].target) {
                call.target = mapped->components()[i].get();
                call.targetLifetime = call.target->lifetime();
            }
        }
    }
}

std::vector<const ComponentType*> ComponentRegistry::Types() const {
    std::vector<const ComponentType*> types;
    types.reserve(m_byName.size());
    // The map is ordered by its keys, so the list comes out sorted by name.
    for (const auto& [name, type] : m_byName) {
        types.push_back(type.get());
    }
    return types;
}

}
