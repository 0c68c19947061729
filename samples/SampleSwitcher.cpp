#include "samples/SampleSwitcher.h"

#include "engine/scene/SceneManager.h"
#include "samples/SampleRegistry.h"

namespace sd::samples {

void SampleSwitcher::onEnable() {
    keys_ = AppEvents::subscribe([](const AppEvent& e) {
        if (e.type != AppEventType::KeyDown) return;
        if (e.key == "0" || e.key == "Escape") {
            SceneManager::load("sample");
            return;
        }
        if (e.key.size() == 1 && e.key[0] >= '1' && e.key[0] <= '9') {
            const auto& list = SampleRegistry::entries();
            std::size_t i = static_cast<std::size_t>(e.key[0] - '1');
            if (i < list.size()) SceneManager::load(list[i].scene);
        }
    });
}

void SampleSwitcher::onDisable() {
    keys_.reset();
}

}  // namespace sd::samples
