// The desktop player: reads the command line, opens the window and runs the game.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "player/Player.h"
#include "player/PlayerOptions.h"

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    const std::vector<std::string> args(argv, argv + argc);
    auto commandLine = player::parseCommandLine(args);
    if (!commandLine.options) {
        std::fputs(commandLine.message.c_str(), commandLine.exitCode == 0 ? stdout : stderr);
        return commandLine.exitCode;
    }
    int code = 0;
    try {
        player::Player game(std::move(*commandLine.options), started);
        code = game.run();
        if (!game.saveError().empty()) {
            std::fprintf(stderr, "phonestory: the game could not be saved: %s\n",
                         game.saveError().c_str());
        }
        // The store is saved and every component has heard the quit: the process ends here.
        // Tearing the player down would close SDL's audio device, which waits out its thread's
        // sleep (twice a buffer with ALSA) for nothing: the system closes it anyway.
        std::fflush(nullptr);
        std::_Exit(code);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "phonestory: %s\n", e.what());
        code = 1;
    }
    SDL_Quit();
    return code;
}
