#pragma once
// The pilot's own row, apart from the list: name, best score and place.
#include "engine/scene/Behaviour.h"

namespace sd::ui {
class Text;
}

class MyrankItem : public sd::Behaviour {
public:
    sd::ui::Text* MyName = nullptr;  // designer fields
    sd::ui::Text* MyScore = nullptr;
    sd::ui::Text* nowRank = nullptr;
};
