#pragma once
// One row of the leaderboard list: place, name and best score. Made from the row template by
// RankUI, one per entry of the list.
#include "engine/scene/Behaviour.h"

namespace sd::ui {
class Text;
}

class RankItem : public sd::Behaviour {
public:
    sd::ui::Text* NameText = nullptr;   // designer fields
    sd::ui::Text* RankText = nullptr;
    sd::ui::Text* ScoreText = nullptr;
};
