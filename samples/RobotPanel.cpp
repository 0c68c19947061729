/*
 * Drives the animator by its parameters and shows what comes back in two ways: the readout polls
 * the animator in update, while onEvent pushes animation events into the typed line and the log.
 * The UI pointers and the animator are optional, and each use is guarded by a null check.
 */
#include "samples/RobotPanel.h"

#include "engine/animator/Animator.h"
#include "engine/input/Input.h"
#include "engine/render/ScreenLabel.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Time.h"
#include "engine/tween/Tweens.h"
#include "samples/SampleKit.h"

namespace sd::samples {

void RobotPanel::toggleOpen() {
    if (animator) animator->setBool("isopen", !animator->getBool("isopen"));
}

void RobotPanel::toggleRun() {
    if (animator) animator->setBool("run", !animator->getBool("run"));
}

void RobotPanel::emote() {
    if (animator) animator->setTrigger("emjoy");
}

void RobotPanel::onEvent(const std::string& name, const std::string& text) {
    ++events_;
    history_.push_front(format("%.2f s  事件 %s", Time::time(), name.c_str()));
    // The newest entry is at the front, so the oldest drops off the back once there are more than
    // four. The log therefore includes the event just received.
    if (history_.size() > 4) history_.pop_back();
    if (log) {
        std::string all;
        for (const auto& h : history_) all += (all.empty() ? "" : "\n") + h;
        log->setText(all);
    }
    if (line) {
        TextMesh* target = line;
        // Stop the previous typing first; two running tweens would both write to the same line.
        typing_.kill();
        typing_ = Tweens::typeText(
            line->entity(), [target](const std::string& s) { target->setText(s); }, text, 0.6f);
    }
}

void RobotPanel::update() {
    if (Input::getKeyDown(Key::O)) toggleOpen();
    if (Input::getKeyDown(Key::R)) toggleRun();
    if (Input::getKeyDown(Key::E)) emote();
    if (!readout || !animator) return;
    readout->text = format("状态 <color=#3de0ff>%s</color> · %.2f s\nisopen = %s · run = %s",
                           animator->currentStateName().c_str(), animator->stateTime(),
                           animator->getBool("isopen") ? "true" : "false",
                           animator->getBool("run") ? "true" : "false");
}

}  // namespace sd::samples
