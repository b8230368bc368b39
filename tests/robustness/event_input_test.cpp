// Bad events in a game played end to end by `ludovant-tool run`: unknown condition and action names, missing
// parameters, a 64 KB expression, channels out of range every frame, variables divided by zero and their
// infinities and NaNs spreading into positions, plans, forces and texts. The game plays to the end; each fault
// has its lines or its value, and the error reports of a fault met every frame are written every frame but kept
// only up to a bound.
#include <gtest/gtest.h>

#include "expr/expression.h"
#include "robustness/RobustnessSupport.h"

using evtest::A;
using evtest::C;
using evtest::MakeEvent;

namespace {

std::string LongSum(size_t bytes) {
    std::string text = "1";
    while (text.size() + 2 <= bytes)
        text += "+1";
    return text;
}

TEST(HostileEvents, TheGamePlaysToTheEndWithALineOrAValueForEachFault) {
    const std::string dir = robust::GameDir();
    const std::string sum = LongSum(65536);
    const Game game = robust::OneSceneGame(
        {robust::Kind("o"), robust::Kind("p")}, {robust::Placed("o", 5, 5), robust::Placed("p", 7, 7)},
        {
            // 64 KB expressions, on the first frame: a sum of 32768 terms is deeper than the evaluator goes (the
            // error value), 32767 pairs of brackets around 42 are 42.
            MakeEvent("AND", {C{"DepartScene", {}}},
                      {A{"ModVarScene", {"long", sum, "="}},
                       A{"ModVarScene", {"paren", std::string(32767, '(') + "42" + std::string(32767, ')'), "="}}}),
            // Unknown names: the condition is false, so nothing runs; the action is skipped silently.
            MakeEvent("AND", {C{"CondInconnue", {"o"}}}, {A{"MettreX", {"o", "1000"}}}),
            MakeEvent("AND", {C{"Egal", {"1", "1"}}},
                      {A{"ActionInconnue", {"o", "1"}},
                       // Too few parameters: reported once at load, skipped in play.
                       A{"MettreY", {"o"}}, A{"Opacity", {"o", "10"}},
                       // Division by zero: +inf, -inf and NaN, then used everywhere.
                       A{"ModVarScene", {"un", "1", "="}}, A{"ModVarScene", {"un", "0", "/"}},
                       A{"ModVarScene", {"moins", "-1", "="}}, A{"ModVarScene", {"moins", "0", "/"}},
                       A{"ModVarScene", {"nan", "0", "="}}, A{"ModVarScene", {"nan", "0", "/"}},
                       A{"ModVarObjet", {"o", "w", "VAL(un[])", "="}}, A{"MettreX", {"o", "VAL(un[])"}},
                       A{"ChangePlan", {"o", "VAL(nan[])"}}, A{"Opacity", {"o", "VAL(moins[])", "="}},
                       A{"AddForceXY", {"p", "VAL(nan[])", "VAL(moins[])", "VAL(un[])"}},
                       A{"EcrireTexte",
                         {"CAL\"VAL(un[])\" CAL\"1/0\"", "VAL(nan[])", "VAL(un[])", "VAL(nan[]);0;0", "VAL(un[])"}},
                       // Channels out of range: two report lines each, every frame.
                       A{"PlaySoundCanal", {"16", "s.wav"}}, A{"StopMusicCanal", {"-1"}},
                       A{"PauseSoundCanal", {"VAL(nan[])"}}}),
        });
    robust::WriteGame(dir, game, "dev.xml");

    const ProcessResult r = RunProcess({LUDOVANT_TOOL, "run", "--no-render", "--frames", "1200", "--dump-state", "-"},
                                       dir, {{"LUDOVANT_DEV_GAME", "dev.xml"}, {"ALSOFT_DRIVERS", "null"}}, 240);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string out = r.err + r.out; // the log goes to standard error when the dump goes to standard output
    const std::string load = "Chargement : Scène \"Jeu\", événement 2 : l'action ";
    EXPECT_NE(out.find(load + "\"MettreY\" attend 2 paramètre(s), elle en a 1 ; elle sera ignorée.\n"),
              std::string::npos);
    EXPECT_NE(out.find(load + "\"Opacity\" attend 3 paramètre(s), elle en a 2 ; elle sera ignorée.\n"),
              std::string::npos);
    EXPECT_EQ(out.find("Inconnue"), std::string::npos) << "unknown names are silent";

    // Three reports a frame, each written as two lines, for 1200 frames.
    size_t reports = 0;
    for (size_t at = out.find("Erreur reportée : Canal invalide pour jouer "); at != std::string::npos;
         at = out.find("Erreur reportée : Canal invalide pour jouer ", at + 1))
        ++reports;
    EXPECT_EQ(reports, 3u * 1200u);
    EXPECT_NE(out.find("Erreur reportée : Canal invalide pour jouer la musique\n     concernant : Image : , "
                       "Objet :, Event n°2\n"),
              std::string::npos);

    // The dump: the object moved to +inf, its plan is the most negative int, its opacity clamped to 0; the one
    // given a force of infinite parts went nowhere that is a number; the scene variables hold the infinities, the
    // NaN, and the 64 KB expressions their values.
    const size_t dump = out.find("\"frame\": 1200,");
    ASSERT_NE(dump, std::string::npos) << out.substr(out.size() > 3000 ? out.size() - 3000 : 0);
    const std::string state = out.substr(dump);
    EXPECT_NE(state.find("\"nom\": \"o\", \"x\": \"inf\", \"y\": 5, \"plan\": -2147483648"), std::string::npos)
        << state;
    EXPECT_NE(state.find("\"opacity\": 0"), std::string::npos) << state;
    // Both coordinates of the pushed object are "inf" or "nan" strings, not numbers.
    const size_t p = state.find("{\"nom\": \"p\", \"x\": \"");
    ASSERT_NE(p, std::string::npos) << state;
    const std::string line = state.substr(p, state.find('\n', p) - p);
    EXPECT_NE(line.find("\"y\": \""), std::string::npos) << line;
    EXPECT_NE(state.find("[\"w\", \"inf\"]"), std::string::npos) << state;
    EXPECT_NE(state.find("[\"un\", \"inf\"], [\"moins\", \"-inf\"], [\"nan\", \"nan\"]"), std::string::npos) << state;
    EXPECT_NE(state.find("[\"long\", \"inf\"], [\"paren\", 42]"), std::string::npos) << state;
    EXPECT_NE(state.find("\"text\": \"1.79769e+308 1.79769e+308\""), std::string::npos) << state;
}

// The reports of a fault met every frame: all written, a bounded number kept (nothing reads them back).
TEST(HostileEvents, ReportsOfAFaultMetEveryFrameAreWrittenButKeptUpToABound) {
    const std::string dir = robust::GameDir();
    const Game game = robust::OneSceneGame({}, {}, {MakeEvent("AND", {}, {A{"PlaySoundCanal", {"99", "s.wav"}}})});
    const std::string xml = robust::WriteGame(dir, game);
    const robust::RunEnd end = robust::PlayHeadless(dir, xml, 3600, 1.0 / 60);
    ASSERT_EQ(end.status, 0);
    EXPECT_EQ(end.reports, 1000u);
    size_t lines = 0;
    for (size_t at = end.log.find("Erreur reportée : Canal invalide"); at != std::string::npos;
         at = end.log.find("Erreur reportée : Canal invalide", at + 1))
        ++lines;
    EXPECT_EQ(lines, 3600u);
}

} // namespace
