#pragma once
// Components give scene objects their behaviour. The life of a component, in order:
//
//   created     onCreate()  once, the first time its object is active in the hierarchy
//                           (at once for an object made active; later for one made inactive)
//   enabled     onEnable()  each time it becomes enabled on an object active in the hierarchy
//   first frame onStart()   once, in the first-frames phase of the next frame, before its
//                           first update; components of a lower execution order run first
//   update      update()    every frame while enabled, if the class defines update()
//   after       lateUpdate() every frame after physics, if the class defines lateUpdate()
//   disabled    onDisable() when disabled, its object (or a parent) deactivated, or before destroy;
//                           its routines and scheduled calls end here
//   destroyed   onDestroy() once, at the end of the frame in which it was destroyed (only if created)
//
// Game classes derive from Behaviour<T> (below), which supplies copying for templates and
// discovers update(), lateUpdate(), `static constexpr int kExecutionOrder`, `static constexpr const char* kClassName` and
// `static const OperationTable& operationTable()` when the class has them.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "platform/core/Operations.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace platform {

class Game;
class SceneObject;
class Transform;
class Collider;

namespace detail {
std::size_t nextCastIndex();
/// A number of its own for each type components are looked up as, the same in every game.
template <class T> std::size_t castIndex() {
    static const std::size_t index = nextCastIndex();
    return index;
}
/// What a component is known to be, by castIndex: looked up once per type, then a bit test.
/// A copy starts blank: it may be a copy of part of a component of another class.
struct CastCache {
    std::uint64_t known = 0, yes = 0;
    CastCache() = default;
    CastCache(const CastCache&) {}
    CastCache& operator=(const CastCache&) { return *this; }
};
}  // namespace detail

class Component {
public:
    virtual ~Component();
    Component& operator=(const Component&) = delete;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    Game& game() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    /// Enabled, on an object active in the hierarchy, and not destroyed.
    bool isActiveAndEnabled() const { return active_; }
    bool destroyed() const { return destroyed_ || destroyQueued_; }
    /// Creation order; breaks ties of execution order.
    std::uint64_t sequenceNumber() const { return sequence_; }

    // ---- lifecycle (override what the class needs) ----
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    /// Trigger contacts, sent to every component of both objects.
    virtual void onTriggerEnter(Collider& other) {}
    virtual void onTriggerExit(Collider& other) {}

    // ---- timed routines ----
    RoutineHandle startRoutine(Routine routine);
    /// Starts a routine that stopRoutine(name) can end.
    RoutineHandle startRoutine(std::string name, Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopRoutine(std::string_view name);
    void stopAllRoutines();

    // ---- calls scheduled by operation name (see operationTable) ----
    void invoke(std::string_view operation, float delay);
    void invokeRepeating(std::string_view operation, float delay, float period);
    void cancelInvoke(std::string_view operation);
    void cancelInvoke();
    bool isInvoking(std::string_view operation) const;

    /// Calls a named operation of this component; false when the class has none of that name.
    bool callOperation(std::string_view name, const OpArg& arg = {});

    // ---- class facts, supplied by Behaviour<T> ----
    virtual const OperationTable* operations() const { return nullptr; }
    virtual int executionOrder() const { return 0; }
    virtual const char* className() const = 0;
    virtual std::unique_ptr<Component> clone() const = 0;
    virtual bool hasUpdate() const { return false; }
    virtual bool hasLateUpdate() const { return false; }
    virtual void runUpdate() {}
    virtual void runLateUpdate() {}

protected:
    Component();
    /// Copies the configuration only: a copy starts its own life.
    Component(const Component& other);

private:
    friend class SceneObject;
    friend class Game;
    template <class T> friend T* componentCast(Component* c);
    mutable detail::CastCache castCache_;
    friend std::shared_ptr<LifeBlock> detail::lifeBlockOf(const Component&);

    SceneObject* object_ = nullptr;
    std::shared_ptr<LifeBlock> life_;
    std::uint64_t sequence_ = 0;  // creation order, the tie-break of execution order
    bool enabled_ = true;
    bool created_ = false;
    bool active_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    bool destroyQueued_ = false;
    std::int32_t updateSlot_ = -1;
    std::int32_t lateSlot_ = -1;
};

/// `c` as a T, as dynamic_cast gives it; components are looked up by type many times a frame
/// (the UI walks its tree every frame), so each remembers what it is for the first 64 types.
template <class T> T* componentCast(Component* c) {
    using U = std::remove_cv_t<T>;
    if constexpr (!std::is_base_of_v<Component, U>) {
        return dynamic_cast<T*>(c);
    } else {
        if (!c) return nullptr;
        const std::size_t index = detail::castIndex<U>();
        if (index >= 64) return dynamic_cast<T*>(c);
        const std::uint64_t bit = std::uint64_t{1} << index;
        detail::CastCache& cache = c->castCache_;
        if (!(cache.known & bit)) {
            cache.known |= bit;
            if (dynamic_cast<T*>(c)) cache.yes |= bit;
        }
        return (cache.yes & bit) ? static_cast<T*>(c) : nullptr;
    }
}

/// `Base` lets a family of components share a common base of their own that derives from
/// Component (the physics colliders derive Behaviour<BoxCollider, Collider>).
template <class D, class Base = Component> class Behaviour : public Base {
    static_assert(std::is_base_of_v<Component, Base>, "Behaviour's base must derive from Component");

public:
    const char* className() const override {
        if constexpr (requires { D::kClassName; })
            return D::kClassName;
        else
            return typeid(D).name();
    }
    std::unique_ptr<Component> clone() const override { return std::make_unique<D>(static_cast<const D&>(*this)); }
    const OperationTable* operations() const override {
        if constexpr (requires { D::operationTable(); })
            return &D::operationTable();
        else
            return nullptr;
    }
    int executionOrder() const override {
        if constexpr (requires { D::kExecutionOrder; })
            return D::kExecutionOrder;
        else
            return 0;
    }
    bool hasUpdate() const override {
        return requires(D & d) { d.update(); };
    }
    bool hasLateUpdate() const override {
        return requires(D & d) { d.lateUpdate(); };
    }
    void runUpdate() override {
        if constexpr (requires(D & d) { d.update(); }) static_cast<D*>(this)->update();
    }
    void runLateUpdate() override {
        if constexpr (requires(D & d) { d.lateUpdate(); }) static_cast<D*>(this)->lateUpdate();
    }

protected:
    Behaviour() = default;
    Behaviour(const Behaviour&) = default;
};

}  // namespace platform
