#pragma once
// A screenshot of the active scene as the software renderer draws it, for tests that look at
// what they build: written to the build folder (SD_BINARY_DIR) as NAME.png.
#include <filesystem>
#include <optional>
#include <string>

namespace sd::test {

/// The file written, or nothing when there is no build folder or no renderer.
std::optional<std::filesystem::path> shootScene(const std::string& name);

}  // namespace sd::test
