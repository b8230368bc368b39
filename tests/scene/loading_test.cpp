// Loading a small game: the images once per run (missing file, image refused from its header, one file named by
// several images, the default image), then a scene with unknown image names, a direction text starting with ";",
// an empty direction text and a placement of an undefined object; the exact log; sprites sharing the run's images.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <sstream>
#include <string>

#include "platform/Window.h"
#include "base/Log.h"
#include "scene/Loading.h"
#include "support/Process.h"

namespace {

// Runs LoadImages and then LoadScene on a small game built in memory, and compares the log, the
// images and the scene they leave with exact expectations. LoadImages fills a GameIG with the
// default image and one image per name; LoadScene needs that GameIG, and the scene it fills points
// into it, so the resources must outlive the scene. The fixture changes the working directory and
// captures the log, and each reading of the log empties it, so a comparison covers the lines since
// the previous one. The window here keeps nothing but the background colour it is given.
class ColourWindow : public Window {
public:
    void Create(unsigned, unsigned, const std::string&) override {}
    unsigned GetWidth() const override { return 800; }
    unsigned GetHeight() const override { return 600; }
    void SetFramerateLimit(unsigned) override {}
    bool DrainEvents() override { return false; }
    const InputState& GetInput() const override { return input_; }
    void SetBackgroundColor(Color c) override { background = c; }
    void SetView(const View&) override {}
    void Draw(const Sprite&) override {}
    void Draw(const Text&) override {}
    void Display() override {}
    float GetFrameTime() const override { return 0; }
    void ShowMouseCursor(bool) override {}
    void SetCursorPosition(int, int) override {}

    // Starts as transparent black. The loader sets an opaque colour, so a test can tell a
    // background that was never set from one set to black.
    Color background{0, 0, 0, 0};

private:
    InputState input_;
};

// Runs the test from a directory (the loader reads "Vide.png" and the image files relative to it) with the
// log captured.
class Loading : public ::testing::Test {
protected:
    void SetUp() override {
        char buffer[PATH_MAX];
        // A fatal failure here makes the framework skip the test body, so no test changes
        // directory without knowing where to go back.
        ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
        previous_ = buffer;
        SetLogStream(&log_);
    }
    // The log is detached first, because log_ is destroyed with the fixture and later lines would
    // be written to a dead stream. Going back to the former directory keeps relative paths valid
    // for the tests that follow in the same process.
    void TearDown() override {
        SetLogStream(nullptr);
        EXPECT_EQ(chdir(previous_.c_str()), 0);
    }
    // ASSERT_EQ returns from the function it stands in, so this helper has to return void.
    void EnterDirectory(const std::string& dir) { ASSERT_EQ(chdir(dir.c_str()), 0); }
    std::string TakeLog() {
        std::string s = log_.str();
        log_.str("");
        return s;
    }

    // The two image lists run in parallel: a name and its file have the same index. Two of the
    // four files fail on purpose, one because it does not exist and one because its header
    // declares too large a size.
    static Game FixtureGame() {
        Game game;
        game.nomsImages = {"red", "green", "missing", "huge"};
        game.fichiersImages = {"red.png", "green.png", "nothere.png", "huge.png"};

        Scene scene;
        scene.nom = "Niveau 1";
        // Two components lie outside 0 to 255, to show that the scene keeps the raw numbers while
        // the window gets them reduced to a byte.
        scene.r = 300;
        scene.v = -1;
        scene.b = 7;
        Object heros;
        heros.nom = "H\xE9ros"; // game strings are ISO-8859-1 bytes
        Animation walk(8);
        // One text per direction, with names separated by ";". The five cover a repeated name, an
        // empty first name, no name at all, a name differing by case, and a known name whose file
        // failed. Each takes another path to its image, and just the second and the fourth are
        // reported as not found.
        walk.images = {"red;green;red", ";green", "", "Red", "missing"};
        walk.boucle = {true, true, true, true, true};
        walk.tempsEntre = {0.1f, 0.1f, 0.1f, 0.1f, 0.1f};
        heros.animations.push_back(walk);
        scene.objets.push_back(heros);

        Position first;
        first.nom = heros.nom;
        first.x = 10;
        first.y = 20.5f;
        first.direction = 1;
        first.plan = -2;
        Position ghost;
        ghost.nom = "Fant\xF4me";
        Position badAnimation;
        badAnimation.nom = heros.nom;
        // The object has animation 0 alone, so this placement succeeds while its change of
        // animation is refused; it must still yield a live object.
        badAnimation.animation = 5;
        scene.positions = {first, ghost, badAnimation};
        Event event;
        event.com1 = "kept";
        scene.events = {event};
        game.scenes.push_back(scene);
        return game;
    }

    std::string previous_;
    std::ostringstream log_;
};

const std::string kFixtures = LUDOVANT_FIXTURES "/scene";

TEST_F(Loading, ImagesAreLoadedOncePerNameWithTheDefaultImageForFailures) {
    EnterDirectory(kFixtures);
    const Game game = FixtureGame();
    GameIG resources;
    // A file that fails is not fatal: the result is true although two of the four images could not
    // be read.
    EXPECT_TRUE(LoadImages(game, resources));
    EXPECT_EQ(TakeLog(), "Chargement : Chargement des images : red\n"
                         "Chargement : Chargement des images : green\n"
                         "Chargement : Chargement des images : missing\n"
                         "Chargement images : N'a pas pu charger le fichier nothere.png pour l'image nommé missing\n"
                         "Chargement : Chargement des images : huge\n"
                         "Chargement images : N'a pas pu charger le fichier huge.png pour l'image nommé huge\n");
    // Failed images keep their place in the list, so an index into the names stays valid as an
    // index into the images.
    ASSERT_EQ(resources.images.size(), 4u);
    // The default image is 8 wide and the red one 32, so the width alone tells which of them a
    // slot holds.
    EXPECT_EQ(resources.defaultImage.GetWidth(), 8u);
    EXPECT_EQ(resources.images[0].GetWidth(), 32u);
    EXPECT_EQ(resources.images[0].GetPixel(5, 5), Color(255, 0, 0, 255));
    EXPECT_EQ(resources.images[1].GetHeight(), 24u);
    for (size_t i : {2u, 3u}) {
        EXPECT_EQ(resources.images[i].GetWidth(), 8u);
        EXPECT_EQ(resources.images[i].GetPixel(0, 0), Color(255, 0, 255, 255));
    }
}

TEST_F(Loading, SceneIsBuiltWithItsReportsAndSharesTheRunsImages) {
    EnterDirectory(kFixtures);
    const Game game = FixtureGame();
    GameIG resources;
    ASSERT_TRUE(LoadImages(game, resources));
    // Drops the lines of LoadImages, so that the comparison below covers LoadScene alone.
    TakeLog();

    SceneIG scene;
    ColourWindow window;
    EXPECT_TRUE(LoadScene(game, 0, &scene, &window, resources));
    // The game's names are ISO-8859-1 ("H\xE9ros", "Fant\xF4me"); the log writes them as UTF-8.
    const std::string heros = "Héros", herosInTheGame = "H\xE9ros";
    // The order of the lines shows the order of the work: the object's sprites are built first,
    // then the three placements are made. The empty text of direction 2 writes no line, and
    // neither does "missing", whose name is found even though its file failed.
    EXPECT_EQ(TakeLog(),
              "Chargement : Chargement des images de l'objet : " + heros + "\n" +
                  // ";green": an empty name first
                  "Chercher Image : L'image nommé \"\" n'a pas pu être trouvée.\n"
                  "Erreur reportée : L'image \"\" pour l'objet nommé \"" +
                  heros + "\" n'a pas pu être trouvée.\n" + "     concernant : Image : , Objet :" + heros +
                  ", Event n°-1\n" +
                  // "Red": names are case-sensitive
                  "Chercher Image : L'image nommé \"Red\" n'a pas pu être trouvée.\n"
                  "Erreur reportée : L'image \"Red\" pour l'objet nommé \"" +
                  heros + "\" n'a pas pu être trouvée.\n" + "     concernant : Image : Red, Objet :" + heros +
                  ", Event n°-1\n" + "Chargement : Positionnement de l'objet : " + heros + "\n" +
                  "Chargement : Positionnement de l'objet : Fantôme\n"
                  "Erreur reportée : N'a pas pu trouver et positionner l'objet nommé Fantôme"
                  " ( N'existe pas dans la liste des objets de la scène\n"
                  "     concernant : Image : , Objet :Fantôme, Event n°-1\n"
                  "Chargement : Positionnement de l'objet : " +
                  heros + "\n" + "Changement d'animation : L'animation n°5 pour l'objet nommé " + heros +
                  " n'a pas pu être trouvée ou est vide\n" + "Chargement : Chargement de la scène terminé\n");

    // Colour: kept as given, applied modulo 256.
    EXPECT_EQ(scene.data.r, 300);
    EXPECT_EQ(scene.data.v, -1);
    // 300 - 256 = 44, and -1 becomes 255; 7 is unchanged and the alpha is opaque.
    EXPECT_EQ(window.background, Color(44, 255, 7, 255));

    // The scene's images are the run's, not copies.
    ASSERT_EQ(scene.images.size(), 4u);
    // Addresses are compared, not pixels, since a copy would show the same picture.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(scene.images[i], &resources.images[i]);
    EXPECT_EQ(scene.imageNames, game.nomsImages);

    ASSERT_EQ(scene.objectDefinitions.size(), 1u);
    const Animation& walk = scene.objectDefinitions[0].animations[0];
    const auto imagesOf = [&walk](size_t d) {
        std::vector<const Image*> out;
        for (const Sprite& s : walk.sprites[d])
            out.push_back(s.GetImage());
        return out;
    };
    const Image* red = &resources.images[0];
    const Image* green = &resources.images[1];
    const Image* fallback = &resources.defaultImage;
    EXPECT_EQ(imagesOf(0), (std::vector<const Image*>{red, green, red}));
    EXPECT_EQ(imagesOf(1), (std::vector<const Image*>{fallback, green}));
    EXPECT_EQ(imagesOf(2), (std::vector<const Image*>{fallback}));
    EXPECT_EQ(imagesOf(3), (std::vector<const Image*>{fallback}));
    // A name found whose file failed shows the run's copy of the default image.
    EXPECT_EQ(imagesOf(4), (std::vector<const Image*>{&resources.images[2]}));
    // A direction counts as loaded once it was given a sprite, even the default image. Direction 5
    // has no text in the list and stays unloaded.
    for (size_t d = 0; d < 5; ++d)
        EXPECT_TRUE(walk.spritesLoaded[d]);
    EXPECT_FALSE(walk.spritesLoaded[5]);
    EXPECT_EQ(walk.sprites[0][1].GetColor(), Color(255, 255, 255, 255));

    // Two live objects from three placements, in placement order, each a full copy.
    ASSERT_EQ(scene.objects.size(), 2u);
    const Object& first = scene.objects[0];
    EXPECT_EQ(first.nom, herosInTheGame);
    EXPECT_EQ(first.x, 10.f);
    EXPECT_EQ(first.y, 20.5f);
    EXPECT_EQ(first.direc, 1u);
    EXPECT_EQ(first.plan, -2);
    EXPECT_EQ(first.anim, 0u);
    // The object faces direction 1, whose text is ";green": its image 0 is the one for the empty
    // name, hence the default image.
    EXPECT_EQ(first.GetCurrentSprite().GetImage(), fallback);
    // The refused animation 5 leaves the object at animation 0.
    EXPECT_EQ(scene.objects[1].anim, 0u);
    EXPECT_EQ(scene.objects[1].animations[0].sprites[0].size(), 3u);

    // Three reports for four failures: the empty name, "Red" and the undefined object, which has
    // no image name. The refused animation is written to the log but not reported.
    ASSERT_EQ(scene.data.errorReport.kinds, (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(scene.data.errorReport.eventIndices, (std::vector<int>{-1, -1, -1}));
    EXPECT_EQ(scene.data.errorReport.imageNames, (std::vector<std::string>{"", "Red", ""}));
    ASSERT_EQ(scene.events.size(), 1u);
    EXPECT_EQ(scene.events[0].com1, "kept");

    // A second scene load refers to the same images.
    SceneIG again;
    // A null window is accepted: the scene loads without a background to colour.
    EXPECT_TRUE(LoadScene(game, 0, &again, nullptr, resources));
    EXPECT_EQ(again.objects[0].animations[0].sprites[0][0].GetImage(), red);
}

// Images named after one file share one decoding, and a scene's sprites one image of it; the default image is
// decoded once for the run, so a scene still loads once its file is gone. An image whose file failed keeps its own
// copy of the default image.
TEST_F(Loading, AFileIsDecodedOnceForTheRunHoweverManyImagesNameIt) {
    // A directory of its own, because the test deletes "Vide.png" later and must not touch the
    // shared fixtures. The file nothere.png is not copied, so it fails here too.
    const std::string dir = MakeTempDir();
    for (const char* file : {"Vide.png", "red.png", "green.png"})
        WriteWholeFile(dir + "/" + file, ReadWholeFile(kFixtures + "/" + file));
    EnterDirectory(dir);
    Game game = FixtureGame();
    game.nomsImages = {"rouge", "vert", "absent", "encore", "absent2", "toujours"};
    game.fichiersImages = {"red.png", "green.png", "nothere.png", "red.png", "nothere.png", "red.png"};
    game.scenes[0].objets[0].animations.Edit()[0].images = {"rouge;vert;encore;toujours", "absent;absent2"};
    GameIG resources;
    ASSERT_TRUE(LoadImages(game, resources));
    const std::string log = TakeLog();
    // The line break ends the searched text on purpose: without it, the line for "absent2" would
    // match as well. Both lines are expected because a failure is reported for the name, even when
    // the file already failed for another.
    EXPECT_NE(log.find("N'a pas pu charger le fichier nothere.png pour l'image nommé absent\n"), std::string::npos);
    EXPECT_NE(log.find("N'a pas pu charger le fichier nothere.png pour l'image nommé absent2\n"), std::string::npos);
    const uint8_t* red = resources.images[0].GetPixelsPtr();
    ASSERT_NE(red, nullptr);
    // The resources keep an image for each name, and those of one file share its pixels. The
    // addresses of the pixels are compared here, those of the images further down.
    EXPECT_EQ(resources.images[3].GetPixelsPtr(), red);
    EXPECT_EQ(resources.images[5].GetPixelsPtr(), red);
    EXPECT_NE(resources.images[1].GetPixelsPtr(), red);
    EXPECT_EQ(resources.images[3].GetPixel(5, 5), Color(255, 0, 0, 255));

    ASSERT_EQ(std::remove("Vide.png"), 0);
    SceneIG scene;
    // The default image now exists in the resources alone, so a load that read the file again
    // would fail here.
    ASSERT_TRUE(LoadScene(game, 0, &scene, nullptr, resources));
    ASSERT_EQ(scene.images.size(), 6u);
    EXPECT_EQ(scene.images[0], &resources.images[0]);
    // Entries 3 and 5 point to the first image made from red.png, not to their own slots. Entries
    // 2 and 4 also name one file, but it failed, so they point to their own slots.
    EXPECT_EQ(scene.images[3], &resources.images[0]);
    EXPECT_EQ(scene.images[5], &resources.images[0]);
    EXPECT_EQ(scene.images[1], &resources.images[1]);
    EXPECT_EQ(scene.images[2], &resources.images[2]);
    EXPECT_EQ(scene.images[4], &resources.images[4]);
    const std::vector<Sprite>& shown = scene.objectDefinitions[0].animations[0].sprites[0];
    ASSERT_EQ(shown.size(), 4u);
    // In the text "rouge;vert;encore;toujours", the names at 0, 2 and 3 stand for red.png, so
    // these sprites hold one image address.
    EXPECT_EQ(shown[2].GetImage(), shown[0].GetImage());
    EXPECT_EQ(shown[3].GetImage(), shown[0].GetImage());
}

TEST_F(Loading, SceneBeyondTheListChangesNothing) {
    EnterDirectory(kFixtures);
    Game game = FixtureGame();
    GameIG resources;
    SceneIG scene;
    ColourWindow window;
    // The game has one scene, so 1 is the first index past the end. The images were not loaded
    // either, yet the log names just the scene: the index is checked before the default image.
    EXPECT_FALSE(LoadScene(game, 1, &scene, &window, resources));
    EXPECT_EQ(TakeLog(), "Chargement : La scène à charger n'existe pas\n");
    // 125 is the value a new scene starts with; the game's 300 was not copied.
    EXPECT_EQ(scene.data.r, 125);
    EXPECT_EQ(window.background, Color(0, 0, 0, 0));
    EXPECT_TRUE(scene.objectDefinitions.empty());
}

TEST_F(Loading, MissingDefaultImageStopsBothLoaders) {
    EnterDirectory(MakeTempDir());
    const Game game = FixtureGame();
    GameIG resources;
    EXPECT_FALSE(LoadImages(game, resources));
    // No line about a named image appears, so the default image is tried first and its failure
    // ends the load.
    EXPECT_EQ(TakeLog(), "Chargement : N'a pas pu charger l'image par défaut\n");
    EXPECT_TRUE(resources.images.empty());

    SceneIG scene;
    ColourWindow window;
    // The resources are as the failed LoadImages left them, without a default image, which is
    // enough for LoadScene to refuse.
    EXPECT_FALSE(LoadScene(game, 0, &scene, &window, resources));
    EXPECT_EQ(TakeLog(), "Chargement : N'a pas pu charger l'image par défaut\n");
    // The colour is set before the check; nothing else is filled.
    EXPECT_EQ(scene.data.r, 300);
    EXPECT_EQ(window.background, Color(44, 255, 7, 255));
    EXPECT_TRUE(scene.imageNames.empty());
    EXPECT_TRUE(scene.objectDefinitions.empty());
    EXPECT_TRUE(scene.objects.empty());
    EXPECT_TRUE(scene.events.empty());
}

} // namespace
