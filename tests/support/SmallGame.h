// A small game for the tests that run the programs: one empty scene of 232 x 148 with the events given, in a
// fresh folder that also holds the default images the loader needs.
#pragma once

#include <string>

#include "support/Process.h"

inline std::string SmallGameXml(const std::string& events = "") {
    return "<Game><LVVersion Major=\"1\" Minor=\"0\" Build=\"822\" Revision=\"4066\"/><Info><Nom value=\"Petit\"/>"
           "<Auteur value=\"tests\"/><WindowW value=\"232\"/><WindowH value=\"148\"/></Info><Images/><Scenes>"
           "<Scene nom=\"Un\" r=\"10\" v=\"20\" b=\"30\" titre=\"\"><Objets/><Positions/><Events>" +
           events + "</Events></Scene></Scenes></Game>";
}

// The folder, with the game as game.xml.
inline std::string SmallGameFolder(const std::string& xml = SmallGameXml()) {
    const std::string dir = MakeTempDir();
    WriteWholeFile(dir + "/game.xml", xml);
    for (const char* image : {"/Vide.png", "/vide.png"})
        WriteWholeFile(dir + image, ReadWholeFile(std::string(LUDOVANT_FIXTURES) + "/scene" + image));
    return dir;
}
