#pragma once
// "sample-ui": every UI widget on one 960 x 540 canvas (canvas scaler, match 0.5): rich text
// with <color>, <b>, <size> and <shake>; an image with a horizontal fill driven by a slider; a
// button with its colour tint and a switch that disables it; a scrollbar; a scroll view whose
// content fits its rows (a button adds more); and a one-line input field that takes Chinese
// through the IME.
namespace sd {
class Scene;
}

namespace sd::samples {

class UiSample {
public:
    static void build(Scene& scene);
};

}  // namespace sd::samples
