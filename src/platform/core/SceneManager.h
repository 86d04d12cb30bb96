#pragma once
// Scenes registered by name and built by a function. A load happens between frames: the old
// scene's objects are destroyed (kept objects survive), then the new scene is built and its
// objects start. A background load builds the scene outside the live scene and holds its
// activation until allowed.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Game;
class SceneObject;

/// Progress of a background scene load.
struct SceneLoad {
    std::string scene;
    float progress = 0;           ///< 0.9 while activation is held, 1 when done
    bool allowActivation = true;  ///< set false at once to hold the staged scene
    bool isDone = false;
};

class SceneManager {
public:
    using Builder = std::function<void(Game&)>;
    explicit SceneManager(Game& game) : game_(game) {}
    ~SceneManager();

    void add(std::string name, Builder build);
    bool has(std::string_view name) const;
    /// Loads `name` at the end of this frame. False (with a log line) for an unknown scene.
    bool load(std::string_view name);
    /// Starts building `name` in the background; it replaces the scene once allowActivation holds.
    std::shared_ptr<SceneLoad> loadAsync(std::string_view name);
    const std::string& activeScene() const { return active_; }

    /// Runs a requested load; the frame loop calls this after the frame's destroys.
    void processPending();

private:
    void activate(const std::string& name, std::vector<std::unique_ptr<SceneObject>>* staged);

    Game& game_;
    std::map<std::string, Builder, std::less<>> builders_;
    std::string active_;
    std::string requested_;
    std::shared_ptr<SceneLoad> async_;
    std::vector<std::unique_ptr<SceneObject>> staged_;
    bool staged_built_ = false;
};

}  // namespace platform
