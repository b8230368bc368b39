// The packaged game file: the game's XML text encrypted with a pass phrase and written as base64.
#pragma once

#include <string>

struct PackagedGame {
    enum Status { Ok, Missing, Undecryptable };
    Status status = Missing;
    std::string text;   // the decrypted XML text; empty unless status is Ok
    std::string reason; // why it failed, in plain words
    int readError = 0;  // the errno value when the file is there but could not be read, 0 otherwise
};

// Reads and decrypts a packaged game file. A failure never leaves partly decrypted bytes in `text`.
PackagedGame ReadPackagedGame(const std::string& path, const std::string& passphrase);
// Encrypts a text into the packaged form (base64, lines of `lineLength` characters, 0 for no breaks).
std::string PackGameText(const std::string& text, const std::string& passphrase, int lineLength = 72);
