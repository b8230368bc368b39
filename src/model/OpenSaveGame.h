// OpenSaveGame: one read (Open) or write (Save) of a game description in its XML form.
#pragma once

#include <string>
#include <vector>

#include "model/Game.h"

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
};
