#pragma once
// What the display needs to know of an X11 desktop that SDL does not tell: whether a window
// manager runs (without one nobody answers a fullscreen request, and the game resizes its
// window itself), and a guard against the X errors that follow when the window is destroyed
// from outside (`xdotool windowclose`), which Xlib's default handler turns into an exit.
// Xlib is reached through the library SDL already loaded; on other video drivers every answer
// is "nothing to do". Private to the render module.

struct SDL_Window;

namespace platform::detail {

/// True when the window is on X11 and a window manager announces itself on its screen.
bool x11WindowManagerRunning(SDL_Window* window);
/// Installs (once) an X error handler that swallows errors about windows and drawables that
/// are gone and notes them; other errors go to the handler that was there before.
void x11GuardWindowErrors(SDL_Window* window);
/// True once an X request failed because the game's window no longer exists.
bool x11WindowLost();

}  // namespace platform::detail
