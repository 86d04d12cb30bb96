/*
 * Answers two questions about an X11 desktop, whether a window manager runs and whether the window
 * is gone, by calling Xlib functions looked up at run time. The queries pass through x11Of(),
 * which fails unless the window is on X11 and all the needed symbols were found. The error handler
 * and x11WindowLost() share one flag, which is set from inside Xlib and stays set. Where SDL has
 * no X11 support, the functions shrink to fixed answers.
 */
#include "platform/render/X11Desktop.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <atomic>

namespace platform::detail {
namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
using ErrorHandler = int (*)(Display*, XErrorEvent*);

// The pointer types come from Xlib's own declarations, so the casts of the dlsym results cannot
// drift from the real signatures.
struct Xlib {
    void* lib = nullptr;
    decltype(&XInternAtom) internAtom = nullptr;
    decltype(&XGetWindowProperty) getWindowProperty = nullptr;
    decltype(&XFree) free = nullptr;
    decltype(&XSetErrorHandler) setErrorHandler = nullptr;

    Xlib() {
        // The library SDL opened for its X11 driver; the game itself does not link it.
        lib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
        // RTLD_NOLOAD gives null when the library is not in the process yet; this second attempt
        // really loads it.
        if (!lib) lib = dlopen("libX11.so.6", RTLD_NOW);
        if (!lib) return;
        internAtom = reinterpret_cast<decltype(internAtom)>(dlsym(lib, "XInternAtom"));
        getWindowProperty = reinterpret_cast<decltype(getWindowProperty)>(dlsym(lib, "XGetWindowProperty"));
        free = reinterpret_cast<decltype(free)>(dlsym(lib, "XFree"));
        setErrorHandler = reinterpret_cast<decltype(setErrorHandler)>(dlsym(lib, "XSetErrorHandler"));
    }
    // With no library the pointers stay null, so this one test covers a failed dlopen as well as a
    // missing symbol.
    bool ok() const { return internAtom && getWindowProperty && free && setErrorHandler; }
};

// Built on first use and kept for the whole run; the library is not closed, so the pointers stay
// valid.
const Xlib& xlib() {
    static const Xlib x;
    return x;
}

bool x11Of(SDL_Window* window, SDL_SysWMinfo& info) {
    if (!window) return false;
    // SDL reads the version to learn which layout the caller's struct has, so it must be filled in
    // before the query.
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 && info.info.x11.display &&
           xlib().ok();
}

std::atomic<bool> windowLost{false};
ErrorHandler previous = nullptr;

int onXError(Display* display, XErrorEvent* e) {
    // BadWindow (3) and BadDrawable (9), and GLX's drawable errors (outside the core range):
    // the window was destroyed under the game; it closes at the next frame.
    if (e->error_code == BadWindow || e->error_code == BadDrawable || e->error_code >= 128) {
        windowLost = true;
        return 0;
    }
    // Xlib ignores the value a handler returns; the null test covers a chain with nothing before
    // this handler.
    return previous ? previous(display, e) : 0;
}
#endif

}  // namespace

bool x11WindowManagerRunning(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    if (!x11Of(window, info)) return true;  // not X11: the desktop's own fullscreen is trusted
    Display* d = info.info.x11.display;
    const Xlib& x = xlib();
    // True means "only if it exists": None comes back when no client has ever named this atom, so
    // nothing can have set the property.
    const Atom check = x.internAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // One 32-bit unit is requested, enough to see that the property holds something. A missing
    // property still returns Success, but with type None, hence the three tests below.
    const int status = x.getWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, AnyPropertyType, &type, &format,
                                           &items, &after, &data);
    const bool found = status == Success && type != None && items > 0;
    // Xlib allocates the returned data and leaves it to the caller to free.
    if (data) x.free(data);
    return found;
#else
    (void)window;
    return true;
#endif
}

void x11GuardWindowErrors(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    static bool installed = false;
    SDL_SysWMinfo info;
    // A call without a usable X11 window leaves `installed` false, so a later call can still
    // succeed. A second installation would store onXError as its own predecessor and make it call
    // itself without end.
    if (installed || !x11Of(window, info)) return;
    installed = true;
    previous = xlib().setErrorHandler(&onXError);
#else
    (void)window;
#endif
}

bool x11WindowLost() {
#if defined(SDL_VIDEO_DRIVER_X11)
    return windowLost;
#else
    return false;
#endif
}

}  // namespace platform::detail
