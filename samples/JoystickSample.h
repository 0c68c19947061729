#pragma once
// "sample-joystick": the fixed on-screen joystick flies a ship over a grid; WASD and the
// arrows do the same through the joystick's keyboard fallback. The readout shows the axes; the
// reset button centres the knob and brings the ship home.
namespace sd {
class Scene;
}

namespace sd::samples {

class JoystickSample {
public:
    static void build(Scene& scene);
};

}  // namespace sd::samples
