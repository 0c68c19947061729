/*
 * Builds the program's settings from layers and checks each value it takes in. load starts from
 * the defaults, then applies the JSON file, the environment and the --set overrides, so a later
 * source wins. The kKeys table ties a key to its type and its Settings field and drives these
 * layers as well as keys() and toJsonText(). The first bad value ends the load, and configure
 * installs only a complete result. fromArgs gathers the sources from the command line and removes
 * the flags it used.
 */
#include "engine/platform/Settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <mutex>
#include <variant>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Json.h"

namespace sd {

namespace fs = std::filesystem;

namespace {

enum class Kind { Text, Integer, Volume };

// kind and field must agree: Text with a std::string member, Integer with int, Volume with float.
// On a mismatch std::get throws std::bad_variant_access.
struct Key {
    const char* name;
    Kind kind;
    std::variant<std::string Settings::*, int Settings::*, float Settings::*> field;
};

// Besides its Settings field, a row here is all a key needs to be accepted from the file, the
// environment and --set and to appear in toJsonText. Extra range rules go into checkValue.
const Key kKeys[] = {
    {"board_url", Kind::Text, &Settings::boardUrl},
    {"save_key", Kind::Text, &Settings::saveKey},
    {"ad_app_id", Kind::Text, &Settings::adAppId},
    {"ad_app_key", Kind::Text, &Settings::adAppKey},
    {"ad_placement_home", Kind::Text, &Settings::adPlacementHome},
    {"ad_placement_skin", Kind::Text, &Settings::adPlacementSkin},
    {"ad_placement_revive", Kind::Text, &Settings::adPlacementRevive},
    {"ad_placement_menu", Kind::Text, &Settings::adPlacementMenu},
    {"chat_group_url", Kind::Text, &Settings::chatGroupUrl},
    {"chat_group_number", Kind::Text, &Settings::chatGroupNumber},
    {"font_path", Kind::Text, &Settings::fontPath},
    {"font_face", Kind::Integer, &Settings::fontFace},
    {"master_volume", Kind::Volume, &Settings::masterVolume},
    {"music_volume", Kind::Volume, &Settings::musicVolume},
    {"effects_volume", Kind::Volume, &Settings::effectsVolume},
    {"show_fps", Kind::Integer, &Settings::showFps},
};

const Key* findKey(std::string_view name) {
    for (const Key& k : kKeys)
        if (name == k.name) return &k;
    return nullptr;
}

// Checks a value against its key; returns an error text or "".
std::string checkValue(const Key& key, const Settings& s) {
    std::string_view name = key.name;
    // size() counts bytes, so in UTF-8 a character outside ASCII counts more than once.
    if (name == "save_key" && s.saveKey.size() != 32)
        return "expected exactly 32 characters (it is the AES-256 key)";
    // rfind with position 0 is a starts-with test. An empty address given by a source fails it,
    // but the built-in default does not pass through this check.
    if (name == "board_url" && s.boardUrl.rfind("http://", 0) != 0 &&
        s.boardUrl.rfind("https://", 0) != 0)
        return "expected an http:// or https:// address";
    if (key.kind == Kind::Volume) {
        float v = s.*std::get<float Settings::*>(key.field);
        // Negated so that NaN, which strtof accepts as text, fails as well.
        if (!(v >= 0.0f && v <= 1.0f)) return "expected a number from 0 to 1";
    }
    if (key.kind == Kind::Integer && name == "font_face" && s.fontFace < 0)
        return "expected an integer of 0 or more";
    return "";
}

// Sets a key from a JSON value; returns an error text or "".
std::string setFromJson(const Key& key, const Json& v, Settings& s) {
    switch (key.kind) {
        case Kind::Text:
            if (!v.isString()) return "expected a string";
            s.*std::get<std::string Settings::*>(key.field) = v.asString();
            break;
        case Kind::Integer:
            if (!v.isInteger() || v.asInt() < INT32_MIN || v.asInt() > INT32_MAX)
                return "expected an integer";
            s.*std::get<int Settings::*>(key.field) = static_cast<int>(v.asInt());
            break;
        case Kind::Volume:
            if (!v.isNumber()) return "expected a number";
            s.*std::get<float Settings::*>(key.field) = static_cast<float>(v.asDouble());
            break;
    }
    // The value has already been stored, so a failed check leaves it in s; load then returns an
    // error and s is discarded.
    return checkValue(key, s);
}

// Sets a key from text (environment, --set); returns an error text or "".
std::string setFromText(const Key& key, const std::string& text, Settings& s) {
    switch (key.kind) {
        case Kind::Text:
            s.*std::get<std::string Settings::*>(key.field) = text;
            break;
        case Kind::Integer: {
            int v = 0;
            auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            // The whole text must be consumed: with 12px, p stops at the p and the value is
            // refused. from_chars takes no leading space or plus sign either.
            if (ec != std::errc() || p != text.data() + text.size() || text.empty())
                return "expected an integer";
            s.*std::get<int Settings::*>(key.field) = v;
            break;
        }
        case Kind::Volume: {
            char* end = nullptr;
            float v = std::strtof(text.c_str(), &end);
            // end stops at the first character strtof cannot use, so 0.5x is refused. inf does
            // parse, and checkValue turns it down.
            if (text.empty() || end != text.c_str() + text.size()) return "expected a number";
            s.*std::get<float Settings::*>(key.field) = v;
            break;
        }
    }
    return checkValue(key, s);
}

// Turns font_path into SD_FONT_PATH. The cast to unsigned char is needed because toupper is
// undefined for negative char values.
std::string envName(const char* key) {
    std::string n = "SD_";
    for (const char* p = key; *p; ++p)
        n += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    return n;
}

// Members are applied in document order, straight into s. An unknown key is skipped, while a wrong
// type or value for a known one ends the whole load.
Status applyFile(const fs::path& file, Settings& s) {
    auto text = DataFolder::readFile(file);
    if (!text) return Status::failure(file.string() + ": cannot read the settings file");
    auto parsed = Json::tryParse(text.value());
    if (!parsed) return Status::failure(file.string() + ": " + parsed.error());
    const Json& root = parsed.value();
    if (!root.isObject()) return Status::failure(file.string() + ": expected an object");
    for (std::size_t i = 0; i < root.size(); ++i) {
        const std::string& name = root.keyAt(i);
        const Key* key = findKey(name);
        // The same file also carries the window's settings, which the application reads.
        static const char* const kAppKeys[] = {"window", "fullscreen", "vsync", "font", "fontFace",
                                               "rasterScale"};
        if (!key && std::find(std::begin(kAppKeys), std::end(kAppKeys), name) != std::end(kAppKeys))
            continue;
        if (!key) {
            Log::write(file.string(), ": ", name, ": unknown setting, ignored");
            continue;
        }
        std::string error = setFromJson(*key, root.valueAt(i), s);
        if (!error.empty()) return Status::failure(file.string() + ": " + name + ": " + error);
    }
    return Status::success();
}

std::mutex& currentMutex() {
    static std::mutex m;
    return m;
}
Settings& currentSettings() {
    static Settings s;
    return s;
}

}  // namespace

// Handles both "--flag value" and "--flag=value". args is replaced only at the end, so on failure
// the caller's list is unchanged; on success it keeps just the arguments not recognised here, in
// order.
Result<SettingsSources> SettingsSources::fromArgs(std::vector<std::string>& args) {
    using R = Result<SettingsSources>;
    SettingsSources out;
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string flag = a;
        std::string value;
        bool inlineValue = false;
        // Splits at the first = only: --set=music_volume=0.5 gives the value music_volume=0.5,
        // which is split again further down.
        if (auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            flag = a.substr(0, eq);
            value = a.substr(eq + 1);
            inlineValue = true;
        }
        if (flag != "--config" && flag != "--data-dir" && flag != "--set") {
            rest.push_back(a);
            continue;
        }
        if (!inlineValue) {
            // The next argument is taken as the value whatever it looks like, even if it begins
            // with --.
            if (i + 1 >= args.size()) return R::failure(flag + ": a value is missing");
            value = args[++i];
        }
        if (flag == "--config") {
            out.configFile = value;
        } else if (flag == "--data-dir") {
            out.dataDir = value;
        } else {
            auto eq = value.find('=');
            // The key may not be empty but the value may: font_path= sets an empty path.
            if (eq == std::string::npos || eq == 0)
                return R::failure("--set " + value + ": expected key=value");
            out.overrides.emplace_back(value.substr(0, eq), value.substr(eq + 1));
        }
    }
    args = std::move(rest);
    return out;
}

Result<Settings> Settings::load(const SettingsSources& sources) {
    using R = Result<Settings>;
    Settings s;
    fs::path file;
    if (!sources.configFile.empty()) {
        file = sources.configFile;
        // A file named explicitly must exist; the default settings.json is optional, and without
        // it file stays empty and this layer is skipped.
        if (!DataFolder::exists(file))
            return R::failure(file.string() + ": the settings file does not exist");
    } else if (fs::path def = DataFolder::file("settings.json"); DataFolder::exists(def)) {
        file = def;
    }
    if (!file.empty()) {
        if (Status st = applyFile(file, s); !st) return R::failure(st.error());
    }
    if (sources.useEnvironment) {
        // Going through the table means that other SD_ variables are ignored silently. A variable
        // that is set but empty still counts as a value: font_path becomes empty, and a number key
        // reports an error.
        for (const Key& k : kKeys) {
            std::string env = envName(k.name);
            if (const char* v = std::getenv(env.c_str())) {
                std::string error = setFromText(k, v, s);
                if (!error.empty())
                    return R::failure("environment " + env + ": " + k.name + ": " + error);
            }
        }
    }
    // Applied in list order, so the last --set for a key wins. Unlike in the file, an unknown name
    // is an error here.
    for (const auto& [name, value] : sources.overrides) {
        const Key* k = findKey(name);
        if (!k) return R::failure("--set " + name + ": unknown setting");
        std::string error = setFromText(*k, value, s);
        if (!error.empty()) return R::failure("--set " + name + ": " + error);
    }
    return s;
}

Status Settings::configure(const SettingsSources& sources) {
    // Must come before load, which asks DataFolder for the default settings.json.
    if (!sources.dataDir.empty()) DataFolder::setPath(sources.dataDir);
    auto loaded = load(sources);
    if (!loaded) return Status::failure(loaded.error());
    install(std::move(loaded).value());
    return Status::success();
}

const Settings& Settings::current() {
    std::lock_guard lock(currentMutex());
    return currentSettings();
}

void Settings::install(Settings settings) {
    std::lock_guard lock(currentMutex());
    currentSettings() = std::move(settings);
}

std::vector<std::string> Settings::keys() {
    std::vector<std::string> out;
    for (const Key& k : kKeys) out.emplace_back(k.name);
    return out;
}

// Writes each key of the table, whatever source its value came from, under the name and JSON type
// that setFromJson reads.
std::string Settings::toJsonText() const {
    Json o = Json::object();
    for (const Key& k : kKeys) {
        switch (k.kind) {
            case Kind::Text:
                o.set(k.name, this->*std::get<std::string Settings::*>(k.field));
                break;
            case Kind::Integer:
                o.set(k.name, this->*std::get<int Settings::*>(k.field));
                break;
            case Kind::Volume:
                o.set(k.name, static_cast<double>(this->*std::get<float Settings::*>(k.field)));
                break;
        }
    }
    return o.dumpPretty();
}

// The configured font comes first, with its own face index; if its file is missing, the search
// moves on to the system fonts instead of failing. Only when no candidate exists does the error
// list the paths tried, leaving out an empty fontPath.
Result<FontChoice> Settings::resolveFont() const {
    const FontChoice candidates[] = {
        {fontPath, fontFace},
        {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 0},
        {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 2},
    };
    std::string tried;
    for (const FontChoice& c : candidates) {
        if (c.path.empty()) continue;
        if (DataFolder::exists(c.path)) return c;
        tried += (tried.empty() ? "" : ", ") + c.path;
    }
    return Result<FontChoice>::failure("no CJK font found (tried " + tried + ")");
}

}  // namespace sd
