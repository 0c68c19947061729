#pragma once
// The boxed dialog of the opening: the camera closes in, a curtain dims the scene, the frame
// rises with a typed rich text, and one choice button grows in; taking it shrinks the button
// away and sets isNext. Nothing closes the frame itself.
//
// Units: canvas pixels, seconds.
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "game/hud/DiaLogInfo.h"

namespace sd {
class Camera;
}
namespace sd::ui {
class Image;
class Text;
}  // namespace sd::ui

class DiaLog : public sd::Behaviour {
public:
    static DiaLog* instance;
    /// Seconds the text takes to type (about 16 characters a second, at least 0.6 s).
    static float typingSeconds(const std::string& txt);

    void awake() override { instance = this; }
    void onDestroy() override {
        if (instance == this) instance = nullptr;
    }
    void update() override;

    /// Opens the dialog with `txt` (`choosetxt` is not shown: the button keeps its label).
    void pop(const std::string& txt, const std::string& choosetxt);
    /// Visits the lines and does nothing else.
    void pop(const std::vector<DiaLogInfo>& list);
    /// The choice button: it shrinks away and isNext is set.
    void OnClickButAnim();

    sd::Entity* kuangti = nullptr;
    sd::ui::Text* text = nullptr;
    sd::Entity* chooseOneBut = nullptr;
    sd::Entity* chooseTwoBut = nullptr;
    sd::ui::Text* chooseOneText = nullptr;
    sd::ui::Text* chooseTwoText = nullptr;
    sd::Camera* camera = nullptr;
    sd::ui::Image* mubu = nullptr;

    bool isNext = false;
    bool ispopAnim = false;

private:
    void popAnim(const std::string& txt);
    bool clicked_ = false;
};
