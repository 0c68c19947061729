#pragma once
// One tip strip of the TipDialog: which kind it shows, the strip (its child 0 holds the text)
// and whether it is slid in.
#include "game/hud/TipDialogType.h"

namespace sd {
class Entity;
}

struct TipLog {
    TipDialogType tipDialog = TipDialogType::EnemyTip;
    sd::Entity* tipEntity = nullptr;
    bool isOpen = false;
};
