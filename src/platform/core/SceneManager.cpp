/*
 * Switches scenes in processPending(), while load() and loadAsync() only record the wish. A direct
 * load unloads the old scene and then builds the new one; a background load builds into staged_
 * first and swaps it in later. A direct load wins over a background one and drops it.
 */
#include "platform/core/SceneManager.h"

#include "platform/core/Game.h"

namespace platform {

SceneManager::~SceneManager() = default;

void SceneManager::add(std::string name, Builder build) { builders_[std::move(name)] = std::move(build); }

bool SceneManager::has(std::string_view name) const { return builders_.find(name) != builders_.end(); }

bool SceneManager::load(std::string_view name) {
    if (!has(name)) {
        game_.log().error("scene \"{}\" is not registered; staying in \"{}\"", name, active_);
        return false;
    }
    requested_ = std::string(name);
    return true;
}

std::shared_ptr<SceneLoad> SceneManager::loadAsync(std::string_view name) {
    auto load = std::make_shared<SceneLoad>();
    load->scene = std::string(name);
    // For an unknown scene the caller gets a load whose isDone stays false.
    if (!has(name)) {
        game_.log().error("scene \"{}\" is not registered; staying in \"{}\"", name, active_);
        return load;
    }
    async_ = load;
    // A newer background load discards the staged objects of an earlier one, whose isDone then
    // stays false.
    staged_.clear();
    staged_built_ = false;
    return load;
}

void SceneManager::processPending() {
    if (!requested_.empty()) {
        // Emptied before the build, so a load requested by the builder itself is kept for the next
        // call.
        const std::string name = std::exchange(requested_, {});
        async_.reset();
        staged_.clear();
        activate(name, nullptr);
        return;
    }
    if (!async_) return;
    if (!staged_built_) {
        // Build the scene outside the live one: its objects exist but do not start yet.
        game_.setStaging(&staged_);
        game_.beginBatch();
        builders_.at(async_->scene)(game_);
        game_.setStaging(nullptr);
        staged_built_ = true;
        async_->progress = 0.9f;
        game_.endBatch();  // staged roots are outside the scene: nothing starts
    }
    // If activation is allowed from the start, build and swap happen in this same call.
    if (async_->allowActivation) {
        auto load = std::exchange(async_, nullptr);
        activate(load->scene, &staged_);
        load->progress = 1.0f;
        load->isDone = true;
    }
}

void SceneManager::activate(const std::string& name, std::vector<std::unique_ptr<SceneObject>>* staged) {
    game_.unloadSceneRoots();
    // Set before the build, so a builder run below already sees the new name in activeScene().
    active_ = name;
    if (staged) {
        game_.adoptRoots(*staged);
        return;
    }
    game_.beginBatch();
    builders_.at(name)(game_);
    game_.endBatch();
}

}  // namespace platform
