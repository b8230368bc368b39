// Snapshots of a run written and read: a header (the format's name and version, the game's identity), the run's
// and the scene's state as tokens (numbers in full, floating ones by their bits, texts with their length), and a
// check of everything before it, so a file cut short or changed is refused rather than half read.
#include "run/Snapshot.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <sstream>
#include <vector>

#include "model/Game.h"
#include "motion/Son.h"
#include "run/GameIdentity.h"
#include "scene/SceneIG.h"

namespace {
// Turns a run in progress into text and back into a live scene. SnapshotText passes every piece of
// state through Writer in one fixed order, and SnapshotReader::Read takes the same tokens in the
// same order through Reader, into a State kept apart from any scene. Only a Read that returned
// true makes PutScene usable, which copies that State into a scene, while Run gives the caller the
// rest (time, view, input, random generator). The two token orders are the format, so a change to
// one side needs the same change to the other.
const char kMagic[] = "ludovant-snapshot";

// Floating numbers by their bits, so that they read back exactly.
std::string Bits(uint64_t value, int digits) {
    // Filled from the last digit backwards, four bits at a time, with leading zeros kept: 1.0f has
    // the bits 0x3f800000 and gives "3f800000". Reader::Bits insists on this exact length.
    static const char kDigits[] = "0123456789abcdef";
    std::string out(static_cast<size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        out[static_cast<size_t>(i)] = kDigits[value & 15];
    return out;
}

// Each token ends with a space. The line breaks mean nothing to Reader, which skips them like
// spaces, but they are part of the text the check covers.
class Writer {
public:
    std::string out;
    // Written as it is, so the word must be neither empty nor hold a space or line break, where
    // Reader::Word would stop. Free text goes through Str.
    void Word(const std::string& w) {
        out += w;
        out += ' ';
    }
    void Int(long long v) { Word(std::to_string(v)); }
    void Float(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        Word(Bits(bits, 8));
    }
    void Double(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        Word(Bits(bits, 16));
    }
    // The length in bytes comes first, so the text may hold spaces, line breaks or colons: "a b"
    // is written "3:a b ".
    void Str(const std::string& s) { out += std::to_string(s.size()) + ':' + s + ' '; }
    void Line() { out += '\n'; }
    void Color(const ::Color& c) {
        for (int v : {c.r, c.g, c.b, c.a})
            Int(v);
    }
    void Variables(const ListVariable& list) {
        Int(static_cast<long long>(list.noms.size()));
        for (size_t i = 0; i < list.noms.size(); ++i) {
            Str(list.noms[i]);
            // The names decide how many pairs there are; a name without a value is written with 0,
            // so names and values stay paired when read.
            Float(i < list.valeurs.size() ? list.valeurs[i] : 0.f);
        }
    }
    void Force(const ::Force& f) {
        for (float v : {f.x, f.y, f.persistence, f.angle, f.longueur})
            Float(v);
    }
    void Texts(const std::vector<Text>& texts) {
        Int(static_cast<long long>(texts.size()));
        for (const Text& t : texts) {
            Str(t.str);
            Float(t.x);
            Float(t.y);
            Float(t.size);
            Color(t.color);
        }
        Line();
    }
    template <class T> void Voice(const T& voice) {
        const VoicePlace place = voice.Place();
        Str(voice.fichier);
        Int(place.state);
        Double(place.played);
        Double(place.startedAt);
    }
    template <class T> void Voices(const std::vector<std::unique_ptr<T>>& list) {
        Int(static_cast<long long>(list.size()));
        for (const auto& v : list)
            Voice(*v);
        Line();
    }
    // No count is written, only a 1 or 0 before each channel. ReadChannels expects
    // SceneIG::kChannels of them, so N must be that number.
    template <class T, size_t N> void Channels(const std::array<std::unique_ptr<T>, N>& channels) {
        for (const auto& v : channels) {
            Int(v ? 1 : 0);
            if (v)
                Voice(*v);
        }
        Line();
    }
};

// Reads the tokens back; any token missing or malformed makes the whole read fail.
class Reader {
public:
    // Keeps a reference, not a copy: the text must outlive the reader.
    explicit Reader(const std::string& text) : text_(text) {}
    // Once false it stays false. The reads go on returning fallback values, so a caller can read a
    // whole run of fields and test this once at the end; loops test it to stop early.
    bool ok = true;

    std::string Word() {
        Skip();
        const size_t from = at_;
        while (at_ < text_.size() && text_[at_] != ' ' && text_[at_] != '\n')
            ++at_;
        // Nothing left but blanks counts as a missing token, not as an empty word.
        if (from == at_)
            ok = false;
        return text_.substr(from, at_ - from);
    }
    // The section names carry no data; they catch a reader that has fallen out of step with the
    // tokens.
    void Expect(const char* word) {
        if (Word() != word)
            ok = false;
    }
    // Both bounds are included. A word with anything after its digits, or a value out of bounds,
    // fails the read and gives `low`.
    long long Int(long long low, long long high) {
        const std::string w = Word();
        char* end = nullptr;
        const long long v = std::strtoll(w.c_str(), &end, 10);
        if (w.empty() || *end != '\0' || v < low || v > high) {
            ok = false;
            return low;
        }
        return v;
    }
    // A number of items, each written in at least one byte of what is left.
    size_t Count() { return static_cast<size_t>(Int(0, static_cast<long long>(text_.size() - at_))); }
    uint64_t Bits(size_t digits) {
        const std::string w = Word();
        // The exact length and the digit test come before the conversion, so signs, a "0x" prefix
        // and capitals are refused, and at most 16 digits reach strtoull, which fit in 64 bits.
        if (w.size() != digits || w.find_first_not_of("0123456789abcdef") != std::string::npos) {
            ok = false;
            return 0;
        }
        return std::strtoull(w.c_str(), nullptr, 16);
    }
    float Float() {
        const uint32_t bits = static_cast<uint32_t>(Bits(8));
        float v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    double Double() {
        const uint64_t bits = Bits(16);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    bool Bool() { return Int(0, 1) != 0; }
    std::string Str() {
        Skip();
        const size_t colon = text_.find(':', at_);
        char* end = nullptr;
        const std::string length = colon == std::string::npos ? "" : text_.substr(at_, colon - at_);
        const unsigned long long n = std::strtoull(length.c_str(), &end, 10);
        // Without a colon, `length` is empty and the test ends there, before `colon` enters the
        // subtraction. A length longer than what is left is refused too.
        if (length.empty() || *end != '\0' || n > text_.size() - colon - 1) {
            ok = false;
            // Moving to the end makes the tokens asked for after this one fail as well, instead of
            // being read from the middle of a text.
            at_ = text_.size();
            return "";
        }
        // With "3:a b " read from 0, the colon is at 1 and n is 3, so the next read starts at 5,
        // on the space that Skip passes over.
        at_ = colon + 1 + static_cast<size_t>(n);
        return text_.substr(colon + 1, static_cast<size_t>(n));
    }
    ::Color Color() {
        ::Color c;
        c.r = static_cast<uint8_t>(Int(0, 255));
        c.g = static_cast<uint8_t>(Int(0, 255));
        c.b = static_cast<uint8_t>(Int(0, 255));
        c.a = static_cast<uint8_t>(Int(0, 255));
        return c;
    }
    // Appends to the list, so it should be given an empty one.
    void Variables(ListVariable& list) {
        const size_t n = Count();
        for (size_t i = 0; i < n && ok; ++i) {
            list.noms.push_back(Str());
            list.valeurs.push_back(Float());
        }
    }
    void Force(::Force& f) {
        for (float* v : {&f.x, &f.y, &f.persistence, &f.angle, &f.longueur})
            *v = Float();
    }
    std::vector<Text> Texts() {
        std::vector<Text> texts(Count());
        for (Text& t : texts) {
            t.str = Str();
            t.x = Float();
            t.y = Float();
            t.size = Float();
            t.color = Color();
        }
        return texts;
    }
    // Blanks may remain, since the last line ends with a space and a line break; anything else
    // means leftover data.
    bool AtEnd() {
        Skip();
        return at_ == text_.size();
    }

private:
    void Skip() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n'))
            ++at_;
    }
    const std::string& text_;
    size_t at_ = 0;
};

// The random generator's state in the one form every standard library reads: its last 624 state words, oldest
// first. Libraries write their own forms (one its raw block and position, another this one), so the words are
// found from what the generator draws next: the next 624 draws, untempered, are the words that follow, from
// which the recurrence gives back the ones before. A trailing 624 is the position a block-wise library reads
// with them (its block fully drawn, which is the same state); the others stop reading before it.
constexpr size_t kWords = 624, kShift = 397;
// The MT19937 recurrence joins the top bit of one word to the low 31 bits of the next, shifts the
// result right by one, and adds kTwist by exclusive or when the bit shifted out was 1.
constexpr uint32_t kUpper = 0x80000000u, kLower = 0x7fffffffu, kTwist = 0x9908b0dfu;

// Undoes the generator's output tempering, its four steps taken in reverse. The shifts by 18 and
// by 15 (with its mask) are their own inverses, because applying them twice pushes every changed
// bit out of the word.
uint32_t Untempered(uint32_t y) {
    y ^= y >> 18;
    y ^= (y << 15) & 0xefc60000u;
    uint32_t x = y;
    // The low 7 bits are right at the start and each pass makes 7 more right: 14, 21, 28, then all
    // 32.
    for (int i = 0; i < 4; ++i)
        x = y ^ ((x << 7) & 0x9d2c5680u);
    return x ^ (x >> 11) ^ (x >> 22);
}

// (word & upper) | (next & lower), from what the recurrence made of them.
uint32_t Untwisted(uint32_t twisted) {
    // The shifted word has a top bit of 0 and kTwist a top bit of 1, so the top bit tells whether
    // the joined word was odd. For 3, the recurrence makes 1 ^ 0x9908b0df = 0x9908b0de; its top
    // bit is set, and undoing it gives 1, then 1 << 1 | 1 = 3.
    const uint32_t odd = twisted >> 31;
    return ((twisted ^ (odd ? kTwist : 0)) << 1) | odd;
}

// Takes the generator by value: the 624 draws made here must not advance the run's own, or saving
// would change what the game draws next.
std::string RandomText(std::mt19937 generator) {
    std::vector<uint32_t> words(2 * kWords); // the state words before the draws, then the ones drawn
    for (size_t i = kWords; i < 2 * kWords; ++i)
        words[i] = Untempered(generator());
    // The recurrence is words[k + 624] = words[k + 397] ^ twist(top bit of words[k], low bits of
    // words[k + 1]). Going downwards, words[k + 397] is either a drawn word or one already
    // recovered in full. Each step yields the top bit of word k and the low 31 bits of word k + 1,
    // so a word is complete only after two steps.
    for (size_t k = kWords; k-- > 0;) {
        const uint32_t y = Untwisted(words[k + kWords] ^ words[k + kShift]);
        words[k] = (words[k] & kLower) | (y & kUpper);
        // For k = 623 the next word is the first one drawn, which is already known.
        if (k + 1 < kWords)
            words[k + 1] = (words[k + 1] & kUpper) | (y & kLower);
    }
    // The low bits of the first word would come from step k = -1, so they are taken from the
    // relation that made words[623]. No later draw depends on them.
    words[0] = (words[0] & kUpper) | (Untwisted(words[kWords - 1] ^ words[kShift - 1]) & kLower);
    std::string text;
    for (size_t i = 0; i < kWords; ++i)
        text += std::to_string(words[i]) + ' ';
    return text + std::to_string(kWords);
}

// A voice as plain data. Read fills these without making any Son or Music, so a refused snapshot
// starts nothing; Started makes the real voice later.
struct SavedVoice {
    std::string file;
    VoicePlace place;
};

SavedVoice ReadVoice(Reader& in) {
    SavedVoice v;
    v.file = in.Str();
    v.place.state = static_cast<int>(in.Int(VoicePlace::Stopped, VoicePlace::Paused));
    v.place.played = in.Double();
    v.place.startedAt = in.Double();
    return v;
}

std::vector<SavedVoice> ReadVoices(Reader& in) {
    std::vector<SavedVoice> list(in.Count());
    for (size_t i = 0; i < list.size() && in.ok; ++i)
        list[i] = ReadVoice(in);
    return list;
}

// The list has kChannels entries even when the read fails midway, the remaining ones being empty.
// PutScene indexes it on that count.
std::vector<std::optional<SavedVoice>> ReadChannels(Reader& in) {
    std::vector<std::optional<SavedVoice>> channels(SceneIG::kChannels);
    for (auto& c : channels)
        if (in.ok && in.Bool())
            c = ReadVoice(in);
    return channels;
}

template <class T> std::unique_ptr<T> Started(const SavedVoice& saved) {
    auto voice = std::make_unique<T>(saved.file);
    voice->MoveTo(saved.place);
    return voice;
}

// The description a live object was copied from: the one whose animations it shares, else the first of its name.
long DefinitionOf(const Object& o, const std::vector<Object>& definitions) {
    for (size_t i = 0; i < definitions.size(); ++i)
        if (o.animations.SharedWith(definitions[i].animations))
            return static_cast<long>(i);
    for (size_t i = 0; i < definitions.size(); ++i)
        if (definitions[i].nom == o.nom)
            return static_cast<long>(i);
    // No description matches: the object is saved all the same, and PutScene leaves it the
    // animations of a default Object.
    return -1;
}

// `definition` is an index into the scene's descriptions, or -1 for none.
struct SavedObject {
    long definition = -1;
    Object fields; // every field but the animations, which are the description's
};
} // namespace

// Only reads the run and the scene. Any change to what is written, or to its order, must be made
// in Read too, with a new kSnapshotVersion so that older texts are refused by their version.
std::string SnapshotText(const std::string& gameIdentity, const RunPlace& run, const SceneIG& scene) {
    Writer w;
    w.Word(kMagic);
    w.Int(kSnapshotVersion);
    w.Line();
    w.Word("game");
    w.Str(gameIdentity);
    w.Line();
    w.Word("run");
    w.Int(run.sceneIndex);
    w.Int(run.iterations);
    w.Int(run.firstFrame);
    w.Float(run.frameTime);
    w.Float(run.timeCorrection);
    w.Double(run.now);
    for (float v : {run.view.GetCenterX(), run.view.GetCenterY(), run.view.GetHalfWidth(), run.view.GetHalfHeight()})
        w.Float(v);
    w.Str(run.input.Latch());
    w.Line();
    w.Word("random");
    w.Str(RandomText(run.random));
    w.Line();
    const DataScene& d = scene.data;
    w.Word("data");
    for (int v : {d.sourisX, d.sourisY, d.vueX, d.vueY, d.r, d.v, d.b})
        w.Int(v);
    w.Float(d.tempsFrame);
    const ErrorReport& e = d.errorReport;
    w.Int(static_cast<long long>(e.messages.size()));
    // The messages decide the count. The four lists beside them may be shorter and are filled out
    // with "", -1 or 0, so all five come back with the same length.
    for (size_t i = 0; i < e.messages.size(); ++i) {
        w.Str(e.messages[i]);
        w.Str(i < e.imageNames.size() ? e.imageNames[i] : "");
        w.Str(i < e.objectNames.size() ? e.objectNames[i] : "");
        w.Int(i < e.eventIndices.size() ? e.eventIndices[i] : -1);
        w.Int(i < e.kinds.size() ? e.kinds[i] : 0);
    }
    w.Line();
    w.Word("variables");
    w.Variables(scene.variables);
    w.Line();
    w.Word("timers");
    w.Int(static_cast<long long>(scene.timerNames.size()));
    for (size_t i = 0; i < scene.timerNames.size(); ++i) {
        w.Str(scene.timerNames[i]);
        // A name without a timer is saved as a timer started at the run's present time.
        w.Double(i < scene.timers.size() ? scene.timers[i].StartedAt() : run.now);
    }
    w.Line();
    w.Word("texts");
    w.Texts(scene.texts);
    w.Word("shown");
    w.Texts(run.shown);
    w.Word("objects");
    w.Int(static_cast<long long>(scene.objects.size()));
    w.Line();
    for (const Object& o : scene.objects) {
        // Only the index of the description is saved, never the animations themselves, so reading
        // back needs the same game.
        w.Int(DefinitionOf(o, scene.objectDefinitions));
        w.Str(o.nom);
        w.Float(o.x);
        w.Float(o.y);
        w.Force(o.force);
        w.Int(static_cast<long long>(o.forces.size()));
        for (const Force& f : o.forces)
            w.Force(f);
        for (unsigned v : {o.sprite, o.anim, o.direc})
            w.Int(v);
        w.Int(o.plan);
        w.Int(o.opacity);
        w.Int(o.invisible);
        w.Double(o.animationClock.StartedAt());
        w.Variables(o.variables);
        w.Int(static_cast<long long>(o.Tints().size()));
        for (const Object::Tint& t : o.Tints()) {
            for (unsigned v : {t.anim, t.direction, t.image})
                w.Int(v);
            w.Color(t.color);
        }
        w.Line();
    }
    w.Word("sounds");
    w.Voices(scene.sounds);
    w.Channels(scene.soundChannels);
    w.Word("musics");
    w.Voices(scene.musics);
    w.Channels(scene.musicChannels);
    // Taken before the word "check" is added, so it covers everything up to and including the line
    // break before it. Read recomputes it over the same stretch.
    const std::string check = Hex(Fnv1a(w.out));
    w.Word("check");
    w.Word(check);
    w.Line();
    return w.out;
}

struct SnapshotReader::State {
    RunPlace run;
    DataScene data;
    ListVariable variables;
    std::vector<std::string> timerNames;
    std::vector<double> timerStarts;
    std::vector<Text> texts;
    std::vector<SavedObject> objects;
    std::vector<SavedVoice> sounds, musics;
    std::vector<std::optional<SavedVoice>> soundChannels, musicChannels;
};

SnapshotReader::SnapshotReader() : state_(std::make_unique<State>()) {}
// Defined here, where State is complete, because destroying the unique_ptr needs the whole type.
SnapshotReader::~SnapshotReader() = default;

// The reference lives as long as the reader, but a later successful Read changes what it shows.
const RunPlace& SnapshotReader::Run() const {
    return state_->run;
}

// The tests go from the general to the particular, so that the reason given is the most telling
// one. All values go into a local State that replaces the kept one only at the very end: after a
// refusal, the result of an earlier Read is still there.
bool SnapshotReader::Read(const std::string& text, const std::string& gameIdentity, const Game& game,
                          std::string* why) {
    // `why` may be null when the caller does not want the reason.
    const auto refuse = [why](const std::string& reason) {
        if (why)
            *why = reason;
        return false;
    };
    Reader in(text);
    if (in.Word() != kMagic)
        return refuse("it is not a snapshot");
    // Tested before the check, since another version may lay out everything after it differently,
    // the check included.
    const std::string version = in.Word();
    if (version != std::to_string(kSnapshotVersion))
        return refuse("it was written in another version of its format (" + version + "; this player reads " +
                      std::to_string(kSnapshotVersion) + ")");
    // The last "check " is the one wanted, because a name or text of the game may hold the same
    // word. What follows its 6 characters must be exactly the digest, a space and a line break, so
    // bytes added at the end are refused too.
    const size_t check = text.rfind("check ");
    if (check == std::string::npos ||
        text.compare(check + 6, std::string::npos, Hex(Fnv1a(text.substr(0, check))) + " \n") != 0)
        return refuse("it is damaged (cut short or changed)");
    in.Expect("game");
    if (in.Str() != gameIdentity)
        return refuse("it is of another game");

    State s;
    RunPlace& run = s.run;
    in.Expect("run");
    run.sceneIndex = static_cast<int>(in.Int(0, static_cast<long long>(game.scenes.size()) - 1));
    run.iterations = static_cast<long>(in.Int(0, std::numeric_limits<long>::max()));
    run.firstFrame = in.Bool();
    run.frameTime = in.Float();
    run.timeCorrection = in.Float();
    run.now = in.Double();
    const float cx = in.Float(), cy = in.Float(), hw = in.Float(), hh = in.Float();
    run.view.SetCenter(cx, cy);
    run.view.SetHalfSize(hw, hh);
    if (!run.input.SetLatch(in.Str()))
        in.ok = false;
    in.Expect("random");
    // The generator's own reader parses the words; text it cannot parse sets the stream's failure,
    // which is passed on to `in.ok`.
    std::istringstream random(in.Str());
    random >> run.random;
    if (!random)
        in.ok = false;
    in.Expect("data");
    for (int* v : {&s.data.sourisX, &s.data.sourisY, &s.data.vueX, &s.data.vueY, &s.data.r, &s.data.v, &s.data.b})
        *v = static_cast<int>(in.Int(INT32_MIN, INT32_MAX));
    s.data.tempsFrame = in.Float();
    ErrorReport& e = s.data.errorReport;
    for (size_t i = 0, n = in.Count(); i < n && in.ok; ++i) {
        e.messages.push_back(in.Str());
        e.imageNames.push_back(in.Str());
        e.objectNames.push_back(in.Str());
        e.eventIndices.push_back(static_cast<int>(in.Int(INT32_MIN, INT32_MAX)));
        e.kinds.push_back(static_cast<int>(in.Int(INT32_MIN, INT32_MAX)));
    }
    in.Expect("variables");
    in.Variables(s.variables);
    in.Expect("timers");
    for (size_t i = 0, n = in.Count(); i < n && in.ok; ++i) {
        s.timerNames.push_back(in.Str());
        s.timerStarts.push_back(in.Double());
    }
    in.Expect("texts");
    s.texts = in.Texts();
    in.Expect("shown");
    run.shown = in.Texts();
    in.Expect("objects");
    // Descriptions are counted in the saved scene of this game, and -1 is allowed. PutScene uses
    // the index on scene.objectDefinitions, so the scene given to it must be made from this same
    // scene.
    const long long definitions =
        static_cast<long long>(game.scenes[static_cast<size_t>(run.sceneIndex)].objets.size());
    s.objects.resize(in.Count());
    for (SavedObject& saved : s.objects) {
        if (!in.ok)
            break;
        saved.definition = static_cast<long>(in.Int(-1, definitions - 1));
        Object& o = saved.fields;
        o.nom = in.Str();
        o.x = in.Float();
        o.y = in.Float();
        in.Force(o.force);
        o.forces.resize(in.Count());
        for (Force& f : o.forces)
            in.Force(f);
        for (unsigned* v : {&o.sprite, &o.anim, &o.direc})
            *v = static_cast<unsigned>(in.Int(0, UINT32_MAX));
        o.plan = static_cast<int>(in.Int(INT32_MIN, INT32_MAX));
        o.opacity = static_cast<int>(in.Int(INT32_MIN, INT32_MAX));
        o.invisible = in.Bool();
        o.animationClock.ResetAt(in.Double());
        in.Variables(o.variables);
        std::vector<Object::Tint> tints(in.Count());
        for (Object::Tint& t : tints) {
            for (unsigned* v : {&t.anim, &t.direction, &t.image})
                *v = static_cast<unsigned>(in.Int(0, UINT32_MAX));
            t.color = in.Color();
        }
        o.SetTints(std::move(tints));
    }
    in.Expect("sounds");
    s.sounds = ReadVoices(in);
    s.soundChannels = ReadChannels(in);
    in.Expect("musics");
    s.musics = ReadVoices(in);
    s.musicChannels = ReadChannels(in);
    in.Expect("check");
    // The digest was compared above; it is only stepped over here, so that AtEnd can tell whether
    // anything follows.
    in.Word();
    // The failures gathered in `in.ok` since the game's identity was read all end here, with one
    // reason for them all.
    if (!in.ok || !in.AtEnd())
        return refuse("it is damaged (a value is missing or out of range)");
    *state_ = std::move(s);
    return true;
}

// Needs a Read that returned true: before one, the channel lists have no entries to index. It
// copies from the State, so it can be called again for another scene. View, time, input and random
// generator are not set here; they are in Run.
void SnapshotReader::PutScene(SceneIG& scene) const {
    const State& s = *state_;
    scene.data = s.data;
    // Fresh lists (new storage): the name slots of the compiled events read them again from their start.
    ListVariable variables = s.variables;
    // Moving from a copy hands over the copy's storage. Assigning s.variables directly could reuse
    // the old storage, and the name slots would not see that the list had changed.
    scene.variables = std::move(variables);
    std::vector<std::string> timerNames = s.timerNames;
    scene.timerNames = std::move(timerNames);
    scene.timers.clear();
    // One clock for each start time, in the order of timerNames, so that name i and timer i belong
    // together.
    for (double start : s.timerStarts) {
        Clock c;
        c.ResetAt(start);
        scene.timers.push_back(c);
    }
    scene.texts = s.texts;
    std::vector<Object> objects;
    objects.reserve(s.objects.size());
    for (const SavedObject& saved : s.objects) {
        objects.push_back(saved.fields);
        // The animations are shared with the description, as those of an object the game made.
        if (saved.definition >= 0)
            objects.back().animations = scene.objectDefinitions[static_cast<size_t>(saved.definition)].animations;
    }
    scene.objects = std::move(objects);
    // The voices the scene held are dropped before the saved ones are made.
    scene.sounds.clear();
    for (const SavedVoice& v : s.sounds)
        scene.sounds.push_back(Started<Son>(v));
    scene.musics.clear();
    for (const SavedVoice& v : s.musics)
        scene.musics.push_back(Started<Music>(v));
    for (size_t i = 0; i < SceneIG::kChannels; ++i) {
        // An empty saved channel gives nullptr, which also removes any voice the scene had there.
        scene.soundChannels[i] = s.soundChannels[i] ? Started<Son>(*s.soundChannels[i]) : nullptr;
        scene.musicChannels[i] = s.musicChannels[i] ? Started<Music>(*s.musicChannels[i]) : nullptr;
    }
}
