#pragma once
// The SDK stand-ins' overlays as one layer for the app: the banners and full-screen ads of
// the ad network and the purchase dialog. The app registers paintSdkOverlays with the
// display, hands pointer presses to sdkPointerDown first, and keeps the game's input off
// while sdkOverlayShowing is true.

#include "platform/core/Math.h"

struct ImDrawList;

namespace platform {

class Game;

/// True while a full-screen ad or the purchase dialog covers the game.
bool sdkOverlayShowing(const Game& game);
/// Draws the banners, then a full-screen ad, then the purchase dialog on top.
void paintSdkOverlays(const Game& game, ImDrawList& drawList, Vec2 screen);
/// A press at `pos` on a screen of `screen` pixels; true when an overlay took it.
bool sdkPointerDown(Game& game, Vec2 pos, Vec2 screen);

}  // namespace platform
