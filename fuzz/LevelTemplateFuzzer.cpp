// Fuzz target: the level-template loader on arbitrary bytes. A template that parses is also
// built into its scene objects, as the game's loader does, and placed and run for a frame.
// Anything else must come back as a LevelError, never a crash, a hang or a bad access.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <variant>

#include "app/prefabs/LevelPrefab.h"
#include "levels/LevelGeometry.h"
#include "levels/LevelTemplateData.h"
#include "platform/core/Game.h"

namespace {

platform::Game& sharedGame() {
    static platform::Game* game = [] {
        platform::GameOptions options;
        options.logToConsole = false;
        return new platform::Game(options);  // lives for the whole run: making one per input is slow
    }();
    return *game;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = parseLevelTemplate(text, "Level/Fuzz.json");
    const auto* level = std::get_if<LevelTemplateData>(&parsed);
    if (!level) return 0;
    (void)navInputOf(*level);
    platform::Game& game = sharedGame();
    std::unique_ptr<platform::SceneObject> made = app::prefabs::levelTemplate(game, *level);
    platform::SceneObject& placed = game.instantiate(*made);
    game.step(1.0f / 60.0f);
    placed.destroy();
    game.step(1.0f / 60.0f);
    return 0;
}
