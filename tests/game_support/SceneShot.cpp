/*
 * Draws the active scene once into a surface renderer of its own, sized like the current screen,
 * then reads the pixels back and saves them as a PNG; each failure it checks for ends in an empty
 * result.
 */
#include "tests/game_support/SceneShot.h"

#include <cstdlib>
#include <memory>

#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"

namespace sd::test {

std::optional<std::filesystem::path> shootScene(const std::string& name) {
    const char* dir = std::getenv("SD_BINARY_DIR");
    if (!dir || !SceneManager::active()) return std::nullopt;
    std::unique_ptr<Renderer> sw;
    // Only the renderer's creation is guarded: an exception thrown while drawing or reading back
    // still reaches the caller.
    try {
        SdlRendererConfig cfg;
        cfg.target = SdlRendererConfig::Target::Surface;
        cfg.width = Screen::width();
        cfg.height = Screen::height();
        sw = createSdlRenderer(cfg);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    sw->beginFrame(Color::rgb8(7, 11, 26));
    RenderSystem::drawScene(SceneManager::active(), *sw);
    Image shot;
    sw->readPixels(shot);
    sw->endFrame();
    const std::filesystem::path path = std::filesystem::path(dir) / (name + ".png");
    if (!shot.savePng(path)) return std::nullopt;
    return path;
}

}  // namespace sd::test
