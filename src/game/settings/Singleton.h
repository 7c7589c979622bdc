#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <string>

namespace game {

/// Base of the scene singletons: a component class of which the loaded scenes should hold one.
class SingletonBase : public engine::Component {
public:
    /// Makes this object the elected instance of its class.
    virtual void Elect() = 0;
    /// Called on a freshly created instance.
    virtual void OnInstantiate() {}
};

/// The scene singleton of a component class `T` (which derives from `Singleton<T>` and names itself in
/// `static constexpr char kSingletonName[]`). `Instance` finds the one in the loaded scenes or makes one; the
/// elected instance is forgotten whenever any `T` is destroyed, so the next read elects again. The class-wide
/// reads take the engine whose scenes they search.
template <class T>
class Singleton : public SingletonBase {
public:
    static constexpr char LOG_TAG[] = "[singleton] ";

    /// Finds or creates the instance; null only when no engine is running.
    static T* Instance(engine::Engine& engine) {
        Instantiate(engine);
        return Elected();
    }

    /// The elected instance, else the first `T` of the loaded scenes (stored, possibly empty); never creates
    /// one.
    static T* InstanceOrNull(engine::Engine& engine) {
        if (T* elected = Elected()) {
            return elected;
        }
        T* found = engine.template FindObjectOfType<T>();
        Store(found);
        return found;
    }

    static bool Exists(engine::Engine& engine) { return InstanceOrNull(engine) != nullptr; }

    /// True when the loaded scenes hold more than one `T`.
    static bool AreTooManyOnScene(engine::Engine& engine) { return engine.template FindObjectsOfType<T>().size() > 1; }

    static void Instantiate(engine::Engine& engine) {
        if (Elected()) {
            return;
        }
        const std::vector<T*> all = engine.template FindObjectsOfType<T>();
        if (all.size() > 1) {
            engine::Log::Error(std::string(LOG_TAG) + "<B>Doubleton?</B> Do you really want two instances of <B><i>" +
                               T::kSingletonName + "</i></B>?\n(the second is '" + all[1]->gameObject().Path() + "')");
        }
        if (!all.empty()) {
            all.front()->Elect();
        }
        if (!Elected()) {
            engine::Log::Info(std::string(LOG_TAG) + "Creating " + T::kSingletonName +
                              " on the fly: its fields keep their defaults; to set them up, place it on a scene "
                              "object by hand");
            engine::GameObject& object = engine.CreateGameObject(T::kSingletonName);
            T* created = object.template AddComponent<T>();
            Store(created);
            for (SingletonBase* component : object.template GetComponents<SingletonBase>()) {
                component->OnInstantiate();
            }
        }
    }

    void Elect() override { Store(static_cast<T*>(this)); }

    /// Called on a freshly created instance; nothing here, for `T` to fill in.
    void OnInstantiate() override {}

    /// The placement, object and world position of `Instance`.
    static engine::Transform* InstanceTransform(engine::Engine& engine) {
        T* instance = Instance(engine);
        return instance ? &instance->transform() : nullptr;
    }
    static engine::GameObject* InstanceGameObject(engine::Engine& engine) {
        T* instance = Instance(engine);
        return instance ? &instance->gameObject() : nullptr;
    }
    static engine::Vector3 Position(engine::Engine& engine) {
        engine::Transform* t = InstanceTransform(engine);
        return t ? t->position() : engine::Vector3(0.0f);
    }
    static void SetPosition(engine::Engine& engine, const engine::Vector3& position) {
        if (engine::Transform* t = InstanceTransform(engine)) {
            t->SetPosition(position);
        }
    }

protected:
    /// Whichever `T` goes, the election is forgotten.
    void OnDestroy() override { Store(nullptr); }

private:
    static T* Elected() { return s_instance.expired() ? nullptr : s_raw; }
    static void Store(T* instance) {
        s_raw = instance;
        s_instance = instance ? instance->lifetime() : std::weak_ptr<void>();
    }

    static inline T* s_raw = nullptr;
    /// Guards s_raw: a destroyed instance reads as empty even if OnDestroy never ran for it.
    static inline std::weak_ptr<void> s_instance;
};

}
