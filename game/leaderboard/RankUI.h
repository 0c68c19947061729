#pragma once
// The world leaderboard view (世界排行榜) of the home screen: a scrolling list of the top
// players (place, name, best score) and the pilot's own row apart from it. The view fetches
// nothing: Init parses what RankManager stored when the home screen opened. While a read is
// still out the view shows its loading line and runs Init again once the reads are in; when
// no list arrived it says "排行榜载入失败，请重试".
//
// Keys: space (the gamepad's X) runs Init again, Esc (B) closes (as the close button does), up
// and down (the stick) scroll.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Entity.h"
#include "game/leaderboard/Myrank.h"
#include "game/leaderboard/RankData.h"

namespace sd {
class EntityTemplate;
}
namespace sd::ui {
class Button;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace sd::ui
class MyrankItem;

class RankUI : public sd::Behaviour {
public:
    static RankUI* instance;
    static constexpr const char* kLoadFailedText = "排行榜载入失败，请重试";
    static constexpr const char* kLoadingText = "排行榜载入中";

    void awake() override;
    void onDestroy() override;
    void update() override;

    /// Parses the stored answers, makes the rows and fills the own row; returns the own record
    /// with its place filled in. Opens the view.
    Myrank Init();
    void CreateRankItem();
    Myrank SetMyRank();
    /// Destroys every row made so far.
    void DeletRankItem();
    /// The close button: removes the rows and hides the view.
    void CloseUI();

    bool isOpen() const;

    // Designer fields.
    std::optional<std::vector<RankData>> ranklist;  // nothing: no list arrived
    Myrank myrank;
    std::int64_t ranking = -1;  // place counted from 0; -1 unknown
    const sd::EntityTemplate* RankItemObj = nullptr;
    sd::ui::RectTransform* ContentRt = nullptr;
    sd::ui::Button* CloseBtn = nullptr;
    std::vector<sd::EntityRef> rankobjlist;
    MyrankItem* myrankItem = nullptr;
    sd::ui::ScrollRect* scroll = nullptr;      // the list's scroll view (keys scroll it)
    sd::ui::Text* statusText = nullptr;        // loading line / failure line over the list
    /// The home screen's pop-up (openPop); set by the home screen. Unset: only the status line.
    std::function<void(const std::string&, float)> openPop;
    /// Called when the view closes (the home screen puts its own panel back).
    std::function<void()> onClosed;

private:
    sd::Routine waitForReads();
    void showStatus(const std::string& text, bool failure);
    sd::RoutineHandle wait_;
};
