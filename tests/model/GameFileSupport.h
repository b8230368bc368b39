// Helpers of the game file tests: reading a document with the log captured, and a full textual dump of a
// Game, so that two games compare field by field with a readable difference.
#pragma once

#include <sstream>
#include <string>

#include "model/Game.h"
#include "model/OpenSaveGame.h"
#include "base/Log.h"

namespace gamefile_test {

// Captures the log stream for the lifetime of the object.
class LogCapture {
public:
    // The log keeps the address of out_, so the object has to stay where it was built for as long
    // as it captures.
    LogCapture() { SetLogStream(&out_); }
    // This resets the stream to null and does not bring back an earlier one, so captures must not
    // be nested: the end of the inner one would also end the outer one.
    ~LogCapture() { SetLogStream(nullptr); }
    std::string Text() const { return out_.str(); }

private:
    std::ostringstream out_;
};

// What one read leaves behind, copied out so that it outlives both the reader and the log capture.
struct ReadResult {
    Game game;
    std::string log;
    bool read = false;
    std::vector<std::string> lenientReads;
};

// Reads the document from memory, with start handed to the reader as its initial game. The capture
// is built before the reader, so messages from the reader's constructor are kept as well as those
// from Open.
inline ReadResult ReadText(const std::string& xml, const Game& start = Game()) {
    ReadResult r;
    LogCapture capture;
    OpenSaveGame reader(xml, start, true);
    r.game = reader.Open();
    // The flag, the log and the lenient reads are collected after Open, once the reading that
    // fills them is done.
    r.read = reader.documentLu;
    r.log = capture.Text();
    r.lenientReads = reader.lenientReads;
    return r;
}

// One digit per flag, in order: {true, false} gives "10", so a difference in length shows as well
// as one in value.
inline std::string Bools(const std::vector<bool>& v) {
    std::string s;
    for (bool b : v)
        s += b ? '1' : '0';
    return s;
}

// The brackets keep empty texts visible: no text gives "[]", one empty text gives "[<>]". Nothing
// is escaped, so a text that itself holds "><" can look like two.
inline std::string Texts(const std::vector<std::string>& v) {
    std::string s = "[";
    for (const std::string& t : v)
        s += "<" + t + ">";
    return s + "]";
}

// Every field the reader and the writer deal with, one per line.
inline std::string Dump(const Game& g) {
    // The stream keeps its default of six significant digits, so floating-point values that differ
    // only beyond those dump alike.
    std::ostringstream o;
    o << "game " << g.nom << " | " << g.auteur << " | " << g.windowW << "x" << g.windowH << "\n";
    o << "images " << Texts(g.nomsImages) << " files " << Texts(g.fichiersImages) << "\n";
    // Only the number of dossiers is shown, so two games whose dossiers differ in content alone
    // give the same dump.
    o << "dossiers " << g.dossiers.size() << "\n";
    for (const Scene& s : g.scenes) {
        o << "scene <" << s.nom << "> " << s.r << "," << s.v << "," << s.b << " <" << s.titre << ">\n";
        for (const Object& obj : s.objets) {
            o << " objet <" << obj.nom << ">\n";
            for (const Animation& a : obj.animations) {
                o << "  anim typeNormal=" << a.typeNormal << " images " << Texts(a.images) << " boucle "
                  << Bools(a.boucle) << " temps";
                for (float t : a.tempsEntre)
                    o << " " << t;
                o << " sprites " << a.sprites.size() << " loaded " << Bools(a.spritesLoaded) << "\n";
            }
        }
        for (const Position& p : s.positions)
            o << " position <" << p.nom << "> " << p.x << "," << p.y << " d" << p.direction << " a" << p.animation
              << " p" << p.plan << "\n";
        for (const Event& e : s.events) {
            o << " event <" << e.type << "> " << e.r << "," << e.v << "," << e.b << " <" << e.com1 << "> <" << e.com2
              << ">\n";
            // The flags and parameters are parallel to the names and read with the same index
            // without a check, so each of these lists needs at least as many entries as there are
            // conditions. The same holds for the actions below.
            for (size_t i = 0; i < e.conditions.size(); ++i)
                o << "  condition <" << e.conditions[i] << "> loc=" << e.conditionsLoc[i]
                  << " contraire=" << e.conditionsContraire[i] << " " << Texts(e.conditionsParametres[i]) << "\n";
            for (size_t i = 0; i < e.actions.size(); ++i)
                o << "  action <" << e.actions[i] << "> loc=" << e.actionsLoc[i] << " " << Texts(e.actionsParametres[i])
                  << "\n";
        }
    }
    return o.str();
}

} // namespace gamefile_test
