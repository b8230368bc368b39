// Loading: the game's images, decoded once for the whole run, and one scene of the game into the live scene
// (its colour, the sprites of its objects, its initial objects and its events), with progress and problems
// written to the log.
#include "scene/Loading.h"

#include <filesystem>
#include <map>
#include <optional>
#include <unordered_map>

#include "base/Fallbacks.h"
#include "base/Log.h"
#include "base/algo.h"
#include "events/Chercher.h"
#include "events/EventProgram.h"
#include "events/EventTables.h"
#include "platform/Window.h"

namespace {

// Decodes the game's images into the shared resources, then fills the live scene from the
// description of one scene. LoadImages must run before LoadScene, which pairs the decoded images
// with their names by position. LoadScene puts the sprites into the object definitions, copies
// those definitions to make the placed objects, and prepares the events last. An image that is not
// found or does not load gives way to the default one, whereas a default image that does not load
// makes either function return false.
const char* const kDefaultImageFile = "Vide.png";

// A sprite as the loader makes them: the whole image at (0, 0), unscaled, unrotated, white.
Sprite LoadedSprite(const Image* image) {
    Sprite s(image);
    s.SetPosition(0, 0);
    s.SetScale(1, 1);
    s.SetRotation(0);
    s.SetColor(Color(255, 255, 255, 255));
    return s;
}

// Adds to direction k of animation j of `definition` one sprite per image named in `text` (names separated by
// ";"), or one default sprite when the text names nothing.
void BuildDirection(Object& definition, int j, int k, const std::string& text, SceneIG* scene,
                    const GameIG& resources) {
    std::vector<std::string> names;
    SpliterV(&names, text, ';');
    for (const std::string& name : names) {
        const int p = ChercherImage(&scene->imageNames, name);
        const Image* image = &resources.defaultImage;
        if (p >= 0 && static_cast<size_t>(p) < scene->images.size()) {
            image = scene->images[static_cast<size_t>(p)];
        } else {
            ReportFallback(Mistake::UnknownImage, [&] {
                return "object \"" + definition.nom + "\": no image is named \"" + name +
                       "\" (the default image is drawn)";
            });
            scene->data.errorReport.Add("L'image \"" + name + "\" pour l'objet nommé \"" + definition.nom +
                                            "\" n'a pas pu être trouvée.",
                                        name, definition.nom, -1, 2);
        }
        definition.AddSprite(LoadedSprite(image), j, k);
    }
    if (names.empty())
        definition.AddSprite(LoadedSprite(&resources.defaultImage), j, k);
}

} // namespace

bool LoadImages(const Game& game, GameIG& resources) {
    // Every image decoded is held for the whole run: together they stay within the game's image budget.
    DecodeBudget budget = ImageBudget();
    if (!resources.defaultImage.LoadFromFile(kDefaultImageFile, &budget)) {
        EcrireLog("Chargement", "N'a pas pu charger l'image par défaut");
        return false;
    }
    budget.used += resources.defaultImage.PixelBytes();
    resources.images.reserve(resources.images.size() + game.nomsImages.size());
    if (game.nomsImages.size() != game.fichiersImages.size())
        ReportFallback(Mistake::ImageUnpaired, [&] {
            return "the game names " + std::to_string(game.nomsImages.size()) + " images and " +
                   std::to_string(game.fichiersImages.size()) + (game.fichiersImages.size() == 1 ? " file" : " files") +
                   ": an Image without its nom or its fichier pairs the images after it with their "
                   "neighbours' files";
        });
    // Each file is decoded once, however many images name it: the others share its pixels. The value is the
    // image decoded from it, or -1 when it did not load.
    std::map<std::string, long> tried;
    for (size_t i = 0; i < game.nomsImages.size(); ++i) {
        resources.images.push_back(resources.defaultImage);
        const std::string& name = game.nomsImages[i];
        MessageLoading("Chargement des images : " + name);
        // A name without a file at its position is an image that cannot be loaded.
        const std::string file = i < game.fichiersImages.size() ? game.fichiersImages[i] : std::string();
        const auto before = tried.find(file);
        bool loaded = false;
        if (before != tried.end()) {
            if (before->second >= 0)
                resources.images.back() = resources.images[static_cast<size_t>(before->second)];
            loaded = before->second >= 0;
        } else if (!file.empty()) {
            loaded = resources.images.back().LoadFromFile(file, &budget);
            if (loaded)
                budget.used += resources.images.back().PixelBytes();
            tried.emplace(file, loaded ? static_cast<long>(i) : -1);
        }
        if (!loaded) {
            EcrireLog("Chargement images", "N'a pas pu charger le fichier " + file + " pour l'image nommé " + name);
            if (ActiveFallbackWatcher()) {
                // Looked up, not opened: opening a named pipe would wait for a writer.
                std::error_code error;
                const bool exists = !file.empty() && std::filesystem::exists(file, error);
                ReportFallback(exists ? Mistake::UndecodableImage : MissingFileCode(file, Mistake::MissingImage), [&] {
                    return "image " + name + ": \"" + file + "\" did not load: the default image is drawn";
                });
            }
        }
    }
    resources.defaultImageLoaded = true;
    return true;
}

bool LoadScene(const Game& game, unsigned n, SceneIG* scene, Window* window, GameIG& resources) {
    if (n >= game.scenes.size()) {
        MessageLoading("La scène à charger n'existe pas");
        return false;
    }
    const Scene& source = game.scenes[n];

    scene->data.r = source.r;
    scene->data.v = source.v;
    scene->data.b = source.b;
    if (source.r < 0 || source.r > 255 || source.v < 0 || source.v > 255 || source.b < 0 || source.b > 255)
        ReportFallback(Mistake::ColourRange, [&] {
            return "scene \"" + source.nom + "\": background colour " + std::to_string(source.r) + ";" +
                   std::to_string(source.v) + ";" + std::to_string(source.b) + " is drawn as " +
                   std::to_string(static_cast<uint8_t>(source.r)) + ";" +
                   std::to_string(static_cast<uint8_t>(source.v)) + ";" +
                   std::to_string(static_cast<uint8_t>(source.b));
        });
    if (window)
        window->SetBackgroundColor(
            Color(static_cast<uint8_t>(source.r), static_cast<uint8_t>(source.v), static_cast<uint8_t>(source.b), 255));

    // The default image was decoded once for the run by LoadImages.
    if (!resources.defaultImageLoaded) {
        EcrireLog("Chargement", "N'a pas pu charger l'image par défaut");
        if (ActiveFallbackWatcher()) {
            std::error_code error;
            const bool exists = std::filesystem::exists(kDefaultImageFile, error);
            ReportFallback(exists ? Mistake::UndecodableImage : Mistake::MissingImage, [&] {
                return std::string("default image \"") + kDefaultImageFile + "\" did not load: scene \"" + source.nom +
                       "\" is not loaded and nothing plays";
            });
        }
        return false;
    }

    // The scene refers to the run's images instead of copying them: they never change once loaded. Images decoded
    // from one file are one image here, so that their sprites share one texture too.
    scene->imageNames = game.nomsImages;
    scene->images.clear();
    scene->images.reserve(resources.images.size());
    std::unordered_map<const uint8_t*, const Image*> byPixels;
    for (const Image& image : resources.images) {
        const uint8_t* pixels = image.GetPixelsPtr();
        const bool shared = pixels && pixels != resources.defaultImage.GetPixelsPtr();
        scene->images.push_back(shared ? byPixels.emplace(pixels, &image).first->second : &image);
    }
    scene->objectDefinitions = source.objets;

    std::optional<LogBurst> lines; // a line for each object described and each placed, written together
    lines.emplace();
    for (size_t i = 0; i < source.objets.size(); ++i) {
        const Object& described = source.objets[i];
        MessageLoading("Chargement des images de l'objet : " + described.nom);
        Object& definition = scene->objectDefinitions[i];
        for (size_t j = 0; j < described.animations.size(); ++j) {
            const std::vector<std::string>& directions = described.animations[j].images;
            for (size_t k = 0; k < directions.size(); ++k)
                BuildDirection(definition, static_cast<int>(j), static_cast<int>(k), directions[k], scene, resources);
        }
    }

    // Each placement finds its definition by name: the first one of that name, as a search of the list would.
    std::unordered_map<std::string, int> definitionOf;
    definitionOf.reserve(scene->objectDefinitions.size());
    for (size_t i = 0; i < scene->objectDefinitions.size(); ++i)
        definitionOf.emplace(scene->objectDefinitions[i].nom, static_cast<int>(i));
    scene->objects.reserve(scene->objects.size() + source.positions.size());
    for (const Position& placement : source.positions) {
        MessageLoading("Positionnement de l'objet : " + placement.nom);
        const auto named = definitionOf.find(placement.nom);
        const int d = named == definitionOf.end() ? -1 : named->second;
        if (d < 0) {
            ReportFallback(Mistake::UnknownPlacement, [&] {
                return "a placement names \"" + placement.nom +
                       "\", which the scene does not define (nothing is placed)";
            });
            scene->data.errorReport.Add("N'a pas pu trouver et positionner l'objet nommé " + placement.nom +
                                            " ( N'existe pas dans la liste des objets de la scène",
                                        "", placement.nom, -1, 2);
            continue;
        }
        scene->objects.push_back(scene->objectDefinitions[static_cast<size_t>(d)]);
        Object& o = scene->objects.back();
        o.x = placement.x;
        o.y = placement.y;
        o.direc = static_cast<unsigned>(placement.direction);
        o.plan = placement.plan;
        if (!o.SetAnim(placement.animation)) {
            const bool known =
                placement.animation >= 0 && static_cast<size_t>(placement.animation) < o.animations.size();
            ReportFallback(known ? Mistake::UnknownDirection : Mistake::UnknownAnimation, [&] {
                return "placement of " + o.nom + ": animation " + std::to_string(placement.animation) + ", direction " +
                       std::to_string(placement.direction) + " refused";
            });
        }
    }

    lines.reset();

    scene->events = source.events;
    CheckEventParameters(source.nom, scene->events);
    CompileEvents(*scene, &game.scenes);

    MessageLoading("Chargement de la scène terminé");
    return true;
}

// Compares the names in order, so the first of several equal names wins. A null list is logged and
// answered with -1, like a name that is not there.
int ChercherImage(const std::vector<std::string>* names, const std::string& name) {
    if (names) {
        for (size_t i = 0; i < names->size(); ++i)
            if ((*names)[i] == name)
                return static_cast<int>(i);
    }
    EcrireLog("Chercher Image", "L'image nommé \"" + name + "\" n'a pas pu être trouvée.");
    return -1;
}

void MessageLoading(const std::string& text) {
    EcrireLog("Chargement", text);
}
