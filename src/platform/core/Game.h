#pragma once
// One running game: everything a game owns lives here and nowhere else, so several games can
// run side by side on separate threads and every test starts from a fresh one.
//
// The frame loop (step) runs these phases, in this order, every frame:
//   1. input            platform input hooks (window events, joystick, pointer)
//   2. callbacks        work posted from other threads (SDK stand-ins) runs here, on the game thread
//   3. first frames     onStart() of components enabled since the last frame, by execution order
//   4. updates          update() of every enabled component, by execution order then creation
//   5. routines         timed routines whose wait is over, then calls scheduled by name
//   6. tweens           tween hooks
//   7. animation        animation hooks (animation events fire here)
//   8. navigation       navigation agents move their transforms
//   9. physics          collider sync, trigger enter/leave
//  10. after-updates    lateUpdate() of every enabled component
//  11. render           render hooks (none when headless)
//  12. destroys         objects and components destroyed this frame are removed
//  13. scene load       a requested scene load happens between frames
//  14. saves            saves that failed are retried every few seconds

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Invoker.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace platform {

class PreferenceStore;

struct GameOptions {
    std::uint64_t seed = 1;
    bool headless = true;
    /// Where saves and logs go; empty keeps everything in memory (tests, simulations).
    std::optional<std::filesystem::path> dataDir;
    /// Root of assets/; empty finds the shipped assets.
    std::filesystem::path assetsDir;
    bool logToConsole = true;
};

enum class Phase { Input, Tweens, Animation, Navigation, Physics, Render };

class Game {
public:
    explicit Game(GameOptions options = {});
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    const GameOptions& options() const { return options_; }
    bool headless() const { return options_.headless; }

    // ---- services every game has ----
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    Log& log() { return *log_; }
    PreferenceStore& prefs() { return *prefs_; }
    Resources& resources() { return *resources_; }
    const Resources& resources() const { return *resources_; }
    SceneManager& scenes() { return *scenes_; }
    RoutineRunner& routines() { return *routines_; }
    Invoker& invoker() { return *invoker_; }

    /// A per-game slot of type T, made on first use (with Game& if T takes one). The game's
    /// class-wide fields and singletons live in slots. Slots are destroyed after every object.
    template <class T> T& slot() {
        if (T* t = findSlot<T>()) return *t;
        std::unique_ptr<T> made;
        if constexpr (std::is_constructible_v<T, Game&>)
            made = std::make_unique<T>(*this);
        else
            made = std::make_unique<T>();
        T& ref = *made;
        const std::size_t index = slotIndex<T>();
        if (slotByIndex_.size() <= index) slotByIndex_.resize(index + 1, nullptr);
        slotByIndex_[index] = &ref;
        slots_.push_back({index, std::shared_ptr<void>(std::move(made))});
        return ref;
    }
    /// Slots are reached many times a frame (the physics world for every query): by a number
    /// per type, not by comparing type names.
    template <class T> T* findSlot() const {
        const std::size_t index = slotIndex<T>();
        return index < slotByIndex_.size() ? static_cast<T*>(slotByIndex_[index]) : nullptr;
    }

    // ---- objects ----
    /// A new object under `parent`, or a new root of the scene.
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    /// A new object outside the scene: a template, never active in the hierarchy.
    std::unique_ptr<SceneObject> createTemplate(std::string name);
    /// Copies `source` and its subtree, with every component and its fields, under `parent`
    /// (or as a root). The copy keeps the source's local pose relative to its new parent.
    /// Refs inside the subtree point into the copy. Created/enabled calls run once the whole
    /// copy exists.
    SceneObject& instantiate(const SceneObject& source, SceneObject* parent = nullptr);
    /// The roots of the scene, kept objects included, in creation order.
    std::vector<SceneObject*> roots() const;
    /// The first object with this name that is active in the hierarchy, searching every root.
    SceneObject* findObject(std::string_view name) const;
    void destroy(SceneObject& object) { object.destroy(); }
    void destroy(Component& component);

    // ---- frame loop ----
    /// Runs one frame of `unscaledDt` seconds.
    void step(float unscaledDt);
    using HookId = std::uint64_t;
    HookId addHook(Phase phase, std::function<void()> fn);
    void removeHook(HookId id);
    /// Queues work for the game thread; safe from any thread.
    void post(std::function<void()> fn);
    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    // ---- used by the runtime ----
    void beginBatch() { ++batchDepth_; }
    void endBatch();
    bool batching() const { return batchDepth_ > 0; }
    void refresh(SceneObject& object);
    void queueDestroy(SceneObject& object);
    /// Removes every root not kept across loads, at once (scene loads only).
    void unloadSceneRoots();
    /// Scene loads in the background stage their roots outside the scene.
    void setStaging(std::vector<std::unique_ptr<SceneObject>>* staging) { staging_ = staging; }
    void adoptRoots(std::vector<std::unique_ptr<SceneObject>>& staged);
    std::uint64_t nextSequence() { return ++sequence_; }

    // Per-component bookkeeping, called by SceneObject and Component.
    void updateComponentState(Component& c);

private:
    friend class SceneObject;
    /// Takes a root out of the scene's list (nullptr if it is not a root there).
    std::unique_ptr<SceneObject> takeRoot(SceneObject& object);

    struct SlotEntry {
        std::size_t index;
        std::shared_ptr<void> value;
    };
    static std::size_t nextSlotIndex();
    /// A number of its own for each slot type, the same in every game.
    template <class T> static std::size_t slotIndex() {
        static const std::size_t index = nextSlotIndex();
        return index;
    }
    struct Hook {
        HookId id;
        Phase phase;
        std::function<void()> fn;
    };
    struct UpdateList {
        std::vector<Component*> items;
        std::vector<Component*> pending;
        bool dirty = false;
        void add(Component* c, std::int32_t& slot);
        void remove(Component* c, std::int32_t& slot);
        void flush(bool late);
        template <class F> void run(F&& f);
    };

    void runHooks(Phase phase);
    void runStarts();
    void drainPosted();
    void processDestroys();
    void destroyNow(SceneObject& object);
    void destroyComponentNow(Component& c);
    void markDestroyed(SceneObject& object);
    void attachRoot(std::unique_ptr<SceneObject> object);
    std::unique_ptr<SceneObject> cloneTree(const SceneObject& source, std::map<const LifeBlock*, SceneObject*>& objects,
                                           std::map<const LifeBlock*, Component*>& components);

    GameOptions options_;
    Time time_;
    Random random_;
    std::unique_ptr<Log> log_;
    std::unique_ptr<PreferenceStore> prefs_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<RoutineRunner> routines_;
    std::unique_ptr<Invoker> invoker_;
    std::vector<SlotEntry> slots_;    // in creation order: destroyed newest first
    std::vector<void*> slotByIndex_;  // by slotIndex, nullptr where the game has none

    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<std::unique_ptr<SceneObject>>* staging_ = nullptr;
    std::vector<Ref<Component>> startQueue_;
    UpdateList updates_;
    UpdateList lateUpdates_;
    std::vector<Ref<SceneObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<Ref<SceneObject>> pendingRefresh_;
    std::vector<Hook> hooks_;
    HookId nextHook_ = 1;
    std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;
    int batchDepth_ = 0;
    std::uint64_t sequence_ = 0;
    bool quit_ = false;
    bool shuttingDown_ = false;
};

}  // namespace platform
