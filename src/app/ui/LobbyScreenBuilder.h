#pragma once
// The lobby: the logo, the choice of side (hide, seek, the pink monster, hiding invisible for a
// video) and the shop button.

namespace platform {
class SceneObject;
}  // namespace platform
class LobbyScreen;
class MatchManager;

namespace app::ui {

/// Builds the lobby under its screen `root`; the invisible start goes to the match manager.
LobbyScreen& buildLobbyScreen(platform::SceneObject& root, MatchManager& gm);

}  // namespace app::ui
