#pragma once
// The spinning picture of the box opening: while its routine `lun` runs, the image shows a
// random one of five pictures every 0.01 s. The opening animation starts it when the spin
// begins and stops it when the spin ends (stopLun); it ends by itself with its Entity.
#include <array>

#include "engine/render/Sprite.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Behaviour.h"

namespace sd::ui {
class Image;
}

class OpenBoxManger : public sd::Behaviour {
public:
    sd::ui::Image* itemImage = nullptr;  // designer field
    std::array<sd::Sprite, 5> items;     // designer field: the five pictures

    /// Starts the spin (once; a second call while it runs changes nothing).
    void startLun();
    void stopLun();
    bool isSpinning() const { return spinning_; }

private:
    sd::Routine lun();
    sd::RoutineHandle handle_;
    bool spinning_ = false;
};
