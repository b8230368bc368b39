// The compact form of a trace for the report page. A long run repeats itself from frame to frame: the same
// events run, most objects stand still. Writing each frame whole made an hour's report hundreds of megabytes;
// writing what changed keeps it near the size of what happened.
//
// A frame of the compact form is the trace line's object, where:
// - "scene", "sceneName", "events" and "actions" are left out when they equal the frame before's (one the line
//   lacks is null, or empty for the lists);
// - "actions" of the usual shape become "acts": [event, action, name number, ...];
// - "sounds", "created" and "deleted" are left out when empty;
// - "fields" becomes "d": [name number, value, ...] for the fields whose value changed or that appeared, and
//   "keys": [name number, ...], the whole order of the fields, when the names or their order changed;
//   "nofields": 1 when the line has no fields (the state then starts again from nothing);
// - anything else is kept as it was.
#include "tool/ReportFrames.h"

#include <cctype>
#include <map>
#include <memory>

namespace {

// A JSON value as the trace writes it; scalars keep their exact text, so they are written back unchanged.
struct Json {
    enum Kind { Scalar, Array, Object } kind = Scalar;
    std::string text;                                  // a scalar's text (strings with their quotes)
    std::vector<Json> items;                           // an array's items
    std::vector<std::pair<std::string, Json>> members; // an object's members, keys with their quotes
};

class Reader {
public:
    explicit Reader(const std::string& text) : s_(text) {}

    bool Whole(Json& out) {
        if (!Value(out, 0))
            return false;
        Space();
        return at_ == s_.size();
    }

private:
    void Space() {
        while (at_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[at_])))
            ++at_;
    }

    bool String(std::string& out) {
        const size_t start = at_++;
        while (at_ < s_.size() && s_[at_] != '"') {
            if (static_cast<unsigned char>(s_[at_]) < 0x20)
                return false;
            at_ += s_[at_] == '\\' ? 2 : 1;
        }
        if (at_ >= s_.size())
            return false;
        out.assign(s_, start, ++at_ - start);
        return true;
    }

    bool Value(Json& out, int depth) {
        Space();
        if (at_ >= s_.size() || depth > 64)
            return false;
        const char c = s_[at_];
        if (c == '"') {
            out.kind = Json::Scalar;
            return String(out.text);
        }
        if (c == '[' || c == '{') {
            const bool object = c == '{';
            out.kind = object ? Json::Object : Json::Array;
            ++at_;
            Space();
            if (at_ < s_.size() && s_[at_] == (object ? '}' : ']')) {
                ++at_;
                return true;
            }
            for (;;) {
                Space();
                if (object) {
                    std::string key;
                    if (at_ >= s_.size() || s_[at_] != '"' || !String(key))
                        return false;
                    Space();
                    if (at_ >= s_.size() || s_[at_++] != ':')
                        return false;
                    out.members.emplace_back(key, Json());
                    if (!Value(out.members.back().second, depth + 1))
                        return false;
                } else {
                    out.items.emplace_back();
                    if (!Value(out.items.back(), depth + 1))
                        return false;
                }
                Space();
                if (at_ >= s_.size())
                    return false;
                const char next = s_[at_++];
                if (next == (object ? '}' : ']'))
                    return true;
                if (next != ',')
                    return false;
            }
        }
        const size_t start = at_;
        while (at_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[at_])) || s_[at_] == '-' ||
                                   s_[at_] == '+' || s_[at_] == '.'))
            ++at_;
        if (at_ == start)
            return false;
        out.kind = Json::Scalar;
        out.text.assign(s_, start, at_ - start);
        return true;
    }

    const std::string& s_;
    size_t at_ = 0;
};

std::string Written(const Json& v) {
    switch (v.kind) {
    case Json::Scalar:
        return v.text;
    case Json::Array: {
        std::string out = "[";
        for (const Json& item : v.items)
            out += (out.size() > 1 ? "," : "") + Written(item);
        return out + "]";
    }
    case Json::Object: {
        std::string out = "{";
        for (const auto& [key, value] : v.members)
            out += (out.size() > 1 ? "," : "") + key + ":" + Written(value);
        return out + "}";
    }
    }
    return "null";
}

const Json* Member(const Json& object, const char* key) {
    for (const auto& [k, value] : object.members)
        if (k == key)
            return &value;
    return nullptr;
}

class Names {
public:
    size_t Number(const std::string& quoted) {
        auto [it, added] = numbers_.emplace(quoted, order_.size());
        if (added)
            order_.push_back(quoted);
        return it->second;
    }
    std::string Table() const {
        std::string out = "[";
        for (const std::string& name : order_)
            out += (out.size() > 1 ? "," : "") + name;
        return out + "]";
    }

private:
    std::map<std::string, size_t> numbers_;
    std::vector<std::string> order_;
};

// "actions" as [event, action, name number, ...] when every action has exactly those three members.
bool CompactActions(const Json& actions, Names& names, std::string& out) {
    if (actions.kind != Json::Array)
        return false;
    out = "[";
    for (const Json& a : actions.items) {
        if (a.kind != Json::Object || a.members.size() != 3 || a.members[0].first != "\"event\"" ||
            a.members[1].first != "\"action\"" || a.members[2].first != "\"name\"" ||
            a.members[0].second.kind != Json::Scalar || a.members[1].second.kind != Json::Scalar ||
            a.members[2].second.kind != Json::Scalar || a.members[2].second.text.front() != '"')
            return false;
        out += (out.size() > 1 ? "," : "") + a.members[0].second.text + "," + a.members[1].second.text + "," +
               std::to_string(names.Number(a.members[2].second.text));
    }
    out += "]";
    return true;
}

} // namespace

CompactFrames CompactTrace(const std::vector<std::string>& traceLines) {
    CompactFrames result;
    Names names;
    std::map<std::string, std::string> previous{{"\"events\"", "[]"}, {"\"actions\"", "[]"}};
    std::vector<size_t> keys;             // the previous frame's field names, in order
    std::map<size_t, std::string> values; // and their values
    bool haveState = false;               // whether the previous frame had fields
    for (const std::string& line : traceLines) {
        Json frame;
        if (!Reader(line).Whole(frame) || frame.kind != Json::Object)
            continue;
        ++result.kept;
        std::string out = "{";
        const auto add = [&out](const std::string& key, const std::string& value) {
            out += (out.size() > 1 ? "," : "") + key + ":" + value;
        };
        for (const char* key : {"\"events\"", "\"actions\""})
            if (!Member(frame, key)) // a line without them ran none
                frame.members.emplace_back(key, Json{Json::Array, {}, {}, {}});
        for (const char* key : {"\"scene\"", "\"sceneName\""})
            if (!Member(frame, key)) // not carried over from the frame before
                frame.members.emplace_back(key, Json{Json::Scalar, "null", {}, {}});
        bool hadFields = false;
        for (const auto& [key, value] : frame.members) {
            const std::string text = Written(value);
            if (key == "\"scene\"" || key == "\"sceneName\"" || key == "\"events\"" || key == "\"actions\"") {
                auto [it, first] = previous.emplace(key, text);
                if (!first && it->second == text)
                    continue;
                it->second = text;
                std::string acts;
                if (key == "\"actions\"" && CompactActions(value, names, acts))
                    add("\"acts\"", acts);
                else
                    add(key, text);
            } else if ((key == "\"sounds\"" || key == "\"created\"" || key == "\"deleted\"") && text == "[]") {
                continue;
            } else if (key == "\"fields\"" && value.kind == Json::Object) {
                hadFields = true;
                std::vector<size_t> order;
                std::string changed = "[";
                std::map<size_t, std::string> now;
                for (const auto& [name, field] : value.members) {
                    const size_t n = names.Number(name);
                    const std::string v = Written(field);
                    order.push_back(n);
                    auto old = values.find(n);
                    if (old == values.end() || old->second != v)
                        changed += (changed.size() > 1 ? "," : "") + std::to_string(n) + "," + v;
                    now[n] = v;
                }
                if (order != keys || !haveState) {
                    std::string list = "[";
                    for (size_t n : order)
                        list += (list.size() > 1 ? "," : "") + std::to_string(n);
                    add("\"keys\"", list + "]");
                }
                if (changed.size() > 1)
                    add("\"d\"", changed + "]");
                keys = std::move(order);
                values = std::move(now);
                haveState = true;
            } else {
                add(key, text);
            }
        }
        if (!hadFields && haveState) {
            add("\"nofields\"", "1");
            keys.clear();
            values.clear();
            haveState = false;
        }
        result.frames += (result.frames.empty() ? "" : ",\n") + out + "}";
    }
    result.table = names.Table();
    return result;
}
