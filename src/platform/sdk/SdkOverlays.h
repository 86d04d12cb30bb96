#pragma once
// The SDK stand-ins' overlays as one layer for the app: the banners and full-screen ads of
// the ad network and the purchase dialog. The app registers paintSdkOverlays with the
// display, hands pointer presses to sdkPointerDown first, and keeps the game's input off
// while sdkOverlayShowing is true.

#include "platform/core/Math.h"
#include "platform/input/InputEvent.h"

struct ImDrawList;

namespace platform {

class Game;

/// True while a full-screen ad or the purchase dialog covers the game.
bool sdkOverlayShowing(const Game& game);
/// Draws the banners, then a full-screen ad, then the purchase dialog on top.
void paintSdkOverlays(const Game& game, ImDrawList& drawList, Vec2 screen);
/// A press at `pos` on a screen of `screen` pixels; true when an overlay took it.
bool sdkPointerDown(Game& game, Vec2 pos, Vec2 screen);
/// A key or pad button pressed (KeyDown, PadButtonDown) while an overlay shows, so players
/// without a mouse get out of it: Esc, Backspace, the pad's B and back cancel the purchase or
/// close the ad (a video closed early loses its reward); Enter, Space, the pad's A and start
/// buy, or close an ad whose countdown is over. True when an overlay acted on it.
bool sdkKeyDown(Game& game, const InputEvent& press);

}  // namespace platform
