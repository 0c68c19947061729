/*
 * Maps key-down events to scene loads while the behaviour is enabled. The subscription lives in
 * keys_, and its callback captures nothing, looking up the active scene and the sample list afresh
 * at each key press.
 */
#include "samples/SampleSwitcher.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiSystem.h"
#include "samples/SampleRegistry.h"

namespace sd::samples {

namespace {
// Digits typed into a text field are text, not a request to leave the sample.
bool typing() {
    Scene* s = SceneManager::active();
    auto* ui = s ? s->findSystem<ui::UiSystem>() : nullptr;
    return ui && ui->focusedField();
}
}  // namespace

void SampleSwitcher::onEnable() {
    keys_ = AppEvents::subscribe([](const AppEvent& e) {
        if (e.type != AppEventType::KeyDown || typing()) return;
        if (e.key == "0" || e.key == "Escape") {
            SceneManager::load("sample");
            return;
        }
        if (e.key.size() == 1 && e.key[0] >= '1' && e.key[0] <= '9') {
            const auto& list = SampleRegistry::entries();
            std::size_t i = static_cast<std::size_t>(e.key[0] - '1');
            // Key 3 gives index 2, the third entry; a digit past the end of the list does nothing.
            if (i < list.size()) SceneManager::load(list[i].scene);
        }
    });
}

void SampleSwitcher::onDisable() {
    keys_.reset();
}

}  // namespace sd::samples
