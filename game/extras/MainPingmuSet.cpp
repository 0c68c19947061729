/*
 * Offers the stored screen size as a row of buttons. start() loads the settings, marks the stored
 * choice and hooks up the buttons; from then on a press runs change(), which repaints the row,
 * saves and reports.
 */
#include "game/extras/MainPingmuSet.h"

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/profile/GameSet.h"
#include "game/profile/SaveSystem.h"

void MainPingmuSet::start() {
    buttons.clear();
    // The order carries the meaning: a button's place plus one is the size stored for it.
    for (sd::ui::Button* b : {da, zhong, xiao})
        if (b) buttons.push_back(b);
    // Has to come before Init(), which reads ScreenSize to choose the button to mark.
    SaveSystem::Instance().Load_Game_Set();
    Init();
    for (sd::ui::Button* b : buttons) {
        sd::Entity* e = &b->entity();
        b->onClick().addListener([this, e] { change(e); });
    }
}

int MainPingmuSet::chosenIndex() {
    const double v = GameSet::Instance().ScreenSize;
    // Compared exactly, without rounding: 2 gives index 1, while a fraction such as 0.5 gives -1
    // and marks nothing.
    if (v == 1 || v == 2 || v == 3) return static_cast<int>(v) - 1;
    return -1;
}

void MainPingmuSet::Init() {
    sd::Log::write("屏幕大小：", GameSet::Instance().ScreenSize);
    mark(chosenIndex());
}

void MainPingmuSet::mark(int chosen) {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const bool on = static_cast<int>(i) == chosen;
        sd::Entity& e = buttons[i]->entity();
        if (auto* img = e.getComponent<sd::ui::Image>()) img->setColor(on ? sd::Color(1, 1, 1, 1) : sd::Color(0, 0, 0, 1));
        if (e.childCount() > 0)
            if (auto* label = e.child(0)->getComponent<sd::ui::Text>())
                label->setColor(on ? sd::Color(0, 0, 0, 1) : sd::Color(1, 1, 1, 1));
    }
}

void MainPingmuSet::change(sd::Entity* gm) {
    int choice = 2;  // when gm is none of the buttons
    int matched = -1;
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (&buttons[i]->entity() == gm) matched = static_cast<int>(i);
    // With all three buttons set, zhong is matched as 1 and stored as 2.
    if (matched >= 0) choice = matched + 1;
    mark(matched);
    GameSet& set = GameSet::Instance();
    set.ScreenSize = choice;
    SaveSystem::Instance().Save_Game_Set(set);
    if (clickSound) sd::Audio::playOneShot(clickSound);
    if (onChanged) onChanged(choice);
}
