#include "content/scenes/home/HomeScene.h"

#include "engine/render/Camera.h"
#include "engine/render/ScreenLabel.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "game/home/HomeStarter.h"

namespace content {

// A first plain home screen: the title, the pilot's wallet and a way to start a run.
void buildHomeScene(sd::Scene& scene) {
    sd::Entity& cam = scene.createEntity("Main Camera");
    cam.setTag("MainCamera");
    cam.addComponent<sd::Camera>();

    sd::Entity& title = scene.createEntity("标题");
    auto& t = title.addComponent<sd::ScreenLabel>();
    t.text = "<color=#3de0ff>SECTOR DRIFT</color>  星区漂流";
    t.anchor = {0.5f, 0.3f};
    t.pivot = {0.5f, 0.5f};
    t.position = {0, 0};
    t.sizePx = 56;

    sd::Entity& menu = scene.createEntity("主菜单");
    auto& status = menu.addComponent<sd::ScreenLabel>();
    status.anchor = {0.5f, 0.6f};
    status.pivot = {0.5f, 0.5f};
    status.position = {0, 0};
    status.sizePx = 26;
    status.align = sd::TextAlign::Center;
    status.color = sd::Color::rgb8(0x33, 0xff, 0x66);
    auto& starter = menu.addComponent<HomeStarter>();
    starter.statusLabel = &status;
}

}  // namespace content
