#pragma once
// The home scene "新主界面": where the game opens and every run returns to.
namespace sd {
class Scene;
}

namespace content {

void buildHomeScene(sd::Scene& scene);

}  // namespace content
