// What the page (and its browser test) can ask the running game: sd_page_state() returns JSON
// text with the active scene's name, the frames simulated and drawn, the measured frame rate,
// the back buffer's size, and every button shown now with its rect in back-buffer pixels
// (origin top-left) and whether a finger at its centre would reach it now (nothing drawn over
// it catches the touch), every on-screen joystick's rect, and the world position of the
// Entity tagged "Player" when there is one, so a test can check what is on screen by structure,
// tap it and see what its touches did.
// The text is malloc'd; the caller frees it (Module._free).
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/TextEscape.h"
#include "engine/render/Screen.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

extern "C" EMSCRIPTEN_KEEPALIVE char* sd_page_state() {
    using namespace sd;
    std::string out = "{\"scene\":";
    escape::appendJsonString(out, SceneManager::activeName());
    if (Application* app = Application::current()) {
        out += ",\"simulated\":" + std::to_string(app->simulatedFrames());
        out += ",\"drawn\":" + std::to_string(app->presentedFrames());
        out += ",\"fps\":" + std::to_string(app->measuredFps());
    }
    out += ",\"width\":" + std::to_string(Screen::width());
    out += ",\"height\":" + std::to_string(Screen::height());
    out += ",\"buttons\":[";
    bool first = true;
    if (Scene* scene = SceneManager::active()) {
        const ui::UiSystem* uiSystem = scene->findSystem<ui::UiSystem>();
        for (ui::Button* b : scene->findComponents<ui::Button>()) {
            const Entity& e = b->entity();
            ui::RectTransform* rt = ui::RectTransform::of(e);
            if (!e.activeInHierarchy() || !rt) continue;
            const auto c = rt->worldCorners();
            float x0 = c[0].x, y0 = c[0].y, x1 = c[0].x, y1 = c[0].y;
            for (const auto& p : c) {
                x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
            }
            bool reachable = false;
            if (uiSystem) {
                const ui::Graphic* top = uiSystem->raycast({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f});
                for (const Entity* h = top ? &top->entity() : nullptr; h && !reachable; h = h->parent())
                    reachable = h == &e;
            }
            if (!first) out += ',';
            first = false;
            out += "{\"name\":";
            escape::appendJsonString(out, e.name());
            out += ",\"x\":" + std::to_string(x0) + ",\"y\":" + std::to_string(y0) +
                   ",\"w\":" + std::to_string(x1 - x0) + ",\"h\":" + std::to_string(y1 - y0) +
                   ",\"interactable\":" + (b->interactable() ? "true" : "false") +
                   ",\"reachable\":" + (reachable ? "true" : "false") + "}";
        }
    }
    out += "]";
    if (Scene* scene = SceneManager::active()) {
        out += ",\"joysticks\":[";
        bool firstStick = true;
        for (ui::Joystick* j : scene->findComponents<ui::Joystick>()) {
            ui::RectTransform* rt = ui::RectTransform::of(j->entity());
            if (!rt) continue;
            const auto c = rt->worldCorners();
            if (!firstStick) out += ',';
            firstStick = false;
            out += "{\"x\":" + std::to_string(std::min(c[0].x, c[2].x)) +
                   ",\"y\":" + std::to_string(std::min(c[0].y, c[2].y)) +
                   ",\"w\":" + std::to_string(std::abs(c[2].x - c[0].x)) +
                   ",\"h\":" + std::to_string(std::abs(c[2].y - c[0].y)) + "}";
        }
        out += "]";
        for (Entity* e : scene->findWithTag("Player")) {
            if (!e->activeInHierarchy()) continue;
            const Vec3 p = e->position();
            out += ",\"player\":{\"x\":" + std::to_string(p.x) + ",\"y\":" + std::to_string(p.y) + "}";
            break;
        }
    }
    out += "}";
    char* text = static_cast<char*>(std::malloc(out.size() + 1));
    std::memcpy(text, out.c_str(), out.size() + 1);
    return text;
}
