/*
 * Owns the root objects, moves their components through their life and calls them once a frame.
 * createObject(), instantiate() and setEnabled() end in refresh() or updateComponentState(), which
 * compare the wanted state with active_ and make the callbacks. A component enabled for the first
 * time passes through startQueue_ before it enters the update lists. step() fixes the order of a
 * frame and serves queued destroys near its end. Inside a batch, refreshes are only queued, and
 * they run when the outermost batch closes.
 */
#include "platform/core/Game.h"

#include <algorithm>
#include <atomic>

#include <unistd.h>

#include "platform/prefs/PreferenceStore.h"

namespace platform {

namespace {
Log::Options logOptions(const GameOptions& o) {
    Log::Options l;
    l.console = o.logToConsole;
    return l;
}
// Creation order settles equal execution orders, so the result does not depend on the order of
// enabling.
bool runsBefore(const Component* a, const Component* b) {
    const int oa = a->executionOrder(), ob = b->executionOrder();
    if (oa != ob) return oa < ob;
    return a->sequenceNumber() < b->sequenceNumber();
}
}  // namespace

Game::Game(GameOptions options)
    : options_(std::move(options)), random_(options_.seed), log_(std::make_unique<Log>(logOptions(options_))) {
    if (options_.dataDir) {
        // A dir that cannot be written is reported once, by the store, which then runs in memory.
        std::error_code ec;
        std::filesystem::create_directories(*options_.dataDir, ec);
        if (!ec && ::access(options_.dataDir->c_str(), W_OK) == 0) log_->openFile(*options_.dataDir / "grubble.log");
        prefs_ = PreferenceStore::open(*options_.dataDir, *log_);
    } else {
        prefs_ = PreferenceStore::inMemory();
    }
    resources_ = std::make_unique<Resources>(*this, options_.assetsDir.empty() ? Resources::findAssetsDir()
                                                                               : options_.assetsDir);
    scenes_ = std::make_unique<SceneManager>(*this);
    routines_ = std::make_unique<RoutineRunner>(*this);
    invoker_ = std::make_unique<Invoker>(*this);
}

Game::~Game() {
    shuttingDown_ = true;
    // Objects go first (their components may still reach slots and services), newest first.
    while (!roots_.empty()) {
        SceneObject* last = roots_.back().get();
        destroyNow(*last);
        // destroyNow() returns early for an object whose life has already ended, so a root that is
        // still last is popped here; otherwise the loop would never finish.
        if (!roots_.empty() && roots_.back().get() == last) roots_.pop_back();
    }
    resources_->clear();
    hooks_.clear();
    routines_.reset();
    invoker_.reset();
    scenes_.reset();
    // A slot is out of reach before it goes, as it would be for a slot its destructor asks for.
    while (!slots_.empty()) {
        SlotEntry last = std::move(slots_.back());
        slots_.pop_back();
        slotByIndex_[last.index] = nullptr;
        last.value.reset();
    }
    // Cleared above but released last, so a slot's destructor can still reach the resources.
    resources_.reset();
}

std::size_t Game::nextSlotIndex() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

// ---- objects --------------------------------------------------------------------------------

SceneObject& Game::createObject(std::string name, SceneObject* parent) {
    std::unique_ptr<SceneObject> o(new SceneObject(*this, std::move(name)));
    SceneObject& ref = *o;
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(std::move(o));
    } else {
        attachRoot(std::move(o));
    }
    refresh(ref);
    return ref;
}

std::unique_ptr<SceneObject> Game::createTemplate(std::string name) {
    return std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
}

void Game::attachRoot(std::unique_ptr<SceneObject> object) {
    object->parent_ = nullptr;
    if (staging_) {
        // While staging, the root flag stays false, so refresh() finds the object inactive and
        // onCreate() waits until adoptRoots() sets the flag.
        object->sceneRoot_ = false;
        staging_->push_back(std::move(object));
    } else {
        object->sceneRoot_ = true;
        roots_.push_back(std::move(object));
    }
}

// Hands ownership of a live or staged root to the caller, or null when the object is in neither
// list. With the flag cleared, a later refresh finds it inactive unless it has gained an active
// parent.
std::unique_ptr<SceneObject> Game::takeRoot(SceneObject& object) {
    for (auto* list : {&roots_, staging_}) {
        if (!list) continue;
        auto it = std::find_if(list->begin(), list->end(), [&](auto& r) { return r.get() == &object; });
        if (it == list->end()) continue;
        std::unique_ptr<SceneObject> out = std::move(*it);
        list->erase(it);
        out->sceneRoot_ = false;
        return out;
    }
    return nullptr;
}

std::vector<SceneObject*> Game::roots() const {
    std::vector<SceneObject*> out;
    out.reserve(roots_.size());
    for (const auto& r : roots_)
        if (!r->destroyed_) out.push_back(r.get());
    return out;
}

SceneObject* Game::findObject(std::string_view name) const {
    // A plain recursion: screens look objects up by name every frame.
    struct Search {
        // Depth first, a parent before its children. An inactive object hides its whole subtree,
        // and of several active objects with the name the first in tree order wins.
        static SceneObject* in(SceneObject& o, std::string_view name) {
            if (!o.activeInHierarchy_) return nullptr;
            if (o.name_ == name) return &o;
            for (auto& c : o.children_)
                if (SceneObject* f = in(*c, name)) return f;
            return nullptr;
        }
    };
    for (const auto& r : roots_)
        if (SceneObject* f = Search::in(*r, name)) return f;
    return nullptr;
}

// Both maps lead from the life block of a source to its copy, which lets instantiate() redirect
// references. The copy is not refreshed here, so no lifecycle callback runs yet.
std::unique_ptr<SceneObject> Game::cloneTree(const SceneObject& src, std::map<const LifeBlock*, SceneObject*>& objects,
                                             std::map<const LifeBlock*, Component*>& components) {
    std::unique_ptr<SceneObject> copy(new SceneObject(*this, src.name_));
    copy->tag_ = src.tag_;
    copy->layer_ = src.layer_;
    copy->activeSelf_ = src.activeSelf_;
    copy->transform_.localPosition_ = src.transform_.localPosition_;
    copy->transform_.localRotation_ = src.transform_.localRotation_;
    copy->transform_.localScale_ = src.transform_.localScale_;  // a new transform starts dirty
    objects[src.life_.get()] = copy.get();
    for (const auto& c : src.components_) {
        if (c->destroyed_) continue;
        std::unique_ptr<Component> cc = c->clone();
        cc->object_ = copy.get();
        cc->life_ = std::make_shared<LifeBlock>();
        cc->sequence_ = nextSequence();
        components[c->life_.get()] = cc.get();
        copy->components_.push_back(std::move(cc));
    }
    for (const auto& ch : src.children_) {
        if (ch->destroyed_) continue;
        std::unique_ptr<SceneObject> cc = cloneTree(*ch, objects, components);
        cc->parent_ = copy.get();
        copy->children_.push_back(std::move(cc));
    }
    return copy;
}

SceneObject& Game::instantiate(const SceneObject& source, SceneObject* parent) {
    beginBatch();
    std::map<const LifeBlock*, SceneObject*> objects;
    std::map<const LifeBlock*, Component*> components;
    detail::CloneContext ctx;
    detail::CloneContext* previous = detail::activeCloneContext();
    // The context is active only during cloneTree(). The previous one is put back so that an
    // instantiate() nested in another's cloning does not take over its context.
    detail::activeCloneContext() = &ctx;
    std::unique_ptr<SceneObject> copy = cloneTree(source, objects, components);
    detail::activeCloneContext() = previous;

    // Null means the target lies outside the copied tree. The lambdas hold the maps by reference,
    // so the fixups have to run before this function returns.
    ctx.mapObject = [&](const LifeBlock* b) -> SceneObject* {
        auto it = objects.find(b);
        return it == objects.end() ? nullptr : it->second;
    };
    ctx.mapComponent = [&](const LifeBlock* b) -> Component* {
        auto it = components.find(b);
        return it == components.end() ? nullptr : it->second;
    };
    // Redirect while no Ref of the copy can move: the copy is complete and not yet running.
    for (auto& fix : ctx.fixups)
        fix(ctx);

    SceneObject& ref = *copy;
    if (parent) {
        copy->parent_ = parent;
        parent->children_.push_back(std::move(copy));
    } else {
        attachRoot(std::move(copy));
    }
    refresh(ref);
    endBatch();
    return ref;
}

void Game::destroy(Component& component) {
    if (component.destroyQueued_ || component.destroyed_) return;
    // destroyed() is true from here on and a second call is ignored, yet the component stays
    // active and may still be updated until processDestroys().
    component.destroyQueued_ = true;
    componentDestroyQueue_.emplace_back(&component);
}

void Game::queueDestroy(SceneObject& object) { destroyQueue_.emplace_back(&object); }

// ---- activation -----------------------------------------------------------------------------

void Game::refresh(SceneObject& o) {
    if (batchDepth_ > 0) {
        pendingRefresh_.emplace_back(&o);
        return;
    }
    // A root has no parent to inherit from, so its flag stands in: a staged object with
    // activeSelf_ set still comes out inactive. A child reads its parent's result, so parents must
    // be refreshed first.
    const bool parentActive = o.parent_ ? o.parent_->activeInHierarchy_ : o.sceneRoot_;
    o.activeInHierarchy_ = o.activeSelf_ && parentActive && !o.destroyed_;
    // Index loops: callbacks may add components or children.
    for (std::size_t i = 0; i < o.components_.size(); ++i)
        updateComponentState(*o.components_[i]);
    for (std::size_t i = 0; i < o.children_.size(); ++i)
        refresh(*o.children_[i]);
}

void Game::endBatch() {
    if (--batchDepth_ > 0) return;
    // Taken out first, because callbacks made by these refreshes may open a batch of their own and
    // fill the list again.
    auto pending = std::move(pendingRefresh_);
    pendingRefresh_.clear();
    for (auto& r : pending)
        if (SceneObject* o = r.get()) refresh(*o);
}

void Game::updateComponentState(Component& c) {
    if (batchDepth_ > 0) {
        pendingRefresh_.emplace_back(c.object_);
        return;
    }
    SceneObject& o = *c.object_;
    // enabled_ is not tested: a disabled component on an active object gets onCreate() but no
    // onEnable(). The flag is set before the call so that a nested refresh cannot repeat it.
    if (o.activeInHierarchy_ && !c.created_ && !c.destroyed_) {
        c.created_ = true;
        c.onCreate();
    }
    const bool want = o.activeInHierarchy_ && c.enabled_ && c.created_ && !c.destroyed_;
    if (want && !c.active_) {
        c.active_ = true;
        c.onEnable();
        if (!c.active_) return;  // onEnable turned it off again
        if (!c.started_) {
            // Keeps a component that is switched off and on before its first frame from being
            // queued twice.
            if (!c.startQueued_) {
                c.startQueued_ = true;
                startQueue_.emplace_back(&c);
            }
        } else {
            if (c.hasUpdate()) updates_.add(&c, c.updateSlot_);
            if (c.hasLateUpdate()) lateUpdates_.add(&c, c.lateSlot_);
        }
    } else if (!want && c.active_) {
        // Cleared before onDisable(), so startRoutine() and invoke() called from there are
        // refused.
        c.active_ = false;
        updates_.remove(&c, c.updateSlot_);
        lateUpdates_.remove(&c, c.lateSlot_);
        c.onDisable();
        routines_->stopAll(&c);
        invoker_->cancelAll(&c);
    }
}

// ---- update lists ---------------------------------------------------------------------------

void Game::UpdateList::add(Component* c, std::int32_t& slot) {
    // slot is -1 when unlisted, -2 while in pending and otherwise the index in items, so a
    // component is listed at most once.
    if (slot != -1) return;
    pending.push_back(c);
    slot = -2;
    dirty = true;
}

void Game::UpdateList::remove(Component* c, std::int32_t& slot) {
    if (slot >= 0) {
        // Nulled, not erased: run() may be walking items by index, and an erase would shift the
        // rest under it. flush() drops the holes later.
        items[static_cast<std::size_t>(slot)] = nullptr;
    } else if (slot == -2) {
        std::erase(pending, c);
    }
    slot = -1;
    dirty = true;
}

// With A, a hole and C in items and B pending, the order A, B, C gets slots 0, 1 and 2. Since this
// moves entries, it must not happen while run() walks the same list.
void Game::UpdateList::flush(bool late) {
    if (!dirty) return;
    std::erase(items, nullptr);
    items.insert(items.end(), pending.begin(), pending.end());
    pending.clear();
    std::stable_sort(items.begin(), items.end(), runsBefore);
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto& s = late ? items[i]->lateSlot_ : items[i]->updateSlot_;
        s = static_cast<std::int32_t>(i);
    }
    dirty = false;
}

template <class F> void Game::UpdateList::run(F&& f) {
    // Components enabled during the run wait in `pending` until the next frame.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (Component* c = items[i]) f(*c);
}

// ---- frame loop -----------------------------------------------------------------------------

void Game::step(float unscaledDt) {
    time_.advance(unscaledDt);
    runHooks(Phase::Input);
    drainPosted();
    // Comes before the flush below, so a component that starts now also gets its first update in
    // this frame.
    runStarts();
    updates_.flush(false);
    updates_.run([](Component& c) { c.runUpdate(); });
    routines_->tick();
    invoker_->tick();
    runHooks(Phase::Tweens);
    runHooks(Phase::Animation);
    runHooks(Phase::Navigation);
    runHooks(Phase::Physics);
    // Flushed only now, so an already started component that is enabled during the updates gets
    // lateUpdate() in this frame, while its update() waits for the next.
    lateUpdates_.flush(true);
    lateUpdates_.run([](Component& c) { c.runLateUpdate(); });
    runHooks(Phase::Render);
    processDestroys();
    scenes_->processPending();
    prefs_->retryFromTimeToTime(time_.unscaledTime);
}

// The limit of 16 rounds stops a chain of starts that keep enabling others from holding up the
// frame; the rest stays in startQueue_ for the next step.
void Game::runStarts() {
    // Starts may enable further components; those start in the same phase, in later rounds.
    for (int round = 0; round < 16 && !startQueue_.empty(); ++round) {
        std::vector<Ref<Component>> batch = std::move(startQueue_);
        startQueue_.clear();
        std::vector<Component*> ready;
        for (auto& r : batch)
            if (Component* c = r.get()) {
                // Cleared even when the component is inactive, so that enabling it later queues it
                // again.
                c->startQueued_ = false;
                if (c->active_ && !c->started_) ready.push_back(c);
            }
        std::stable_sort(ready.begin(), ready.end(), runsBefore);
        for (auto& c : ready) {
            Ref<Component> alive(c);
            // An earlier onStart() of this batch may have destroyed or disabled this component, so
            // the test is repeated just before the call.
            if (!alive || !c->active_ || c->started_) continue;
            c->started_ = true;
            c->onStart();
            if (!alive || !c->active_) continue;
            if (c->hasUpdate()) updates_.add(c, c->updateSlot_);
            if (c->hasLateUpdate()) lateUpdates_.add(c, c->lateSlot_);
        }
    }
}

Game::HookId Game::addHook(Phase phase, std::function<void()> fn) {
    hooks_.push_back({nextHook_, phase, std::move(fn)});
    return nextHook_++;
}

void Game::removeHook(HookId id) {
    std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

// Hooks of one phase run in the order they were added. The size is read on each turn, so a hook
// added for this phase meanwhile is reached too.
void Game::runHooks(Phase phase) {
    for (std::size_t i = 0; i < hooks_.size(); ++i)
        if (hooks_[i].phase == phase) {
            auto fn = hooks_[i].fn;  // a hook may remove hooks
            fn();
        }
}

void Game::post(std::function<void()> fn) {
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(fn));
}

void Game::drainPosted() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(postedMutex_);
        // Swapped out so the functions run without the lock and may call post() themselves; what
        // they post waits for the next step.
        work.swap(posted_);
    }
    for (auto& fn : work)
        fn();
}

// ---- destroys -------------------------------------------------------------------------------

void Game::processDestroys() {
    // Destroy calls made by onDestroy handlers are served in the same pass.
    for (std::size_t i = 0; i < componentDestroyQueue_.size(); ++i)
        if (Component* c = componentDestroyQueue_[i].get()) destroyComponentNow(*c);
    componentDestroyQueue_.clear();
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i)
        if (SceneObject* o = destroyQueue_[i].get()) destroyNow(*o);
    destroyQueue_.clear();
}

void Game::markDestroyed(SceneObject& o) {
    o.destroyed_ = true;
    for (auto& ch : o.children_)
        markDestroyed(*ch);
}

void Game::destroyNow(SceneObject& o) {
    if (!o.life_->alive) return;
    // The whole subtree is marked before the first callback, so refresh() finds every object in it
    // inactive and roots() no longer lists it.
    markDestroyed(o);
    refresh(o);  // every active component gets onDisable
    // An object's components go before its children, and one that was never created gets no
    // onDestroy(). The update lists hold plain pointers, which must be gone before the memory is
    // freed.
    std::function<void(SceneObject&)> finalise = [&](SceneObject& x) {
        for (auto& c : x.components_) {
            routines_->stopAll(c.get());
            invoker_->cancelAll(c.get());
            updates_.remove(c.get(), c->updateSlot_);
            lateUpdates_.remove(c.get(), c->lateSlot_);
            if (c->created_ && !c->destroyed_) {
                c->destroyed_ = true;
                c->onDestroy();
            }
            c->destroyed_ = true;
            c->life_->alive = false;
        }
        for (auto& ch : x.children_)
            finalise(*ch);
        x.life_->alive = false;
    };
    finalise(o);
    std::unique_ptr<SceneObject> holder;
    o.detachFromParent(holder);
    // holder frees the subtree here
}

void Game::destroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    // Set first, so that updateComponentState() no longer wants the component active and disables
    // it.
    c.destroyed_ = true;
    updateComponentState(c);  // onDisable if it was active
    routines_->stopAll(&c);
    invoker_->cancelAll(&c);
    updates_.remove(&c, c.updateSlot_);
    lateUpdates_.remove(&c, c.lateSlot_);
    if (c.created_) c.onDestroy();
    c.life_->alive = false;
    auto& list = c.object_->components_;
    // Erases the owning pointer and so frees c; nothing may use it after this line.
    std::erase_if(list, [&](const auto& p) { return p.get() == &c; });
}

void Game::unloadSceneRoots() {
    // Collected first, because destroyNow() takes roots out of roots_. Those marked kept_ survive
    // the unload.
    std::vector<SceneObject*> doomed;
    for (auto& r : roots_)
        if (!r->kept_) doomed.push_back(r.get());
    for (SceneObject* o : doomed)
        destroyNow(*o);
}

void Game::adoptRoots(std::vector<std::unique_ptr<SceneObject>>& staged) {
    // Every staged root is in roots_ before the first callback; the refreshes wait for the batch
    // to end and then run in staging order.
    beginBatch();
    std::vector<SceneObject*> adopted;
    for (auto& r : staged) {
        adopted.push_back(r.get());
        r->sceneRoot_ = true;
        roots_.push_back(std::move(r));
    }
    staged.clear();
    for (SceneObject* o : adopted)
        refresh(*o);
    endBatch();
}

}  // namespace platform
