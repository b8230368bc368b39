// The log as a person reads it: valid UTF-8 even when it names the game's ISO-8859-1 names, and none of the
// audio library's own notices unless asked for.
#include <gtest/gtest.h>

#include <string>

#include "base/Latin1.h"
#include "support/Process.h"

namespace {

// One scene with an object named "Élan" (ISO-8859-1 in the file, as editors write it) whose first frame asks
// for an animation it does not have.
std::string ElanGame() {
    const std::string elan = "\xc9lan";
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Game><Info><Nom value=\"\"/><Auteur value=\"\"/>"
           "<WindowW value=\"64\"/><WindowH value=\"48\"/></Info><Images/><Scenes><Scene nom=\"Un\" r=\"0\" v=\"0\" "
           "b=\"0\" titre=\"t\"><Objets><Objet nom=\"" + elan + "\"><Animations><Animation typeNormal=\"true\">"
           "<Direction Images=\"\" tempsEntre=\"1\" boucle=\"true\"/></Animation></Animations></Objet></Objets>"
           "<Positions><Objet nom=\"" + elan + "\" x=\"0\" y=\"0\" direction=\"0\" animation=\"0\" plan=\"0\"/>"
           "</Positions><Events><Event><Type value=\"AND\"/><Conditions><Condition><Type value=\"DepartScene\" "
           "loc=\"false\" Contraire=\"false\"/></Condition></Conditions><Actions><Action><Type "
           "value=\"ChangeAnimation\" loc=\"false\"/><Parametre value=\"" + elan + "\"/><Parametre value=\"3\"/>"
           "</Action></Actions></Event></Events></Scene></Scenes></Game>";
}

TEST(ReadableLog, GameNamesAreUtf8AndTheAudioLibraryKeepsQuiet) {
    const std::string dir = MakeTempDir();
    WriteWholeFile(dir + "/game.xml", ElanGame());
    for (const char* image : {"Vide.png", "vide.png"})
        WriteWholeFile(dir + "/" + image, ReadWholeFile(std::string(LUDOVANT_FIXTURES) + "/scene/" + image));
    // A real audio driver: where no device opens, the audio library would say so in its own words.
    const ProcessResult r = RunProcess({LUDOVANT_TOOL, "run", dir, "--xml", dir + "/game.xml", "--no-render",
                                        "--frames", "2"},
                                       dir, {{"-ALSOFT_DRIVERS", ""}, {"-LUDOVANT_VERBOSE", ""}});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(MixedToUtf8(r.out), r.out) << "the log is not valid UTF-8:\n" << r.out;
    EXPECT_NE(r.out.find("\nOuverture : Élan est en"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nChangement d'animation : L'animation n°3 pour l'objet nommé Élan n'a pas pu être "
                         "trouvée ou est vide\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.err.find("AL lib"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("AL lib"), std::string::npos) << r.out;
}

} // namespace
