#pragma once
// One of the module screen's two slots: which module sits in it and how it is drawn.
#include <optional>
#include <string>

#include "game/profile/Moudle.h"

namespace sd::ui {
class Image;
class Text;
}  // namespace sd::ui

struct MoudleSlot {
    int id = 0;  // 1 or 2
    bool isInstall = false;
    sd::ui::Text* text = nullptr;    // the slot's label
    sd::ui::Image* image = nullptr;  // the slot's picture
    std::optional<Moudle> intallMoudle;
    MoudleType moudleType = MoudleType::NULL_;  // of the module last put in it

    MoudleSlot() = default;
    MoudleSlot(int id_, bool isInstall_, sd::ui::Image* image_) : id(id_), isInstall(isInstall_), image(image_) {}
};
