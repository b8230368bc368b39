// OpenSaveGame: one read (Open) or write (Save) of a game description in its XML form.
#pragma once

#include <string>
#include <vector>

#include "model/Game.h"

// An attribute read leniently: its text is not the plain form of what the reader took from it (a number with more
// after it, white space or a '+' before it, no number at all; a flag neither "true" nor "false"), with what was read
// and where, for a tool to name it.
struct LenientAttribute {
    enum class Kind : unsigned char { Integer, Real, TrueUnlessFalse, TrueOnlyWhenTrue } kind = Kind::Integer;
    std::string attribute;
    std::string text;
    bool number = false; // Integer, Real: a number starts the text (else the field keeps its value)
    double value = 0;    // Integer, Real: the number read
    int row = 0;         // the line of the element
    // Where, from the outside in: a scene (-1: the Info part, `info` naming its element), then an object's
    // animation and direction, a placement, or an event's condition ('c') or action ('a'); none: the scene.
    int scene = -1;
    std::string info;
    std::string object;
    int animation = -1, direction = -1;
    int placement = -1;
    std::string placementName;
    int event = -1;
    char slot = 0;
    int index = -1;
    std::string call;
};

// An Image element without its nom or its fichier: the reader keeps names and files in two lists, so the images
// after it are paired with their neighbours' files.
struct UnpairedImage {
    int index = 0; // the element's position among the Images
    int row = 0;
    bool last = false;               // no Image after it
    const char* missing = "fichier"; // "nom", "fichier", or "nom et fichier"
    std::string nom, fichier;        // those it has
};

class OpenSaveGame {
public:
    // fichier: the XML text itself when depuisTexte is true, else the path of an XML file.
    OpenSaveGame(const std::string& fichier, const Game& game, bool depuisTexte);
    ~OpenSaveGame() = default;

    // Reads the document into the game it was given and returns it.
    Game Open();
    // Writes the game to the file `fichier`; false when it could not be saved.
    bool Save();
    // The XML text Save writes.
    std::string Text() const;

    std::string fichier;
    Game game;
    bool depuisTexte;
    // Set by Open: true when the document was parsed and holds a game; false when it could not be loaded
    // (the reason has been logged) and the returned game is the one given to the constructor.
    bool documentLu = false;
    // Set by Open: each line the read logged (a missing piece of information and the default taken, a document
    // that could not be loaded), "Chargement : ..." as the log shows it, so that a tool can name them without
    // reading the log.
    std::vector<std::string> lenientReads;
    // The line of the document each lenient read was made at (the element being read; 0 when none was).
    std::vector<int> lenientReadRows;
    // What each of them means, in English, with the value the player keeps ("Info has no WindowW: the window is
    // 800 pixels wide"); empty where the line says it all.
    std::vector<std::string> lenientReadMeanings;
    // Set by Open: each attribute of the Info part, the scenes' colours, the objects' animations, the placements
    // and the conditions and actions that was read leniently.
    std::vector<LenientAttribute> lenientAttributes;
    std::vector<UnpairedImage> unpairedImages;
};
