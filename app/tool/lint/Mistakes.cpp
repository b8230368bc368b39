// The kinds of mistakes the checker names: one row each, read by the checker for its codes and levels and by
// the "Common mistakes" page, and the ways a finding is written (a line of text, a JSON object).
#include <cstdio>

#include "base/Latin1.h"
#include "tool/lint/Lint.h"

namespace {

// Holds the table of mistake kinds and turns findings into output, for people and for programs. A
// finding carries a pointer to its kind, and both writers take the level and the code through it;
// the Markdown page is built from the same rows. The text and the JSON share one wording of the
// position, and each passes its finished string through a last encoding step, so game names can be
// joined in as raw bytes first. Rows are filled by position: the four texts have one type, so two
// of them swapped still compile and show up wrong in the page.
const std::vector<MistakeKind> kKinds = {
    {Mistake::UnknownCondition, true, "A condition name the player does not know",
     "The condition is always false, so its event never runs its actions.",
     "The exact name from the table of conditions, case included: `KeyPressed`, not `Keypressed`.", "Keypressed"},
    {Mistake::UnknownAction, true, "An action name the player does not know", "The action is skipped, every time.",
     "The exact name from the table of actions, case included: `MettreX`, not `mettreX`.", "mettreX"},
    {Mistake::ParameterCount, true, "Fewer parameters than the condition or the action reads",
     "A condition with too few parameters is always false; an action with too few is skipped. The log says it "
     "once when the scene loads.",
     "One `Parametre` element for each parameter the table lists, in that order.", ""},
    {Mistake::ExtraParameters, false, "More parameters than the condition or the action reads",
     "The parameters after the ones it reads are ignored.",
     "Only the parameters the table lists; check that the others are not shifted by one.", ""},
    {Mistake::BadEventType, true, "An event `Type` that is none of `AND`, `OR`, `Commentaire`, `Dossier`, `DossierFin`",
     "Any other type (also `and` or `ET`) runs the event's actions in every frame: its conditions are "
     "evaluated but ignored.",
     "`AND` (every condition true) or `OR` (at least one), in capitals.", "and"},
    {Mistake::UnknownObject, true, "An object name that the scene does not define",
     "An action on it acts on nothing; a condition on it finds no object and is false; `OBJ(name[x])` reads 0.",
     "The name of an object of the scene (its `Objet nom`), exact and case-sensitive.", "Balle"},
    {Mistake::UnknownScene, true, "A `Scene` action naming no scene of the game",
     "The event evaluation ends for this frame and no scene is loaded: the game stays where it is.",
     "The `nom` of a scene of the game, exact and case-sensitive.", "Niveau 2"},
    {Mistake::UnknownKey, true, "A key name that is not one of the game's key names",
     "`KeyPressed` on it is never true (negated, always true).",
     "A key name from the list: letters in lower case (`a`), `Left`, `Right`, `Up`, `Down`, `Space`, `Return` "
     "(the Enter key), `Escape`, `Num0`…`Num9`, `F1`…`F15`…",
     "right"},
    {Mistake::UnknownButton, true,
     "A mouse button name that is not `Left`, `Right`, `Middle`, `XButton1` or `XButton2`",
     "`SourisBouton` on it is never true.", "One of the five names, capitalised as shown.", "left"},
    {Mistake::BadComparison, true, "A comparison that is not `=`, `<`, `>`, `<=`, `>=` or `!=`",
     "The comparison fails for every object, so the condition is false (negated, true for every object).",
     "`=` to test equality (not `==`), `<=` and `>=` with the sign first (not `=<`).", "=="},
    {Mistake::BadOperator, true,
     "An operator of `ModVarScene`, `ModVarObjet` or `Opacity` that is not `=`, `+`, `-`, "
     "`*` or `/`",
     "The value is left unchanged; a variable the action creates stays 0.",
     "`+` to add (not `+=`), `*` to multiply (not `x`), `=` to set (not `==`).", "+="},
    {Mistake::BadExpression, true, "A number parameter that does not read as a number",
     "The expression gives the error value 1.7976931348623157e308: an object moved by it jumps to infinity, a "
     "comparison with it fails. So does a reference whose `[`, `]` and `)` are not in that order (`OBJ(B[x]`, "
     "`VAL(n[)]`). A word the arithmetic does not know gives it too, unless what it is multiplied by is 0 "
     "(`abc*0` is 0): `check` names what the player's own reading of the text gives.",
     "Numbers with a decimal point, the operators `+ - * / ^`, brackets, the functions of the expression "
     "table, `OBJ(name[property])` and `VAL(name[])`. Exponents take a capital `E`: `1.5E3`.",
     "2*"},
    {Mistake::UnbalancedBrackets, true, "An expression whose brackets do not pair up",
     "The expression gives the error value 1.7976931348623157e308, which then ends up in a position, a force or "
     "a variable.",
     "As many `)` as `(`, each closing after it opens.", "(OBJ(Balle[x])+10"},
    {Mistake::DecimalComma, true, "A comma outside a function's arguments, as in `1,05`",
     "A comma separates a list, whose value is its last member: `1,05` reads as 5, not 1.05 (not even the error "
     "value).",
     "A decimal point: `1.05`. Commas belong only between the two arguments of `atan(y,x)`.", "1,05"},
    {Mistake::UnknownFunction, true, "A word in an expression that is no function or constant",
     "The expression gives the error value 1.7976931348623157e308.",
     "One of `pi`, `sqrt`, `abs`, `sin`, `cos`, `tan`, `log`, `ln`, `exp`, `asin`, `acos`, `atan`; an object's "
     "value is `OBJ(name[x])`, a scene variable `VAL(name[])`.",
     "speed*2"},
    {Mistake::MissingBrackets, true, "`OBJ(...)` or `VAL(...)` without its `[...]`",
     "Without the brackets the whole rest of the text is taken as the name, which names nothing: the reference "
     "reads 0 (`VAL(score)+1` is 1). When the rest of the text then does not read, the whole gives the error "
     "value instead, named `bad-expression`.",
     "`OBJ(name[property])` and `VAL(name[])`: the brackets are needed, even empty.", "VAL(score)"},
    {Mistake::LocNothingSelected, false, "`loc=\"true\"` on a name that nothing earlier in the event selects",
     "A local condition or action looks only at the objects the event's earlier conditions selected (and those "
     "its earlier actions created). Each event starts with an empty selection, so a local first condition is "
     "always false, and a local action on a name no condition selected does nothing.",
     "`loc=\"false\"` to look at every object of the name, or a condition on that name earlier in the event.",
     "loc=\"true\" on the first condition"},
    {Mistake::LocUnselectedReference, false,
     "`OBJ(name[...])` in a `loc=\"true\"` parameter, naming an object the event has not selected yet",
     "A local condition or action reads its references among the objects the event's earlier conditions selected "
     "(and its earlier actions created): there `OBJ(Hero[x])` reads 0 when nothing before it selected a `Hero`, "
     "though the scene has one. Outside a local parameter it reads the scene's first `Hero`.",
     "A condition on `Hero` earlier in the event (a collision, a position test), or the reference in a call with "
     "`loc=\"false\"`.",
     "PosY Plateforme > OBJ(Hero[y]), loc=\"true\", after a condition on Balle only"},
    {Mistake::UnsetVariable, false, "A variable read that nothing in the scene ever sets",
     "A variable that does not exist reads 0 (and `VarSceneDef`, `VarObjetDef` are false), so the test or the "
     "computation uses 0.",
     "The name a `ModVarScene` (scene variable) or `ModVarObjet` (object variable) of the scene sets; variables "
     "do not survive a scene change.",
     "VAL(scroe[])"},
    {Mistake::UnsetTimer, false, "A `Timer` condition on a timer no `ResetTimer` of the scene starts",
     "A timer that does not exist makes the condition true in every frame, negated or not.",
     "The name a `ResetTimer` of the same scene uses; timers do not survive a scene change.", "tir"},
    {Mistake::BadColour, true, "A colour that is not `red;green;blue`",
     "A colour of fewer than three `;`-separated parts is drawn white; `10,200,30` is one part.",
     "Three numbers from 0 to 255 separated by `;`: `10;200;30`; `#ff8000` is `255;128;0`.", "10,200,30"},
    {Mistake::ColourRange, false, "A colour component outside 0 to 255",
     "Each component is truncated to a whole number and only its low 8 bits count: 256 is drawn as 0, 300 as 44, "
     "-5 as 251; beyond -32768 to 32767 it is 0. A scene's background colour `r`, `v`, `b` likewise.",
     "A number from 0 to 255.", "300;-5;128"},
    {Mistake::WindowSize, false, "A window side outside 1 to 8192 pixels",
     "The window is made within 1 to 8192 pixels, while the game's view keeps the size written: the picture is "
     "scaled to fit.",
     "`WindowW` and `WindowH` from 1 to 8192.", "20000"},
    {Mistake::ColourExtraParts, false, "A colour of more than three `;`-separated parts",
     "Only red, green and blue are read; a fourth part (meant as transparency) is ignored: texts are opaque.",
     "Three parts: `255;200;0`.", "255;200;0;128"},
    {Mistake::PersistenceRange, false, "A force's persistence outside 0 to 1",
     "A force fades by (1 - persistence) of its length each second: above 1 it grows in every frame without end; "
     "below 0 it fades faster than a one-frame force and turns round.",
     "`0` for one frame, `1` for a force that lasts, a number between them to fade.", "1.5"},
    {Mistake::OpacityRange, false, "An `Opacity` set outside 0 to 255",
     "The opacity is kept within 0 to 255: 300 is 255, -20 is 0.", "A number from 0 to 255.", "300"},
    {Mistake::UnknownAnimation, true, "An animation number the object does not have",
     "A placement keeps the object's animation 0; `ChangeAnimation` is refused and the log says \"L'animation "
     "n°... n'a pas pu être trouvée ou est vide\".",
     "A number from 0 to the object's number of animations minus 1.", "3"},
    {Mistake::UnknownDirection, true, "A direction number the object's animation does not have (or has no image for)",
     "A placement draws the object with no image (and it has no size for collisions and the mouse); "
     "`ChangeDirection` is refused and the log says so.",
     "A direction the animation has images for; rotating animations (`typeNormal=\"false\"`) take any angle.", "8"},
    {Mistake::UnknownSprite, true, "An image number that no direction of the object has",
     "`ChangeSprite` is refused and the image stays; the log says \"L'image à changer dépasse le nombre "
     "d'image de l'animation.\"",
     "A number from 0 to the direction's number of images minus 1.", "5"},
    {Mistake::ImageRestart, false,
     "`ChangeAnimation` or `ChangeDirection` to a number in an event that holds frame after frame",
     "Each time the action runs the object's image starts again from the first, even when the object already has "
     "that animation or direction: set in every frame while a key is held, a walk of several images shows only its "
     "first.",
     "A condition before the action that the object does not have it yet (`NumeroAnimation Hero 1 !=`, "
     "`Direction Hero 1 !=`), so that it is set only when it changes.",
     "KeyPressed Right, then ChangeDirection Hero 1"},
    {Mistake::TimerRestart, false,
     "`ResetTimer` in an event that runs in every frame, on a timer a `Timer` condition waits for",
     "The timer starts again from 0 in every frame, so it never runs for more than a frame: the `Timer` condition "
     "waiting for it never holds, and its event never runs.",
     "The `ResetTimer` where the waiting starts: at the scene's start (`DepartScene`), on the event that starts it, "
     "or in the `Timer` event itself for something that repeats.",
     "Toujours, then ResetTimer chrono"},
    {Mistake::CameraOnLimit, false, "A `FixCamera` limit where the game puts the object it follows",
     "The camera follows an axis while the object is strictly inside that axis's limits, and only the other axis "
     "while it is outside them; exactly on a limit it follows neither: a hero placed at, or stopped at, its x "
     "limit is not followed up and down either.",
     "A limit a little beyond where the object can stand (`-0.5` for a hero stopped at 0): there it is inside the "
     "limits, and the camera follows it on both axes.",
     "FixCamera Hero 0 0 3000 600, with Hero placed at x 0"},
    {Mistake::HiddenCollides, false, "`Cache` on the object a `Collision` of the same event found",
     "A hidden object still collides (one at opacity 0 does not): the event goes on holding in every frame the two "
     "touch, so a coin hidden when taken is taken again and again.",
     "`Delete` on it (`loc=\"true\"`) to take it away, `Opacity` to 0, or a condition `Visible` on it before the "
     "`Collision`.",
     "Collision Heros Piece, then Cache Piece and ModVarScene score 1 +"},
    {Mistake::NonPortablePath, false, "A file path that only works on some systems",
     "A `\\` separator or a drive letter names no file outside Windows; an absolute path opens here but names a "
     "file of this machine, missing on the player's machine and on the web page.",
     "A path relative to the game's folder with `/` separators: `sons/boing.wav`.", "sons\\boing.wav"},
    {Mistake::UndecodableImage, true, "An image file that exists but that the player cannot decode",
     "The player logs it and draws the default image `Vide.png` in its place (a WebP, a truncated PNG, an HTML page "
     "saved as .png).",
     "A PNG, JPEG, BMP, TGA or GIF file; convert the file, do not just rename it.", "images/hero.webp"},
    {Mistake::WebUnplayableSound, false, "A FLAC sound or music, which the web page cannot play",
     "The player decodes FLAC on Linux and Windows; the page exported by `scripts/export-web` cannot, and the sound "
     "is silent there (the browser's console says so).",
     "An Ogg Vorbis or WAV file, which every build plays.", "sons/theme.flac"},
    {Mistake::CaseClash, false, "Two files whose names differ only in case, one of them named by the game",
     "On Linux each name opens its own file. On Windows, and in a folder copied there, the two are one file: which "
     "one plays depends on the order they were copied in.",
     "Names that differ by more than case: `sons/bip.wav` and `sons/bip-grave.wav`.", "sons/Bip.wav"},
    {Mistake::UndecodableSound, true, "A sound or music file that exists but that the player cannot decode",
     "The sound or music stays silent, without a word while the game plays (an MP3, a text file named .wav).",
     "A WAV or Ogg Vorbis file; convert the file, do not just rename it.", "sons/boing.mp3"},
    {Mistake::UnclosedCal, true, "A `CAL\"` in a text without its closing quote",
     "The whole rest of the text is read as the expression, so the text after it is not shown (often it shows the "
     "error value 1.79769e+308).",
     "Close each expression: `Score : CAL\"VAL(score[])\" points`.", "Score : CAL\"VAL(score[]) points"},
    {Mistake::CalQuote, false, "`CAL'...'` with single quotes in a text",
     "Only `CAL\"...\"` is replaced by its value: `CAL'...'` is shown as written.",
     "`CAL\"...\"`, written `CAL&quot;...&quot;` inside the XML attribute.", "CAL'VAL(score[])'"},
    {Mistake::CalOutsideText, true, "`CAL\"...\"` in a parameter that is a number or a colour, not a text",
     "`CAL` is replaced only in texts; in a number parameter the word gives the error value 1.7976931348623157e308.",
     "The expression itself, without `CAL` and its quotes: `VAL(score[])*2`.", "CAL\"VAL(score[])\""},
    {Mistake::WindowsCharacter, false, "A character ISO-8859-1 has no letter for (bytes 0x80 to 0x9F)",
     "Windows editors write curly quotes, dashes, `…`, `œ` and `€` as bytes 0x80 to 0x9F; the game's ISO-8859-1 has "
     "control codes there, and the text shows no letter for them.",
     "Plain ASCII in their place (`...`, `'`, `\"`, `-`, `oe`, `EUR`), or a Latin-1 letter.", "Perdu…"},
    {Mistake::IgnoredContraire, false, "`Contraire=\"true\"` on a condition that does not read it",
     "`Egal`, `Toujours` and `DepartScene` answer the same whatever `Contraire` says: the condition is not negated.",
     "`Contraire=\"false\"`; for the opposite, another condition (`VarScene ... !=` for `Egal`).",
     "Contraire=\"true\" on Egal"},
    {Mistake::IgnoredLoc, false, "`loc=\"true\"` on a condition or an action that names no object and computes nothing",
     "`loc` chooses which objects a name means and where references are read; `KeyPressed`, `Toujours`, `Scene`, "
     "`PlaySound` and the like have neither, so the flag changes nothing (often a sign that it was meant for "
     "another line).",
     "`loc=\"false\"`.", "KeyPressed, loc=\"true\""},
    {Mistake::RandomBound, true, "A bound of `VAL(random[...])` that is not a whole number written out",
     "The bound is read as text the way `atoi` reads it, never computed: `VAL(random[10.5])` draws up to 10, "
     "`VAL(random[VAL(n[])])` up to 0, so it always gives 0.",
     "A whole number: `VAL(random[10])`; for a computed bound, scale a fixed one: "
     "`VAL(random[1000])*VAL(n[])/1000`.",
     "VAL(random[VAL(n[])])"},
    {Mistake::ReferencePower, false, "A reference raised to a power: `VAL(vx[])^2`",
     "A reference is replaced by its number as text before the arithmetic reads it, and `-a^b` reads as `-(a^b)`: "
     "with vx = -150, `VAL(vx[])^2` is `-150^2` = -22500.",
     "Brackets around the reference: `(VAL(vx[]))^2`.", "VAL(vx[])^2"},
    {Mistake::UnreadVariable, false, "A variable set but read nowhere in the game",
     "Nothing happens with it: often a name with a typo or a stray space, so the name read elsewhere stays 0.",
     "The name the conditions and `VAL(...)`/`OBJ(...)` references read, or remove the action.", "scroe"},
    {Mistake::VariableSpaces, false, "A variable name with spaces at its ends",
     "Names are compared exactly: `score ` is another variable than `score`, which stays 0.",
     "The name without the spaces.", "score "},
    {Mistake::LocMissing, false, "An action with `loc=\"false\"` on a name the event's conditions just selected",
     "With `loc=\"false\"` the action acts on every object of the name: after `Collision Balle Brique`, "
     "`Delete Brique` deletes every brick, not the one hit.",
     "`loc=\"true\"` to act only on the objects the conditions selected.", "Delete Brique, loc=\"false\""},
    {Mistake::SoundCutByScene, false, "`PlaySound` or `PlayMusic` followed by `Scene` in the same event",
     "The scene change stops every sound and music started without a channel in the same frame: nothing is heard.",
     "`PlaySoundCanal` or `PlayMusicCanal` with a channel from 0 to 15: a channel goes on playing after a scene "
     "change.",
     "PlaySound sons/perdu.wav, then Scene Fin"},
    {Mistake::AfterSceneChange, false, "Actions after `Scene` in its event",
     "The scene change ends the event there: the actions after `Scene` never run, neither in the old scene nor in "
     "the new one.",
     "The action before `Scene` (a sound on a channel goes on playing in the new scene), or in the new scene's "
     "`DepartScene` event.",
     "Scene Niveau2, then PlaySoundCanal sons/victoire.wav 1"},
    {Mistake::BadChannel, true, "A channel number outside 0 to 15",
     "The action does nothing and the log gets \"Canal invalide pour jouer le son\" (or \"la musique\") each "
     "time it runs.",
     "A channel from 0 to 15.", "16"},
    {Mistake::MissingSound, true, "A sound or music file that does not exist",
     "The sound is silent and nothing is said while the game plays.",
     "The file's path relative to the game's directory, with the case of the name on disk.", "sons/Boing.wav"},
    {Mistake::MissingImage, true, "An image file that does not exist, or the default images `Vide.png` and `vide.png`",
     "The reader logs it and draws the default image `Vide.png` in its place; without `Vide.png` no scene loads "
     "(the log says \"Erreur lors du chargement\") and nothing plays.",
     "The file's path relative to the game's directory, with the case of the name on disk.", "images/Hero.png"},
    {Mistake::UnknownImage, true, "A direction naming an image the game does not define",
     "The direction shows an empty image there.", "The `nom` of an `Image` of the game.", "hero_1"},
    {Mistake::UnknownPlacement, true, "A placement of an object the scene does not define",
     "The placement is skipped: the object does not appear.", "The `nom` of an `Objet` of the scene.", ""},
    {Mistake::BadBoolean, true, "A flag written so that the player reads the opposite",
     "`Contraire`, `boucle` are true only when written `true` (so `True` is false: no negation); `loc` and "
     "`typeNormal` are false only when written `false` (so `False` is true).",
     "`true` or `false`, in lower case: the value it reads as today to keep what plays (`Contraire=\"false\"`), "
     "the other one for what was meant (the game then plays differently).",
     "Contraire=\"True\""},
    {Mistake::LooseBoolean, false, "A flag that reads as meant but is not written `true` or `false`",
     "`loc=\"True\"` counts as true, but only because anything other than `false` does.",
     "`true` or `false`, in lower case.", "loc=\"True\""},
    {Mistake::LooseNumber, false, "A number attribute with text that the reader ignores",
     "The reader takes the leading number and drops the rest: `1,5` reads 1, `12px` reads 12, `abc` leaves the "
     "default.",
     "A plain number: integers for sizes, colours, plans; a decimal point for positions and times.", "640px"},
    {Mistake::Utf8File, true, "A game file saved as UTF-8",
     "The player reads every game file as ISO-8859-1, whatever its declaration says: each accented letter shows "
     "as two signs (`é` as `Ã©`).",
     "Save the file as ISO-8859-1 (Latin-1); in many editors, \"Western (ISO-8859-1)\".", ""},
    {Mistake::StalePackage, false, "An XML game file beside `gam.elv` that is newer than it",
     "The player reads `gam.elv` first: the changes made to the XML file since it was packed are not played "
     "(nor checked, when `check` is given the folder).",
     "Pack the XML file again: `ludovant-tool pack game.xml`, or check and run the XML file itself.", ""},
    {Mistake::ImageUnpaired, true, "An `Image` without its `nom` or its `fichier`",
     "The reader keeps the names and the files in two lists, by order: every image after it is paired with the "
     "file of its neighbour, and the one left without a file is drawn as the default image.",
     "Both attributes on every `Image`: `<Image nom=\"balle\" fichier=\"images/balle.png\"/>`.", ""},
    {Mistake::Reader, false, "Something the game reader found missing or malformed",
     "The reader logs it and uses the default it names.", "What the reader's message says is missing.", ""},
};

// Gives the text as a JSON string with its surrounding quotes: `a"b` becomes `"a\"b"` and an empty
// text becomes `""`. Quotes, backslashes and codes below 0x20 are escaped, since JSON does not
// allow them raw inside a string. Bytes from 0x80 up are copied untouched, because the text may
// still be ISO-8859-1 here; FindingJson settles the encoding once for the whole object.
std::string JsonString(const std::string& s) {
    std::string out = "\"";
    for (char ch : s) {
        // Where `char` is signed, an accented letter such as byte 0xE9 is negative (-23), so
        // without this cast it would pass the test for codes below 0x20 and be written as a
        // control code.
        const unsigned char c = static_cast<unsigned char>(ch);
        // Backslashes matter as much as quotes: left alone, the `\b` of `sons\boing.wav` would be
        // read back as a backspace. Doubled, it reads back as the path that was written.
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20) {
            // The escape is at most six characters and a final zero, seven bytes in all, so eight
            // are enough. That holds because only codes below 0x20 come here, which never need
            // more than the four padded digits.
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            out += buffer;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

// Game texts are ISO-8859-1 bytes: a line that is not UTF-8 is shown with each such byte as its UTF-8 letter.
std::string Readable(const std::string& s) {
    // Walks the text one UTF-8 sequence at a time and gives up at the first one that is malformed.
    // There is no increment in the loop header because the step depends on the length of the
    // sequence just read.
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The high bits of the first byte give the length of the sequence: 0xxxxxxx is 1, 110xxxxx
        // is 2, 1110xxxx is 3, 11110xxx is 4. Anything else, such as a continuation byte with no
        // first byte before it, gives 0. For instance 0xC3 shifted right by 5 is 6, so two bytes
        // are expected; 0xE9 shifted right by 4 is 14, so three are.
        const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // A length of 0 has to fail here, or the step at the end of the loop would be 0 and the
        // loop would never end. The size test refuses a sequence cut off by the end of the text,
        // before its missing bytes are read.
        bool ok = n > 0 && i + n <= s.size();
        // Each following byte must look like 10xxxxxx, which is 2 once shifted right by 6. `ok`
        // stands in the loop's condition so that nothing is read when the length test has failed.
        // The ISO-8859-1 bytes of `été`, E9 74 E9, show the use: E9 announces three bytes, but 74
        // shifted right by 6 is 1, so the text is not UTF-8.
        for (size_t k = 1; ok && k < n; ++k)
            ok = (static_cast<unsigned char>(s[i + k]) >> 6) == 2;
        // One bad sequence decides for the whole text: the conversion starts again from the first
        // byte of `s`, not from `i`, so the sequences already accepted are converted too.
        if (!ok)
            return Latin1ToUtf8(s);
        // Goes to the first byte of the next sequence; `n` is at least 1 here, as a length of 0
        // has already returned.
        i += n;
    }
    // Reached when every sequence passed, and at once for an empty text. Plain ASCII also comes
    // back unchanged, since each of its bytes is a sequence of one.
    return s;
}

// Builds the position from the widest part to the narrowest, leaving out what the finding does not
// set. With scene `Jeu`, event 3, slot 'a', index 0, name `MettreX` and parameter 1 it gives
// `scene "Jeu", event 3, action 0 "MettreX", parameter 1`. The text and the JSON both call it, so
// a change of wording here shows in both. The result is still in the game's own bytes: the callers
// make it readable.
std::string Where(const Finding& f) {
    std::string out;
    // An event number brings in the scene even when its name is empty, written `scene ""`, so an
    // event in a scene without a name is not mistaken for a finding about the whole game.
    // FindingJson uses the same test to choose between null and a name; change the two together.
    if (!f.scene.empty() || f.event >= 0)
        out = "scene \"" + f.scene + "\"";
    // The test is `>= 0` and not `> 0` because 0 is the first event; -1 stands for none. This part
    // and the next two begin with a comma, so they count on the scene part being there already.
    if (f.event >= 0)
        out += ", event " + std::to_string(f.event);
    // Any slot other than 0 and 'c' is written as an action. The index and the name are used only
    // here, so they have no effect on a finding whose slot is 0.
    if (f.slot)
        out +=
            std::string(f.slot == 'c' ? ", condition " : ", action ") + std::to_string(f.index) + " \"" + f.name + "\"";
    // Tested apart from the slot, so a finding can name a condition or an action as a whole by
    // leaving the parameter at -1. Parameter 0 is the first one and is written.
    if (f.parameter >= 0)
        out += ", parameter " + std::to_string(f.parameter);
    // A place can stand alone or follow a scene, hence the comma only when something comes before
    // it: `Info/WindowW` alone stays as it is, while an object's place in scene `Jeu` reads `scene
    // "Jeu", object "o", animation 0, direction 1`.
    if (!f.place.empty())
        out += (out.empty() ? "" : ", ") + f.place;
    // A finding with no position at all concerns the whole game, and the word keeps the line from
    // starting with a bare colon.
    return out.empty() ? "game" : out;
}

} // namespace

// Hands out the table itself, not a copy. The vector is constant and so never grows or moves,
// which lets a `Finding` keep a plain pointer to one of its rows without owning it; a pointer into
// a caller's own copy would last only as long as that copy. The table is filled during the
// program's start-up, so another file's global initialiser must not count on finding its rows
// there.
const std::vector<MistakeKind>& MistakeKinds() {
    return kKinds;
}

// Joins the position, the level, the code and the message, then the advice if there is some:
// `game: warning CODE: MESSAGE; write FIX`. The level and the code come from the kind, the rest
// from the finding. No line break is added at the end; that is left to the caller.
std::string FormatFinding(const Finding& f) {
    // `kind` must be set before a finding is written: it starts as null in `Finding`, and it is
    // followed here without a test, as it is in FindingJson.
    std::string line = Where(f) + ": " + (f.kind->error ? "error " : "warning ") + f.kind->code() + ": " + f.message;
    // With no fix known the line ends after the message, so that it does not close on a dangling
    // `write`. The JSON says the same thing with a null.
    if (!f.fix.empty())
        line += "; write " + f.fix;
    // The encoding is settled on the finished line because scene names, parameter texts and places
    // may bring in the game's bytes at several points. The fixed words around them are ASCII,
    // which reads the same in both encodings.
    return Readable(line);
}

// Writes the object by hand, key by key, always in the same order. `level`, `code`, `where`,
// `scene`, `event`, `message` and `write` are there for every finding, with null for a scene, an
// event or a fix that is not known; the condition or action, its name and the parameter appear
// only when set. `place` has no key of its own and is found inside `where`, and `order` is not
// written.
std::string FindingJson(const Finding& f) {
    std::string out = "{\"level\": ";
    out += f.kind->error ? "\"error\"" : "\"warning\"";
    // The position goes through JsonString like any other text because it holds quotes of its own:
    // `scene "Jeu"` has to become `"scene \"Jeu\""` or the string would end after `scene`.
    out += ", \"code\": " + JsonString(f.kind->code()) + ", \"where\": " + JsonString(Where(f));
    // Null means the whole game, while `""` is a scene whose name is empty and in which an event
    // was found. Testing the name alone would merge the two cases.
    out += ", \"scene\": " + (f.scene.empty() && f.event < 0 ? std::string("null") : JsonString(f.scene));
    // Written as a bare number, not a string, and null for -1, so that a program reading it never
    // takes -1 for a position. Event 0 is a real event and is written as 0.
    out += ", \"event\": " + (f.event >= 0 ? std::to_string(f.event) : "null");
    // The key itself tells which of the two lists the index counts in: slot 'c', index 0 and name
    // `KeyPressed` give `"condition": 0, "name": "KeyPressed"`. With slot 0 both keys are left
    // out, not set to null, so a reader of the object has to test for their presence.
    if (f.slot)
        out += std::string(f.slot == 'c' ? ", \"condition\": " : ", \"action\": ") + std::to_string(f.index) +
               ", \"name\": " + JsonString(f.name);
    // Left out when there is none, like the condition and the action, and unlike the event, which
    // is then null.
    if (f.parameter >= 0)
        out += ", \"parameter\": " + std::to_string(f.parameter);
    out += ", \"message\": " + JsonString(f.message);
    // An empty fix becomes null, not an empty string, so a program can tell that there is no
    // advice to show. The closing brace is added here, so any new key has to go before this line.
    out += ", \"write\": " + (f.fix.empty() ? std::string("null") : JsonString(f.fix)) + "}";
    // Converting after the object is built does not disturb its structure: JSON's quotes, braces,
    // commas and escapes are all ASCII, and going from ISO-8859-1 to UTF-8 changes only bytes from
    // 0x80 up.
    return Readable(out);
}

// Writes one section for each row, in the order of the table, so a new row appears in the page
// with nothing to change here. The texts go in as they stand, with no escaping and no change of
// encoding: they are Markdown already, and a backtick in a title, a `player` or a `write` text
// opens or closes a piece of code.
std::string MistakesMarkdown() {
    std::string out;
    for (const MistakeKind& k : kKinds) {
        // The explicit string at the start is needed because the literal and the code are both
        // plain `const char*`, which cannot be added to each other. The title shares the heading's
        // line, so a line break in it would cut the heading in two.
        out += std::string("## `") + k.code() + "` (" + (k.error ? "error" : "warning") + "): " + k.title + "\n\n";
        // Rows with nothing to quote give `""` and get no `Written` paragraph. The test reads the
        // first character, so the pointer must not be null: a row that left out its last text
        // would compile, get a null pointer and fail here. The example is put between single
        // backticks, so it cannot hold one itself.
        if (k.example[0])
            out += std::string("Written: `") + k.example + "`.\n\n";
        // The two line breaks leave an empty line, which Markdown needs to start a new paragraph;
        // with a single one, this text and the advice after it would run together.
        out += std::string("What the player does: ") + k.player + "\n\n";
        out += std::string("What to write: ") + k.write + "\n\n";
    }
    return out;
}
