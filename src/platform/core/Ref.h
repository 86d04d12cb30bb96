#pragma once
// Safe references to scene objects and components. A Ref reads as empty once its target is
// destroyed, so managers may keep lists of characters that a level reload removes.
//
// When a template subtree is copied, every Ref copied along with a component that points
// into the source subtree is redirected to the matching object or component of the copy.

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace platform {

class SceneObject;
class Component;
class Transform;

/// Shared by an object or component and every Ref to it; cleared on destroy.
struct LifeBlock {
    bool alive = true;
};

namespace detail {
/// Set while a subtree is being copied: Refs copied in that time register for redirection.
struct CloneContext {
    std::vector<std::function<void(CloneContext&)>> fixups;
    std::function<SceneObject*(const LifeBlock*)> mapObject;
    std::function<Component*(const LifeBlock*)> mapComponent;
};
CloneContext*& activeCloneContext();
std::shared_ptr<LifeBlock> lifeBlockOf(const SceneObject& o);
std::shared_ptr<LifeBlock> lifeBlockOf(const Component& c);
Transform& transformOf(SceneObject& o);
SceneObject& objectOf(Transform& t);
}  // namespace detail

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    Ref(T& target) { reset(&target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>> Ref(const Ref<U>& other)
        : ptr_(other.get()), block_(other.ptr_ ? other.block_ : nullptr) {}

    Ref(const Ref& other) : ptr_(other.ptr_), block_(other.block_) { registerForClone(); }
    Ref& operator=(const Ref& other) {
        ptr_ = other.ptr_;
        block_ = other.block_;
        registerForClone();
        return *this;
    }
    Ref(Ref&&) noexcept = default;
    Ref& operator=(Ref&&) noexcept = default;

    /// The target, or nullptr once it was destroyed (or never set).
    T* get() const { return block_ && block_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

    void reset(T* target = nullptr) {
        ptr_ = target;
        if (!target) {
            block_.reset();
        } else if constexpr (std::is_same_v<T, Transform>) {
            block_ = detail::lifeBlockOf(detail::objectOf(*target));
        } else {
            block_ = detail::lifeBlockOf(*target);
        }
    }

private:
    template <class U> friend class Ref;

    void registerForClone() {
        detail::CloneContext* ctx = detail::activeCloneContext();
        if (!ctx || !block_) return;
        ctx->fixups.push_back([this](detail::CloneContext& c) { redirect(c); });
    }

    void redirect(detail::CloneContext& c) {
        if constexpr (std::is_base_of_v<Component, T>) {
            if (Component* copy = c.mapComponent(block_.get())) reset(dynamic_cast<T*>(copy));
        } else if constexpr (std::is_same_v<T, Transform>) {
            if (SceneObject* copy = c.mapObject(block_.get())) reset(&detail::transformOf(*copy));
        } else {
            if (SceneObject* copy = c.mapObject(block_.get())) reset(copy);
        }
    }

    T* ptr_ = nullptr;
    std::shared_ptr<LifeBlock> block_;
};

}  // namespace platform
