#pragma once
// Resources by path ("Level/Level3"), loaded once and cached. A loader per resource type
// turns a path into the resource; assets live under assets/ beside the game.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

namespace platform {

class Game;
class SceneObject;

/// An object template kept outside the scene (a level, a character), copied with instantiate.
struct ObjectTemplate {
    std::unique_ptr<SceneObject> root;
    ~ObjectTemplate();
};

class Resources {
public:
    Resources(Game& game, std::filesystem::path assetsDir);

    template <class T> using Loader = std::function<std::shared_ptr<T>(Game&, const std::string& path)>;

    /// Sets how resources of type T are loaded.
    template <class T> void setLoader(Loader<T> loader) {
        loaders_[std::type_index(typeid(T))] = [loader](Game& g, const std::string& p) -> std::shared_ptr<void> {
            return loader(g, p);
        };
    }
    /// The resource at `path`, loaded on first use and cached; nullptr when there is none
    /// (no loader, or the loader failed; a failure is not cached, so a mended file loads later).
    template <class T> std::shared_ptr<T> load(const std::string& path) {
        const auto key = std::make_pair(std::type_index(typeid(T)), path);
        if (auto it = cache_.find(key); it != cache_.end()) return std::static_pointer_cast<T>(it->second);
        auto lit = loaders_.find(key.first);
        if (lit == loaders_.end()) return nullptr;
        std::shared_ptr<void> value = lit->second(game_, path);
        if (value) cache_[key] = value;
        return std::static_pointer_cast<T>(value);
    }
    /// Drops every cached resource (a loaded resource stays alive while someone holds it).
    void clear() { cache_.clear(); }

    const std::filesystem::path& assetsDir() const { return assetsDir_; }
    std::filesystem::path assetPath(std::string_view relative) const { return assetsDir_ / relative; }
    /// The text of an asset file, or nullopt when it cannot be read.
    std::optional<std::string> readText(std::string_view relative) const;

    /// The shipped assets dir: $GRUBBLE_ASSETS, else found from the executable: `assets` beside it
    /// or one folder up (the build tree links it there), else `../share/grubble/assets` (installed).
    static std::filesystem::path findAssetsDir();

private:
    Game& game_;
    std::filesystem::path assetsDir_;
    std::map<std::type_index, std::function<std::shared_ptr<void>(Game&, const std::string&)>> loaders_;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache_;
};

}  // namespace platform
