#pragma once
// For test programs that open a window. The GL driver and the desktop bus keep a few
// allocations for the life of the process. The driver is unloaded before the leak check runs,
// which would leave its frames nameless, so the sanitizer build pins it (pinGlDriver, called
// before the first window opens) and names both for the leak check here.
// Include it from one source file per test program: it defines the program's suppressions.

#ifdef __SANITIZE_ADDRESS__
#include <dlfcn.h>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:swrast_dri.so\nleak:libLLVM\nleak:libGLX_mesa.so\n";
}
#endif

namespace testsupport {

inline void pinGlDriver() {
#ifdef __SANITIZE_ADDRESS__
    static void* driver = dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_LAZY | RTLD_NODELETE);
    (void)driver;
#endif
}

} // namespace testsupport
