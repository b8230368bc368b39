// The player's start-up check of the display.
#include "runtime/Desktop.h"

#include <cstdio>
#include <string>

#include "platform/Display.h"

// Probes the display and, when none opens, prints one line to standard error that tells an unset
// DISPLAY variable from a named display that does not answer.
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
