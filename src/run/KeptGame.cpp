// The player's kept game: a snapshot of the run written when the window closes, read back by --continue.
#include "run/KeptGame.h"

#include <cstdio>
#include <memory>

#include "base/Log.h"
#include "platform/Files.h"
#include "platform/OutputFile.h"
#include "run/FrameLoop.h"
#include "run/GameIdentity.h"

namespace {
struct Kept {
    std::string folder;
    std::string path;
    bool closed = false;
    bool resumed = false; // this session went on from the kept game
};
} // namespace

std::string KeptGamePath(const std::string& folder, const Game& game) {
    return folder + "/" + GameIdentity(game) + ".snapshot";
}

void KeepGame(PlayOptions& options, const std::string& folder, bool resume) {
    auto kept = std::make_shared<Kept>();
    kept->folder = folder;
    auto started = options.started;
    options.started = [kept, resume, started](GameRun& run) {
        if (started)
            started(run);
        if (kept->folder.empty()) {
            EcrireLog("Reprise", "aucun dossier de données n'est accessible : la partie ne sera pas gardée");
            return;
        }
        kept->path = KeptGamePath(kept->folder, run.Snapshot().game);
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
    options.afterInput = [kept, afterInput](const PlaySnapshot& s, double dt, const InputState& input, bool closing) {
        if (closing)
            kept->closed = true;
        if (afterInput)
            afterInput(s, dt, input, closing);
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
        std::string error;
        if (WriteFileAtomically(kept->path, s.gameRun->SnapshotText(), &error))
            EcrireLog("Reprise", "partie gardée dans " + kept->path + " ; ludovant --continue la reprend");
        else
            EcrireLog("Reprise", "la partie n'a pas pu être gardée dans " + kept->path + " : " + error);
    };
}
