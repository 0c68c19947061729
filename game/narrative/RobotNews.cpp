/*
 * Subscribes to four run events in awake and answers each with a call on the robot. The
 * subscriptions stay in news_ until onDestroy clears them. The robot is looked up again at every
 * event, so news arriving while there is none is dropped.
 */
#include "game/narrative/RobotNews.h"

#include "game/flow/RunState.h"
#include "game/narrative/AiRobot.h"

namespace {
// E has to be named at the call, since it cannot be deduced from a lambda.
template <class E, class F>
void listen(std::vector<RunEventChannel::Subscription>& subs, F handler) {
    subs.push_back(RunState::events().subscribe<E>(RunListener::Robot,
                                                   std::function<void(const E&)>(std::move(handler))));
}
AiRobot* robot() {
    return AiRobot::instance;
}
}  // namespace

void RobotNews::awake() {
    // A kill's remark comes up 2 times in 11, past the tutorial.
    listen<EnemyDying>(news_, [](const EnemyDying& e) {
        const RunState* run = RunState::current();
        if (e.remark && run && run->isEndHelp && robot()) robot()->GameRandomChat();
    });
    listen<SectorStarted>(news_, [](const SectorStarted& e) {
        if (e.collection && robot()) robot()->Chat({ChatStr("坐标已经给你标记好了", 1.5f)});
    });
    listen<GuardsPlaced>(news_, [](const GuardsPlaced&) {
        if (robot()) robot()->Chat({ChatStr("请尽快消灭敌人", 1.0f), ChatStr("收集信号源", 1.5f)});
    });
    listen<SectorCleared>(news_, [](const SectorCleared&) {
        if (robot()) robot()->finishMave();
    });
}
