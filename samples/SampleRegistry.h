#pragma once
// The engine samples: small scenes for trying engine features by hand. The hub scene
// "sample" shows the render features and lists every other sample; keys 1..9 open them, 0 or
// Escape comes back to the hub.
//
// Each engine module may add its own scene, named "sample-<module>":
//
//     SampleRegistry::add("sample-physics", "物理：刚体与触发器", [](sd::Scene& s) { ... });
//
// from a function called in registerEngineSamples() (samples/SampleRegistry.cpp).
#include <string>
#include <vector>

#include "engine/scene/SceneManager.h"

namespace sd::samples {

struct SampleEntry {
    std::string scene;  // scene name, "sample-<module>"
    std::string title;  // shown in the hub's list
};

class SampleRegistry {
public:
    /// Registers the scene with SceneManager and lists it in the hub.
    static void add(std::string scene, std::string title, SceneManager::Builder builder);
    static const std::vector<SampleEntry>& entries();
};

/// Registers "sample" (the hub) and every module's sample scene.
void registerEngineSamples();

}  // namespace sd::samples
