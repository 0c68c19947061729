#pragma once
// The home screen's three-way screen-size choice: large, standard and small controls in a run
// (ScreenSize of the settings record: 1, 2 or 3; the run's HUD reads it as its canvas match).
// The chosen button is drawn inverted (white with black text, the others black with white
// text) and the choice is saved at once. When the panel opens the stored choice is marked, so
// the player sees what is set before pressing anything.
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Behaviour.h"

namespace sd {
class AudioClip;
class Entity;
}  // namespace sd
namespace sd::ui {
class Button;
}

class MainPingmuSet : public sd::Behaviour {
public:
    void start() override;

    /// Logs the stored size ("屏幕大小：2") and marks its button.
    void Init();
    /// The button `gm` was pressed: it is marked, the others unmarked, and its place in
    /// `buttons` (1-based; 2 when `gm` is none of them) is stored and saved.
    void change(sd::Entity* gm);
    /// 0, 1 or 2 for the stored large, standard or small; -1 for a value from elsewhere (an
    /// older fraction of the in-run slider).
    static int chosenIndex();

    // Designer fields: each button has its label as child 0.
    sd::ui::Button* da = nullptr;
    sd::ui::Button* zhong = nullptr;
    sd::ui::Button* xiao = nullptr;
    std::shared_ptr<const sd::AudioClip> clickSound;
    /// Called after every change with the stored value.
    std::function<void(int)> onChanged;

    std::vector<sd::ui::Button*> buttons;

private:
    void mark(int chosen);  // 0-based; -1 marks none
};
