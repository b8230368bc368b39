// The real player on a private 1280x720 X screen, driven by synthetic keys and clicks: full screen with bars,
// clicks where things are drawn, F12 files, resizes that keep the aspect, the player's keys turned off.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <functional>

#include "support/Process.h"
#include "support/TestDisplay.h"

namespace fs = std::filesystem;

namespace {

const sf::Color kBlack(0, 0, 0);
const sf::Color kBackground(10, 20, 30);
const sf::Color kSquare(220, 40, 40);

struct Scenario {
    std::function<void(int pid)> run;
};

void RunScenario(int pid, void* user) {
    static_cast<Scenario*>(user)->run(pid);
    // A scenario that failed may leave the player running: end it rather than wait.
    if (::testing::Test::HasFailure())
        kill(pid, SIGTERM);
}

ProcessResult RunPlayer(const std::vector<std::string>& options, const std::string& dir,
                        std::map<std::string, std::string> env, std::function<void(int)> scenario) {
    std::vector<std::string> argv = {LUDOVANT_PLAYER};
    argv.insert(argv.end(), options.begin(), options.end());
    env["ALSOFT_DRIVERS"] = "null";
    // F12's pictures go to a folder of their own, never into the game's folder.
    env.emplace("XDG_PICTURES_DIR", dir + "/pictures");
    Scenario s{std::move(scenario)};
    return RunProcess(argv, dir, env, 60, RunScenario, &s);
}

std::string Event(const std::string& condition, const std::string& conditionParam, const std::string& action,
                  std::vector<std::string> actionParams) {
    std::string e = "<Event><Type value=\"AND\"/><Conditions><Condition><Type value=\"" + condition +
                    "\" loc=\"false\" Contraire=\"false\"/>";
    if (!conditionParam.empty())
        e += "<Parametre value=\"" + conditionParam + "\"/>";
    e += "</Condition></Conditions><Actions><Action><Type value=\"" + action + "\" loc=\"false\"/>";
    for (const std::string& p : actionParams)
        e += "<Parametre value=\"" + p + "\"/>";
    return e + "</Action></Actions></Event>";
}

// A still 320x240 game: a red 40x40 square at (100, 80) and a text. The game's own answers to keys and the
// mouse show in its picture or end it: F11 puts the square at the top, F12 at the left, "c" centres the mouse,
// a left button held quits.
std::string WriteStillGame() {
    const std::string dir = MakeTempDir();
    sf::Image square;
    square.create(40, 40, kSquare);
    square.saveToFile(dir + "/carre.png");
    fs::copy_file(LUDOVANT_SOURCE_DIR "/examples/demo/Vide.png", dir + "/Vide.png"); // the default image
    WriteWholeFile(
        dir + "/game.xml",
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" ?><Game><LVVersion Major=\"1\" Minor=\"0\" Build=\"822\" "
        "Revision=\"4066\"/><Info><Nom value=\"Immobile\"/><Auteur value=\"tests\"/><WindowW value=\"320\"/>"
        "<WindowH value=\"240\"/></Info><Images><Image nom=\"carre\" fichier=\"carre.png\"/></Images><Scenes>"
        "<Scene nom=\"Un\" r=\"10\" v=\"20\" b=\"30\" titre=\"\"><Objets><Objet nom=\"Carre\"><Animations>"
        "<Animation typeNormal=\"true\"><Direction Images=\"carre\" tempsEntre=\"0.15\" boucle=\"true\"/>"
        "</Animation></Animations></Objet></Objets><Positions><Objet nom=\"Carre\" x=\"100\" y=\"80\" "
        "direction=\"0\" animation=\"0\" plan=\"1\"/></Positions><Events>" +
            Event("Toujours", "", "EcrireTexte", {"Ludovant", "10", "10", "255;255;255", "20"}) +
            Event("KeyPressed", "F11", "MettreY", {"Carre", "0"}) +
            Event("KeyPressed", "F12", "MettreX", {"Carre", "0"}) + Event("KeyPressed", "c", "CentreSouris", {}) +
            Event("SourisBouton", "Left", "Quit", {}) + "</Events></Scene></Scenes></Game>");
    return dir;
}

// The headless tool's picture of the still game: what the game draws, at its size.
sf::Image HeadlessPicture(const std::string& dir, const std::string& display) {
    const ProcessResult r = RunProcess(
        {LUDOVANT_TOOL, "run", dir, "--xml", dir + "/game.xml", "--frames", "3", "--screenshot", dir + "/headless.png"},
        dir, {{"DISPLAY", display}, {"ALSOFT_DRIVERS", "null"}}, 60);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    sf::Image image;
    EXPECT_TRUE(image.loadFromFile(dir + "/headless.png"));
    return image;
}

std::vector<std::string> ScreenshotsIn(const std::string& folder) {
    std::vector<std::string> found;
    if (fs::is_directory(folder))
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().rfind("ludovant-", 0) == 0)
                found.push_back(entry.path().string());
    return found;
}

// The screenshots the player saved for the game in `dir` (RunPlayer's pictures folder); the game's folder itself
// must hold none.
std::vector<std::string> Screenshots(const std::string& dir) {
    EXPECT_TRUE(ScreenshotsIn(dir).empty()) << "a screenshot in the game's folder";
    return ScreenshotsIn(dir + "/pictures/Ludovant");
}

bool Same(sf::Color a, sf::Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// Game pixels of `picture` that the window shows otherwise, the window showing it `factor` times larger at
// (left, top) (whole factors: every window pixel of a game pixel is that pixel exactly).
size_t MismatchesScaled(const sf::Image& window, const sf::Image& picture, int left, int top, int factor) {
    if (window.getSize().x < left + factor * picture.getSize().x ||
        window.getSize().y < top + factor * picture.getSize().y)
        return static_cast<size_t>(-1);
    size_t n = 0;
    for (unsigned y = 0; y < picture.getSize().y; ++y)
        for (unsigned x = 0; x < picture.getSize().x; ++x)
            for (int j = 0; j < factor; ++j)
                for (int i = 0; i < factor; ++i)
                    n += !Same(window.getPixel(static_cast<unsigned>(left + factor * static_cast<int>(x) + i),
                                               static_cast<unsigned>(top + factor * static_cast<int>(y) + j)),
                               picture.getPixel(x, y));
    return n;
}

// Window pixels of the bars, on columns [from, to) of a whole-height capture, that are not black.
size_t LitBarPixels(const sf::Image& shot, unsigned from, unsigned to) {
    size_t n = 0;
    for (unsigned y = 0; y < shot.getSize().y; y += 7)
        for (unsigned x = from; x < to; ++x)
            n += !Same(shot.getPixel(x, y), kBlack);
    return n;
}

// Reddish pixels on a line from (x0, y0) in steps of (dx, dy): the square's extent, edges blended by scaling.
int RedRun(const sf::Image& shot, unsigned x0, unsigned y0, unsigned dx, unsigned dy) {
    int n = 0;
    for (unsigned x = x0, y = y0; x < shot.getSize().x && y < shot.getSize().y; x += dx, y += dy) {
        const sf::Color p = shot.getPixel(x, y);
        n += p.r > 115 && p.g < 80;
    }
    return n;
}

#define NEEDS_XVFB(x)                                                                                                  \
    if (!(x).Ok())                                                                                                     \
    GTEST_SKIP() << "Xvfb could not be started"

TEST(PlayerPresentation, DemoFullScreenOnF11ClickOnTheDrawnButtonF12AltEnterBackEscape) {
    TestDisplay x(1280, 720);
    NEEDS_XVFB(x);
    const std::string dir = MakeTempDir();
    fs::copy(LUDOVANT_SOURCE_DIR "/examples/demo", dir, fs::copy_options::recursive);
    sf::Image fullTitle, fullGame, windowedAgain;
    std::vector<std::string> shots;
    const ProcessResult r = RunPlayer({}, dir, {{"DISPLAY", x.Name()}}, [&](int) {
        const unsigned long id = x.WaitForWindow(640, 480);
        ASSERT_NE(id, 0u);
        x.MoveResize(id, 0, 0, 640, 480);
        x.MoveMouse(300, 200);
        x.Focus(id);
        x.TapKey("F11");
        ASSERT_NE(x.WaitForWindow(1280, 720), 0u) << "no full-screen window";
        // 640x480 on 1280x720: a 960x720 picture, 160-pixel bars left and right.
        fullTitle = x.CaptureUntil([](const sf::Image& s) {
            return Same(s.getPixel(520, 450), sf::Color(40, 170, 80)) &&
                   Same(s.getPixel(165, 5), sf::Color(30, 30, 60));
        });
        // The arrow of the play button, game (320, 290), is drawn at window (640, 435).
        x.Click(640, 435);
        fullGame =
            x.CaptureUntil([](const sf::Image& s) { return Same(s.getPixel(310, 150), sf::Color(70, 120, 60)); });
        x.TapKey("F12");
        for (int i = 0; i < 100 && shots.empty(); ++i) {
            TestDisplay::Sleep(0.05);
            shots = Screenshots(dir);
        }
        // Alt+Enter: back to the window, which shows the game scene where it was.
        x.PressKey("Alt_L", true);
        x.TapKey("Return");
        x.PressKey("Alt_L", false);
        const unsigned long back = x.WaitForWindow(640, 480);
        ASSERT_NE(back, 0u) << "Alt+Enter did not bring the window back";
        x.MoveResize(back, 0, 0, 640, 480);
        windowedAgain =
            x.CaptureUntil([](const sf::Image& s) { return Same(s.getPixel(100, 100), sf::Color(70, 120, 60)); });
        x.Focus(back);
        x.TapKey("Escape");
    });
    ASSERT_FALSE(r.timedOut) << r.out;
    EXPECT_EQ(r.status, 0) << r.out << r.err;

    EXPECT_EQ(LitBarPixels(fullTitle, 0, 160), 0u);
    EXPECT_EQ(LitBarPixels(fullTitle, 1120, 1280), 0u);
    EXPECT_EQ(fullTitle.getPixel(165, 5), sf::Color(30, 30, 60)) << "the title's background at the picture's corner";
    EXPECT_EQ(fullTitle.getPixel(1114, 714), sf::Color(30, 30, 60));
    EXPECT_EQ(fullTitle.getPixel(520, 450), sf::Color(40, 170, 80)) << "the button, game (240, 300)";
    EXPECT_EQ(fullTitle.getPixel(640, 435), sf::Color(255, 255, 255)) << "its arrow, game (320, 290)";

    EXPECT_EQ(fullGame.getPixel(310, 150), sf::Color(70, 120, 60)) << "the game scene's ground: the click started it";
    EXPECT_EQ(fullGame.getPixel(167, 450), sf::Color(110, 80, 50)) << "the left wall, game (5, 300)";
    EXPECT_EQ(LitBarPixels(fullGame, 0, 160), 0u);
    EXPECT_EQ(LitBarPixels(fullGame, 1120, 1280), 0u);

    EXPECT_NE(r.out.find("\nAffichage : plein écran 1280 x 720\n"), std::string::npos) << r.out;
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_NE(r.out.find("\nCapture d'écran : enregistrée dans " + shots[0] + "\n"), std::string::npos) << r.out;
    sf::Image png;
    ASSERT_TRUE(png.loadFromFile(shots[0]));
    EXPECT_EQ(png.getSize(), sf::Vector2u(640, 480)) << "the game's picture at its own size";
    EXPECT_EQ(png.getPixel(100, 100), sf::Color(70, 120, 60));
    EXPECT_EQ(png.getPixel(5, 300), sf::Color(110, 80, 50));
    EXPECT_NE(r.out.find("\nRapport de mémoire\n"), std::string::npos) << "Escape, the game's own key, ended it";
    EXPECT_EQ(windowedAgain.getPixel(100, 100), sf::Color(70, 120, 60));
    EXPECT_NE(r.out.find("\nAffichage : fenêtre 640 x 480\n"), std::string::npos) << r.out;
    size_t loads = 0;
    for (size_t at = r.out.find("Chargement de la scène terminé"); at != std::string::npos;
         at = r.out.find("Chargement de la scène terminé", at + 1))
        ++loads;
    EXPECT_EQ(loads, 2u) << "the title, then the game; going full screen and back reloads nothing";
}

TEST(PlayerPresentation, OwnSizeIsTheGamesPixelsF12SavesThemAResizeKeepsTheAspect) {
    TestDisplay x(1280, 720);
    NEEDS_XVFB(x);
    const std::string dir = WriteStillGame();
    const sf::Image headless = HeadlessPicture(dir, x.Name());
    ASSERT_EQ(headless.getSize(), sf::Vector2u(320, 240));
    sf::Image own, resized, afterF12;
    std::vector<std::string> shots;
    bool stillThereAfterBarClick = false;
    const ProcessResult r =
        RunPlayer({}, dir, {{"DISPLAY", x.Name()}, {"LUDOVANT_DEV_GAME", dir + "/game.xml"}}, [&](int) {
            const unsigned long id = x.WaitForWindow(320, 240);
            ASSERT_NE(id, 0u);
            x.MoveResize(id, 0, 0, 320, 240);
            own =
                x.CaptureUntil([&](const sf::Image& s) { return MismatchesScaled(s, headless, 0, 0, 1) == 0; }, 10, id);
            x.MoveResize(id, 0, 0, 800, 300);
            resized = x.CaptureUntil([](const sf::Image& s) { return Same(s.getPixel(350, 125), kSquare); });
            // A press in the bars is not the game's: the game, which quits on a held left button, plays on.
            x.Click(100, 150);
            TestDisplay::Sleep(0.5);
            stillThereAfterBarClick = x.WaitForWindow(800, 300, 0.1) != 0;
            x.MoveMouse(400, 20);
            x.Focus(id);
            x.TapKey("F12");
            for (int i = 0; i < 100 && shots.empty(); ++i) {
                TestDisplay::Sleep(0.05);
                shots = Screenshots(dir);
            }
            // The game saw F12 too: its square goes to the left edge.
            afterF12 = x.CaptureUntil([](const sf::Image& s) { return Same(s.getPixel(220, 125), kSquare); });
            x.Click(400, 150);
        });
    ASSERT_FALSE(r.timedOut) << r.out;
    EXPECT_EQ(r.status, 0) << r.out << r.err;

    ASSERT_EQ(own.getSize(), sf::Vector2u(320, 240));
    EXPECT_EQ(MismatchesScaled(own, headless, 0, 0, 1), 0u) << "the window at the game's size shows its pixels";

    // 320x240 in 800x300: a 400x300 picture at x 200. The 40x40 square is 50x50: the aspect is kept.
    ASSERT_EQ(resized.getSize().x, 1280u);
    sf::Image window;
    window.create(800, 300);
    window.copy(resized, 0, 0, sf::IntRect(0, 0, 800, 300));
    EXPECT_EQ(LitBarPixels(window, 0, 200), 0u);
    EXPECT_EQ(LitBarPixels(window, 600, 800), 0u);
    EXPECT_EQ(window.getPixel(202, 2), kBackground);
    EXPECT_EQ(window.getPixel(597, 297), kBackground);
    const int wide = RedRun(window, 300, 125, 1, 0), tall = RedRun(window, 350, 75, 0, 1);
    EXPECT_NEAR(wide, 50, 1);
    EXPECT_NEAR(tall, 50, 1);
    EXPECT_EQ(wide, tall);

    EXPECT_TRUE(stillThereAfterBarClick);
    ASSERT_EQ(shots.size(), 1u) << r.out;
    sf::Image png;
    ASSERT_TRUE(png.loadFromFile(shots[0]));
    EXPECT_EQ(png.getSize(), sf::Vector2u(320, 240));
    EXPECT_EQ(MismatchesScaled(own, png, 0, 0, 1), 0u) << "F12's file is the picture the game drew";
    EXPECT_EQ(afterF12.getPixel(220, 125), kSquare);
    EXPECT_NE(r.out.find("Capture d'écran : enregistrée dans " + shots[0]), std::string::npos) << r.out;
}

TEST(PlayerPresentation, FullScreenOptionWithThePlayerKeysOffMouseInGamePixels) {
    TestDisplay x(1280, 720);
    NEEDS_XVFB(x);
    const std::string dir = WriteStillGame();
    const sf::Image headless = HeadlessPicture(dir, x.Name());
    sf::Image first, afterKeys;
    int pointerX = -1, pointerY = -1;
    bool stillFullAfterF11 = false;
    const ProcessResult r = RunPlayer(
        {"--fullscreen"}, dir,
        {{"DISPLAY", x.Name()}, {"LUDOVANT_DEV_GAME", dir + "/game.xml"}, {"LUDOVANT_PLAYER_KEYS", "0"}}, [&](int) {
            const unsigned long id = x.WaitForWindow(1280, 720);
            ASSERT_NE(id, 0u);
            // 320x240 on 1280x720: three times larger, at x 160. The square, game (100..140, 80..120).
            first = x.CaptureUntil([](const sf::Image& s) { return Same(s.getPixel(160 + 360, 300), kSquare); });
            x.MoveMouse(640, 600);
            x.TapKey("F11");
            x.TapKey("F12");
            afterKeys = x.CaptureUntil([](const sf::Image& s) { return Same(s.getPixel(170, 10), kSquare); });
            stillFullAfterF11 = x.WaitForWindow(1280, 720, 0.1) != 0;
            x.TapKey("c");
            for (int i = 0; i < 100 && !(pointerX == 641 && pointerY == 361); ++i) {
                TestDisplay::Sleep(0.05);
                x.PointerPosition(pointerX, pointerY);
            }
            x.Click(20, 360); // in a bar: not the game's
            TestDisplay::Sleep(0.3);
            x.Click(640, 600);
        });
    ASSERT_FALSE(r.timedOut) << r.out;
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(MismatchesScaled(first, headless, 160, 0, 3), 0u) << "a whole factor shows every game pixel exactly";
    EXPECT_EQ(LitBarPixels(first, 0, 160), 0u);
    EXPECT_EQ(LitBarPixels(first, 1120, 1280), 0u);
    // The game saw F11 and F12 (its square went to the top left corner); the player did nothing with them.
    EXPECT_TRUE(Same(afterKeys.getPixel(170, 10), kSquare));
    EXPECT_TRUE(stillFullAfterF11);
    EXPECT_EQ(r.out.find("Affichage : fenêtre"), std::string::npos) << r.out; // F11 did not leave full screen
    EXPECT_EQ(r.out.find("Capture d'écran"), std::string::npos) << r.out;
    EXPECT_TRUE(Screenshots(dir).empty());
    // CentreSouris puts the cursor on the window pixel showing game (160, 120).
    EXPECT_EQ(pointerX, 160 + 481);
    EXPECT_EQ(pointerY, 361);
}

TEST(PlayerPresentation, ScaleOpensAWholeMultipleOfTheGameThatFitsTheScreen) {
    TestDisplay x(1280, 720);
    NEEDS_XVFB(x);
    const std::string dir = WriteStillGame();
    const sf::Image headless = HeadlessPicture(dir, x.Name());
    const std::map<std::string, std::string> env = {{"DISPLAY", x.Name()}, {"LUDOVANT_DEV_GAME", dir + "/game.xml"}};
    sf::Image twice;
    ProcessResult r = RunPlayer({"--scale", "2"}, dir, env, [&](int) {
        const unsigned long id = x.WaitForWindow(640, 480);
        ASSERT_NE(id, 0u);
        x.MoveResize(id, 0, 0, 640, 480);
        twice = x.CaptureUntil([&](const sf::Image& s) { return MismatchesScaled(s, headless, 0, 0, 2) == 0; }, 10, id);
        x.Click(300, 300);
    });
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    ASSERT_EQ(twice.getSize(), sf::Vector2u(640, 480));
    EXPECT_EQ(MismatchesScaled(twice, headless, 0, 0, 2), 0u) << "each game pixel a 2x2 square, exactly";

    // 16 times 320x240 does not fit 1280x720: 3 times does.
    bool sawThrice = false;
    r = RunPlayer({"--scale=16"}, dir, env, [&](int) {
        sawThrice = x.WaitForWindow(960, 720) != 0;
        ASSERT_TRUE(sawThrice);
        x.Click(480, 360);
    });
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_TRUE(sawThrice);
}

} // namespace
