#pragma once
// For test programs that open a window.
//
// The sanitizer build runs no leak check at the exit of these programs. The check stops every
// thread of the process from a tracer, and with the software GL driver's dozen or so threads
// alive that tracer has now and then crashed on its own ("Tracer caught signal 11"), failing a
// test that had passed. The driver and the desktop bus keep allocations for the life of the
// process anyway, so the check only ever covered our part of these programs; the game's code is
// leak-checked by every other test program, headless. Memory errors are still caught here.
// The driver stays pinned (pinGlDriver, called before the first window opens) so that frames
// in it keep their names in any sanitizer report.

#ifdef __SANITIZE_ADDRESS__
#include <dlfcn.h>

// Weak, so that every source file of a test program may include this header.
extern "C" __attribute__((weak)) int __lsan_is_turned_off() { return 1; }
#endif

namespace testsupport {

inline void pinGlDriver() {
#ifdef __SANITIZE_ADDRESS__
    static void* driver = dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_LAZY | RTLD_NODELETE);
    (void)driver;
#endif
}

}  // namespace testsupport
