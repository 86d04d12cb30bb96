#pragma once
// Scene objects form a tree; a parent owns its children and its components. Each object has
// a name, a tag, a layer (0 to 31) and an active flag; it is active in the hierarchy when it
// and every parent are active and its root is part of the scene. Destroy is deferred to the
// end of the frame. Roots marked with keepAcrossLoads() survive scene loads.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace platform {

class Game;

class SceneObject {
public:
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    Game& game() const { return *game_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    /// Layer in [0, 31]; other values are ignored with a log line.
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Shows or hides this object and its subtree; components get enabled/disabled calls.
    void setActive(bool active);

    // ---- hierarchy ----
    SceneObject* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    SceneObject& child(int index) const { return *children_.at(static_cast<std::size_t>(index)); }
    /// The first child with this name, or a path "a/b/c" walked down by names; nullptr if none.
    SceneObject* find(std::string_view path) const;
    /// The root of this object's tree.
    SceneObject& root();
    /// Re-parents this object (nullptr makes it a scene root). See Transform::setParent.
    void setParent(SceneObject* parent, bool keepWorldPose = true);
    /// Index among its siblings (or among the scene roots).
    int siblingIndex() const;

    // ---- components ----
    template <class T, class... Args> T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    /// The first component of type T (or derived from it), or nullptr.
    template <class T> T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = componentCast<T>(c.get()); t && !c->destroyed()) return t;
        return nullptr;
    }
    /// Like getComponent, searching this object and then its subtree depth-first.
    template <class T> T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_ && parent_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (const auto& ch : children_)
            if (includeInactive || ch->activeSelf_)
                if (T* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    /// Every component of type T in this subtree, depth-first.
    template <class T> void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = true) const {
        for (const auto& c : components_)
            if (auto* t = componentCast<T>(c.get()); t && !c->destroyed()) out.push_back(t);
        for (const auto& ch : children_)
            if (includeInactive || ch->activeSelf_) ch->getComponentsInChildren<T>(out, includeInactive);
    }
    template <class T> T* getComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    int componentCount() const { return static_cast<int>(components_.size()); }
    Component& component(int index) const { return *components_.at(static_cast<std::size_t>(index)); }
    /// Sends a named operation to every component that has it; true if any had it.
    bool sendOperation(std::string_view name, const OpArg& arg = {});

    // ---- life ----
    /// Destroys this object and its subtree at the end of the frame.
    void destroy();
    bool destroyed() const { return destroyQueued_ || destroyed_; }
    /// Keeps this object (made a root if it was not) across scene loads.
    void keepAcrossLoads();
    bool keptAcrossLoads() const { return kept_; }
    /// Becomes active in the hierarchy only when it is a root of the scene (not a template).
    bool inScene() const;

private:
    friend class Game;
    friend class Component;
    friend class Transform;
    friend std::shared_ptr<LifeBlock> detail::lifeBlockOf(const SceneObject&);

    SceneObject(Game& game, std::string name);
    void attach(std::unique_ptr<Component> c);
    void refreshActivation();
    void detachFromParent(std::unique_ptr<SceneObject>& holder);

    Game* game_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool sceneRoot_ = false;  // a root of the live scene (not a template or a staged scene)
    bool kept_ = false;
    bool destroyQueued_ = false;
    bool destroyed_ = false;
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_;
    std::shared_ptr<LifeBlock> life_;
};

}  // namespace platform
