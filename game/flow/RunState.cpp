#include "game/flow/RunState.h"

#include "engine/core/Log.h"

RunEventChannel& RunState::events() {
    static RunEventChannel channel;
    return channel;
}

void RunState::awake() {
    current_ = this;
    serial_ = ++runsMade_;
}

void RunState::onDestroy() {
    if (current_ == this) current_ = nullptr;
}

void RunState::stopGame() {
    isStopGame = true;
    events().publish(RunHeld{});
}

void RunState::continceGame() {
    if (isDead) {
        // Whatever closes over a dead run (a card installed at 0 hit points, a pause closed
        // behind the death panel) leaves it held: only a revival releases it.
        sd::Log::write("游戏已结束，保持暂停");
        return;
    }
    isStopGame = false;
    events().publish(RunReleased{});
}
