// Obtaining the game at start-up: the packaged file gam.elv of the working directory, decrypted with the
// pass phrase setting; when it is missing, cannot be decrypted, decrypts to nothing or to no game, the
// unencrypted development game file. Every fallback says why in one log line, and when neither gives a game the
// last line says what the real fault is: the development game is only a developer's fallback, and its "Failed to
// open file" tells a player nothing.
#include "run/Startup.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <sstream>

#include "base/Log.h"
#include "base/RunContext.h"
#include "model/OpenSaveGame.h"
#include "model/PackagedGame.h"
#include "model/Settings.h"
#include "platform/Files.h"
#include "run/GameIdentity.h"

namespace {

const char kReaderErrorLine[] = "Chargement, erreur : Erreur lors du chargement : ";

// An absolute path, as the log and a person are shown it.
std::string Shown(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec).lexically_normal();
    if (ec)
        absolute = path;
    if (!absolute.has_filename() && absolute.has_relative_path())
        absolute = absolute.parent_path(); // a folder without its final separator
    return FileNameForLog(absolute.string());
}

// Reads a game from XML text or from a file; false when the document held no game (the reader has logged why,
// and `game` is unchanged). `error` is then the reader's own description of the fault.
bool ReadGame(const std::string& source, bool fromText, Game& game, std::string* error = nullptr) {
    OpenSaveGame reader(source, game, fromText);
    Game read = reader.Open();
    if (!reader.documentLu) {
        if (error && !reader.lenientReads.empty()) {
            const std::string& line = reader.lenientReads.back();
            *error = line.rfind(kReaderErrorLine, 0) == 0 ? line.substr(sizeof kReaderErrorLine - 1) : line;
        }
        return false;
    }
    game = read;
    return true;
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// The last line of a start-up that found no game: what the person is to be told, in one line.
std::string NoGameLine(const NoGame& why) {
    std::string line = "Aucun jeu à jouer : le fichier du jeu ";
    switch (why.reason) {
    case NoGame::PackageMissing: {
        line += Quoted(why.packageName) + " est introuvable (cherché dans ";
        for (size_t i = 0; i < why.folders.size(); ++i)
            line += (i ? " et " : "") + Quoted(why.folders[i]);
        line += ")";
        break;
    }
    case NoGame::PackageUnreadable:
    case NoGame::PackageDamaged:
        line += Quoted(why.package) + (why.reason == NoGame::PackageDamaged ? " n'a pas pu être déchiffré : " : " : ") +
                why.packageDetail;
        break;
    case NoGame::PackageEmpty:
        line += Quoted(why.package) + " ne contient aucun texte une fois déchiffré";
        break;
    case NoGame::PackageNotAGame:
        line += Quoted(why.package) + " déchiffré ne contient pas de jeu lisible";
        break;
    case NoGame::XmlGameUnreadable:
        return "Aucun jeu à jouer : " + Quoted(why.xmlGame) + " ne se lit pas : " + why.xmlGameError;
    }
    if (why.xmlGame.empty())
        return line + ".";
    return line + " ; le jeu de développement " + Quoted(why.xmlGame) + " ne se lit pas : " + why.xmlGameError;
}

} // namespace

bool ReadGameAtStartup(Game& game, const std::string& programFolder, NoGame* why, const std::string& packagedFile) {
    const std::string devPath = DevGamePath();
    const std::string fallback = " ; lecture du jeu de développement \"" + devPath + "\".";
    const std::string file = "Le fichier du jeu \"" + packagedFile + "\"";

    NoGame failure;
    failure.packageName = packagedFile;
    failure.package = Shown(packagedFile);
    failure.folders.push_back(Shown("."));
    const PackagedGame packed = ReadPackagedGame(packagedFile, PassPhrase());
    failure.packageDetail = packed.reason;
    failure.readError = packed.readError;
    switch (packed.status) {
    case PackagedGame::Missing:
        failure.reason = NoGame::PackageMissing;
        failure.packageDetail.clear();
        EcrireLog("Chargement", file + " est introuvable" + fallback);
        break;
    case PackagedGame::Undecryptable:
        failure.reason = packed.readError ? NoGame::PackageUnreadable : NoGame::PackageDamaged;
        EcrireLog("Chargement", file + " n'a pas pu être déchiffré : " + packed.reason + fallback);
        break;
    case PackagedGame::Ok:
        if (packed.text.empty()) {
            failure.reason = NoGame::PackageEmpty;
            EcrireLog("Chargement", file + " ne contient aucun texte une fois déchiffré" + fallback);
            break;
        }
        if (ReadGame(packed.text, true, game))
            return true;
        failure.reason = NoGame::PackageNotAGame;
        EcrireLog("Chargement", file + " déchiffré ne contient pas de jeu lisible" + fallback);
        break;
    }
    std::string devError;
    if (ReadGame(devPath, false, game, &devError))
        return true;

    std::error_code ec;
    if (std::filesystem::exists(devPath, ec)) {
        failure.xmlGame = Shown(devPath);
        failure.xmlGameError = devError;
    }
    if (failure.reason == NoGame::PackageMissing && !programFolder.empty()) {
        const std::string beside = Shown(programFolder);
        if (beside != failure.folders.front() &&
            !std::filesystem::exists(std::filesystem::path(programFolder) / packagedFile, ec))
            failure.folders.push_back(beside);
    }
    EcrireLog("Chargement", NoGameLine(failure));
    if (why)
        *why = failure;
    return false;
}

bool ReadXmlGame(const std::string& path, Game& game, NoGame* why) {
    std::string error;
    if (ReadGame(path, false, game, &error))
        return true;
    if (why) {
        why->reason = NoGame::XmlGameUnreadable;
        why->xmlGame = Shown(path);
        why->xmlGameError = error;
    }
    return false;
}

struct GameReadAhead::Read {
    Sources sources;
    RunContext context;       // the thread's: its log goes to `log`, its tracer is not the run's
    std::ostringstream log;   // the lines the reading wrote, for the run's log
    std::optional<Game> game; // made and filled on the thread
    NoGame why;
    bool read = false;
    std::string identity;
    std::exception_ptr failure; // what the reading threw, thrown again where the game is taken
    bool taken = false;
};

GameReadAhead::GameReadAhead(Sources sources) : read_(std::make_unique<Read>()) {
    read_->sources = std::move(sources);
    read_->context.log = &read_->log;
    Read* const r = read_.get();
    thread_ = std::thread([r] {
        const RunScope scope(r->context);
        try {
            const Sources& s = r->sources;
            if (s.before)
                s.before();
            r->game.emplace();
            r->read = s.xmlGameFile.empty() ? ReadGameAtStartup(*r->game, s.programFolder, &r->why, s.packagedFile)
                                            : ReadXmlGame(s.xmlGameFile, *r->game, &r->why);
            if (r->read && s.identity)
                r->identity = GameIdentity(*r->game);
        } catch (...) {
            r->failure = std::current_exception();
        }
    });
}

GameReadAhead::~GameReadAhead() {
    if (thread_.joinable())
        thread_.join();
}

bool GameReadAhead::Take(Game& game, NoGame* why, std::string* identity) {
    if (thread_.joinable())
        thread_.join();
    Read& r = *read_;
    if (r.taken)
        return false;
    r.taken = true;
    std::ostream& log = LogStream();
    const std::string lines = r.log.str();
    log.write(lines.data(), static_cast<std::streamsize>(lines.size()));
    log.flush();
    if (r.failure)
        std::rethrow_exception(r.failure);
    if (why && !r.read)
        *why = r.why;
    if (r.read) {
        game = *r.game;
        if (identity && !r.identity.empty())
            *identity = r.identity;
    }
    r.game.reset();
    return r.read;
}
