// The player's start-up checks: the display, and the folder of the game it plays; and what it tells the person
// when there is no game to play.
#include "run/Desktop.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "model/Settings.h"
#include "platform/Display.h"
#include "platform/Files.h"
#include "run/Startup.h"

bool PlayerDisplayReady() {
    const DisplayProbe probe = ProbeDisplay();
    if (probe.opens)
        return true;
    // The two causes call for different remedies, so the message tells an unset or empty DISPLAY
    // from a display that does not answer.
    const std::string why =
        probe.variableSet ? "l'écran \"" + probe.name + "\" ne répond pas" : "la variable DISPLAY n'est pas définie";
    std::fprintf(stderr,
                 "ludovant : aucun écran ne peut être ouvert (%s) ; le jeu a besoin d'un écran pour se jouer.\n",
                 why.c_str());
    return false;
}

// Returns true only when the working directory was changed. False also covers a game already in
// the current folder, so it is not an error by itself.
bool EnterGameDirectoryBesideProgram() {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The current folder wins over the program's. The error_code overloads keep a failing test
    // from throwing; it then counts as not found.
    if (fs::exists("gam.elv", ec) || fs::exists(DevGamePath(), ec))
        return false;
    const std::string program = ProgramDirectory();
    if (program.empty() || !fs::is_regular_file(fs::path(program) / "gam.elv", ec))
        return false;
    fs::current_path(program, ec);
    return !ec;
}

// Makes the game's folder the working directory and records in game what was given. For
// "games/Demo.XML" it enters "games" and sets xmlFile to "Demo.XML".
bool EnterGivenGame(const std::string& path, GivenGame& game, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path given(path);
    const fs::file_status status = fs::status(given, ec);
    if (fs::is_directory(status)) {
        fs::current_path(given, ec);
        game.folder = true;
    } else if (fs::is_regular_file(status)) {
        // Made absolute first, because the parent of a bare "game.elv" is an empty path, which
        // cannot be entered.
        const fs::path folder = fs::absolute(given, ec).parent_path();
        // The guard keeps an error from the line above, which current_path would otherwise
        // overwrite.
        if (!ec)
            fs::current_path(folder, ec);
        std::string extension = given.extension().string();
        // Only ASCII letters are lowered, and only for the comparison: the name stored keeps its
        // case, which matters on some file systems.
        for (char& c : extension)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        (extension == ".xml" ? game.xmlFile : game.packagedFile) = given.filename().string();
    } else {
        // The error starts with its verb and names no path, as does the one below.
        error = fs::exists(status) ? "is neither a game's folder nor a game file"
                                   : "does not exist (give a game's folder or its .elv file)";
        return false;
    }
    // Checked once for both branches. On this failure game is already filled in, so its fields
    // count only when the function returns true.
    if (ec) {
        error = "cannot be entered: " + ec.message();
        return false;
    }
    return true;
}

// A null or empty argv0 gives "ludovant". The name goes through FileNameForLog because it ends up
// in messages.
std::string ProgramFileName(const char* argv0) {
    const std::string path = argv0 && *argv0 ? argv0 : "ludovant";
    const size_t separator = path.find_last_of(kPathSeparators);
    return FileNameForLog(separator == std::string::npos ? path : path.substr(separator + 1));
}

namespace {

// Lowers the first letter only, so that "Permission denied" can follow a colon and later capitals
// stay.
std::string Lowered(std::string text) {
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z')
        text[0] = static_cast<char>(text[0] - 'A' + 'a');
    return text;
}

// The sentences built below add their own full stop. Stops and spaces are removed in any mix: "bad
// tag. ." becomes "bad tag".
std::string WithoutFinalStop(std::string text) {
    while (!text.empty() && (text.back() == '.' || text.back() == ' '))
        text.pop_back();
    return text;
}

} // namespace

PersonMessage NoGameMessage(const NoGame& why, const std::string& program) {
    PersonMessage m;
    const size_t dot = program.rfind('.');
    // Only the last extension is dropped: "my.game.exe" gives "my.game cannot start". A name whose
    // only dot comes first is kept whole, or the title would have no name.
    m.title = (dot == std::string::npos || dot == 0 ? program : program.substr(0, dot)) + " cannot start";
    const std::string again =
        "What to do: download the game again, unpack the whole folder, and start " + program + " from there.";
    std::string& t = m.text;
    switch (why.reason) {
    case NoGame::PackageMissing:
        // With folderGiven set, folders must hold at least one entry, since front() is taken
        // unchecked. Otherwise the number of folders searched chooses the wording, and more than
        // one means the current folder was tried too.
        t = why.folderGiven ? "gam.elv is missing from the game's folder " + why.folders.front() + "."
            : why.folders.size() > 1
                ? "gam.elv is missing: it is neither in the current folder nor beside " + program + "."
                : "gam.elv is missing beside " + program + ".";
        t += "\n\nThe game is the file gam.elv, which belongs in the same folder as " + program + ".\nLooked in:\n";
        for (const std::string& folder : why.folders)
            t += "    " + folder + "\n";
        t += "\n" + again;
        break;
    case NoGame::PackageUnreadable:
        // readError must be the errno value saved when the read failed, as strerror turns it into
        // words here.
        t = why.packageName + " cannot be read: " + Lowered(std::strerror(why.readError)) + ".\n\nThe file " +
            why.package +
            " is there, but the player may not read it.\n\nWhat to do: make the file readable for your account (its "
            "permissions), or download the game again.";
        break;
    case NoGame::PackageDamaged:
        t = why.packageName + " is damaged: download the game again.\n\nThe file " + why.package +
            " could not be decrypted: it is cut short or damaged, or it was packed for another player (with "
            "another pass phrase).\n\n" +
            again;
        break;
    case NoGame::PackageEmpty:
    case NoGame::PackageNotAGame:
        t = why.packageName + " holds no game: download the game again.\n\nThe file " + why.package +
            " decrypts, but to no game the player can read.\n\n" + again;
        break;
    case NoGame::XmlGameUnreadable:
        t = "The game file cannot be read: " + WithoutFinalStop(why.xmlGameError) + ".\n\nThe file: " + why.xmlGame +
            "\n\nWhat to do: ludovant-tool check says where it goes wrong.";
        // Returns at once: the paragraph added after the switch would report the same XML file a
        // second time, as a replacement for a package.
        return m;
    }
    // Reached for the package reasons only. An empty xmlGame means no development game was tried,
    // and the message ends as it stands.
    if (!why.xmlGame.empty())
        t += "\n\nThe development game " + why.xmlGame +
             " was read in its place and cannot be read either: " + WithoutFinalStop(why.xmlGameError) +
             " (ludovant-tool check says where).";
    return m;
}
