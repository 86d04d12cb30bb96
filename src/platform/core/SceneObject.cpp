/*
 * Keeps a tree of named objects in which ownership runs downward: a parent's children_ owns its
 * children, while the game holds the roots. Moving an object takes its owning pointer out of one
 * place and files it in another. Changes that can affect activation, such as a new parent, the
 * active flag or an added component, end in a call to the game for the follow-up work. Destroying
 * only queues the object there.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>

#include "platform/core/Game.h"

namespace platform {

namespace detail {
CloneContext*& activeCloneContext() {
    // Per thread: each game runs on one thread, and a copy never spans two.
    thread_local CloneContext* context = nullptr;
    return context;
}
std::shared_ptr<LifeBlock> lifeBlockOf(const SceneObject& o) { return o.life_; }
std::shared_ptr<LifeBlock> lifeBlockOf(const Component& c) { return c.life_; }
Transform& transformOf(SceneObject& o) { return o.transform(); }
SceneObject& objectOf(Transform& t) { return t.object(); }
}  // namespace detail

SceneObject::SceneObject(Game& game, std::string name)
    : game_(&game), name_(std::move(name)), transform_(*this), life_(std::make_shared<LifeBlock>()) {}

SceneObject::~SceneObject() {
    // Children and components go first, so none outlives its parent.
    children_.clear();
    components_.clear();
    // The block still reads alive while the children and components are being destroyed, and turns
    // false only after them.
    life_->alive = false;
}

void SceneObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        game_->log().warn("object {}: layer {} is outside 0..31, kept {}", name_, layer, layer_);
        return;
    }
    layer_ = layer;
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    game_->refresh(*this);
}

SceneObject* SceneObject::find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    // For "a/b/c" the head is "a" and "b/c" is left for the child's own find; without a slash,
    // substr takes the whole path.
    const std::string_view head = path.substr(0, slash);
    for (const auto& c : children_) {
        if (c->name_ != head) continue;
        if (slash == std::string_view::npos) return c.get();
        // A failed descent goes on to the next sibling of that name, so a second "a" that does
        // have a "b" is still found.
        if (SceneObject* deeper = c->find(path.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

SceneObject& SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_)
        o = o->parent_;
    return *o;
}

bool SceneObject::inScene() const {
    const SceneObject* o = this;
    while (o->parent_)
        o = o->parent_;
    return o->sceneRoot_;
}

int SceneObject::siblingIndex() const {
    if (parent_) {
        for (std::size_t i = 0; i < parent_->children_.size(); ++i)
            if (parent_->children_[i].get() == this) return static_cast<int>(i);
        return -1;
    }
    const auto roots = game_->roots();
    auto it = std::find(roots.begin(), roots.end(), this);
    return it == roots.end() ? -1 : static_cast<int>(it - roots.begin());
}

void SceneObject::setParent(SceneObject* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    // Walks up from the new parent: an object put under itself or a descendant would end up owning
    // itself, cut off from any root.
    for (SceneObject* p = parent; p; p = p->parent_)
        if (p == this) {
            game_->log().warn("object {}: cannot become a child of its own subtree", name_);
            return;
        }
    // Read before detaching, while the old parent chain is there. This also leaves the pose clean,
    // so the markDirty below is not cut short and reaches the subtree.
    const Vec3 worldPos = transform_.position();
    const Quat worldRot = transform_.rotation();
    const Vec3 worldScale = transform_.lossyScale();

    std::unique_ptr<SceneObject> self;
    detachFromParent(self);
    if (!self) return;
    parent_ = parent;
    if (parent) {
        sceneRoot_ = false;
        parent->children_.push_back(std::move(self));
    } else {
        game_->attachRoot(std::move(self));
    }
    transform_.markDirty();  // the kept world pose was the old parent's
    if (keepWorldPose) {
        transform_.setPosition(worldPos);
        transform_.setRotation(worldRot);
        const Vec3 ps = parent ? parent->transform_.lossyScale() : Vec3{1};
        // A world scale of 2 under a parent scale of 4 gives a local 0.5; a parent axis of 0 gives
        // 0 instead of a division by it.
        auto safeDiv = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
        transform_.setLocalScale(
            {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
    }
    game_->refresh(*this);
}

void SceneObject::detachFromParent(std::unique_ptr<SceneObject>& holder) {
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; });
        if (it == siblings.end()) return;
        // Moved out before the erase, which would otherwise delete this object in the middle of
        // its own method.
        holder = std::move(*it);
        siblings.erase(it);
        parent_ = nullptr;
        return;
    }
    holder = game_->takeRoot(*this);
}

void SceneObject::attach(std::unique_ptr<Component> c) {
    c->object_ = this;
    c->life_ = std::make_shared<LifeBlock>();
    c->sequence_ = game_->nextSequence();
    Component& ref = *c;
    components_.push_back(std::move(c));
    if (!game_->batching())
        game_->updateComponentState(ref);
    else
        game_->refresh(*this);
}

bool SceneObject::sendOperation(std::string_view name, const OpArg& arg) {
    bool any = false;
    // Index loop: an operation may add components.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        // Refers to the component itself, not its slot, so it stays good when the vector grows.
        Component& c = *components_[i];
        if (c.destroyed()) continue;
        // The call stands first so that it runs even when an earlier component has returned true.
        any = c.callOperation(name, arg) || any;
    }
    return any;
}

void SceneObject::destroy() {
    if (destroyQueued_ || destroyed_) return;
    destroyQueued_ = true;
    game_->queueDestroy(*this);
}

void SceneObject::keepAcrossLoads() {
    if (parent_) setParent(nullptr, true);
    kept_ = true;
}

}  // namespace platform
