#include "player/AlsaMessages.h"

#include <dlfcn.h>

namespace player {

namespace {
extern "C" void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetErrorHandler = int (*)(ErrorHandler);
}  // namespace

void keepAlsaMessagesOffTheConsole() {
    // SDL opens the library by this name when it starts its ALSA driver and so gets this same
    // copy, with the handler set. The library stays loaded for the process: SDL may use it
    // until exit, and the handler must stay in place as long.
    void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return;
    }
    if (auto set = reinterpret_cast<SetErrorHandler>(dlsym(library, "snd_lib_error_set_handler"))) {
        set(&ignoreAlsaMessage);
    }
}

}  // namespace player
