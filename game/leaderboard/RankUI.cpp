/*
 * Turns the answer texts stored by RankManager into list rows, the pilot's own row and a status
 * line. Init is the centre: it activates the view, parses into ranklist, myrank and ranking, then
 * has CreateRankItem and SetMyRank draw from those fields. If reads are still out it starts
 * waitForReads, which calls Init a second time when they end. CloseUI removes the rows but keeps
 * the parsed fields, so a later Init that finds no usable text draws the former values.
 */
#include "game/leaderboard/RankUI.h"

#include <algorithm>

#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/EntityTemplate.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Ui.h"
#include "game/leaderboard/MyrankItem.h"
#include "game/leaderboard/Myranking.h"
#include "game/leaderboard/RankItem.h"
#include "game/leaderboard/RankManager.h"
#include "game/leaderboard/UrlData.h"
#include "game/leaderboard/UrlMyrankData.h"
#include "game/profile/CountData.h"
#include "game/profile/GameData.h"

using sd::Log;

RankUI* RankUI::instance = nullptr;

namespace {

const sd::Color kOwnRow = sd::Color::rgb8(0xff, 0xc8, 0x57);
const sd::Color kRow = sd::Color::rgb8(0x33, 0xff, 0x66);

// Parses one stored answer; a broken text is logged and changes nothing.
template <class T>
bool parseAnswer(const std::string& text, T& out, const char* what) {
    // An empty text means that no answer is stored yet, so it fails without a log line.
    if (text.empty()) return false;
    try {
        sd::fromJsonText(text, out, what);
        return true;
    } catch (const std::exception& e) {
        Log::write("排行榜数据无效：", e.what());
        return false;
    }
}

void setText(sd::ui::Text* t, const std::string& s) {
    if (t) t->setText(s);
}

}  // namespace

void RankUI::awake() { instance = this; }

void RankUI::onDestroy() {
    // Another view's awake may have taken the pointer over already, so only the own one is
    // cleared.
    if (instance == this) instance = nullptr;
}

bool RankUI::isOpen() const { return entity().activeInHierarchy(); }

Myrank RankUI::Init() {
    entity().setActive(true);
    if (RankManager* m = RankManager::Instance) {
        UrlData list;
        // A readable answer replaces the list even when its data is missing, which empties
        // ranklist and leads to the loading or failure line; an unreadable one keeps the former
        // list. The own record and the place below change only when data is present.
        if (parseAnswer(m->RankListdata(), list, "UrlData")) ranklist = std::move(list.data);
        UrlMyrankData mine;
        if (parseAnswer(m->MyRankdata(), mine, "UrlMyrankData") && mine.data) myrank = *mine.data;
        Myranking place;
        if (parseAnswer(m->Myranking(), place, "Myranking") && place.data) {
            ranking = *place.data;
        } else if (ranking < 0 && myrank.ranking >= 0) {
            ranking = myrank.ranking;  // the own-score answer knows the place too
        }
        // The running check keeps a repeated Init, say from Space, from starting a second wait
        // beside the first.
        if (m->loading() && !isRoutineRunning(wait_)) wait_ = startRoutine(waitForReads());
    }
    CreateRankItem();
    if (scroll) scroll->setVerticalNormalizedPosition(1.0f);  // the top of the list
    return SetMyRank();
}

// The loading line's dots run while a read is out; then the view shows what arrived. The
// routine ends with the view if it is closed first.
sd::Routine RankUI::waitForReads() {
    // The manager is looked up again each frame because it can go while this waits. Frames 0 to 17
    // show one dot, 36 to 53 show three, and frame 54 gives 54 / 18 % 3 + 1 = 1 again.
    for (int frame = 0; RankManager::Instance && RankManager::Instance->loading(); ++frame) {
        const int dots = frame / 18 % 3 + 1;  // a step every 0.3 s at 60 frames a second
        if (!ranklist) showStatus(std::string(kLoadingText) + std::string(dots, '.'), false);
        co_await sd::nextFrame();
    }
    // Nothing is loading now or the manager is gone, so this Init starts no further wait.
    Init();
}

void RankUI::CreateRankItem() {
    // Old rows go first, otherwise each repeated Init would add the whole list again.
    DeletRankItem();
    const bool loading = RankManager::Instance && RankManager::Instance->loading();
    // No list and an empty list differ: without a value the view is loading or has failed, while
    // an empty vector is a valid answer with no players in it.
    if (!ranklist) {
        if (loading) {
            showStatus(std::string(kLoadingText) + ".", false);
        } else {
            showStatus(kLoadFailedText, true);
            if (openPop) openPop(kLoadFailedText, 1.0f);
        }
        return;
    }
    showStatus(ranklist->empty() ? "还没有宇航员上榜" : "", false);
    if (!RankItemObj || !ContentRt) return;
    const std::string& me = GameData::Instance().playerName;
    for (std::size_t i = 0; i < ranklist->size(); ++i) {
        const RankData& entry = (*ranklist)[i];
        sd::Entity& row = RankItemObj->instantiate(entity().scene(), &ContentRt->entity());
        if (auto* item = row.getComponent<RankItem>()) {
            setText(item->RankText, std::to_string(i + 1));
            setText(item->NameText, entry.name);
            setText(item->ScoreText, std::to_string(entry.score));
            // The empty-name test keeps a profile without a name from matching a nameless entry.
            const sd::Color c = !me.empty() && entry.name == me ? kOwnRow : kRow;
            for (sd::ui::Text* t : {item->RankText, item->NameText, item->ScoreText})
                if (t) t->setColor(c);
        }
        rankobjlist.emplace_back(&row);
    }
}

Myrank RankUI::SetMyRank() {
    if (myrankItem) {
        // Without an own-score answer the row shows what the profile knows: the local name and
        // best score, and no place.
        const bool known = !myrank.name.empty();
        const std::string& local = GameData::Instance().playerName;
        setText(myrankItem->MyName, known ? myrank.name : (local.empty() ? "未注册" : local));
        setText(myrankItem->MyScore,
                std::to_string(known ? myrank.score : CountData::Instance().score));
        // Places count from 0, so ranking 0 is shown as 1, and -1 as two dashes.
        setText(myrankItem->nowRank, ranking >= 0 ? std::to_string(ranking + 1) : "--");
    }
    myrank.ranking = ranking;
    return myrank;
}

void RankUI::DeletRankItem() {
    for (sd::EntityRef& r : rankobjlist) {
        if (sd::Entity* e = r.get()) {
            e->setActive(false);  // out of the layout now; destroyed at the end of the frame
            e->destroy();
        }
    }
    rankobjlist.clear();
}

void RankUI::CloseUI() {
    DeletRankItem();
    entity().setActive(false);
    // Runs last, so the callback finds the rows removed and the view switched off.
    if (onClosed) onClosed();
}

void RankUI::showStatus(const std::string& text, bool failure) {
    if (!statusText) return;
    statusText->setText(text);
    statusText->setColor(failure ? sd::Color::rgb8(0xff, 0x4d, 0x8d) : kRow);
    statusText->entity().setActive(!text.empty());
}

void RankUI::update() {
    using sd::Input;
    using sd::Key;
    // The gamepad: X fetches again (Space), B closes (Esc), the stick scrolls (the arrows).
    if (Input::getKeyDown(Key::Space) || Input::gamepadButtonDown(Input::kPadX)) {
        Init();
        return;
    }
    if (Input::getKeyDown(Key::Escape) || Input::gamepadButtonDown(Input::kPadB)) {
        CloseUI();
        return;
    }
    if (scroll) {
        // The position is read once and clamped to 0..1: from 0.98, up gives min(1, 1.02) = 1.
        // With both directions held the second write wins, so the list moves down.
        float v = scroll->verticalNormalizedPosition();
        const float step = 0.04f;
        const float stick = Input::gamepadStick().y;
        if (Input::getKey(Key::Up) || stick > 0.5f) scroll->setVerticalNormalizedPosition(std::min(1.0f, v + step));
        if (Input::getKey(Key::Down) || stick < -0.5f) scroll->setVerticalNormalizedPosition(std::max(0.0f, v - step));
    }
}
