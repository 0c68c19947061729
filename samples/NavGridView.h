#pragma once
// Shows the cells of the NavGrid on its Entity that obstacles block, as faint dots, again
// whenever the grid is baked anew.
#include <cstdint>

#include "engine/scene/Behaviour.h"

namespace sd::samples {

class NavGridView : public Behaviour {
public:
    float dotScale = 0.35f;

    void lateUpdate() override;
    int shownCells() const { return shown_; }

private:
    std::uint32_t version_ = 0;
    int shown_ = 0;
};

}  // namespace sd::samples
