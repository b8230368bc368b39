// The player's start-up checks: the display, and the folder of the game it plays.
#include "run/Desktop.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "model/Settings.h"
#include "platform/Display.h"
#include "platform/Files.h"

bool PlayerDisplayReady() {
    const DisplayProbe probe = ProbeDisplay();
    if (probe.opens)
        return true;
    const std::string why =
        probe.variableSet ? "l'écran \"" + probe.name + "\" ne répond pas" : "la variable DISPLAY n'est pas définie";
    std::fprintf(stderr,
                 "ludovant : aucun écran ne peut être ouvert (%s) ; le jeu a besoin d'un écran pour se jouer.\n",
                 why.c_str());
    return false;
}

bool EnterGameDirectoryBesideProgram() {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists("gam.elv", ec) || fs::exists(DevGamePath(), ec))
        return false;
    const std::string program = ProgramDirectory();
    if (program.empty() || !fs::is_regular_file(fs::path(program) / "gam.elv", ec))
        return false;
    fs::current_path(program, ec);
    return !ec;
}
