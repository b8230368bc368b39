// Writing the state dump. Numbers keep full precision (floats in their shortest exact form, infinities as
// the strings "inf" and "-inf"); texts keep their bytes, non-ASCII ones escaped as \u00XX.
#include "run/StateDump.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "model/Game.h"
#include "platform/Text.h"
#include "platform/View.h"
#include "scene/SceneIG.h"

std::string JsonQuoted(const std::string& text) {
    std::string out = "\"";
    // Unsigned matters: as a signed char, 0xE9 would be negative, pass for a control character and
    // be formatted as FFFFFFE9.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + '"';
}

namespace {

class Json {
public:
    std::string out;

    void String(const std::string& s) { out += JsonQuoted(s); }

    void Float(float v) {
        // JSON has no literal for NaN or infinity, so these become strings; a reader must accept a
        // string where it expects a number.
        if (std::isnan(v)) {
            out += "\"nan\"";
            return;
        }
        if (std::isinf(v)) {
            out += v > 0 ? "\"inf\"" : "\"-inf\"";
            return;
        }
        char buf[40];
        // Whole values below 1e15 are written out in full: 100 gives "100", where the loop below
        // would stop at "1e+02".
        if (v == std::trunc(v) && std::fabs(v) < 1e15f) {
            std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(v));
            out += buf;
            return;
        }
        // The shortest decimal form that reads back as the same float.
        for (int precision = 1; precision <= 9; ++precision) {
            // Nine significant digits identify every finite float, so the loop ends with an exact
            // form at the latest there; 0.1f already stops at precision 1 with "0.1".
            std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(v));
            if (std::strtof(buf, nullptr) == v)
                break;
        }
        out += buf;
    }

    void Int(long long v) { out += std::to_string(v); }
    void Bool(bool v) { out += v ? "true" : "false"; }
    // The key is copied without escaping, so pass only plain literals.
    void Key(const char* k) {
        out += '"';
        out += k;
        out += "\": ";
    }
};

// Writes [name, value] pairs rather than a JSON object, which keeps the order and any repeated
// name.
void Variables(Json& j, const ListVariable& vars) {
    j.out += '[';
    for (size_t i = 0; i < vars.noms.size(); ++i) {
        if (i)
            j.out += ", ";
        j.out += '[';
        j.String(vars.noms[i]);
        j.out += ", ";
        // The two lists are parallel; a name without a value is written as 0 instead of reading
        // past the end.
        j.Float(i < vars.valeurs.size() ? vars.valeurs[i] : 0.f);
        j.out += ']';
    }
    j.out += ']';
}

} // namespace

std::string StateDumpJson(const PlaySnapshot& s, const std::vector<Text>& texts) {
    Json j;
    j.out += "{\n  ";
    j.Key("frame");
    j.Int(s.iterations);
    j.out += ",\n  ";
    j.Key("scene");
    j.Int(s.sceneIndex);
    j.out += ",\n  ";
    j.Key("quit");
    j.Bool(s.ended);
    j.out += ",\n  ";
    j.Key("objects");
    j.out += '[';
    for (size_t i = 0; i < s.scene.objects.size(); ++i) {
        const Object& o = s.scene.objects[i];
        j.out += i ? ",\n    {" : "\n    {";
        j.Key("nom");
        j.String(o.nom);
        j.out += ", ";
        j.Key("x");
        j.Float(o.x);
        j.out += ", ";
        j.Key("y");
        j.Float(o.y);
        j.out += ", ";
        j.Key("plan");
        j.Int(o.plan);
        j.out += ", ";
        j.Key("anim");
        j.Int(o.anim);
        j.out += ", ";
        j.Key("direc");
        j.Int(o.direc);
        j.out += ", ";
        j.Key("sprite");
        j.Int(o.sprite);
        j.out += ", ";
        j.Key("opacity");
        j.Int(o.opacity);
        j.out += ", ";
        j.Key("invisible");
        j.Bool(o.invisible);
        j.out += ", ";
        j.Key("variables");
        Variables(j, o.variables);
        j.out += '}';
    }
    // An empty list closes at once as "[]"; otherwise the bracket goes on a line of its own.
    j.out += s.scene.objects.empty() ? "],\n  " : "\n  ],\n  ";
    j.Key("variables");
    Variables(j, s.scene.variables);
    j.out += ",\n  ";
    j.Key("timers");
    j.out += '[';
    for (size_t i = 0; i < s.scene.timerNames.size(); ++i) {
        if (i)
            j.out += ", ";
        j.String(s.scene.timerNames[i]);
    }
    j.out += "],\n  ";
    j.Key("texts");
    j.out += '[';
    for (size_t i = 0; i < texts.size(); ++i) {
        const Text& t = texts[i];
        j.out += i ? ",\n    {" : "\n    {";
        j.Key("text");
        j.String(t.str);
        j.out += ", ";
        j.Key("x");
        j.Float(t.x);
        j.out += ", ";
        j.Key("y");
        j.Float(t.y);
        j.out += ", ";
        j.Key("size");
        j.Float(t.size);
        j.out += ", ";
        j.Key("color");
        j.out += '[';
        j.Int(t.color.r);
        j.out += ", ";
        j.Int(t.color.g);
        j.out += ", ";
        j.Int(t.color.b);
        j.out += "]}";
    }
    j.out += texts.empty() ? "],\n  " : "\n  ],\n  ";
    j.Key("view");
    const FloatRect r = s.view.GetRect();
    j.out += '{';
    j.Key("x");
    j.Float(r.left);
    j.out += ", ";
    j.Key("y");
    j.Float(r.top);
    j.out += "}\n}\n";
    return j.out;
}
