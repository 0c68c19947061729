#pragma once
// The home scene "新主界面": where the game opens and every run returns to.
namespace sd {
class Scene;
}

namespace content {

/// The current home screen, or the older one when the player's preferences ask for it.
void buildHomeScene(sd::Scene& scene);
/// The home screens' music, looping while the scene is up.
void addHomeMusic(sd::Scene& scene);
/// What plays the home screens by itself: the pilot bot's hands when it flies every run, else
/// the attract mode's wait for an idle screen.
void addHomePilots(sd::Scene& scene);
/// The older home screen (MainMenuView).
void buildClassicHomeScene(sd::Scene& scene);

}  // namespace content
