#pragma once
// The logo splash of the home scene, over everything on its canvas (hidden until the home
// screen shows it on the first home screen of a launch).
namespace sd {
class Entity;
}

namespace content {

/// The splash panel with its LogoAnim, under `canvas`.
sd::Entity& buildLogoPanel(sd::Entity& canvas);

}  // namespace content
