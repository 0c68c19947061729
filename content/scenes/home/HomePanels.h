#pragma once
// The home scene's panels, built on its UI canvas: the box panel (opening a box into an item)
// and the module screen ("强化机体"). Positions and sizes are canvas pixels of the 960 x 540
// reference, centred on the screen.
namespace sd {
class Entity;
}
class BoxManger;
class InitBoxArmPanel;
class MoudleSystemView;
class RotationImage2D;
class PlayerSetView;

namespace content {

/// The box panel (hidden until the home screen's box button opens it) and its manager, on an
/// always-active holder under `canvas`.
BoxManger& buildBoxPanel(sd::Entity& canvas);
/// The module screen (hidden until opened); its way back is the button named "返回".
MoudleSystemView& buildMoudlePanel(sd::Entity& canvas);
/// The pre-run loadout (hidden until the start button shows it).
InitBoxArmPanel& buildLoadoutPanel(sd::Entity& canvas);
/// The ship-change carousel ("切换机体", hidden until opened); its way back is "返回".
RotationImage2D& buildChangePanel(sd::Entity& canvas);
/// The settings panel ("屏幕设置": in-run screen size, shake, flashes, volumes, the older home
/// screen), hidden until opened.
PlayerSetView& buildPingmuSetPanel(sd::Entity& canvas);


}  // namespace content
