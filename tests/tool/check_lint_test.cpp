// ludovant-tool check as a linter: a clean maker's game checks clean, and each kind of mistake, made once in
// that game, is named in one line (where, level, code, what was found, what to write instead).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "base/Mistakes.h"
#include "support/Process.h"

namespace {

std::string Fixture(const std::string& name) {
    return std::string(LUDOVANT_FIXTURES) + "/lint/" + name;
}

// A folder holding the clean game, changed by replacing `find` (which must occur once) with `replace`, beside
// the image and sound files it names.
std::string GameFolder(const std::string& find = "", const std::string& replace = "") {
    const std::string dir = MakeTempDir();
    std::string xml = ReadWholeFile(Fixture("pong.xml"));
    if (!find.empty()) {
        // The text is looked up before anything is written. A missing text is reported and leaves
        // the game as it was, since std::string::replace at npos would throw. A text found twice
        // is reported too: replace changes the first one, and the finding the row expects might
        // concern the other.
        const size_t at = xml.find(find);
        // EXPECT and not ASSERT: gtest's ASSERT macros leave the function without a value, which
        // does not compile in one that returns a string.
        EXPECT_NE(at, std::string::npos) << find;
        EXPECT_EQ(xml.find(find, at + 1), std::string::npos) << "more than one " << find;
        if (at != std::string::npos)
            xml.replace(at, find.size(), replace);
    }
    WriteWholeFile(dir + "/pong.xml", xml);
    std::filesystem::create_directories(dir + "/images");
    std::filesystem::create_directories(dir + "/sons");
    // Files the player decodes: the checker decodes them as it does.
    const std::string demo = std::string(LUDOVANT_SOURCE_DIR) + "/examples/demo/";
    // One picture and one sound stand behind all the names of the two lists below: the rows turn
    // on names, paths and numbers, not on what a file shows. Vide.png and vide.png are two files,
    // and check reports either one as missing when it is not beside the game.
    const std::string image = ReadWholeFile(demo + "images/etoile.png"), sound = ReadWholeFile(demo + "sons/clic.wav");
    for (const char* file : {"Vide.png", "vide.png", "images/balle.png", "images/raquette.png", "images/mur.png"})
        WriteWholeFile(dir + "/" + file, image);
    for (const char* file : {"sons/boing.wav", "sons/perdu.wav", "sons/musique.wav"})
        WriteWholeFile(dir + "/" + file, sound);
    return dir;
}

// A row for EachMistakeIsNamedOnceWithWhereWhatAndFix: GameFolder makes one edit in pong.xml, and
// check's whole standard output must then be `line` and a newline. Because `find` has to occur
// once, it often carries its neighbours along, such as the parameters before a comparison, to tell
// one event from another. An edit that draws two findings holds both in `line`, parted by a
// newline, as the condition without a Type does.
struct MistakeCase {
    const char* code;
    // Written as in the game file, so with XML's escapes: a comparison given as =&lt; here is
    // shown as =< in `line`.
    std::string find;
    std::string replace;
    std::string line; // the one line check prints
};

// One mistake a game maker makes, of each kind the checker names.
const std::vector<MistakeCase> kCases = {
    {"bad-event-type", "<Type value=\"OR\"/>", "<Type value=\"or\"/>",
     "scene \"Jeu\", event 6: error bad-event-type: event type \"or\" is neither AND nor OR: the actions run in every "
     "frame, whatever the conditions; write \"OR\""},
    {"unknown-key", "value=\"Right\"", "value=\"right\"",
     "scene \"Jeu\", event 1, condition 0 \"KeyPressed\", parameter 0: error unknown-key: \"right\" is no key name "
     "(the condition is never true); write \"Right\""},
    {"unknown-key", "value=\"Space\"", "value=\"Enter\"",
     "scene \"Titre\", event 2, condition 0 \"KeyPressed\", parameter 0: error unknown-key: \"Enter\" is no key name "
     "(the condition is never true); write \"Return\""},
    {"unknown-button", "value=\"Left\"/></Condition>\n<Condition><Type value=\"SourisSurObjet\"",
     "value=\"left\"/></Condition>\n<Condition><Type value=\"SourisSurObjet\"",
     "scene \"Jeu\", event 8, condition 0 \"SourisBouton\", parameter 0: error unknown-button: \"left\" is no mouse "
     "button name (the condition is never true); write \"Left\""},
    {"bad-comparison", "<Parametre value=\"10\"/><Parametre value=\"&gt;=\"/></Condition>\n<Condition>",
     "<Parametre value=\"10\"/><Parametre value=\"==\"/></Condition>\n<Condition>",
     "scene \"Jeu\", event 7, condition 0 \"VarScene\", parameter 2: error bad-comparison: \"==\" is no comparison "
     "(the comparison fails for every object); write \"=\""},
    {"bad-comparison", "\"480\"/><Parametre value=\"&gt;=\"", "\"480\"/><Parametre value=\"=&lt;\"",
     "scene \"Jeu\", event 6, condition 0 \"PosY\", parameter 2: error bad-comparison: \"=<\" is no comparison (the "
     "comparison fails for every object); write \"<=\""},
    {"bad-operator", "\"score\"/><Parametre value=\"1\"/><Parametre value=\"+\"",
     "\"score\"/><Parametre value=\"1\"/><Parametre value=\"+=\"",
     "scene \"Jeu\", event 3, action 2 \"ModVarScene\", parameter 2: error bad-operator: \"+=\" is no operator (the "
     "value is left unchanged; a new variable stays 0); write \"+\""},
    {"bad-operator", "\"vitesse\"/><Parametre value=\"1.05\"/><Parametre value=\"*\"",
     "\"vitesse\"/><Parametre value=\"1.05\"/><Parametre value=\"x\"",
     "scene \"Jeu\", event 5, action 0 \"ModVarScene\", parameter 2: error bad-operator: \"x\" is no operator (the "
     "value is left unchanged; a new variable stays 0); write \"*\""},
    {"unbalanced-brackets", "\"OBJ(Balle[longueur])*(VAL(vitesse[])-1)\"", "\"OBJ(Balle[longueur])*(VAL(vitesse[])-1\"",
     "scene \"Jeu\", event 5, action 1 \"AddForceAL\", parameter 2: error unbalanced-brackets: "
     "\"OBJ(Balle[longueur])*(VAL(vitesse[])-1\" leaves 1 bracket open (it gives the error value); write "
     "\"OBJ(Balle[longueur])*(VAL(vitesse[])-1)\""},
    {"decimal-comma", "\"vitesse\"/><Parametre value=\"1.05\"/><Parametre value=\"=\"",
     "\"vitesse\"/><Parametre value=\"1,05\"/><Parametre value=\"=\"",
     "scene \"Jeu\", event 0, action 1 \"ModVarScene\", parameter 1: error decimal-comma: \"1,05\": a comma makes a "
     "list, whose value is its last member (it reads as 5); write \"1.05\""},
    {"unknown-function", "\"-300\"", "\"-speed*300\"",
     "scene \"Jeu\", event 2, action 0 \"AddForceXY\", parameter 1: error unknown-function: \"-speed*300\": "
     "\"speed\" is no function or constant (it gives the error value); write OBJ(speed[x]) for an object's value, "
     "VAL(speed[]) for a scene variable"},
    {"unknown-function", "\"Raquette\"/><Parametre value=\"300\"/><Parametre value=\"0\"/><Parametre value=\"0\"",
     "\"Raquette\"/><Parametre value=\"300\"/><Parametre value=\"0\"/><Parametre value=\"permanent\"",
     "scene \"Jeu\", event 1, action 0 \"AddForceXY\", parameter 3: error unknown-function: \"permanent\" is no "
     "number, function or constant (it gives the error value); write 0 (one frame) or 1 (forever)"},
    {"bad-expression", "\"VAL(SourisX[])-40\"", "\"VAL(SourisX[])-4e1\"",
     "scene \"Jeu\", event 8, action 0 \"MettreX\", parameter 1: error bad-expression: \"VAL(SourisX[])-4e1\": an "
     "exponent takes a capital E (it gives the error value); write \"VAL(SourisX[])-4E1\""},
    {"bad-expression", "\"VAL(SourisX[])-40\"", "\"VAL(SourisX[])-\"",
     "scene \"Jeu\", event 8, action 0 \"MettreX\", parameter 1: error bad-expression: \"VAL(SourisX[])-\" does not "
     "read as a number (it gives the error value)"},
    {"unknown-object", "<Parametre value=\"Raquette\"/><Parametre value=\"-300\"/>",
     "<Parametre value=\"Raquete\"/><Parametre value=\"-300\"/>",
     "scene \"Jeu\", event 2, action 0 \"AddForceXY\", parameter 0: error unknown-object: no object of the scene is "
     "named \"Raquete\"; write \"Raquette\""},
    {"unknown-object", "OBJ(Balle[angle])", "OBJ(balle[angle])",
     "scene \"Jeu\", event 5, action 1 \"AddForceAL\", parameter 1: error unknown-object: \"OBJ(balle[angle])\": no "
     "object of the scene is named \"balle\" (it reads 0); write \"Balle\""},
    {"missing-brackets", "\"VAL(SourisX[])-40\"", "\"VAL(SourisX)-40\"",
     "scene \"Jeu\", event 8, action 0 \"MettreX\", parameter 1: error missing-brackets: \"VAL(SourisX)\" has no "
     "[...] before its ')' (it reads 0); write \"VAL(SourisX[])-40\""},
    {"loc-nothing-selected",
     "<Type value=\"PosX\" loc=\"false\" Contraire=\"false\"/><Parametre value=\"Raquette\"/><Parametre "
     "value=\"560\"/>",
     "<Type value=\"PosX\" loc=\"true\" Contraire=\"false\"/><Parametre value=\"Raquette\"/><Parametre "
     "value=\"560\"/>",
     "scene \"Jeu\", event 1, condition 1 \"PosX\", parameter 0: warning loc-nothing-selected: loc=\"true\" but no "
     "earlier condition of the event selects a \"Raquette\" (the condition finds no object: it is always false); "
     "write loc=\"false\""},
    {"unset-variable", "Score : CAL&quot;VAL(score[])", "Score : CAL&quot;VAL(scroe[])",
     "scene \"Jeu\", event 9, action 0 \"EcrireTexte\", parameter 0: warning unset-variable: \"VAL(scroe[])\": scene "
     "variable \"scroe\" is read but no ModVarScene of the scene sets it (it reads 0); write \"score\""},
    {"unset-variable", "<Parametre value=\"Balle\"/><Parametre value=\"rebonds\"/><Parametre value=\"10\"/>",
     "<Parametre value=\"Balle\"/><Parametre value=\"rebond\"/><Parametre value=\"10\"/>",
     "scene \"Jeu\", event 7, condition 1 \"VarObjet\", parameter 1: warning unset-variable: object variable "
     "\"rebond\" is read but no ModVarObjet of the scene sets it (it reads 0); write \"rebonds\""},
    {"unset-variable", "\"Pong : Espace pour jouer\"", "\"Dernier score : CAL&quot;VAL(score[])&quot;\"",
     "scene \"Titre\", event 1, action 0 \"EcrireTexte\", parameter 0: warning unset-variable: \"VAL(score[])\": "
     "scene variable \"score\" is read but no ModVarScene of the scene sets it (it reads 0: scene \"Jeu\" sets it, "
     "but scene variables do not survive a scene change)"},
    // An element without Type is skipped by the reader: the conditions after it are counted as the player counts
    // them.
    {"loose-boolean",
     "<Condition><Type value=\"KeyPressed\" loc=\"false\" Contraire=\"false\"/><Parametre "
     "value=\"Right\"/></Condition>\n<Condition><Type value=\"PosX\" loc=\"false\" Contraire=\"false\"/>",
     "<Condition><Parametre value=\"Right\"/></Condition>\n<Condition><Type value=\"KeyPressed\" loc=\"false\" "
     "Contraire=\"false\"/><Parametre value=\"Right\"/></Condition>\n<Condition><Type value=\"PosX\" "
     "loc=\"false\" Contraire=\"False\"/>",
     "line 86: warning reader: Chargement : Aucune informations sur les param\xC3\xA8tres d'une condition d'un "
     "\xC3\xA9v\xC3\xA8nement (a condition has no Type element: it is skipped)\nscene \"Jeu\", event 1, condition 1 "
     "\"PosX\": warning loose-boolean: "
     "Contraire=\"False\" reads as false; write \"false\""},
    {"colour-range", "<Scene nom=\"Titre\" r=\"0\" v=\"0\" b=\"40\"", "<Scene nom=\"Titre\" r=\"0\" v=\"0\" b=\"300\"",
     "scene \"Titre\", background colour: warning colour-range: the background colour has a component outside 0 to "
     "255 (b=\"300\" is drawn as 44); write numbers from 0 to 255"},
    {"window-size", "<WindowW value=\"640\"/>", "<WindowW value=\"20000\"/>",
     "Info/WindowW: warning window-size: WindowW 20000 is outside 1 to 8192 (the window is 8192 pixels, the game's "
     "view stays 20000); write a size from 1 to 8192"},
    {"unset-timer", "\"5\"/><Parametre value=\"acceleration\"", "\"5\"/><Parametre value=\"accel\"",
     "scene \"Jeu\", event 5, condition 0 \"Timer\", parameter 1: warning unset-timer: no ResetTimer of the scene "
     "starts timer \"accel\" (the condition holds in every frame)"},
    {"bad-colour", "\"255;200;0\"", "\"255,200,0\"",
     "scene \"Jeu\", event 9, action 0 \"EcrireTexte\", parameter 3: error bad-colour: colour \"255,200,0\" has 1 "
     "part separated by ';' (it is drawn white); write \"255;200;0\""},
    {"bad-colour", "\"255;200;0\"", "\"#ff8000\"",
     "scene \"Jeu\", event 9, action 0 \"EcrireTexte\", parameter 3: error bad-colour: colour \"#ff8000\" has 1 part "
     "separated by ';' (it is drawn white); write red;green;blue, three numbers from 0 to 255"},
    {"bad-colour", "\"255;200;0\"", "\"200;100\"",
     "scene \"Jeu\", event 9, action 0 \"EcrireTexte\", parameter 3: error bad-colour: colour \"200;100\" has 2 "
     "parts separated by ';' (it is drawn white); write red;green;blue, three numbers from 0 to 255"},
    {"colour-range", "\"255;200;0\"", "\"300;-5;128\"",
     "scene \"Jeu\", event 9, action 0 \"EcrireTexte\", parameter 3: warning colour-range: colour \"300;-5;128\" has "
     "a component outside 0 to 255 (\"300\" is drawn as 44, \"-5\" is drawn as 251); write \"255;0;128\""},
    {"bad-boolean",
     "<Type value=\"PosX\" loc=\"false\" Contraire=\"false\"/><Parametre value=\"Raquette\"/><Parametre value=\"0\"",
     "<Type value=\"PosX\" loc=\"false\" Contraire=\"True\"/><Parametre value=\"Raquette\"/><Parametre value=\"0\"",
     "scene \"Jeu\", event 2, condition 1 \"PosX\": error bad-boolean: Contraire=\"True\" reads as false (the "
     "condition is not negated); write \"false\" to keep what plays, \"true\" for what \"True\" says"},
    {"bad-boolean", "<Action><Type value=\"Ecarter\" loc=\"true\"/>", "<Action><Type value=\"Ecarter\" loc=\"False\"/>",
     "scene \"Jeu\", event 3, action 1 \"Ecarter\": error bad-boolean: loc=\"False\" reads as true; write \"true\" "
     "to keep what plays, \"false\" for what \"False\" says"},
    {"loose-boolean", "<Action><Type value=\"Ecarter\" loc=\"true\"/>",
     "<Action><Type value=\"Ecarter\" loc=\"True\"/>",
     "scene \"Jeu\", event 3, action 1 \"Ecarter\": warning loose-boolean: loc=\"True\" reads as true; write \"true\""},
    {"loose-number", "<WindowW value=\"640\"/>", "<WindowW value=\"640px\"/>",
     "Info/WindowW: warning loose-number: value=\"640px\" reads as 640; write \"640\""},
    {"loose-number", "<Objet nom=\"Balle\" x=\"320\"", "<Objet nom=\"Balle\" x=\"320,5\"",
     "scene \"Jeu\", placement 0 \"Balle\": warning loose-number: x=\"320,5\" reads as 320; write \"320.5\""},
    {"missing-sound", "\"sons/boing.wav\"", "\"sons/Boing.wav\"",
     "scene \"Jeu\", event 3, action 4 \"PlaySound\", parameter 0: error missing-sound: file \"sons/Boing.wav\" does "
     "not exist (the sound is silent); write \"sons/boing.wav\""},
    {"missing-image", "\"images/mur.png\"", "\"images/Mur.png\"",
     "game: error missing-image: image \"mur\": file \"images/Mur.png\" is missing; write \"images/mur.png\""},
    {"unknown-image", "Images=\"mur\"", "Images=\"murs\"",
     "scene \"Jeu\", object \"Mur\", animation 0, direction 0: error unknown-image: no image is named \"murs\"; write "
     "\"mur\""},
    {"unknown-placement", "<Objet nom=\"Raquette\" x=", "<Objet nom=\"Raquettes\" x=",
     "scene \"Jeu\": error unknown-placement: a placement names \"Raquettes\", which the scene does not define; write "
     "\"Raquette\""},
    {"unknown-scene", "<Parametre value=\"Jeu\"/>", "<Parametre value=\"jeu\"/>",
     "scene \"Titre\", event 2, action 0 \"Scene\", parameter 0: error unknown-scene: no scene is named \"jeu\"; "
     "write \"Jeu\""},
    {"unknown-condition", "\"DepartScene\"", "\"DebutScene\"",
     "scene \"Jeu\", event 0, condition 0 \"DebutScene\": error unknown-condition: unknown condition name "
     "\"DebutScene\" (the condition is always false); write \"DepartScene\""},
    {"unknown-action", "\"ChangePlan\"", "\"changePlan\"",
     "scene \"Jeu\", event 7, action 1 \"changePlan\": error unknown-action: unknown action name \"changePlan\" (the "
     "action is skipped); write \"ChangePlan\""},
    {"parameter-count", "<Parametre value=\"Balle\"/><Parametre value=\"3\"/>", "<Parametre value=\"3\"/>",
     "scene \"Jeu\", event 7, action 1 \"ChangePlan\": error parameter-count: 1 parameter, the action reads 2 (the "
     "action is skipped)"},
    {"extra-parameters", "<Parametre value=\"Balle\"/><Parametre value=\"3\"/>",
     "<Parametre value=\"Balle\"/><Parametre value=\"3\"/><Parametre value=\"0\"/>",
     "scene \"Jeu\", event 7, action 1 \"ChangePlan\": warning extra-parameters: 3 parameters, the action reads 2 "
     "(the others are not read)"},
    {"bad-channel", "\"sons/perdu.wav\"/><Parametre value=\"1\"", "\"sons/perdu.wav\"/><Parametre value=\"16\"",
     "scene \"Jeu\", event 6, action 0 \"PlaySoundCanal\", parameter 1: error bad-channel: channel \"16\" is outside 0 "
     "to 15; write a channel from 0 to 15"},
    {"utf8-file", "Un joueur", "Zo\xC3\xA9",
     "game: error utf8-file: the file holds UTF-8 sequences, which the player reads as ISO-8859-1 (the first, on line "
     "6: \"\xC3\xA9\" shows as \"\xC3\x83\xC2\xA9\"); write the file saved as ISO-8859-1 (Latin-1)"},
    {"reader", "<WindowH value=\"480\"/>\n", "",
     "line 4: warning reader: Chargement : Les informations concernant la hauteur manquent. (Info has no WindowH: "
     "the window is 600 pixels high)"},
};

// --- Fallbacks: what the player does silently, named by check and shown by a headless run -----------------

// A condition or an action element, parameters in order.
std::string Call(const char* element, const std::string& name, const std::vector<std::string>& params,
                 const std::string& flags) {
    // The texts go in as they are, so the caller escapes what XML reserves: > is passed as &gt;
    // and a quote as &quot;. A name Timer with the parameters 1 and pause gives one element with
    // its Type first and two Parametre elements after it, in that order. Messages such as
    // "parameter 1" count in this order from 0, which makes pause parameter 1.
    std::string out = std::string("<") + element + "><Type value=\"" + name + "\" " + flags + "/>";
    for (const std::string& p : params)
        out += "<Parametre value=\"" + p + "\"/>";
    return out + "</" + element + ">";
}
// The negation flag is a text and not a bool, so that a case can write "True" or "False" with a
// capital and test how the reader takes it. Parameters may be left out, as for DepartScene.
std::string Cond(const std::string& name, const std::vector<std::string>& params = {},
                 const char* contraire = "false") {
    return Call("Condition", name, params, std::string("loc=\"false\" Contraire=\"") + contraire + "\"");
}
// An action has no Contraire flag. With loc "true" it works on the objects the event's conditions
// selected, with "false" on every object of that name in the scene; the loc-missing cases turn on
// this difference.
std::string Act(const std::string& name, const std::vector<std::string>& params, const char* loc = "false") {
    return Call("Action", name, params, std::string("loc=\"") + loc + "\"");
}
// A condition that looks among the objects an earlier condition of the same event selected. Where
// none selected such an object it finds nothing and is false, which the loc-nothing-selected case
// expects.
std::string LocalCond(const std::string& name, const std::vector<std::string>& params) {
    return Call("Condition", name, params, "loc=\"true\" Contraire=\"false\"");
}
// The type is fixed to AND; a case about an OR event or a bad type writes its Event element by
// hand. Empty actions are allowed: an event that tests a variable and does nothing changes no
// state, but it makes the variable count as read, so that check does not add an unread-variable
// finding to the one under test.
std::string Event(const std::string& conditions, const std::string& actions) {
    return "<Event><Type value=\"AND\"/><Conditions>" + conditions + "</Conditions><Actions>" + actions +
           "</Actions></Event>\n";
}

// One row of EachFallbackIsNamedAndPlaysAsTheFindingSays: `lines` is compared with the whole
// output of check, `proof` and `strict` are searched for in what the run prints. The order of the
// members matters, as the rows fill them by position, and so do the other tests: FallbackCase{"",
// events} leaves no change, three frames, no file removed and no input. CaseFolder reads the
// events, the change and the absent files.
struct FallbackCase {
    const char* code;
    std::string events;             // the scene's events
    std::string find, replace;      // a change elsewhere in the game, when not empty
    std::vector<std::string> lines; // what check prints
    // The text shows the effect itself: a position after the action, a direction that stayed, or
    // the log line of a file that failed. Where nothing can be seen of it, as with a sound that
    // plays here but not in a web page, the proof is just "frame": 3, which says that the run got
    // to its last frame.
    std::string proof;              // what a headless run shows (state dump on standard output, log on error)
    std::string strict;             // what run --strict names, empty when nothing falls back at run time
    // Three frames tell what happens once from what happens in every frame: under a timer
    // condition that holds all the time the hero's x goes from 10 to 13, and under the event type
    // ET the variable n counts to 3. The persistence row takes 60 frames, one second, in which a
    // steady force of 60 would move the hero from 10 to 70.
    int frames = 3;
    std::vector<std::string> absent; // files of the folder removed for this case
    std::string input;               // the keys the run presses, when any
};

// A folder with the small game of tests/fixtures/lint/cases.xml (a hero with two animations, two bricks),
// its events and its change, beside images and sounds the player decodes, and one it does not of each kind.
std::string CaseFolder(const FallbackCase& c) {
    const std::string dir = MakeTempDir();
    std::string xml = ReadWholeFile(Fixture("cases.xml"));
    // 15 is the length of the marker, which the events take the place of. cases.xml has to hold
    // it: replace at npos throws.
    xml.replace(xml.find("<!-- events -->"), 15, c.events);
    // The change comes after the events are in and takes the first match in the whole text, so a
    // `find` that also stood in the events would hit whichever comes first. The row on a rotating
    // animation uses one long stretch, from the hero's animation to its placement, because one
    // replacement has to change the animation's type and the placement's direction together.
    if (!c.find.empty()) {
        const size_t at = xml.find(c.find);
        EXPECT_NE(at, std::string::npos) << c.find;
        if (at != std::string::npos)
            xml.replace(at, c.find.size(), c.replace);
    }
    WriteWholeFile(dir + "/game.xml", xml);
    std::filesystem::create_directories(dir + "/images");
    std::filesystem::create_directories(dir + "/sons");
    const std::string demo = std::string(LUDOVANT_SOURCE_DIR) + "/examples/demo/";
    // The game's two images and the two default ones. A row that does not take them away counts on
    // them, as check would otherwise add missing-image lines to the expected ones.
    for (const char* file : {"Vide.png", "vide.png", "images/a.png", "images/b.png"})
        WriteWholeFile(dir + "/" + file, ReadWholeFile(demo + "images/etoile.png"));
    WriteWholeFile(dir + "/sons/clic.wav", ReadWholeFile(demo + "sons/clic.wav"));
    // The suffixes say image and sound, the contents do not. The undecodable-image and
    // undecodable-sound rows need files that are there but cannot be decoded, which is another
    // finding than a missing file.
    WriteWholeFile(dir + "/images/page.png", "<html><body>404</body></html>\n");
    WriteWholeFile(dir + "/sons/note.wav", "ID3 an MP3 renamed\n");
    WriteWholeFile(dir + "/sons/bip.flac", ReadWholeFile(std::string(LUDOVANT_FIXTURES) + "/sounds/bip.flac"));
    // Two names that differ only in case, with a different sound in each, for the case-clash row.
    // This needs a file system that tells case apart: elsewhere the second write would replace the
    // first and leave one file. The missing-sound row needs the same, as it asks for sons/Clic.wav
    // while the folder has sons/clic.wav.
    WriteWholeFile(dir + "/sons/bip.wav", ReadWholeFile(demo + "sons/clic.wav"));
    WriteWholeFile(dir + "/sons/Bip.wav", ReadWholeFile(demo + "sons/pop.wav"));
    // Done last, so that a row can take away files written above: the missing-image row removes
    // both default images, and the scene then does not load.
    for (const std::string& file : c.absent)
        std::filesystem::remove(dir + "/" + file);
    return dir;
}

// The place many messages begin with: the first action of the first event. Its last nine
// characters are "action 0 ", so kPlace.substr(0, kPlace.size() - 9) followed by "action 1 ..." or
// "condition 0 ..." names another spot of the same event. A change of the wording here has to keep
// those nine characters at the end.
const std::string kPlace = "scene \"Un\", event 0, action 0 ";
// Closes the scene "Un" of the events it follows and opens a scene "Deux" with no objects and no events.
const std::string kSecondScene = "</Events></Scene><Scene nom=\"Deux\" r=\"0\" v=\"0\" b=\"0\" titre=\"Deux\"><Objets>"
                                 "</Objets><Positions></Positions><Events>";

// Built at program start from the strings above, which must stay before it: objects of one file
// are initialised in the order they are written. Some numbers can be followed by hand. A colour
// part wraps round 256, so 300 is drawn as 44 and -5 as 251, while an opacity of 300 stops at 255.
// In the reader row the camera is centred on the hero at (10, 20), so the view's x is 10 - 320/2 =
// -150 and its y is 20 - 600/2 = -280.
const std::vector<FallbackCase> kFallbackCases = {
    {"random-bound",
     Event(Cond("DepartScene"),
           Act("ModVarScene", {"n", "6", "="}) + Act("ModVarScene", {"de", "VAL(random[n])", "="})) +
         Event(Cond("VarScene", {"de", "VAL(n[])", "&lt;"}), ""),
     "",
     "",
     {kPlace.substr(0, kPlace.size() - 9) + "action 1 \"ModVarScene\", parameter 1: error random-bound: "
                                            "\"VAL(random[n])\": the bound of random is read as a whole number "
                                            "written out, not computed (it reads as 0); write a whole number, as "
                                            "VAL(random[10]); for a computed bound, scale a fixed one: "
                                            "VAL(random[1000])*VAL(n[])/1000"},
     "[\"de\", 0]"},
    {"image-unpaired",
     "",
     "<Image nom=\"a\" fichier=\"images/a.png\"/>",
     "<Image nom=\"a\"/>",
     {"Images/Image 0 (line 10): error image-unpaired: image \"a\" has no fichier (the player pairs names and files "
      "in their order: each image after it takes the file of the next one, and the last has no file); write "
      "fichier=\"images/...png\" on it"},
     "N'a pas pu charger le fichier  pour l'image nomm",
     "scene \"Un\" (loading): image-unpaired: the game names 2 images and 1 file: an Image without its nom or its "
     "fichier pairs the images after it with their neighbours' files"},
    {"ignored-loc",
     Event(Cond("DepartScene"), Act("ResetTimer", {"pause"}, "true")),
     "",
     "",
     {kPlace + "\"ResetTimer\": warning ignored-loc: loc=\"true\": \"ResetTimer\" names no object and computes "
               "nothing, so the flag changes nothing (no selection is read); write loc=\"false\""},
     "\"timers\": [\"pause\"]"},
    {"unknown-animation",
     Event(Cond("DepartScene"), Act("ChangeAnimation", {"Hero", "2"})),
     "",
     "",
     {kPlace + "\"ChangeAnimation\", parameter 1: error unknown-animation: animation \"2\": \"Hero\" has 2 animations "
               "(the action is refused: the animation stays); write an animation from 0 to 1"},
     "L'animation n°2 pour l'objet nommé Hero n'a pas pu être trouvée ou est vide",
     "frame 1, scene \"Un\", event 0, action 0: unknown-animation: object Hero refuses animation 2"},
    {"unknown-animation",
     "",
     "direction=\"0\" animation=\"0\" plan=\"1\"",
     "direction=\"0\" animation=\"4\" plan=\"1\"",
     {"scene \"Un\", placement 0 \"Hero\": error unknown-animation: animation 4: \"Hero\" has 2 animations (the "
      "object keeps animation 0); write an animation from 0 to 1"},
     "{\"nom\": \"Hero\", \"x\": 10, \"y\": 20, \"plan\": 1, \"anim\": 0, \"direc\": 0",
     "scene \"Un\" (loading): unknown-animation: placement of Hero: animation 4, direction 0 refused"},
    {"unknown-direction",
     "",
     "direction=\"0\" animation=\"0\" plan=\"1\"",
     "direction=\"5\" animation=\"0\" plan=\"1\"",
     {"scene \"Un\", placement 0 \"Hero\": error unknown-direction: direction 5: animation 0 of \"Hero\" has "
      "directions "
      "0, 1 (the object is drawn with no image); write one of its directions 0, 1"},
     "\"anim\": 0, \"direc\": 5",
     "scene \"Un\" (loading): unknown-direction: placement of Hero: animation 0, direction 5 refused"},
    {"unknown-direction", // a rotating animation too is taken only in a direction it has images for
     "",
     "<Animation typeNormal=\"true\"><Direction Images=\"b\" tempsEntre=\"0.1\" boucle=\"true\"/></Animation></"
     "Animations></Objet>\n<Objet nom=\"Brique\"><Animations><Animation typeNormal=\"true\"><Direction "
     "Images=\"b\" tempsEntre=\"0.1\" "
     "boucle=\"true\"/></Animation></Animations></Objet>\n</Objets>\n<Positions>\n<Objet "
     "nom=\"Hero\" x=\"10\" y=\"20\" direction=\"0\" animation=\"0\"",
     "<Animation typeNormal=\"false\"><Direction Images=\"b\" tempsEntre=\"0.1\" boucle=\"true\"/></Animation></"
     "Animations></Objet>\n<Objet nom=\"Brique\"><Animations><Animation typeNormal=\"true\"><Direction "
     "Images=\"b\" tempsEntre=\"0.1\" "
     "boucle=\"true\"/></Animation></Animations></Objet>\n</Objets>\n<Positions>\n<Objet "
     "nom=\"Hero\" x=\"10\" y=\"20\" direction=\"90\" animation=\"1\"",
     {"scene \"Un\", placement 0 \"Hero\": error unknown-direction: direction 90: animation 1 of \"Hero\" has "
      "directions 0 (the object is drawn with no image); write one of its directions 0"},
     "\"anim\": 0, \"direc\": 90",
     "scene \"Un\" (loading): unknown-direction: placement of Hero: animation 1, direction 90 refused"},
    {"unknown-direction",
     Event(Cond("DepartScene"), Act("ChangeDirection", {"Hero", "3"})),
     "",
     "",
     {kPlace + "\"ChangeDirection\", parameter 1: error unknown-direction: direction \"3\": no animation of \"Hero\" "
               "has it (the action is refused: the direction stays); write one of animation 0's directions 0, 1"},
     "\"nom\": \"Hero\", \"x\": 10, \"y\": 20, \"plan\": 1, \"anim\": 0, \"direc\": 0",
     "event 0, action 0: unknown-direction: object Hero refuses direction 3"},
    {"unknown-sprite",
     Event(Cond("DepartScene"), Act("ChangeSprite", {"Hero", "4"})),
     "",
     "",
     {kPlace + "\"ChangeSprite\", parameter 1: error unknown-sprite: image \"4\": no direction of \"Hero\" has 5 "
               "images (the action is refused: the image stays); write an image index from 0 to 1"},
     "L'image à changer dépasse le nombre d'image de l'animation.",
     "event 0, action 0: unknown-sprite: object Hero refuses image 4"},
    {"opacity-range",
     Event(Cond("DepartScene"), Act("Opacity", {"Hero", "300", "="})),
     "",
     "",
     {kPlace + "\"Opacity\", parameter 1: warning opacity-range: opacity \"300\" is outside 0 to 255 (it is kept at "
               "255); write \"255\""},
     "\"sprite\": 0, \"opacity\": 255",
     "event 0, action 0: opacity-range: opacity 300 is kept within 0 to 255"},
    {"persistence-range",
     Event(Cond("DepartScene"), Act("AddForceXY", {"Hero", "60", "0", "1.5"})),
     "",
     "",
     {kPlace + "\"AddForceXY\", parameter 3: warning persistence-range: persistence \"1.5\" is outside 0 to 1 (the "
               "force grows in every frame); write 0 (one frame), 1 (forever) or a number between them"},
     "\"x\": 87.43708",
     "frame 1, scene \"Un\", event 0, action 0: persistence-range",
     60}, // with persistence 1 it would be 70
    {"colour-range",
     Event(Cond("Toujours"), Act("EcrireTexte", {"a", "1", "1", "300;-5;128", "10"})),
     "",
     "",
     {kPlace + "\"EcrireTexte\", parameter 3: warning colour-range: colour \"300;-5;128\" has a component outside 0 "
               "to 255 (\"300\" is drawn as 44, \"-5\" is drawn as 251); write \"255;0;128\""},
     "\"color\": [44, 251, 128]",
     "event 0, action 0: colour-range"},
    {"colour-extra-parts",
     Event(Cond("Toujours"), Act("EcrireTexte", {"a", "1", "1", "255;200;0;128", "10"})),
     "",
     "",
     {kPlace + "\"EcrireTexte\", parameter 3: warning colour-extra-parts: colour \"255;200;0;128\" has 4 parts "
               "separated by ';': only the first three are read (no transparency); write \"255;200;0\""},
     "\"color\": [255, 200, 0]",
     "event 0, action 0: colour-extra-parts"},
    {"unclosed-cal",
     Event(Cond("Toujours"), Act("EcrireTexte", {"Vies : CAL&quot;2+1 restantes", "1", "1", "255;255;255", "10"})),
     "",
     "",
     {kPlace + "\"EcrireTexte\", parameter 0: error unclosed-cal: \"CAL\"2+1 restantes\" has no closing quote: the "
               "whole rest of the text is read as the expression; write a closing \" after the expression (&quot; "
               "inside the XML attribute)"},
     "\"text\": \"Vies : 1.79769e+308\"",
     "event 0, action 0: unclosed-cal"},
    {"unknown-object",
     Event(Cond("DepartScene"), Act("ModVarScene", {"score", "4", "="}) + Act("MettreX", {"Hero", "OBJ(score[])"})),
     "",
     "",
     {kPlace.substr(0, kPlace.size() - 9) +
      "action 1 \"MettreX\", parameter 1: error unknown-object: \"OBJ(score[])\": "
      "no object of the scene is named \"score\" (it reads 0); write "
      "\"VAL(score[])\" (\"score\" is a scene variable)"},
     "{\"nom\": \"Hero\", \"x\": 0,",
     "unknown-object"},
    {"unknown-function",
     Event(Cond("DepartScene"), Act("ResetTimer", {"chrono"})) +
         Event(Cond("Timer", {"chrono", "2"}), Act("MettreX", {"Hero", "40"})),
     "",
     "",
     {"scene \"Un\", event 1, condition 0 \"Timer\", parameter 0: error unknown-function: \"chrono\" is no number, "
      "function or constant (it gives the error value); write a number: \"chrono\" is a timer's name (parameters "
      "swapped?)",
      "scene \"Un\", event 1, condition 0 \"Timer\", parameter 1: warning unset-timer: no ResetTimer of the scene "
      "starts timer \"2\" (the condition holds in every frame)"},
     "{\"nom\": \"Hero\", \"x\": 40,",
     "event 1, condition 0: unset-timer"},
    {"unclosed-cal",
     Event(Cond("DepartScene"), Act("ModVarScene", {"temps", "5", "="})) +
         Event(Cond("Toujours"), Act("EcrireTexte", {"Temps : CAL&quot;VAL(temps[])", "1", "1", "255;255;255", "10"})),
     "",
     "",
     {"scene \"Un\", event 1, action 0 \"EcrireTexte\", parameter 0: error unclosed-cal: \"CAL\"VAL(temps[])\" has no "
      "closing quote: the whole rest of the text is read as the expression; write a closing \" after the expression "
      "(&quot; inside the XML attribute)"},
     "\"text\": \"Temps : 5\"",
     "unclosed-cal"},
    {"cal-quote",
     Event(Cond("Toujours"), Act("EcrireTexte", {"Vies : CAL'2+1'", "1", "1", "255;255;255", "10"})),
     "",
     "",
     {kPlace + "\"EcrireTexte\", parameter 0: warning cal-quote: \"Vies : CAL'2+1'\": CAL'...' is shown as written; "
               "only CAL\"...\" is replaced by its value; write CAL\"...\" (written CAL&quot;...&quot; inside the XML "
               "attribute)"},
     "\"text\": \"Vies : CAL'2+1'\""},
    {"cal-outside-text",
     Event(Cond("DepartScene"), Act("MettreX", {"Hero", "CAL&quot;2*PI&quot;"})),
     "",
     "",
     {kPlace + "\"MettreX\", parameter 1: error cal-outside-text: \"CAL\"2*PI\"\": CAL\"...\" is replaced by its value "
               "only in a text (EcrireTexte's first parameter); here it is no number (it gives the error value); "
               "write the expression itself, without CAL and its quotes"},
     "\"nom\": \"Hero\", \"x\": \"inf\"",
     "event 0, action 0: cal-outside-text: \"CAL\"2*PI\"\": CAL\"...\" is replaced by its value only in a text: it "
     "gives the error value"},
    {"windows-character",
     Event(Cond("Toujours"), Act("EcrireTexte", {"Perdu\x85", "1", "1", "255;255;255", "10"})),
     "",
     "",
     {"game: warning windows-character: 1 byte from 0x80 to 0x9F, which ISO-8859-1 has no letter for (the first, "
      "0x85, Windows' \"…\", on line 25): the text shows no letter there; write plain ASCII in their place: \"...\" "
      "for \"…\", ' and \" for curly quotes, - for dashes, oe for \"œ\", EUR for \"€\""},
     "\"text\": \"Perdu\\u0085\""},
    {"ignored-contraire",
     Event(Cond("Egal", {"1", "1"}, "true"), Act("ModVarScene", {"vu", "1", "="})) +
         Event(Cond("VarScene", {"vu", "1", "="}), ""),
     "",
     "",
     {"scene \"Un\", event 0, condition 0 \"Egal\": warning ignored-contraire: Contraire=\"true\": \"Egal\" does not "
      "read its negation flag (it is not negated); write Contraire=\"false\", and for the opposite a condition that "
      "tests it"},
     "\"variables\": [[\"vu\", 1]]"},
    {"reference-power",
     Event(Cond("DepartScene"),
           Act("ModVarScene", {"vx", "-150", "="}) + Act("ModVarScene", {"carre", "VAL(vx[])^2", "="})) +
         Event(Cond("VarScene", {"carre", "0", "&gt;"}), ""),
     "",
     "",
     {"scene \"Un\", event 0, action 1 \"ModVarScene\", parameter 1: warning reference-power: \"VAL(vx[])^\": the "
      "reference is replaced by its number as text, so a negative value reads as -(value^...) (with -150, "
      "\"-150^2\" is -22500); write \"(VAL(vx[]))^\""},
     "[\"carre\", -22500]"},
    {"unread-variable",
     Event(Cond("DepartScene"), Act("ModVarObjet", {"Hero", "vie", "3", "="})),
     "",
     "",
     {kPlace + "\"ModVarObjet\", parameter 1: warning unread-variable: object variable \"vie\" is set but nothing in "
               "the game reads it (no condition, no OBJ(...[vie]))"},
     "\"variables\": [[\"vie\", 3]]"},
    {"variable-spaces",
     Event(Cond("DepartScene"), Act("ModVarScene", {"score ", "5", "="})) +
         Event(Cond("VarScene", {"score", "5", "="}), ""),
     "",
     "",
     {kPlace + "\"ModVarScene\", parameter 0: warning variable-spaces: variable name \"score \" has spaces at its "
               "ends: it is another name than \"score\"; write \"score\"",
      "scene \"Un\", event 1, condition 0 \"VarScene\", parameter 0: warning unset-variable: scene variable \"score\" "
      "is read but no ModVarScene of the scene sets it (it reads 0); write \"score \""},
     "\"variables\": [[\"score \", 5]]",
     "frame 1, scene \"Un\", event 1, condition 0: unset-variable: scene variable \"score\" is read"},
    {"loc-missing",
     Event(Cond("PosX", {"Brique", "150", "&gt;"}), Act("Delete", {"Brique"})),
     "",
     "",
     {kPlace + "\"Delete\", parameter 0: warning loc-missing: loc=\"false\": the action acts on every \"Brique\" of "
               "the scene, not only on those the event's conditions selected; write loc=\"true\""},
     "\"objects\": [\n    {\"nom\": \"Hero\", \"x\": 10, \"y\": 20, \"plan\": 1, \"anim\": 0, \"direc\": 0, "
     "\"sprite\": "
     "0, \"opacity\": 255, \"invisible\": false, \"variables\": []}\n  ]"},
    {"undecodable-image",
     "",
     "\"images/b.png\"",
     "\"images/page.png\"",
     {"game: error undecodable-image: image \"b\": file \"images/page.png\" is no image the player can decode (the "
      "default image is drawn instead); write a PNG, JPEG, BMP, TGA or GIF file"},
     "N'a pas pu charger le fichier images/page.png pour l'image nommé b",
     "scene \"Un\" (loading): undecodable-image: image b: \"images/page.png\" did not load"},
    {"undecodable-sound",
     Event(Cond("DepartScene"), Act("PlaySound", {"sons/note.wav"})),
     "",
     "",
     {kPlace + "\"PlaySound\", parameter 0: error undecodable-sound: file \"sons/note.wav\" is no sound the player "
               "can decode (the sound is silent); write a WAV or Ogg Vorbis file"},
     "Failed to open sound file \"sons/note.wav\"",
     "event 0, action 0: undecodable-sound: \"sons/note.wav\" does not decode"},
    {"non-portable-path",
     Event(Cond("DepartScene"), Act("PlaySound", {"sons\\clic.wav"})),
     "",
     "",
     {kPlace + "\"PlaySound\", parameter 0: warning non-portable-path: file \"sons\\clic.wav\" uses '\\' as a "
               "separator, which names no folder outside Windows (here it opens nothing: the sound is silent); write "
               "a path relative to the game's folder with '/' separators, as \"sons/clic.wav\""},
     "Failed to open sound file \"sons\\clic.wav\"",
     "event 0, action 0: non-portable-path: \"sons\\clic.wav\" opens nothing"},
    {"non-portable-path",
     "",
     "\"images/a.png\"",
     "\"C:\\jeu\\images\\a.png\"",
     {"game: warning non-portable-path: image \"a\": file \"C:\\jeu\\images\\a.png\" starts with a drive letter (here "
      "it opens nothing: the default image is drawn); write a path relative to the game's folder with '/' "
      "separators, as \"jeu/images/a.png\""},
     "N'a pas pu charger le fichier C:\\jeu\\images\\a.png",
     "scene \"Un\" (loading): non-portable-path: image a: \"C:\\jeu\\images\\a.png\" did not load"},
    // What a game cannot set before reading it: names nothing sets, objects, images and placements the scene does
    // not define, a window side no window can have, an event type of neither kind.
    {"unset-timer",
     Event(Cond("Timer", {"1", "pause"}), Act("MettreX", {"Hero", "OBJ(Hero[x])+1"})),
     "",
     "",
     {"scene \"Un\", event 0, condition 0 \"Timer\", parameter 1: warning unset-timer: no ResetTimer of the scene "
      "starts timer \"pause\" (the condition holds in every frame)"},
     "{\"nom\": \"Hero\", \"x\": 13,",
     "frame 1, scene \"Un\", event 0, condition 0: unset-timer: no ResetTimer of the scene starts timer \"pause\""},
    {"unset-variable",
     Event(Cond("VarScene", {"vies", "0", "="}), Act("MettreX", {"Hero", "40"})),
     "",
     "",
     {"scene \"Un\", event 0, condition 0 \"VarScene\", parameter 0: warning unset-variable: scene variable \"vies\" "
      "is read but no ModVarScene of the scene sets it (it reads 0)"},
     "{\"nom\": \"Hero\", \"x\": 40,",
     "frame 1, scene \"Un\", event 0, condition 0: unset-variable: scene variable \"vies\" is read"},
    {"unset-variable",
     Event(Cond("Toujours"), Act("MettreX", {"Hero", "VAL(vitesse[])+5"})),
     "",
     "",
     {kPlace + "\"MettreX\", parameter 1: warning unset-variable: \"VAL(vitesse[])\": scene variable \"vitesse\" is "
               "read but no ModVarScene of the scene sets it (it reads 0)"},
     "{\"nom\": \"Hero\", \"x\": 5,",
     "frame 1, scene \"Un\", event 0, action 0: unset-variable: scene variable \"vitesse\" is read"},
    {"unknown-object",
     Event(Cond("Toujours"), Act("MettreX", {"Hero", "OBJ(Heros[x])+7"})),
     "",
     "",
     {kPlace + "\"MettreX\", parameter 1: error unknown-object: \"OBJ(Heros[x])\": no object of the scene is named "
               "\"Heros\" (it reads 0); write \"Hero\""},
     "{\"nom\": \"Hero\", \"x\": 7,",
     "frame 1, scene \"Un\", event 0, action 0: unknown-object: OBJ(Heros[...])"},
    {"unknown-object",
     Event(Cond("Toujours"), Act("MettreX", {"Hero", "40"})),
     "<Objet nom=\"Hero\"><Animations>",
     "<Objet nom=\"Hero \"><Animations>",
     {"scene \"Un\": error unknown-placement: a placement names \"Hero\", which the scene does not define; write "
      "\"Hero\" where it is defined as \"Hero \" (remove the surrounding spaces there)",
      kPlace + "\"MettreX\", parameter 0: error unknown-object: no object of the scene is named \"Hero\"; write "
               "\"Hero\" where it is defined as \"Hero \" (remove the surrounding spaces there)"},
     "\"objects\": [\n    {\"nom\": \"Brique\"",
     "scene \"Un\" (loading): unknown-placement: a placement names \"Hero\""},
    {"unknown-object",
     Event(Cond("PosX", {"Heros", "0", "&gt;"}), Act("MettreX", {"Hero", "40"})),
     "",
     "",
     {kPlace.substr(0, kPlace.size() - 9) + "condition 0 \"PosX\", parameter 0: error unknown-object: no object of the "
                                            "scene is named \"Heros\"; write \"Hero\""},
     "{\"nom\": \"Hero\", \"x\": 10,",
     "frame 1, scene \"Un\", event 0, condition 0: unknown-object: the scene defines no object named \"Heros\""},
    {"unknown-condition",
     Event(Cond("Toujour"), Act("MettreX", {"Hero", "40"})),
     "",
     "",
     {"scene \"Un\", event 0, condition 0 \"Toujour\": error unknown-condition: unknown condition name \"Toujour\" "
      "(the condition is always false); write \"Toujours\""},
     "{\"nom\": \"Hero\", \"x\": 10,",
     "frame 1, scene \"Un\", event 0, condition 0: unknown-condition: no condition is named \"Toujour\""},
    {"unknown-scene",
     Event(Cond("Toujours"), Act("Scene", {"Une"}) + Act("MettreX", {"Hero", "40"})),
     "",
     "",
     {kPlace + "\"Scene\", parameter 0: error unknown-scene: no scene is named \"Une\"; write \"Un\""},
     "{\"nom\": \"Hero\", \"x\": 10,",
     "frame 1, scene \"Un\", event 0, action 0: unknown-scene: no scene is named \"Une\""},
    {"unknown-placement",
     "",
     "<Objet nom=\"Hero\" x=\"10\"",
     "<Objet nom=\"Heros\" x=\"10\"",
     {"scene \"Un\": error unknown-placement: a placement names \"Heros\", which the scene does not define; write "
      "\"Hero\""},
     "\"objects\": [\n    {\"nom\": \"Brique\"",
     "scene \"Un\" (loading): unknown-placement: a placement names \"Heros\""},
    {"unknown-image",
     "",
     "<Direction Images=\"b\" tempsEntre=\"0.1\" boucle=\"true\"/></Animation></Animations></Objet>\n<Objet "
     "nom=\"Brique\">",
     "<Direction Images=\"c\" tempsEntre=\"0.1\" boucle=\"true\"/></Animation></Animations></Objet>\n<Objet "
     "nom=\"Brique\">",
     {"scene \"Un\", object \"Hero\", animation 1, direction 0: error unknown-image: no image is named \"c\"; write "
      "\"a\""},
     "L'image \"c\" pour l'objet nommé \"Hero\" n'a pas pu être trouvée.",
     "scene \"Un\" (loading): unknown-image: object \"Hero\": no image is named \"c\""},
    {"loose-number",
     "",
     "<Objet nom=\"Hero\" x=\"10\"",
     "<Objet nom=\"Hero\" x=\"10,5\"",
     {"scene \"Un\", placement 0 \"Hero\": warning loose-number: x=\"10,5\" reads as 10; write \"10.5\""},
     "{\"nom\": \"Hero\", \"x\": 10, \"y\": 20,",
     "(loading): loose-number: \"10,5\" reads as 10"},
    {"web-unplayable-sound",
     Event(Cond("DepartScene"), Act("PlaySound", {"sons/bip.flac"})),
     "",
     "",
     {kPlace + "\"PlaySound\", parameter 0: warning web-unplayable-sound: file \"sons/bip.flac\" is FLAC: it plays "
               "here and on Windows, but the web page cannot decode it (the sound is silent there); write an Ogg "
               "Vorbis or WAV file"},
     "\"frame\": 3",
     ""},
    {"case-clash",
     Event(Cond("DepartScene"), Act("PlaySound", {"sons/Bip.wav"})),
     "",
     "",
     {kPlace +
      "\"PlaySound\", parameter 0: warning case-clash: file \"sons/Bip.wav\" has a neighbour named "
      "\"bip.wav\", which differs only in case (on Windows and in a folder exported to it they are one file: "
      "which one plays depends on the system); write a name that differs by more than case for one of the two"},
     "\"frame\": 3",
     ""},
    {"window-size",
     "",
     "<WindowW value=\"320\"/>",
     "<WindowW value=\"0\"/>",
     {"Info/WindowW: warning window-size: WindowW 0 is outside 1 to 8192 (the window is 1 pixels, the game's view "
      "stays 0); write a size from 1 to 8192"},
     "\"frame\": 3",
     "window-size: window side 0: the window is 1 pixels"},
    {"bad-event-type",
     "<Event><Type value=\"ET\"/><Conditions>" + Cond("VarScene", {"n", "5", "&gt;"}) + "</Conditions><Actions>" +
         Act("ModVarScene", {"n", "1", "+"}) + "</Actions></Event>",
     "",
     "",
     {"scene \"Un\", event 0: error bad-event-type: event type \"ET\" is neither AND nor OR: the actions run in "
      "every frame, whatever the conditions; write \"AND\" or \"OR\""},
     "[\"n\", 3]",
     "frame 1, scene \"Un\", event 0: bad-event-type: event type \"ET\""},
    {"unknown-animation",
     Event(Cond("DepartScene"), Act("ChangeAnimation", {"Hero", "2"}) + Act("Scene", {"Deux"})) + kSecondScene,
     "",
     "",
     {kPlace + "\"ChangeAnimation\", parameter 1: error unknown-animation: animation \"2\": \"Hero\" has 2 animations "
               "(the action is refused: the animation stays); write an animation from 0 to 1"},
     "L'animation n°2 pour l'objet nommé Hero n'a pas pu être trouvée ou est vide",
     "frame 1, scene \"Un\", event 0, action 0: unknown-animation"},
    {"sound-cut-by-scene",
     Event(Cond("DepartScene"), Act("PlaySound", {"sons/clic.wav"}) + Act("Scene", {"Deux"})) + kSecondScene,
     "",
     "",
     {kPlace + "\"PlaySound\": warning sound-cut-by-scene: \"PlaySound\" is followed by \"Scene\" in the same event: "
               "the scene change stops it at once (it is not heard); write PlaySoundCanal with a channel from 0 to 15: "
               "a channel goes on playing after a scene change"},
     "\"scene\": 1",
     ""},
    {"loc-missing",
     Event(Cond("DepartScene"), Act("Create", {"Brique", "50", "60"}) + Act("MettreY", {"Brique", "90"})),
     "",
     "",
     {"scene \"Un\", event 0, action 1 \"MettreY\", parameter 0: warning loc-missing: loc=\"false\": the action acts "
      "on every \"Brique\" of the scene, not only on the one the event's Create just made; write loc=\"true\""},
     "\"nom\": \"Brique\", \"x\": 100, \"y\": 90,"},
    {"unknown-object",
     Event(Cond("DepartScene"), Act("Create", {"Briques", "50", "60"}) + Act("MettreY", {"Brique", "90"}, "true")),
     "",
     "",
     {kPlace + "\"Create\", parameter 0: error unknown-object: no object of the scene is named \"Briques\"; write "
               "\"Brique\""},
     "\"nom\": \"Brique\", \"x\": 100, \"y\": 0,",
     "frame 1, scene \"Un\", event 0, action 0: unknown-object: the scene defines no object named \"Briques\""},
    // What the compiler reads otherwise than written, each played: the event does what the finding says.
    {"unknown-key",
     Event(Cond("KeyPressed", {"right"}), Act("MettreX", {"Hero", "40"})),
     "",
     "",
     {"scene \"Un\", event 0, condition 0 \"KeyPressed\", parameter 0: error unknown-key: \"right\" is no key name "
      "(the "
      "condition is never true); write \"Right\""},
     "{\"nom\": \"Hero\", \"x\": 10,",
     "event 0, condition 0: unknown-key: \"right\" is no key name: it is never down",
     3,
     {},
     "1 key down Right\n"},
    {"unknown-button", // negated, a button that is never down holds
     Event(Cond("SourisBouton", {"left"}, "true"), Act("MettreX", {"Hero", "40"})),
     "",
     "",
     {"scene \"Un\", event 0, condition 0 \"SourisBouton\", parameter 0: error unknown-button: \"left\" is no mouse "
      "button name (the condition is never true); write \"Left\""},
     "{\"nom\": \"Hero\", \"x\": 40,",
     "event 0, condition 0: unknown-button: \"left\" is no mouse button name: it is never down"},
    {"bad-comparison", // the hero is at 10
     Event(Cond("PosX", {"Hero", "10", "=="}), Act("MettreX", {"Hero", "40"})),
     "",
     "",
     {"scene \"Un\", event 0, condition 0 \"PosX\", parameter 2: error bad-comparison: \"==\" is no comparison (the "
      "comparison fails for every object); write \"=\""},
     "{\"nom\": \"Hero\", \"x\": 10,",
     "event 0, condition 0: bad-comparison: \"==\" is no comparison: every test fails"},
    {"bad-operator",
     Event(Cond("DepartScene"), Act("ModVarScene", {"n", "3", "="}) + Act("ModVarScene", {"n", "2", "+="})) +
         Event(Cond("VarScene", {"n", "0", "&gt;"}), ""),
     "",
     "",
     {"scene \"Un\", event 0, action 1 \"ModVarScene\", parameter 2: error bad-operator: \"+=\" is no operator (the "
      "value is left unchanged; a new variable stays 0); write \"+\""},
     "[\"n\", 3]",
     "event 0, action 1: bad-operator: \"+=\" is no operator: unchanged"},
    {"unknown-action",
     Event(Cond("DepartScene"), Act("mettreX", {"Hero", "40"})),
     "",
     "",
     {kPlace + "\"mettreX\": error unknown-action: unknown action name \"mettreX\" (the action is skipped); write "
               "\"MettreX\""},
     "{\"nom\": \"Hero\", \"x\": 10,",
     "event 0, action 0: unknown-action: no action is named \"mettreX\": it is skipped"},
    {"parameter-count",
     Event(Cond("DepartScene"), Act("MettreX", {"40"})),
     "",
     "",
     {kPlace + "\"MettreX\": error parameter-count: 1 parameter, the action reads 2 (the action is skipped)"},
     "{\"nom\": \"Hero\", \"x\": 10,",
     "event 0, action 0: parameter-count: too few parameters: the action is skipped"},
    {"extra-parameters",
     Event(Cond("DepartScene"), Act("MettreX", {"Hero", "40", "0"})),
     "",
     "",
     {kPlace + "\"MettreX\": warning extra-parameters: 3 parameters, the action reads 2 (the others are not read)"},
     "{\"nom\": \"Hero\", \"x\": 40,",
     ""},
    {"bad-channel",
     Event(Cond("DepartScene"), Act("PlaySoundCanal", {"sons/clic.wav", "16"})),
     "",
     "",
     {kPlace + "\"PlaySoundCanal\", parameter 1: error bad-channel: channel \"16\" is outside 0 to 15; write a "
               "channel from 0 to 15"},
     "Erreur report\xC3\xA9"
     "e : Canal invalide pour jouer le son",
     "event 0, action 0: bad-channel: channel 16 is outside 0 to 15"},
    {"missing-sound",
     Event(Cond("DepartScene"), Act("PlaySound", {"sons/Clic.wav"})),
     "",
     "",
     {kPlace + "\"PlaySound\", parameter 0: error missing-sound: file \"sons/Clic.wav\" does not exist (the sound is "
               "silent); write \"sons/clic.wav\""},
     "Failed to open sound file \"sons/Clic.wav\"",
     "event 0, action 0: missing-sound: \"sons/Clic.wav\" opens nothing: it is silent"},
    {"bad-colour",
     Event(Cond("Toujours"), Act("EcrireTexte", {"a", "1", "1", "255,200,0", "10"})),
     "",
     "",
     {kPlace + "\"EcrireTexte\", parameter 3: error bad-colour: colour \"255,200,0\" has 1 part separated by ';' (it "
               "is drawn white); write \"255;200;0\""},
     "\"color\": [255, 255, 255]",
     "event 0, action 0: bad-colour: colour \"255,200,0\" is drawn white"},
    {"loc-nothing-selected",
     Event(Cond("Toujours") + LocalCond("PosX", {"Hero", "0", "&gt;"}), Act("MettreX", {"Hero", "40"})),
     "",
     "",
     {"scene \"Un\", event 0, condition 1 \"PosX\", parameter 0: warning loc-nothing-selected: loc=\"true\" but no "
      "earlier condition of the event selects a \"Hero\" (the condition finds no object: it is always false); write "
      "loc=\"false\""},
     "{\"nom\": \"Hero\", \"x\": 10,"},
    // What the reader reads otherwise than written.
    {"bad-boolean",
     Event(Cond("PosX", {"Hero", "5", "&gt;"}, "True"), Act("MettreX", {"Hero", "40"})),
     "",
     "",
     {"scene \"Un\", event 0, condition 0 \"PosX\": error bad-boolean: Contraire=\"True\" reads as false (the "
      "condition is not negated); write \"false\" to keep what plays, \"true\" for what \"True\" says"},
     "{\"nom\": \"Hero\", \"x\": 40,"},
    {"loose-boolean",
     Event(Cond("PosX", {"Hero", "5", "&gt;"}, "False"), Act("MettreX", {"Hero", "40"})),
     "",
     "",
     {"scene \"Un\", event 0, condition 0 \"PosX\": warning loose-boolean: Contraire=\"False\" reads as false; write "
      "\"false\""},
     "{\"nom\": \"Hero\", \"x\": 40,"},
    {"reader", // the camera centred on the hero (y 20) in a window of 600 pixels
     Event(Cond("Toujours"), Act("FixCamera", {"Hero", "0", "0", "1000", "1000"})),
     "<WindowH value=\"240\"/>\n",
     "",
     {"line 3: warning reader: Chargement : Les informations concernant la hauteur manquent. (Info has no WindowH: the "
      "window is 600 pixels high)"},
     "\"view\": {\"x\": -150, \"y\": -280}"},
    {"utf8-file",
     Event(Cond("Toujours"), Act("EcrireTexte", {"Zo\xC3\xA9", "1", "1", "255;255;255", "10"})),
     "",
     "",
     {"game: error utf8-file: the file holds UTF-8 sequences, which the player reads as ISO-8859-1 (the first, on line "
      "25: \"\xC3\xA9\" shows as \"\xC3\x83\xC2\xA9\"); write the file saved as ISO-8859-1 (Latin-1)"},
     "\"text\": \"Zo\\u00C3\\u00A9\""}, // two letters, "Ã" and "©"
    {"missing-image",
     "",
     "",
     "",
     {"game: error missing-image: default image \"Vide.png\" is missing beside the game (without it no scene loads: "
      "nothing plays)",
      "game: error missing-image: default image \"vide.png\" is missing beside the game (the reader's placeholder "
      "for images it cannot read)"},
     "Erreur lors du chargement",
     "scene \"Un\" (loading): missing-image: default image \"Vide.png\" did not load: scene \"Un\" is not loaded",
     3,
     {"Vide.png", "vide.png"}},
};

// Each fallback, made once in a small game: check names it (where, what, the fix) and exits with 1, and the same
// game played headless does what the finding says.
TEST(CheckLint, EachFallbackIsNamedAndPlaysAsTheFindingSays) {
    // The comparisons are EXPECTs labelled with the row's code, so a row that fails does not hide
    // the ones after it.
    for (const FallbackCase& c : kFallbackCases) {
        const std::string dir = CaseFolder(c);
        // Run inside the folder with a relative name, so that the temporary path does not get into
        // the messages compared below.
        const ProcessResult r = RunProcess({LUDOVANT_TOOL, "check", "game.xml"}, dir);
        // Check exits with 1 for a warning just as for an error; the table has rows of both
        // levels.
        EXPECT_EQ(r.status, 1) << c.code;
        std::string lines;
        // The lines are joined and compared with the whole output, not searched for in it: a
        // finding too many, one missing or another order fails the row.
        for (const std::string& line : c.lines)
            lines += line + "\n";
        EXPECT_EQ(r.out, lines) << c.code;
        // The - after --dump-state sends the state to standard output, while the strict lines come
        // on standard error, so the two can be searched apart.
        std::vector<std::string> argv = {LUDOVANT_TOOL,  "run",      ".",
                                         "--xml",        "game.xml", "--no-render",
                                         "--strict",     "--frames", std::to_string(c.frames),
                                         "--dump-state", "-"};
        if (!c.input.empty()) {
            // --input takes a file name, relative here because the run starts in dir. The
            // unknown-key row holds down Right, the very key its condition means, to show that the
            // name "right" does not see it even then.
            WriteWholeFile(dir + "/input.txt", c.input);
            argv.insert(argv.end(), {"--input", "input.txt"});
        }
        // With its driver set to null, OpenAL Soft plays to no device, so the run needs no sound
        // card and makes no noise.
        const ProcessResult run = RunProcess(argv, dir, {{"ALSOFT_DRIVERS", "null"}});
        // Both streams are searched, as a proof is either a piece of the state dump or a line of
        // the player's log.
        EXPECT_NE((run.out + run.err).find(c.proof), std::string::npos) << c.code << "\n" << run.out << run.err;
        // run --strict names what falls back at run time, with where it happened, and exits with 1.
        EXPECT_EQ(run.status, c.strict.empty() ? 0 : 1) << c.code;
        // The strict text is looked for from the first strict line on, so that the same words
        // earlier in the log do not count. Without a strict line this is npos, a find that starts
        // at npos gives npos as well, and a row that expects one fails.
        const size_t line = run.err.find("ludovant-tool run: strict: ");
        if (c.strict.empty())
            EXPECT_EQ(line, std::string::npos) << c.code << "\n" << run.err;
        else
            EXPECT_NE(run.err.find(c.strict, line), std::string::npos) << c.code << "\n" << run.err;
    }
}

// --- Expressions: what check says a text does, against what the player did with it ------------------------

struct ExpressionCase {
    // Call puts this between the quotes of an attribute, which is why the quotes after CAL are
    // written as &quot; while the messages show them plain.
    std::string text;   // the value a ModVarScene gives the variable v (XML-escaped)
    std::string check;  // the codes check names for it, in order, joined by ' '; empty when it names nothing
    std::string strict; // the codes run --strict names for it
    std::string value;  // v in the state dump: "inf" for the error value
    std::string write;  // what check says to write; empty when it suggests nothing
    // Given by hand and not taken from `write`, since what check proposes is not always the whole
    // text: for sqr(4) it is "sqrt", the function's name alone, which makes sqrt(4), and for a CAL
    // it is a sentence. Rows where nothing is named, such as abc*0, and those where check proposes
    // nothing, such as 2*, leave it empty.
    std::string fixed;  // that fix applied to the text, to be played; empty when there is none to apply
};

// Texts of each kind, among them the ones where the player does not give the error value although a word is no
// function (a product by 0, 0 to a power), and references whose brackets are out of order.
const std::vector<ExpressionCase> kExpressionCases = {
    {"abc*0", "", "", "0", "", ""},
    {"0^abc", "", "", "0", "", ""},
    {"sinx*0", "", "", "0", "", ""},
    {"1e5*0", "", "", "0", "", ""},
    {"Error*0", "", "", "0", "", ""},
    {"OBJ(Hero[x]", "bad-expression", "bad-expression", "inf", "\"OBJ(Hero[x])\"", "OBJ(Hero[x])"},
    // The run also names the reference read on the way, whose property "x)" holds its ')'.
    {"OBJ(Hero[x)]+1", "bad-expression", "missing-brackets bad-expression", "inf", "", ""},
    {"OBJ(Hero[x] + 1", "bad-expression", "bad-expression", "inf", "\"OBJ(Hero[x]) + 1\"", "OBJ(Hero[x]) + 1"},
    {"VAL(v[)]", "bad-expression", "bad-expression", "inf", "", ""},
    {"VAL(v)+1", "missing-brackets", "missing-brackets", "1", "\"VAL(v[])+1\"", "VAL(v[])+1"},
    {"OBJ(Hero[x)", "missing-brackets", "missing-brackets", "0", "\"OBJ(Hero[x])\"", "OBJ(Hero[x])"},
    {"OBJ(Hero)*2", "missing-brackets", "missing-brackets", "0", "\"OBJ(Hero[x])*2\"", "OBJ(Hero[x])*2"},
    {"speed*2", "unknown-function", "unknown-function", "inf",
     "OBJ(speed[x]) for an object's value, VAL(speed[]) for a scene variable", ""},
    {"sqr(4)", "unknown-function", "unknown-function", "inf", "\"sqrt\"", "sqrt(4)"},
    {"(1+2", "unbalanced-brackets", "unbalanced-brackets", "inf", "\"(1+2)\"", "(1+2)"},
    {"1+2)", "unbalanced-brackets", "unbalanced-brackets", "inf", "", ""},
    {"1e5", "bad-expression", "bad-expression", "inf", "\"1E5\"", "1E5"},
    {"2*", "bad-expression", "bad-expression", "inf", "", ""},
    {"CAL&quot;2&quot;", "cal-outside-text", "cal-outside-text", "inf",
     "the expression itself, without CAL and its quotes", "2"},
    // A list's value is its last member: "05", 5.
    {"1,05", "decimal-comma", "decimal-comma", "5", "\"1.05\"", "1.05"},
    {"VAL(v[])+1,5", "decimal-comma", "decimal-comma", "5", "\"VAL(v[])+1.5\"", "VAL(v[])+1.5"},
    {"atan(1,1)*4", "", "", "3.1415927", "", ""},
};

// The codes of a check's or a run's lines, in order: the word after "error "/"warning " (check) or after the
// place (run --strict).
std::string Codes(const std::string& out, const std::string& after) {
    // Finds each occurrence of `after` and takes the word from there to the next colon, dropping a
    // level first. In check's output "parameter 1: " is followed by "error bad-expression: ...",
    // which gives bad-expression; in a strict line the code comes straight after "event 0, action
    // 0: ". Codes are joined by one space, and no occurrence gives an empty string, the form
    // ExpressionCase uses for nothing named.
    std::string codes;
    for (size_t at = out.find(after); at != std::string::npos; at = out.find(after, at + 1)) {
        size_t begin = at + after.size();
        // 6 and 8 are the lengths of the level words with their space. A strict line matches
        // neither, and begin stays where it is.
        if (after.back() == ' ' && out.compare(begin, 6, "error ") == 0)
            begin += 6;
        else if (out.compare(begin, 8, "warning ") == 0)
            begin += 8;
        codes += (codes.empty() ? "" : " ") + out.substr(begin, out.find(':', begin) - begin);
    }
    return codes;
}

// Each text through check and through a strict headless run: the same codes (but where nothing falls back while
// playing), the value the finding speaks of, and its fix, applied, checks clean and plays.
TEST(CheckLint, EachExpressionPlaysAsCheckSays) {
    // Plays one text as the value of v and hands back check's findings, the strict lines and the
    // state dump. The game sets v in every frame and has a second event that tests v without doing
    // anything, so that the variable counts as read and the findings are about the text alone. It
    // serves for the row's text and again for the corrected one, each time in a fresh folder.
    const auto play = [](const std::string& text, std::string* check, std::string* strict, std::string* dump) {
        const FallbackCase c{"", Event(Cond("Toujours"), Act("ModVarScene", {"v", text, "="})) +
                                     Event(Cond("VarScene", {"v", "1", "="}), "")};
        const std::string dir = CaseFolder(c);
        *check = RunProcess({LUDOVANT_TOOL, "check", "game.xml"}, dir).out;
        // The text is worked out anew in each of the two frames, so a text that refers to v itself
        // sees in the second frame what the first one stored.
        const ProcessResult run = RunProcess({LUDOVANT_TOOL, "run", ".", "--xml", "game.xml", "--no-render", "--strict",
                                              "--frames", "2", "--dump-state", "-"},
                                             dir, {{"ALSOFT_DRIVERS", "null"}});
        *strict = run.err;
        *dump = run.out;
    };
    for (const ExpressionCase& c : kExpressionCases) {
        std::string check, strict, dump;
        play(c.text, &check, &strict, &dump);
        // The value is the second parameter of ModVarScene, number 1 as they count from 0, and the
        // action is the first one of the first event. These two places tell the findings on the
        // text from other output.
        EXPECT_EQ(Codes(check, "parameter 1: "), c.check) << c.text << "\n" << check;
        EXPECT_EQ(Codes(strict, "event 0, action 0: "), c.strict) << c.text << "\n" << strict;
        // The dump writes a variable as a pair such as ["v", 5], with a number bare and the error
        // value as the quoted word "inf". The closing bracket is part of the search, so that an
        // expected 3 would not match 3.1415927.
        EXPECT_NE(dump.find("[\"v\", " + (c.value == "inf" ? "\"inf\"" : c.value) + "]"), std::string::npos)
            << c.text << "\n"
            << dump;
        // 8 is the length of "; write ". The suggestion runs from there to the end of the first
        // line that has one, its quotes included; when check proposes nothing the result is empty,
        // and the row's `write` has to be empty too.
        const size_t write = check.find("; write ");
        EXPECT_EQ(write == std::string::npos ? "" : check.substr(write + 8, check.find('\n', write) - write - 8),
                  c.write)
            << c.text;
        if (c.fixed.empty())
            continue;
        // The same three strings are filled again, so from here on they speak of the corrected
        // text. It must draw no finding and no strict line and must not give the error value;
        // which number it gives is not compared.
        play(c.fixed, &check, &strict, &dump);
        EXPECT_EQ(check, "") << c.fixed;
        EXPECT_EQ(strict.find("strict:"), std::string::npos) << c.fixed << "\n" << strict;
        EXPECT_EQ(dump.find("[\"v\", \"inf\"]"), std::string::npos) << c.fixed << "\n" << dump;
    }
}

// --- Traps: each fires on a game where the player does the silent thing, and on none where it does not --------

struct TrapCase {
    // An empty code marks a counterpart: a game close to a trap that does not fall into it, on
    // which check and the strict run both have to stay silent. Such rows keep a finding from
    // spreading to games that do what they say, as a timer started once stands beside one
    // restarted in every frame. A code is compared with everything check found, so a row stands
    // for a single finding.
    const char* code; // what check and run --strict name; empty: neither names anything
    std::string events;
    // The view in the camera rows follows from a window of 320 x 240 and the hero at (10, 20). A
    // followed hero is at the centre, so x is 10 - 160 = -150. The hero goes down 10 pixels a
    // frame after the camera is set, so in the tenth frame the camera sees y = 110, and 110 - 120
    // = -10. An axis that is not followed stays at 0 there.
    std::string proof; // in the state dump after `frames` frames
    // Images and timers in these rows wait 0.1 s, which is six frames of 1/60 s, so 10 frames go
    // past a change of image and 30 past several timer periods. In five frames a timer restarted
    // all the time and one started once would look the same.
    int frames;
    // Where this is false the player does just what the events say, such as restarting a timer in
    // every frame. The finding then comes from reading the events together, and a strict line
    // would fail the row.
    bool played = true; // whether run --strict names it too: false for what only the events' shape shows
};

// The hero put on the first brick, an event that does `act` and counts in n when `conditions` hold, and one
// reading n.
std::string CountOnBrick(const std::string& conditions, const std::string& act) {
    // The variable n is the witness: it grows by 1 in each frame in which the conditions hold, so
    // after 10 frames it is 10 if the brick still meets them after `act`, and 1 if the act took it
    // out. The first event puts the hero at (100, 0), where a brick stands, before the conditions
    // are tested, so the contact is there from the first frame. The last event does nothing but
    // read n.
    return Event(Cond("DepartScene"), Act("MettreX", {"Hero", "100"}) + Act("MettreY", {"Hero", "0"})) +
           Event(conditions, act + Act("ModVarScene", {"n", "1", "+"})) +
           Event(Cond("VarScene", {"n", "0", "&gt;"}), "");
}

// The hero (x 10) and two bricks (x 100, 200) of the small game; the hero's direction 1 has two images, shown 0.1 s
// each: after 10 frames of 1/60 s an image left alone has moved on, one set again every frame has not.
const std::vector<TrapCase> kTrapCases = {
    {"loc-unselected-reference",
     Event(Cond("PosX", {"Brique", "150", "&gt;"}), Act("ModVarScene", {"hx", "OBJ(Hero[x])", "="}, "true")) +
         Event(Cond("VarScene", {"hx", "1", "="}), ""),
     "[\"hx\", 0]", 2},
    {"loc-unselected-reference",
     Event(Cond("PosX", {"Brique", "150", "&gt;"}) + LocalCond("PosX", {"Brique", "OBJ(Hero[x])", "&gt;"}),
           Act("ModVarScene", {"n", "1", "+"})) +
         Event(Cond("VarScene", {"n", "1", "="}), ""),
     "[\"n\", 2]", 2}, // with the hero's x the brick at 200 is still > 10: both frames count, but 0 was compared
    {"",
     Event(Cond("PosX", {"Hero", "0", "&gt;"}) + Cond("PosX", {"Brique", "150", "&gt;"}),
           Act("ModVarScene", {"hx", "OBJ(Hero[x])", "="}, "true")) +
         Event(Cond("VarScene", {"hx", "1", "="}), ""),
     "[\"hx\", 10]", 2},
    {"",
     Event(Cond("PosX", {"Brique", "150", "&gt;"}), Act("ModVarScene", {"hx", "OBJ(Hero[x])", "="})) +
         Event(Cond("VarScene", {"hx", "1", "="}), ""),
     "[\"hx\", 10]", 2},
    {"", // a negated condition keeps every object of other names in the selection
     Event(Cond("PosX", {"Brique", "150", "&gt;"}, "true"), Act("ModVarScene", {"hx", "OBJ(Hero[x])", "="}, "true")) +
         Event(Cond("VarScene", {"hx", "1", "="}), ""),
     "[\"hx\", 10]", 2},
    {"image-restart", Event(Cond("Toujours"), Act("ChangeDirection", {"Hero", "1"})), "\"direc\": 1, \"sprite\": 0",
     10},
    {"image-restart",
     Event(Cond("DepartScene"), Act("ChangeDirection", {"Hero", "1"})) +
         Event(Cond("Toujours"), Act("ChangeAnimation", {"Hero", "0"})),
     "\"direc\": 1, \"sprite\": 0", 10},
    {"", Event(Cond("Direction", {"Hero", "1", "!="}), Act("ChangeDirection", {"Hero", "1"})),
     "\"direc\": 1, \"sprite\": 1", 10},
    {"", Event(Cond("DepartScene"), Act("ChangeDirection", {"Hero", "1"})), "\"direc\": 1, \"sprite\": 1", 10},
    {"", // direction 0 has one image: nothing restarts that could be seen
     Event(Cond("Toujours"), Act("ChangeDirection", {"Hero", "0"})), "\"direc\": 0, \"sprite\": 0", 10},
    // A timer restarted in every frame never reaches the 0.1 s a Timer condition waits for: the hero stays at 10.
    {"timer-restart",
     Event(Cond("Toujours"), Act("ResetTimer", {"chrono"})) +
         Event(Cond("Timer", {"0.1", "chrono"}), Act("MettreX", {"Hero", "40"})),
     "{\"nom\": \"Hero\", \"x\": 10,", 30, false},
    {"timer-restart",
     "<Event><Type value=\"OR\"/><Conditions>" + Cond("KeyPressed", {"Space"}) + Cond("Toujours") +
         "</Conditions><Actions>" + Act("ResetTimer", {"chrono"}) + "</Actions></Event>" +
         Event(Cond("Timer", {"0.1", "chrono"}), Act("MettreX", {"Hero", "40"})),
     "{\"nom\": \"Hero\", \"x\": 10,", 30, false},
    {"", // started once, it gets there
     Event(Cond("DepartScene"), Act("ResetTimer", {"chrono"})) +
         Event(Cond("Timer", {"0.1", "chrono"}), Act("MettreX", {"Hero", "40"})),
     "{\"nom\": \"Hero\", \"x\": 40,", 30},
    {"", // restarted where it is waited for: it repeats, in frames 1, 7, 13, 19 and 25
     Event(Cond("Timer", {"0.1", "chrono"}),
           Act("ResetTimer", {"chrono"}) + Act("MettreX", {"Hero", "OBJ(Hero[x])+1"})),
     "{\"nom\": \"Hero\", \"x\": 15,", 30},
    // Exactly on a FixCamera limit the camera follows neither axis: the hero goes down 100 pixels, the view stays.
    {"camera-on-limit",
     Event(Cond("Toujours"),
           Act("FixCamera", {"Hero", "10", "0", "1000", "1000"}) + Act("MettreY", {"Hero", "OBJ(Hero[y])+10"})),
     "\"view\": {\"x\": 0, \"y\": 0}", 10, false},
    {"camera-on-limit", // stopped at the left edge, the hero falls; the view stays where it was in the first frame
     Event(Cond("PosX", {"Hero", "0", "&lt;"}), Act("MettreX", {"Hero", "0"})) +
         Event(Cond("Toujours"), Act("AddForceXY", {"Hero", "-600", "0", "0"}) +
                                     Act("FixCamera", {"Hero", "0", "0", "1000", "1000"}) +
                                     Act("MettreY", {"Hero", "OBJ(Hero[y])+10"})),
     "\"view\": {\"x\": -150, \"y\": -100}", 30, false},
    {"camera-on-limit",
     Event(Cond("Toujours"),
           Act("FixCamera", {"Hero", "0", "0", "1000", "20"}) + Act("MettreX", {"Hero", "OBJ(Hero[x])+10"})),
     "\"view\": {\"x\": 0, \"y\": 0}", 10, false},
    {"", // the fix, half a pixel beyond the place: the hero is inside the limits, the camera follows both axes
     Event(Cond("Toujours"),
           Act("FixCamera", {"Hero", "9.5", "0", "1000", "1000"}) + Act("MettreY", {"Hero", "OBJ(Hero[y])+10"})),
     "\"view\": {\"x\": -150, \"y\": -10}", 10},
    {"", // half a pixel short of it the hero is outside the x limits: the camera follows y only
     Event(Cond("Toujours"),
           Act("FixCamera", {"Hero", "10.5", "0", "1000", "1000"}) + Act("MettreY", {"Hero", "OBJ(Hero[y])+10"})),
     "\"view\": {\"x\": 0, \"y\": -10}", 10},
    {"", // strictly inside: both axes follow
     Event(Cond("Toujours"),
           Act("FixCamera", {"Hero", "0", "0", "1000", "1000"}) + Act("MettreY", {"Hero", "OBJ(Hero[y])+10"})),
     "\"view\": {\"x\": -150, \"y\": -10}", 10},
    // A hidden brick still collides: the hero put on it counts it in each of 10 frames; shown, transparent, deleted
    // or tested as visible, once.
    {"hidden-collides", CountOnBrick(Cond("Collision", {"Hero", "Brique"}), Act("Cache", {"Brique"}, "true")),
     "[\"n\", 10]", 10, false},
    {"",
     CountOnBrick(Cond("Visible", {"Brique"}) + Cond("Collision", {"Hero", "Brique"}),
                  Act("Cache", {"Brique"}, "true")),
     "[\"n\", 1]", 10},
    {"", CountOnBrick(Cond("Collision", {"Hero", "Brique"}), Act("Opacity", {"Brique", "0", "="}, "true")),
     "[\"n\", 1]", 10},
    {"", CountOnBrick(Cond("Collision", {"Hero", "Brique"}), Act("Delete", {"Brique"}, "true")), "[\"n\", 1]", 10},
    {"", // a wall hidden from the start is meant to stop the hero: nothing is counted again
     Event(Cond("DepartScene"), Act("Cache", {"Brique"})) +
         Event(Cond("Collision", {"Hero", "Brique"}), Act("Ecarter", {"Hero", "Brique"}, "true")),
     "\"invisible\": true", 3},
    // The scene change ends its event: the Quit after it never runs, the one before it does.
    {"after-scene-change", Event(Cond("DepartScene"), Act("Scene", {"Deux"}) + Act("Quit", {})) + kSecondScene,
     "\"quit\": false", 3, false},
    {"", Event(Cond("DepartScene"), Act("Quit", {}) + Act("Scene", {"Deux"})) + kSecondScene, "\"quit\": true", 3},
    {"", // restarted while a key is held (none is): it gets there
     Event(Cond("KeyPressed", {"Space"}), Act("ResetTimer", {"chrono"})) +
         Event(Cond("Timer", {"0.1", "chrono"}), Act("MettreX", {"Hero", "40"})),
     "{\"nom\": \"Hero\", \"x\": 40,", 30},
};

// The code of each line of a check, in order: the word after its level.
std::string FoundCodes(const std::string& out) {
    // Unlike Codes this does not need the place of a finding, and it gives one code for a line:
    // the word after the first ": error " or ": warning ". Its callers compare the result with a
    // single code, which tests at once that there is one finding and that it is the expected one.
    std::string codes;
    for (size_t line = 0; line < out.size(); line = out.find('\n', line) + 1) {
        const size_t error = out.find(": error ", line), warning = out.find(": warning ", line);
        const size_t end = out.find('\n', line);
        // npos is the largest size_t, so the smaller of the two is the marker that was found, or
        // the nearer one if both were.
        const size_t at = std::min(error, warning);
        // The searches above do not stop at the end of the line. A line without a level would pick
        // up the marker of a later one; this test turns that down, and the later line is counted
        // in its own turn.
        if (at < end) {
            // 8 and 10 are the lengths of the two markers. In a line with ": error unknown-key: "
            // begin lands on the u, and the code ends before the next colon.
            const size_t begin = at + (at == error ? 8 : 10);
            codes += (codes.empty() ? "" : " ") + out.substr(begin, out.find(':', begin) - begin);
        }
        // Needed for a last line without a newline: find gives npos there, npos + 1 wraps to 0 and
        // the loop would begin again. Output that ends in a newline stops at the loop's own test,
        // with `line` equal to the size.
        if (end == std::string::npos)
            break;
    }
    return codes;
}

// Each row goes through check and through a strict run in the same folder. The proof is compared
// first and for traps and counterparts alike: it shows what the player did, and the findings are
// then held against that.
TEST(CheckLint, EachTrapFiresWhereThePlayerDoesTheSilentThingOnly) {
    for (const TrapCase& c : kTrapCases) {
        const std::string dir = CaseFolder(FallbackCase{"", c.events});
        const ProcessResult check = RunProcess({LUDOVANT_TOOL, "check", "game.xml"}, dir);
        // No input file is given, so a KeyPressed condition does not hold in these runs; the rows
        // that name the key Space rely on it.
        const ProcessResult run = RunProcess({LUDOVANT_TOOL, "run", ".", "--xml", "game.xml", "--no-render", "--strict",
                                              "--frames", std::to_string(c.frames), "--dump-state", "-"},
                                             dir, {{"ALSOFT_DRIVERS", "null"}});
        EXPECT_NE(run.out.find(c.proof), std::string::npos) << c.events << "\n" << run.out;
        // An empty C string has the null as its first character. For these rows the whole output
        // of check must be empty, while the run's log may hold other lines as long as none is a
        // strict one.
        if (c.code[0] == 0) {
            EXPECT_EQ(check.out, "") << c.events;
            EXPECT_EQ(run.err.find("strict:"), std::string::npos) << c.events << "\n" << run.err;
            continue;
        }
        EXPECT_EQ(FoundCodes(check.out), c.code) << c.events << "\n" << check.out;
        // Check has named the trap by now; the run has to stay silent about it, which is why this
        // branch ends the row before the searches below.
        if (!c.played) {
            EXPECT_EQ(run.err.find("strict:"), std::string::npos) << c.events << "\n" << run.err;
            continue;
        }
        // The trap has to be met while a frame is played: strict lines from loading begin with the
        // scene instead of a frame. The code is searched with the punctuation on both sides, so
        // that it matches as a whole.
        EXPECT_NE(run.err.find(std::string("strict: frame ")), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(std::string(": ") + c.code + ": "), std::string::npos) << c.events << "\n" << run.err;
    }
}

// --- Fixes: what check says to write, written, checks clean and plays as meant ---------------------------------

struct FixCase {
    std::string events;   // the scene's events, with one mistake
    // The same text serves twice, to pick out the finding that quotes it and to find the spot in
    // the file, so it must read alike in both. It therefore holds no character that XML escapes.
    std::string mistaken; // the mistaken text in the game file, which the fix replaces
    std::string proof;    // in the state dump of the fixed game
    // A row that leaves this out has an empty string here, and no input file is written for it.
    std::string input;    // the keys the run presses, when any
};

// The proofs follow from the events once corrected: 3 and then + 2 makes n 5, and a speed of 4
// plus 5 puts the hero at x 9. VAL(vx[])^ stops at the ^ because check proposes that much,
// (VAL(vx[]))^, and the 2 behind it stays: the square of -150 is then 22500, where the mistaken
// text gives -22500. The opacity 300 carries its quotes, so that the search takes the whole
// attribute value.
const std::vector<FixCase> kFixCases = {
    {Event(Cond("KeyPressed", {"right"}), Act("MettreX", {"Hero", "40"})), "right", "{\"nom\": \"Hero\", \"x\": 40,",
     "1 key down Right\n"},
    {Event(Cond("PosX", {"Hero", "10", "=="}), Act("MettreX", {"Hero", "40"})), "==", "{\"nom\": \"Hero\", \"x\": 40,"},
    {Event(Cond("DepartScene"), Act("ModVarScene", {"n", "3", "="}) + Act("ModVarScene", {"n", "2", "+="})) +
         Event(Cond("VarScene", {"n", "0", "&gt;"}), ""),
     "+=", "[\"n\", 5]"},
    {Event(Cond("DepartScene"), Act("mettreX", {"Hero", "40"})), "mettreX", "{\"nom\": \"Hero\", \"x\": 40,"},
    {Event(Cond("Toujour"), Act("MettreX", {"Hero", "40"})), "Toujour", "{\"nom\": \"Hero\", \"x\": 40,"},
    {Event(Cond("DepartScene"), Act("MettreX", {"Heros", "40"})), "Heros", "{\"nom\": \"Hero\", \"x\": 40,"},
    {Event(Cond("DepartScene"), Act("ModVarScene", {"vitesse", "4", "="})) +
         Event(Cond("Toujours"), Act("MettreX", {"Hero", "VAL(vitese[])+5"})),
     "vitese", "{\"nom\": \"Hero\", \"x\": 9,"},
    {Event(Cond("Toujours"), Act("EcrireTexte", {"a", "1", "1", "255,200,0", "10"})), "255,200,0",
     "\"color\": [255, 200, 0]"},
    {Event(Cond("Toujours"), Act("EcrireTexte", {"a", "1", "1", "300;-5;128", "10"})), "300;-5;128",
     "\"color\": [255, 0, 128]"},
    {Event(Cond("Toujours"), Act("EcrireTexte", {"a", "1", "1", "255;200;0;128", "10"})), "255;200;0;128",
     "\"color\": [255, 200, 0]"},
    {Event(Cond("DepartScene"), Act("Opacity", {"Hero", "300", "="})), "\"300\"", "\"opacity\": 255"},
    {Event(Cond("DepartScene"), Act("PlaySound", {"sons/Clic.wav"})), "sons/Clic.wav", "\"frame\": 3"},
    {Event(Cond("PosX", {"Hero", "5", "&gt;"}, "False"), Act("MettreX", {"Hero", "40"})), "False",
     "{\"nom\": \"Hero\", \"x\": 40,"},
    {Event(Cond("DepartScene"),
           Act("ModVarScene", {"vx", "-150", "="}) + Act("ModVarScene", {"carre", "VAL(vx[])^2", "="})) +
         Event(Cond("VarScene", {"carre", "0", "&gt;"}), ""),
     "VAL(vx[])^", "[\"carre\", 22500]"},
};

// Each fix check suggests, written in place of the mistake: check names nothing, the strict run meets no fallback,
// and the game does what the maker meant.
TEST(CheckLint, EachSuggestedFixChecksCleanAndPlaysAsMeant) {
    for (const FixCase& c : kFixCases) {
        const std::string dir = CaseFolder(FallbackCase{"", c.events});
        const ProcessResult check = RunProcess({LUDOVANT_TOOL, "check", "game.xml"}, dir);
        // The finding that names the mistaken text, and what it says to write.
        std::string fix;
        // Goes through the lines that end in a newline. A line counts when its suggestion opens
        // with a quote and the part before the suggestion holds the mistaken text, so a finding
        // about something else is passed over. If several lines fit, the last one decides.
        for (size_t line = 0, end; (end = check.out.find('\n', line)) != std::string::npos; line = end + 1) {
            const size_t write = check.out.find("; write \"", line);
            // Testing write < end keeps to this line, as find may run on into a later one. 9 is
            // the length of "; write " with the quote that follows, and the suggestion ends before
            // the next quote: for the key name right it is Right.
            if (write < end && check.out.substr(line, write - line).find(c.mistaken) != std::string::npos)
                fix = check.out.substr(write + 9, check.out.find('"', write + 9) - write - 9);
        }
        // ASSERT, as without a suggestion there is nothing to apply. It ends the whole test, the
        // later rows included.
        ASSERT_NE(fix, "") << c.events << "\n" << check.out;
        std::string xml = ReadWholeFile(dir + "/game.xml");
        // The first occurrence in the file is the one replaced, so the mistaken text must not
        // stand anywhere before the events.
        const size_t at = xml.find(c.mistaken);
        ASSERT_NE(at, std::string::npos) << c.mistaken;
        // A mistaken text that begins with a quote is replaced together with its quotes, while the
        // suggestion was cut out without them, so they are put back: 300 in its quotes becomes 255
        // in quotes.
        xml.replace(at, c.mistaken.size(), c.mistaken.front() == '"' ? "\"" + fix + "\"" : fix);
        WriteWholeFile(dir + "/game.xml", xml);
        // The whole output must be empty: a suggestion that cures its own finding but brings
        // another one does not pass.
        EXPECT_EQ(RunProcess({LUDOVANT_TOOL, "check", "game.xml"}, dir).out, "") << c.mistaken << " -> " << fix;
        // Three frames, as FallbackCase has by default: the key pressed in frame 1 has time to
        // move the hero.
        std::vector<std::string> argv = {LUDOVANT_TOOL, "run",      ".", "--xml",        "game.xml", "--no-render",
                                         "--strict",    "--frames", "3", "--dump-state", "-"};
        if (!c.input.empty()) {
            WriteWholeFile(dir + "/input.txt", c.input);
            argv.insert(argv.end(), {"--input", "input.txt"});
        }
        const ProcessResult run = RunProcess(argv, dir, {{"ALSOFT_DRIVERS", "null"}});
        EXPECT_EQ(run.status, 0) << c.mistaken << " -> " << fix << "\n" << run.err;
        EXPECT_NE(run.out.find(c.proof), std::string::npos) << c.mistaken << " -> " << fix << "\n" << run.out;
    }
}

// run --strict lists every fallback met, once per place in the order met, with how often it came back: a game's
// test that fails on the first one still shows the maker all there is to fix.
TEST(CheckLint, StrictListsEachFallbackOncePerPlace) {
    // The hero has neither an animation 2 nor a direction 7. The first event is refused in each of
    // the 5 frames at one place, the second in the first frame alone at another, so two lines are
    // due and the repeats show in a count.
    FallbackCase two{"", Event(Cond("Toujours"), Act("ChangeAnimation", {"Hero", "2"})) +
                             Event(Cond("DepartScene"), Act("ChangeDirection", {"Hero", "7"}))};
    const std::string dir = CaseFolder(two);
    const ProcessResult run =
        RunProcess({LUDOVANT_TOOL, "run", ".", "--xml", "game.xml", "--no-render", "--strict", "--frames", "5"}, dir,
                   {{"ALSOFT_DRIVERS", "null"}});
    EXPECT_EQ(run.status, 1);
    // The first line is searched whole, up to its newline: it keeps the frame of the first
    // meeting, frame 1, and counts the five frames as "met 5 times". For the second line its
    // beginning is enough.
    const size_t animation = run.err.find("ludovant-tool run: strict: frame 1, scene \"Un\", event 0, action 0: "
                                          "unknown-animation: object Hero refuses animation 2: it keeps its own "
                                          "(met 5 times); see ludovant-tool check\n");
    const size_t direction = run.err.find("ludovant-tool run: strict: frame 1, scene \"Un\", event 1, action 0: "
                                          "unknown-direction: ");
    EXPECT_NE(animation, std::string::npos) << run.err;
    EXPECT_NE(direction, std::string::npos) << run.err;
    // Both are first met in frame 1, so their order is that of the two events within the frame.
    EXPECT_LT(animation, direction);
    // The search starts at the end of the animation line, so a match would be a second line with
    // that code.
    EXPECT_EQ(run.err.find("unknown-animation", run.err.find('\n', animation)), std::string::npos)
        << "one line per place";
}

// What the player reads is no mistake: 2*PI is 2π; an absolute path opens (it is only named as not portable).
TEST(CheckLint, TwoPiReadsAndAnAbsolutePathIsNotMissing) {
    // The expression stands in the first parameter of EcrireTexte, the one place where CAL with
    // its quotes is replaced by a value; elsewhere the text would be a finding of its own.
    FallbackCase clean{"",
                       Event(Cond("Toujours"), Act("EcrireTexte", {"CAL&quot;2*PI&quot;", "1", "1", "0;0;0", "8"}))};
    const std::string dir = CaseFolder(clean);
    std::string xml = ReadWholeFile(dir + "/game.xml");
    // 14 is the length of images/a.png with its two quotes, which make the search take the whole
    // attribute value. The new path leads to the copy CaseFolder has just written, so the file
    // exists and can be decoded.
    xml.replace(xml.find("\"images/a.png\""), 14, "\"" + dir + "/images/a.png\"");
    WriteWholeFile(dir + "/game.xml", xml);
    const ProcessResult r = RunProcess({LUDOVANT_TOOL, "check", "game.xml"}, dir);
    // Compared with the whole output: one warning about the path, and so neither a missing-image
    // for the absolute file nor anything about 2*PI. The path proposed is the absolute one without
    // its leading slash, hence dir.substr(1).
    EXPECT_EQ(r.out,
              "game: warning non-portable-path: image \"a\": file \"" + dir +
                  "/images/a.png\" is absolute: it "
                  "names a file of this machine only, not one of the game's folder; write a path relative to the "
                  "game's folder with '/' separators, as \"" +
                  dir.substr(1) + "/images/a.png\"\n");
}

// New makers' games, written clean from the docs, beside the demo's images and sounds: check names nothing, and
// played headless with keys pressed they meet no fallback. A Breakout in four scenes (2*PI, a deleted brick selected
// by its collision, the speed re-added after the contacts); a side-scrolling platformer in three (a camera whose
// limits the hero is never put on, directions and animations set only when they change, an idle timer restarted
// while a key is held, an enemy's patrol restarted by its own timer, coins taken by their collision).
struct MakersGame {
    // Read under this name from the lint fixtures and written under the same name into the folder;
    // check and the run are both given it.
    const char* file;
    // In each pair the path in the game's folder comes first and the demo's file second. Breakout
    // has names of its own for the demo's files, so its ball is a copy of ennemi0.png; the
    // platformer keeps the demo's names.
    std::vector<std::pair<std::string, std::string>> copies; // the game's files, from the demo's
    // One order to a line: the frame, then "key down" or "key up", then the key's name. The frames
    // rise from line to line.
    std::string input;
    int frames;
    // These texts show that the game got somewhere: Breakout has to delete a brick and reach the
    // scene Perdu, the platformer to be in Niveau and to change direction and animation. A run
    // that stayed on its title scene might meet no fallback either and would prove little.
    std::vector<std::string> trace; // in the run's trace
};
// The order counts: EachTrapMadeInTheCleanPlatformerIsNamed takes the platformer as
// kMakersGames[1].
const MakersGame kMakersGames[] = {
    {"breakout.xml",
     {{"images/balle.png", "images/ennemi0.png"},
      {"images/raquette.png", "images/bouton.png"},
      {"images/brique.png", "images/heros_b0.png"},
      {"sons/boing.wav", "sons/clic.wav"},
      {"sons/perdu.wav", "sons/pop.wav"},
      {"sons/musique.wav", "sons/theme.wav"}},
     "5 key down Space\n8 key up Space\n",
     600,
     {"\"deleted\": [\"Brique\"]", "\"sceneName\": \"Perdu\""}},
    {"platformer.xml",
     {{"images/heros_d0.png", "images/heros_d0.png"},
      {"images/heros_d1.png", "images/heros_d1.png"},
      {"images/heros_g0.png", "images/heros_g0.png"},
      {"images/heros_g1.png", "images/heros_g1.png"},
      {"images/sol.png", "images/sol.png"},
      {"images/etoile.png", "images/etoile.png"},
      {"images/ennemi0.png", "images/ennemi0.png"},
      {"images/ennemi1.png", "images/ennemi1.png"},
      {"images/bouton.png", "images/bouton.png"},
      {"sons/clic.wav", "sons/clic.wav"}},
     "5 key down Space\n8 key up Space\n10 key down Right\n200 key up Right\n210 key down Left\n260 key up "
     "Left\n270 key down Up\n275 key up Up\n300 key down Right\n",
     900,
     {"\"sceneName\": \"Niveau\"", "\"name\": \"ChangeDirection\"", "\"name\": \"ChangeAnimation\""}},
};

// A folder holding the game beside its images and sounds; `find`, when given, replaced by `replace` in it.
std::string MakersGameFolder(const MakersGame& game, const std::string& find = "", const std::string& replace = "") {
    const std::string demo = std::string(LUDOVANT_SOURCE_DIR) + "/examples/demo/";
    const std::string dir = MakeTempDir();
    std::string xml = ReadWholeFile(Fixture(game.file));
    if (!find.empty()) {
        // The first match is changed and, unlike in GameFolder, a second one is no failure. A
        // missing text is reported and leaves the game unchanged; the trap it was to make is then
        // absent, so the caller's comparison of codes fails as well.
        const size_t at = xml.find(find);
        EXPECT_NE(at, std::string::npos) << find;
        if (at != std::string::npos)
            xml.replace(at, find.size(), replace);
    }
    WriteWholeFile(dir + "/" + game.file, xml);
    std::filesystem::create_directories(dir + "/images");
    std::filesystem::create_directories(dir + "/sons");
    // The default images are copied for both games and so do not appear in `copies`.
    WriteWholeFile(dir + "/Vide.png", ReadWholeFile(demo + "Vide.png"));
    WriteWholeFile(dir + "/vide.png", ReadWholeFile(demo + "vide.png"));
    // The names of the binding follow the order of the pair, destination first. ReadWholeFile
    // takes the demo's name and WriteWholeFile the game's.
    for (const auto& [to, from] : game.copies)
        WriteWholeFile(dir + "/" + to, ReadWholeFile(demo + from));
    return dir;
}

// Check goes first and has to be silent with status 0, then the same folder is played with the
// game's own keys. The strict run tells that nothing fell back, and the trace tells that the run
// reached the parts of the game that could have.
TEST(CheckLint, CleanMakersGamesCheckAndPlayStrictlyClean) {
    for (const MakersGame& game : kMakersGames) {
        const std::string dir = MakersGameFolder(game);
        const ProcessResult r = RunProcess({LUDOVANT_TOOL, "check", game.file}, dir);
        EXPECT_EQ(r.status, 0) << game.file << "\n" << r.out;
        EXPECT_EQ(r.out, "") << game.file;
        WriteWholeFile(dir + "/input.txt", game.input);
        const ProcessResult run =
            RunProcess({LUDOVANT_TOOL, "run", ".", "--xml", game.file, "--no-render", "--strict", "--frames",
                        std::to_string(game.frames), "--input", "input.txt", "--trace", "trace.jsonl"},
                       dir, {{"ALSOFT_DRIVERS", "null"}});
        EXPECT_EQ(run.status, 0) << game.file << "\n" << run.err;
        // The run writes its trace into its working folder, which is dir, so it is read back from
        // there. ReadWholeFile gives an empty string for a file that does not exist, and the
        // searches below then fail.
        const std::string trace = ReadWholeFile(dir + "/trace.jsonl");
        for (const std::string& seen : game.trace)
            EXPECT_NE(trace.find(seen), std::string::npos) << game.file << ": " << seen;
    }
}

// The traps of a platformer made once each in the clean one, in its own names and numbers (not those of the trap
// cases): check names each by its code, and only it.
TEST(CheckLint, EachTrapMadeInTheCleanPlatformerIsNamed) {
    // A reference to the shared row, which no trap changes: MakersGameFolder edits a text read
    // anew each time, so no trap sees the edit of another.
    const MakersGame& platformer = kMakersGames[1];
    const std::string hero = "<Parametre value=\"Heros\"/>";
    // An empty `replace` takes the text out altogether: the first row drops the condition that
    // compares the direction and leaves the action after it in place.
    const struct {
        const char* code;
        // A `find` runs on into the next elements where that is needed to pin down the event: the
        // one on the key Right reaches as far as the AddForceXY action that follows it.
        std::string find, replace;
    } made[] = {
        // the walk's direction set without testing it first
        {"image-restart",
         "<Condition><Type value=\"Direction\" loc=\"false\" Contraire=\"false\"/>" + hero +
             "<Parametre value=\"0\"/><Parametre value=\"!=\"/></Condition>",
         ""},
        // the idle timer restarted in every frame instead of while a key is held
        {"timer-restart",
         "<Type value=\"KeyPressed\" loc=\"false\" Contraire=\"false\"/><Parametre value=\"Right\"/></Condition>"
         "</Conditions><Actions><Action><Type value=\"AddForceXY\" loc=\"false\"/>",
         "<Type value=\"Toujours\" loc=\"false\" Contraire=\"false\"/></Condition></Conditions><Actions><Action>"
         "<Type value=\"AddForceXY\" loc=\"false\"/>"},
        // the camera's left limit where the hero comes back after a fall
        {"camera-on-limit", "<Parametre value=\"160\"/>", "<Parametre value=\"40\"/>"},
        // a coin hidden instead of deleted
        {"hidden-collides", "<Type value=\"Delete\" loc=\"true\"/><Parametre value=\"Piece\"/>",
         "<Type value=\"Cache\" loc=\"true\"/><Parametre value=\"Piece\"/>"},
        // a sound after the change to the last scene
        {"after-scene-change", "<Parametre value=\"Fin\"/></Action>",
         "<Parametre value=\"Fin\"/></Action><Action><Type value=\"PlaySoundCanal\" loc=\"false\"/><Parametre "
         "value=\"sons/clic.wav\"/><Parametre value=\"2\"/></Action>"},
        // the place of the hero's return read from the flag, in a local action of an event about the enemy
        {"loc-unselected-reference",
         "<Action><Type value=\"MettreX\" loc=\"false\"/>" + hero + "<Parametre value=\"40\"/>",
         "<Action><Type value=\"MettreX\" loc=\"true\"/>" + hero + "<Parametre value=\"OBJ(Drapeau[x])-860\"/>"},
        // the title's music played just before its scene change
        {"sound-cut-by-scene", "<Action><Type value=\"Scene\" loc=\"false\"/><Parametre value=\"Niveau\"/>",
         "<Action><Type value=\"PlaySound\" loc=\"false\"/><Parametre value=\"sons/clic.wav\"/></Action><Action>"
         "<Type value=\"Scene\" loc=\"false\"/><Parametre value=\"Niveau\"/>"},
    };
    for (const auto& m : made) {
        const std::string dir = MakersGameFolder(platformer, m.find, m.replace);
        const ProcessResult r = RunProcess({LUDOVANT_TOOL, "check", platformer.file}, dir);
        // FoundCodes joins the codes of all lines, so being equal to one code also says that the
        // edit disturbed nothing else in the game.
        EXPECT_EQ(FoundCodes(r.out), m.code) << r.out;
    }
}

// Without arguments GameFolder changes nothing, so this is the ground the rows of kCases stand on:
// if the unchanged game drew a finding, those rows would print a line too many. Each game is given
// once as its folder and once as its file, and check has to be silent with status 0 either way.
TEST(CheckLint, CleanMakersGameAndDemoCheckClean) {
    const std::string dir = GameFolder();
    for (const std::string& target : {dir, dir + "/pong.xml"}) {
        const ProcessResult r = RunProcess({LUDOVANT_TOOL, "check", target}, dir);
        EXPECT_EQ(r.status, 0) << target << "\n" << r.out << r.err;
        EXPECT_EQ(r.out, "");
    }
    const std::string demo = std::string(LUDOVANT_SOURCE_DIR) + "/examples/demo";
    for (const std::string& target : {demo, demo + "/game.xml"}) {
        const ProcessResult r = RunProcess({LUDOVANT_TOOL, "check", target}, demo);
        EXPECT_EQ(r.status, 0) << target << "\n" << r.out << r.err;
        EXPECT_EQ(r.out, "");
    }
    // Played headless, neither meets a fallback.
    for (const std::vector<std::string>& game :
         {std::vector<std::string>{dir, "--xml", "pong.xml"}, std::vector<std::string>{demo}}) {
        // The program and its command come first, then the words of the game: the folder with
        // --xml and a file name for pong.xml, the folder alone for the demo. In both the first
        // word is the folder, which is why game[0] also serves as the working directory.
        std::vector<std::string> argv = {LUDOVANT_TOOL, "run"};
        argv.insert(argv.end(), game.begin(), game.end());
        // 300 frames are five seconds of play at 1/60 s each. No input is given, so the games run
        // as if nobody touched a key.
        argv.insert(argv.end(), {"--no-render", "--strict", "--frames", "300"});
        const ProcessResult run = RunProcess(argv, game[0], {{"ALSOFT_DRIVERS", "null"}});
        EXPECT_EQ(run.status, 0) << game[0] << "\n" << run.err;
    }
}

// Check is given the folder here and not the file. The folder holds no package, so the rows also
// test that check finds pong.xml in it by itself.
TEST(CheckLint, EachMistakeIsNamedOnceWithWhereWhatAndFix) {
    for (const MistakeCase& c : kCases) {
        const std::string dir = GameFolder(c.find, c.replace);
        const ProcessResult r = RunProcess({LUDOVANT_TOOL, "check", dir}, dir);
        EXPECT_EQ(r.status, 1) << c.code;
        // Equality over the whole output: the edit draws the finding of its row and nothing beyond
        // it, and a second finding would have to stand in `line` as well.
        EXPECT_EQ(r.out, c.line + "\n") << c.code;
        // Played a while (into the game, each arrow held in turn), a game that falls back does so under the code
        // check named (with what follows from it: a persistence of the error value also grows the force).
        WriteWholeFile(dir + "/keys.txt", "2 key down Space\n4 key up Space\n6 key down Right\n20 key up Right\n"
                                          "21 key down Left\n40 key up Left\n41 key down Up\n50 key up Up\n"
                                          "51 key down Down\n");
        const ProcessResult run = RunProcess({LUDOVANT_TOOL, "run", ".", "--xml", "pong.xml", "--no-render", "--strict",
                                              "--input", "keys.txt", "--frames", "60"},
                                             dir, {{"ALSOFT_DRIVERS", "null"}});
        // Not every mistake falls back in play: parameters too many, for one, are just not read. A
        // run without a strict line therefore passes, and its exit status is not compared. Where
        // there is a strict line, the code that check gave must be among those named, and others
        // may stand beside it.
        if (run.err.find("ludovant-tool run: strict: ") != std::string::npos)
            EXPECT_NE(run.err.find(std::string(": ") + c.code + ": "), std::string::npos) << c.code << "\n" << run.err;
    }
}

// Holds three lists together: the rows of the docs page, the codes of the enumeration and the
// tables of this file. A mistake added to the enumeration needs a row on the page at the same
// position and a case here that is played, or the test fails. The second half takes one mistake
// and looks at the other two forms of check's answer, JSON and silence.
TEST(CheckLint, EveryCodeHasATestCaseAndJsonCarriesTheSameFinding) {
    // The page is printed by the tool itself and needs no game, so any working directory does.
    const ProcessResult docs = RunProcess({LUDOVANT_TOOL, "docs", "mistakes"}, ".");
    ASSERT_EQ(docs.status, 0);
    // The page has one row for each mistake, in the order of the enumeration, and no row for anything else.
    std::vector<std::string> rows;
    // A row is a heading that opens with ## and has its code between backquotes. The text searched
    // for is 4 characters long, and the code runs from there to the next backquote.
    for (size_t at = docs.out.find("## `"); at != std::string::npos; at = docs.out.find("## `", at + 1)) {
        const std::string code = docs.out.substr(at + 4, docs.out.find('`', at + 4) - at - 4);
        rows.push_back(code);
        // Filled by MistakeFromCode; what counts here is the answer whether the code is known.
        Mistake m;
        EXPECT_TRUE(MistakeFromCode(code, &m)) << code << " is a row of the page but no mistake";
        // Covered by a case that is played: the finding against what the player did.
        bool covered = false;
        // One row may hold several codes parted by spaces. The space put on both sides of the list
        // and of the code makes the match a whole word, so that a code which is part of a longer
        // one is not taken for it.
        for (const ExpressionCase& c : kExpressionCases)
            covered = covered || (" " + c.check + " ").find(" " + code + " ") != std::string::npos;
        // One side is a std::string, so == compares the texts and not the pointers. kCases does
        // not count as cover: its runs are compared by code, not by what the game did.
        for (const FallbackCase& c : kFallbackCases)
            covered = covered || code == c.code;
        for (const TrapCase& c : kTrapCases)
            covered = covered || code == c.code;
        covered = covered || code == "stale-package"; // a folder's state, not a text: FolderNamesTheFileItChecks
        EXPECT_TRUE(covered) << code << " has no case played";
    }
    std::vector<std::string> codes;
    // The cast takes the enumerators to run from 0 to kMistakeCount - 1 without a gap. Comparing
    // the two vectors then covers the number of codes, their names and their order at once.
    for (int i = 0; i < kMistakeCount; ++i)
        codes.push_back(MistakeCode(static_cast<Mistake>(i)));
    EXPECT_EQ(rows, codes);

    // The same edit as in the first unknown-key row of kCases, so the JSON below can be read
    // beside that plain line.
    const std::string dir = GameFolder("value=\"Right\"", "value=\"right\"");
    const ProcessResult r = RunProcess({LUDOVANT_TOOL, "check", "--json", dir + "/pong.xml"}, dir);
    EXPECT_EQ(r.status, 1);
    // One object on one line. The place is given twice: in "where" as the plain output words it,
    // and in parts (scene, event, condition, parameter) that a program can use without taking the
    // text apart. The numbers count from 0. "write" keeps the quotes which the plain form puts
    // round the suggestion, hence the escaped pair inside its value.
    EXPECT_EQ(r.out, "{\"level\": \"error\", \"code\": \"unknown-key\", \"where\": \"scene \\\"Jeu\\\", event 1, "
                     "condition 0 \\\"KeyPressed\\\", parameter 0\", \"scene\": \"Jeu\", \"event\": 1, \"condition\": "
                     "0, \"name\": \"KeyPressed\", \"parameter\": 0, \"message\": \"\\\"right\\\" is no key name (the "
                     "condition is never true)\", \"write\": \"\\\"Right\\\"\"}\n");
    // With --quiet the exit status alone tells that there is a mistake. The two streams are joined
    // to test that neither holds anything.
    const ProcessResult quiet = RunProcess({LUDOVANT_TOOL, "check", "--quiet", dir}, dir);
    EXPECT_EQ(quiet.status, 1);
    EXPECT_EQ(quiet.out + quiet.err, "");
}

// A folder is checked through its gam.elv, and check says so; an XML game file saved after the package was
// written means the player would not play its changes: a warning from check and from run.
TEST(CheckLint, FolderNamesTheFileItChecksAndAStalePackage) {
    const std::string dir = GameFolder();
    // ASSERT, as all that follows needs the package: once gam.elv is in the folder, check reads
    // that file and no longer pong.xml.
    ASSERT_EQ(RunProcess({LUDOVANT_TOOL, "pack", "pong.xml"}, dir).status, 0);
    ProcessResult r = RunProcess({LUDOVANT_TOOL, "check", dir}, dir);
    EXPECT_EQ(r.status, 0) << r.out;
    // These lines come on standard error, which leaves standard output to the findings: whoever
    // reads that stream gets nothing for a game without mistakes.
    const std::string clean = "ludovant-tool check: checking '" + dir +
                              "/gam.elv'\nludovant-tool check: no mistake found in '" + dir + "/gam.elv'\n";
    EXPECT_EQ(r.err, clean);
    // Trailing slashes, as a shell's completion leaves them, name the same folder.
    EXPECT_EQ(RunProcess({LUDOVANT_TOOL, "check", dir + "//"}, dir).err, clean);

    // The package is dated back instead of the XML being saved again: two files written one right
    // after the other may carry the same time, and a minute between them makes the order certain
    // without a wait.
    std::filesystem::last_write_time(dir + "/gam.elv",
                                     std::filesystem::last_write_time(dir + "/pong.xml") - std::chrono::seconds(60));
    r = RunProcess({LUDOVANT_TOOL, "check", dir}, dir);
    EXPECT_EQ(r.status, 1);
    // The package still has no mistake in it, so its age is the one finding and, though a warning,
    // makes the status 1. The commands in the message name the files with the folder as it was
    // given.
    EXPECT_EQ(r.out, "game: warning stale-package: \"pong.xml\" is newer than \"gam.elv\" (the player reads "
                     "\"gam.elv\": the changes since it was packed do not play, and they are not checked here: "
                     "ludovant-tool check " +
                         dir + "/pong.xml checks them); write the package again: ludovant-tool pack " + dir +
                         "/pong.xml -o " + dir + "/gam.elv\n");
    r = RunProcess({LUDOVANT_TOOL, "check", dir + "/pong.xml"}, dir); // the XML file itself is current
    EXPECT_EQ(r.status, 0) << r.out;
    // Without --strict a stale package does not fail the run: the status is 0 and the warning
    // stands on standard error.
    r = RunProcess({LUDOVANT_TOOL, "run", dir, "--no-render", "--frames", "1"}, dir, {{"ALSOFT_DRIVERS", "null"}});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("ludovant-tool run: warning stale-package: 'pong.xml' is newer than gam.elv"),
              std::string::npos)
        << r.err;
}

// A file that is no well-formed XML: the reader's fixed log line, then where the XML parser stopped.
TEST(CheckLint, MalformedXmlSaysWhereTheParserStopped) {
    const std::string dir = MakeTempDir();
    WriteWholeFile(dir + "/game.xml", "<Game>\n  <Info>\n</Game>\n");
    const ProcessResult r = RunProcess({LUDOVANT_TOOL, "check", "game.xml"}, dir);
    EXPECT_EQ(r.status, 1);
    // Three lines in a fixed order: what check makes of the file, the reader's own message, and
    // the place, with line and column counted from 1. The parser's words stand in the last two.
    EXPECT_EQ(r.err, "ludovant-tool check: 'game.xml' holds no game the player can read\n"
                     "  reader: Chargement, erreur : Erreur lors du chargement : Error reading end tag.\n"
                     "  at line 3, column 1: Error reading end tag.\n");
}

// An empty file, as an editor leaves it in the middle of a save, is said to be empty, not taken for a packaged
// game that fails to decrypt.
TEST(CheckLint, AnEmptyFileIsSaidToBeEmpty) {
    // One folder serves both contents: WriteWholeFile truncates the file it opens, so the second
    // text replaces the first.
    const std::string dir = MakeTempDir();
    // A file of white space alone counts as empty too: here a space, a carriage return, a newline
    // and a tab.
    for (const char* content : {"", " \r\n\t"}) {
        WriteWholeFile(dir + "/game.xml", content);
        const ProcessResult r = RunProcess({LUDOVANT_TOOL, "check", "game.xml"}, dir);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "ludovant-tool check: 'game.xml' is empty (caught in the middle of a save?)\n");
    }
}

// Outside input: texts of tens of kilobytes, thousands of references, a key name of 100 000 letters. Each finding
// stays one short line, a reference repeated in one expression is named once, and the check ends.
TEST(CheckLint, HostileTextsGiveShortLinesNamedOnce) {
    // Four shapes of long text: 20 000 brackets opened and none closed, one word of 60 000
    // letters, a sum of 3000 references to the same variable (3000 times 9 characters and a 1, so
    // 27 001), and 5000 references opened one inside the other. The last two repeat a longer
    // piece, which the constructor of std::string cannot do, so lambdas called on the spot build
    // them.
    const std::string hostile[] = {std::string(20000, '('), std::string(60000, 'e'),
                                   [] {
                                       std::string s;
                                       for (int i = 0; i < 3000; ++i)
                                           s += "VAL(a[])+";
                                       // The closing 1 gives the last + its right-hand side: the
                                       // sum is complete as written, and it is its depth that the
                                       // parser refuses.
                                       return s + "1";
                                   }(),
                                   [] {
                                       std::string s;
                                       for (int i = 0; i < 5000; ++i)
                                           s += "OBJ(";
                                       return s;
                                   }()};
    std::string actions;
    // Each text becomes the position given to a MettreX on Balle, an object the game has, so the
    // first parameter draws no finding of its own.
    for (const std::string& text : hostile)
        actions += "<Action><Type value=\"MettreX\" loc=\"false\"/><Parametre value=\"Balle\"/><Parametre value=\"" +
                   text + "\"/></Action>\n";
    // The text searched for takes in the start of the Opacity action so that it occurs once, as
    // GameFolder demands. The four actions go in before it, in the same event, and the Opacity
    // action stays.
    const std::string dir = GameFolder("<Actions>\n<Action><Type value=\"Opacity\"",
                                       "<Actions>\n" + actions + "<Action><Type value=\"Opacity\"");
    const ProcessResult r = RunProcess({LUDOVANT_TOOL, "check", dir}, dir, {}, 60);
    // ASSERT, because after a timeout the child was killed: its status stays -1 and its output may
    // be cut short, so the comparisons below would say nothing about the texts.
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.status, 1);
    // Counted by newlines. Five are expected for the whole file, where a line for each reference
    // of the sum would make 3000.
    size_t lines = 0;
    // The length compared leaves out the newline. Each of the four texts is 20 000 bytes or more,
    // so a line under 400 shows that check shortens what it quotes. The failure message prints at
    // most 200 bytes of the line, to stay readable as well.
    for (size_t from = 0, end; (end = r.out.find('\n', from)) != std::string::npos; from = end + 1, ++lines)
        EXPECT_LT(end - from, 400u) << r.out.substr(from, 200);
    // The sum of 3000 references nests deeper than the player parses: it gives the error value, and is named.
    EXPECT_EQ(lines, 5u) << r.out;
}

} // namespace
