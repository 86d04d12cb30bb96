#pragma once
// The pieces the game scene's screens share: hidden screen roots, the focus a screen gives its
// main button, the dim layer behind popups, ribbon titles and coin amounts.

#include <string>

#include "app/ui/UiKit.h"

namespace app::ui {

/// A screen root covering the canvas, hidden while it is built so that no screen logic runs
/// before the scene is complete.
platform::SceneObject& screenRoot(platform::SceneObject& canvas, const std::string& name);

/// Keys and the pad find `button` focused whenever `root` shows.
void focusOnShow(platform::SceneObject& root, platform::Button* button);

/// A full-screen dim layer that takes every press, so nothing behind a popup reacts.
void dimBackdrop(platform::SceneObject& parent, float alpha = palette::kDim.a);

/// A ribbon title: a coloured band with big outlined text.
platform::SceneObject& titleBanner(platform::SceneObject& parent, const std::string& name, platform::Vec2 pos,
                                   platform::Vec2 size, const std::string& text, platform::Color colour);

/// A coin icon with a number beside it.
platform::TextLabel& coinAmount(platform::SceneObject& parent, const std::string& name, platform::Vec2 pos,
                                float height, TextStyle style);

}  // namespace app::ui
