#pragma once
// "sample-audio": buttons that play effects synthesised in code, a music loop switched on and
// off (its AudioSource plays while its Entity is active), and sliders for the master, music
// and effects volumes. The waveform of the last sound is drawn above the desk.
namespace sd {
class Scene;
}

namespace sd::samples {

class AudioSample {
public:
    static void build(Scene& scene);
};

}  // namespace sd::samples
