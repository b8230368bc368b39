// The player's kept game: a snapshot of the run written when the window closes, read back by --continue.
#include "run/KeptGame.h"

#include <cstdio>
#include <memory>

#include "base/Log.h"
#include "platform/Files.h"
#include "platform/Input.h"
#include "platform/Keys.h"
#include "platform/OutputFile.h"
#include "run/FrameLoop.h"
#include "run/GameIdentity.h"

namespace {
struct Kept {
    std::string folder;
    std::string path;
    bool closed = false;
    bool resumed = false; // this session went on from the kept game
    GameRun* run = nullptr;
    bool saveDown = false, loadDown = false; // F7 and F8 as the last frame saw them
    bool save = false, load = false;         // asked in this frame, done once it is over
};

// Writes the run as the kept game, and says so.
void Write(const Kept& kept, const GameRun& run, const char* how) {
    std::string error;
    if (WriteFileAtomically(kept.path, run.SnapshotText(), &error))
        EcrireLog("Reprise", std::string("partie gardée dans ") + kept.path + how);
    else
        EcrireLog("Reprise", "la partie n'a pas pu être gardée dans " + kept.path + " : " + error);
}

std::string KeptGamePath(const std::string& folder, const std::string& identity) {
    return folder + "/" + identity + ".snapshot";
}
} // namespace

std::string KeptGamePath(const std::string& folder, const Game& game) {
    return KeptGamePath(folder, GameIdentity(game));
}

void KeepGame(PlayOptions& options, const std::string& folder, bool resume, bool keys) {
    auto kept = std::make_shared<Kept>();
    kept->folder = folder;
    auto started = options.started;
    options.started = [kept, resume, started](GameRun& run) {
        if (started)
            started(run);
        kept->run = &run;
        if (kept->folder.empty()) {
            EcrireLog("Reprise", "aucun dossier de données n'est accessible : la partie ne sera pas gardée");
            return;
        }
        kept->path = KeptGamePath(kept->folder, run.Identity());
        std::string text;
        int error = 0;
        const bool there = ReadRegularFile(kept->path, &text, &error);
        if (!resume) {
            if (there)
                EcrireLog("Reprise", "une partie gardée est là (" + kept->path + ") ; ludovant --continue la reprend");
            return;
        }
        std::string why;
        if (!there)
            EcrireLog("Reprise", "aucune partie gardée pour ce jeu ; le jeu commence au début");
        else if ((kept->resumed = run.Resume(text, &why)))
            EcrireLog("Reprise", "la partie gardée reprend où elle en était (" + kept->path + ")");
        else
            EcrireLog("Reprise",
                      "la partie gardée (" + kept->path + ") est refusée : " + why + " ; le jeu commence au début");
    };
    auto afterInput = options.afterInput;
    options.afterInput = [kept, afterInput, keys](const PlaySnapshot& s, double dt, const InputState& input,
                                                  bool closing) {
        if (closing)
            kept->closed = true;
        if (keys) {
            const bool save = input.IsKeyDown(KeyFromName("F7")), load = input.IsKeyDown(KeyFromName("F8"));
            kept->save = kept->save || (save && !kept->saveDown);
            kept->load = kept->load || (load && !kept->loadDown);
            kept->saveDown = save;
            kept->loadDown = load;
        }
        if (afterInput)
            afterInput(s, dt, input, closing);
    };
    // F7 and F8 act between two frames: the frame that saw the key is over, the next starts from what was kept.
    auto afterIteration = options.afterIteration;
    options.afterIteration = [kept, afterIteration](const PlaySnapshot& s) {
        if (afterIteration)
            afterIteration(s);
        if (kept->path.empty() || !kept->run || s.ended) {
            kept->save = kept->load = false;
            return;
        }
        if (kept->save)
            Write(*kept, *kept->run, " (F7) ; F8 ou ludovant --continue la reprend");
        if (kept->load && !kept->save) {
            std::string text, why;
            int error = 0;
            if (!ReadRegularFile(kept->path, &text, &error))
                EcrireLog("Reprise", "aucune partie gardée pour ce jeu (F8) : F7 en garde une");
            else if (kept->run->Resume(text, &why))
                EcrireLog("Reprise", "la partie gardée reprend où elle en était (" + kept->path + ", F8)");
            else
                EcrireLog("Reprise", "la partie gardée (" + kept->path + ") est refusée : " + why);
        }
        kept->save = kept->load = false;
    };
    auto atEnd = options.atEnd;
    options.atEnd = [kept, atEnd](const PlaySnapshot& s) {
        if (atEnd)
            atEnd(s);
        if (kept->path.empty() || !s.gameRun)
            return;
        if (!kept->closed) {
            // The kept game went on to its end: the next session starts anew. A session started anew leaves an
            // earlier kept game as it was.
            if (kept->resumed)
                std::remove(kept->path.c_str());
            return;
        }
        Write(*kept, *s.gameRun, " ; ludovant --continue la reprend");
    };
}
