#pragma once
// Where the game's read-only content lives (content/art, content/data, the samples' art), so
// that the built game, the installed game and the tests all find it. The content root is the
// folder that holds `content/`; it is looked up once, in this order:
//   1. setContentRoot() (the executable's flags or a test),
//   2. the SD_SOURCE_DIR environment variable (set by CTest and the run script),
//   3. the executable's folder and its parents (an installed `bin/../content`, a build tree),
//   4. the working directory and its parents.
#include <filesystem>
#include <optional>
#include <string_view>

namespace sd {

class AssetPaths {
public:
    /// The folder holding `content/`; throws std::runtime_error listing the places tried.
    static std::filesystem::path contentRoot();
    /// Same, without throwing.
    static std::optional<std::filesystem::path> findContentRoot();
    static void setContentRoot(std::filesystem::path root);
    /// Forgets a root found or set before (tests).
    static void reset();

    /// `<root>/content/art/<relative>`.
    static std::filesystem::path art(std::string_view relative);
    /// `<root>/content/data/<relative>`.
    static std::filesystem::path data(std::string_view relative);
    /// `<root>/<relative>` (for example "samples/art/ring.svg").
    static std::filesystem::path underRoot(std::string_view relative);
};

}  // namespace sd
