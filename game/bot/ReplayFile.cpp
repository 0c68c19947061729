/*
 * Writes a recorded session as text, one JSON object a line, and reads it back. The writers each
 * return a single line and leave storing it to the caller. read() takes a whole file: the first
 * non-empty line goes to readHeader, the later ones to readBodyLine, which files input, hashes and
 * video events under their frames. encode and decode mirror each other, so a change to one needs
 * the same change in the other. Bad input ends in a std::runtime_error, to which read() adds the
 * path and line number.
 */
#include "game/bot/ReplayFile.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "engine/input/Key.h"
#include "engine/platform/Base64.h"
#include "engine/platform/Json.h"

using sd::InputEvent;
using sd::InputEventType;
using sd::Json;

namespace {

struct TypeName {
    InputEventType type;
    const char* name;
};
// Used in both directions, by nameOf to write and by decode to read. The names are stored in
// recordings, so after renaming one, decode refuses files that hold the old name.
constexpr TypeName kTypes[] = {
    {InputEventType::KeyDown, "keydown"},     {InputEventType::KeyUp, "keyup"},
    {InputEventType::PointerDown, "down"},    {InputEventType::PointerMove, "move"},
    {InputEventType::PointerUp, "up"},        {InputEventType::PointerCancel, "cancel"},
    {InputEventType::Wheel, "wheel"},         {InputEventType::TextCommit, "text"},
    {InputEventType::TextComposition, "compose"}, {InputEventType::GamepadStick, "stick"},
    {InputEventType::GamepadButton, "button"},
};

// A type absent from the table is written as "?", which decode refuses as unknown; a new event
// type needs an entry there as well as a case in both switches.
const char* nameOf(InputEventType t) {
    for (const auto& n : kTypes)
        if (n.type == t) return n.name;
    return "?";
}

// Only the values the event's type uses are written. The short keys depend on "t" for their
// meaning: "x" and "y" are a position, a wheel movement or a stick.
Json encode(const InputEvent& e) {
    Json j = Json::object();
    j["t"] = nameOf(e.type);
    switch (e.type) {
        case InputEventType::KeyDown:
            j["key"] = static_cast<int>(e.key);
            // Left out when false, which keeps lines short; decode reads the missing key as false.
            if (e.repeat) j["repeat"] = true;
            break;
        case InputEventType::KeyUp:
            j["key"] = static_cast<int>(e.key);
            break;
        case InputEventType::PointerDown:
        case InputEventType::PointerMove:
        case InputEventType::PointerUp:
            j["id"] = e.pointerId;
            j["x"] = e.position.x;
            j["y"] = e.position.y;
            break;
        case InputEventType::PointerCancel:
            j["id"] = e.pointerId;
            break;
        case InputEventType::Wheel:
            j["x"] = e.wheel.x;
            j["y"] = e.wheel.y;
            break;
        case InputEventType::TextCommit:
            j["s"] = e.text;
            break;
        case InputEventType::TextComposition:
            j["s"] = e.text;
            j["cursor"] = e.cursor;
            break;
        case InputEventType::GamepadStick:
            j["x"] = e.stick.x;
            j["y"] = e.stick.y;
            break;
        case InputEventType::GamepadButton:
            j["b"] = e.button;
            j["down"] = e.down;
            break;
    }
    if (e.automated) j["bot"] = true;  // the pilot bot's, not the player's
    return j;
}

// Reads one line's values; every error names the key (the caller adds file and line).
struct Fields {
    // Held by reference: the line's Json must outlive this object and the strings that text()
    // returns.
    const Json& j;
    const Json& need(const char* key) const {
        const Json* v = j.find(key);
        if (!v) throw std::runtime_error(std::string(key) + ": missing");
        return *v;
    }
    long integer(const char* key) const {
        const Json& v = need(key);
        if (!v.isInteger()) throw std::runtime_error(std::string(key) + ": expected an integer");
        return static_cast<long>(v.asInt());
    }
    float number(const char* key) const {
        const Json& v = need(key);
        if (!v.isNumber()) throw std::runtime_error(std::string(key) + ": expected a number");
        return static_cast<float>(v.asDouble());
    }
    const std::string& text(const char* key) const {
        const Json& v = need(key);
        if (!v.isString()) throw std::runtime_error(std::string(key) + ": expected a string");
        return v.asString();
    }
    // A missing key gives `otherwise`, but a value of another kind, such as 1 for true, is still
    // an error.
    bool flag(const char* key, bool otherwise) const {
        const Json* v = j.find(key);
        if (!v) return otherwise;
        if (!v->isBool()) throw std::runtime_error(std::string(key) + ": expected true or false");
        return v->asBool();
    }
};

// Starts from a default InputEvent and fills in what the type carries, so the other members keep
// their defaults. The type is settled first, since it decides which keys are required.
InputEvent decode(const Json& j) {
    if (!j.isObject()) throw std::runtime_error("in: expected objects");
    const Fields f{j};
    const std::string& t = f.text("t");
    InputEvent e;
    bool known = false;
    for (const auto& n : kTypes)
        if (t == n.name) e.type = n.type, known = true;
    if (!known) throw std::runtime_error("t: unknown input \"" + t + "\"");
    switch (e.type) {
        case InputEventType::KeyDown:
        case InputEventType::KeyUp: {
            const long k = f.integer("key");
            // Checked before the cast to the enum; the highest number accepted is kKeyCount - 1.
            if (k < 0 || k >= sd::kKeyCount) throw std::runtime_error("key: out of range");
            e.key = static_cast<sd::Key>(k);
            e.repeat = f.flag("repeat", false);
            break;
        }
        case InputEventType::PointerDown:
        case InputEventType::PointerMove:
        case InputEventType::PointerUp:
            e.pointerId = static_cast<int>(f.integer("id"));
            e.position = {f.number("x"), f.number("y")};
            break;
        case InputEventType::PointerCancel:
            e.pointerId = static_cast<int>(f.integer("id"));
            break;
        case InputEventType::Wheel:
            e.wheel = {f.number("x"), f.number("y")};
            break;
        case InputEventType::TextCommit:
            e.text = f.text("s");
            break;
        case InputEventType::TextComposition:
            e.text = f.text("s");
            e.cursor = static_cast<int>(f.integer("cursor"));
            break;
        case InputEventType::GamepadStick:
            e.stick = {f.number("x"), f.number("y")};
            break;
        case InputEventType::GamepadButton:
            e.button = static_cast<int>(f.integer("b"));
            e.down = f.flag("down", false);
            break;
    }
    e.automated = f.flag("bot", false);
    return e;
}

// The mark and the version come first, so a file of another kind or version is refused for that
// reason and not for some key it lacks. When this throws, `r` may be half filled; read() never
// returns it.
void readHeader(const Json& j, ReplayFile& r) {
    const Fields f{j};
    if (f.text("replay") != "Sector Drift") throw std::runtime_error("replay: not a Sector Drift replay");
    const long version = f.integer("version");
    // The match is exact: an older version is refused just as a newer one is.
    if (version != ReplayFile::kVersion)
        throw std::runtime_error("version: " + std::to_string(version) + " (this build reads " +
                                 std::to_string(ReplayFile::kVersion) + ")");
    r.build = f.text("build");
    // May be absent, which reads as empty; if present it must still be a string.
    r.source = j.contains("source") ? f.text("source") : "";
    try {
        std::size_t used = 0;
        const std::string& s = f.text("seed");
        r.seed = std::stoull(s, &used);
        // stoull stops at the first character that is no digit: "12ab" gives 12 with 2 of 4
        // characters used, so it is refused. Its own exceptions, for no number or one too large,
        // are logic_errors too and end in the same message.
        if (used != s.size()) throw std::invalid_argument(s);
    } catch (const std::logic_error&) {
        throw std::runtime_error("seed: expected a whole number in a string");
    }
    r.scene = f.text("scene");
    const std::string& window = f.text("window");
    // Both numbers must be read, each from 64 to 16384 inclusive: "1280x720" passes, "1280" yields
    // one number and fails.
    if (std::sscanf(window.c_str(), "%dx%d", &r.width, &r.height) != 2 || r.width < 64 ||
        r.height < 64 || r.width > 16384 || r.height > 16384)
        throw std::runtime_error("window: expected WxH such as 1280x720");
    r.clock = f.text("clock");
    r.bot = f.flag("bot", false);
    const Json& saves = f.need("saves");
    if (!saves.isObject()) throw std::runtime_error("saves: expected an object");
    for (std::size_t i = 0; i < saves.size(); ++i) {
        const std::string& name = saves.keyAt(i);
        // Only plain file names: a replay writes them into a folder of its own.
        if (name.empty() || name.find('/') != std::string::npos ||
            name.find('\\') != std::string::npos || name == "." || name == "..")
            throw std::runtime_error("saves: \"" + name + "\" is not a plain file name");
        if (!saves.valueAt(i).isString())
            throw std::runtime_error("saves." + name + ": expected a string");
        auto bytes = sd::Base64::decode(saves.valueAt(i).asString());
        if (!bytes) throw std::runtime_error("saves." + name + ": not Base64 (" + bytes.error() + ")");
        r.saves.emplace_back(name, std::move(*bytes));
    }
}

// Takes one line after the header. `lastFrame` carries over between calls to keep the frames in
// order. An end line is recognised first, because it has "end" in place of "f".
void readBodyLine(const Json& j, ReplayFile& r, long& lastFrame) {
    const Fields f{j};
    if (j.contains("end")) {
        r.endFrame = f.integer("end");
        r.endHash = f.text("hash");
        return;
    }
    if (r.endFrame >= 0) throw std::runtime_error("a line after the end line");
    const long frame = f.integer("f");
    // Equal frames are allowed, so a frame's input and hash can stand on separate lines: after
    // 120, another 120 is accepted and 119 is refused.
    if (frame < 1 || frame < lastFrame)
        throw std::runtime_error("f: " + std::to_string(frame) + " (frames count up from 1)");
    lastFrame = frame;
    if (const Json* in = j.find("in")) {
        if (!in->isArray()) throw std::runtime_error("in: expected an array");
        // Appends, so two input lines for the same frame join in file order, while a second hash
        // for a frame replaces the first.
        auto& events = r.input[frame];
        for (const Json& e : in->items()) events.push_back(decode(e));
    } else if (j.contains("hash")) {
        r.hashes[frame] = f.text("hash");
    } else if (j.contains("video")) {
        r.video.push_back({frame, f.text("video"), f.text("placement")});
    } else {
        throw std::runtime_error("expected \"in\", \"hash\", \"video\" or \"end\"");
    }
}

}  // namespace

ReplayFile ReplayFile::read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot open the replay file");
    ReplayFile r;
    std::string line;
    long number = 0;
    long lastFrame = 0;
    bool header = false;
    while (std::getline(in, line)) {
        ++number;
        // Skipped only after counting, so the number in an error matches the line in the file.
        if (line.empty()) continue;
        try {
            const Json j = Json::parse(line);
            if (!j.isObject()) throw std::runtime_error("expected a JSON object");
            if (!header) {
                readHeader(j, r);
                header = true;
            } else {
                readBodyLine(j, r, lastFrame);
            }
        } catch (const std::exception& e) {
            throw std::runtime_error(path + ": line " + std::to_string(number) + ": " + e.what());
        }
    }
    // Only the header is demanded; a file without an end line still loads.
    if (!header) throw std::runtime_error(path + ": empty, not a replay file");
    return r;
}

// Must come before the other lines in the file. read() splits at line breaks, so the object has to
// stay on one line.
std::string ReplayFile::headerLine() const {
    Json j = Json::object();
    j["replay"] = "Sector Drift";
    j["version"] = kVersion;
    j["build"] = build;
    j["source"] = source;
    // A string, because many JSON readers hold numbers as doubles, which are inexact above 2^53.
    j["seed"] = std::to_string(seed);
    j["scene"] = scene;
    j["window"] = std::to_string(width) + "x" + std::to_string(height);
    j["clock"] = clock;
    j["bot"] = bot;
    Json s = Json::object();
    // Save files are raw bytes, which a JSON string cannot hold as they are, hence Base64.
    for (const auto& [name, bytes] : saves) s[name] = sd::Base64::encode(bytes);
    j["saves"] = std::move(s);
    return j.dump();
}

// The order of `events` is kept in the array, and decode restores them in that order.
std::string ReplayFile::inputLine(long frame, const std::vector<InputEvent>& events) {
    Json j = Json::object();
    j["f"] = frame;
    Json in = Json::array();
    for (const InputEvent& e : events) in.push_back(encode(e));
    j["in"] = std::move(in);
    return j.dump();
}

std::string ReplayFile::hashLine(long frame, const std::string& hash) {
    Json j = Json::object();
    j["f"] = frame;
    j["hash"] = hash;
    return j.dump();
}

// Both texts are written even when empty, since readBodyLine requires the keys to be present.
std::string ReplayFile::videoLine(const ReplayVideoEvent& e) {
    Json j = Json::object();
    j["f"] = e.frame;
    j["video"] = e.type;
    j["placement"] = e.placement;
    return j.dump();
}

// Goes last: readBodyLine refuses input, hash and video lines that follow it.
std::string ReplayFile::endLine(long frame, const std::string& hash) {
    Json j = Json::object();
    j["end"] = frame;
    j["hash"] = hash;
    return j.dump();
}
