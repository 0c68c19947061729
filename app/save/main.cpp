// sectordrift-save: reads and writes the game's enciphered save files, for support and tests.
//   sectordrift-save decode FILE            prints the JSON text (checked: exits 1, saying what is
//                                           wrong, when the file does not read back as its record)
//   sectordrift-save encode FILE < json     writes FILE from the JSON text on standard input
// The key is the save_key setting (defaults, --config file, SD_SAVE_KEY) unless --key is given.
#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Json.h"
#include "engine/platform/Settings.h"
#include "game/profile/SaveSystem.h"

int main(int argc, char** argv) {
    CLI::App app{"Reads and writes Sector Drift save files (Base64 of AES-256-ECB cipher text of JSON, "
                 "with a length prefix)."};
    app.require_subcommand(1);
    std::string key, config, file;
    bool listFile = false;
    app.add_option("--key", key, "cipher key, 32 ASCII characters (default: the save_key setting)");
    app.add_option("--config", config, "settings file to read save_key from");

    auto* decode = app.add_subcommand("decode", "print the JSON text of a save file");
    decode->add_option("FILE", file, "save file")->required();
    decode->add_flag("--list", listFile,
                     "read as a list file (module list, owned items): '-' and '_' read as '+' and '/'");
    auto* encode = app.add_subcommand("encode", "write a save file from JSON on standard input");
    encode->add_option("FILE", file, "save file to write (replaced atomically)")->required();
    // --key and --config belong to the tool but are read after the subcommand too
    // ("decode --key K FILE"), as such tools are used.
    decode->fallthrough();
    encode->fallthrough();
    CLI11_PARSE(app, argc, argv);

    sd::Log::setConsoleEnabled(false);
    sd::SettingsSources sources;
    sources.configFile = config;
    if (auto st = sd::Settings::configure(sources); !st) {
        std::cerr << "sectordrift-save: " << st.error() << "\n";
        return 2;
    }
    SaveSystem& save = SaveSystem::Instance();
    save.setKey(key.empty() ? sd::Settings::current().saveKey : key);
    if (save.key().size() != 32) {
        std::cerr << "sectordrift-save: the key must be 32 ASCII characters (got " << save.key().size()
                  << ")\n";
        return 2;
    }

    if (*decode) {
        auto content = sd::DataFolder::readFile(file);
        if (!content) {
            std::cerr << "sectordrift-save: " << file << ": " << content.error() << "\n";
            return 1;
        }
        std::string error;
        auto json = save.decodeFile(*content, listFile || save.isListFile(file), error);
        if (!json) {
            std::cerr << "sectordrift-save: " << file << ": " << error << "\n";
            return 1;
        }
        // The padding can check out on a damaged file: the JSON says whether it really reads.
        if (auto parsed = sd::Json::tryParse(*json); !parsed) {
            std::cerr << "sectordrift-save: " << file << ": damaged: the deciphered text is not JSON ("
                      << parsed.error() << ")\n";
            return 1;
        }
        if (auto why = save.checkText(file, *json); why && !why->empty()) {
            std::cerr << "sectordrift-save: " << file << ": damaged: the JSON does not fit the record ("
                      << *why << ")\n";
            return 1;
        }
        std::cout << *json << "\n";
        return 0;
    }

    std::string input((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    sd::Json parsed;
    try {
        parsed = sd::Json::parse(input);
    } catch (const std::exception& e) {
        std::cerr << "sectordrift-save: standard input: " << e.what() << "\n";
        return 1;
    }
    auto content = save.encodeFile(parsed.dump());  // compact, keys in the given order
    if (!content) {
        std::cerr << "sectordrift-save: cannot encipher with this key\n";
        return 1;
    }
    if (auto st = sd::DataFolder::writeFileAtomic(file, *content); !st) {
        std::cerr << "sectordrift-save: " << file << ": " << st.error() << "\n";
        return 1;
    }
    return 0;
}
