/*
 * One button switches the restriction device on and off, and the HUD's flag decides which way a
 * press goes. Switching off by button passes through closeXianzhi, which can also be called on its
 * own when the device runs out. A press before the tutorial has ended additionally schedules the
 * run's resumption, then carries on as an ordinary press.
 */
#include "game/hud/XianzhiDevice.h"

#include "engine/scene/Entity.h"
#include "game/flow/RunState.h"
#include "game/hud/ScreenBorder.h"
#include "game/hud/HudControls.h"
#include "game/narrative/AiRobot.h"
#include "game/profile/GameData.h"
#include "game/ship/AudioManger.h"
#include "game/ship/CameraManger.h"
#include "game/ship/PlayerManger.h"

void XianzhiDevice::onButton() {
    if (!ui) return;
    PlayerManger* ship = PlayerManger::instance;
    if (!GameData::Instance().isEndHelp) {
        if (AiRobot::instance)
            AiRobot::instance->Chat({ChatStr("启动成功", 1.0f), ChatStr("改变操作的移动方式", 1.0f),
                                     ChatStr("可以使得飞船在空间中自由行走", 1.0f)});
        invoke("closeHelpScance", kHelpResumeSeconds, [this] { closeHelpScance(); });
        ui->hideHelpJiaocheng();
        ui->hideHelpJiaocheng2();
    }
    if (ship) ship->StopEmenyTimer();
    if (ui->xianzhiOn()) {
        // Cleared before closeXianzhi runs, so that method's own flag check fails and the normal
        // theme is not requested a second time.
        ui->setXianzhiOn(false);
        if (AudioManger::instance) AudioManger::instance->changeBackAudio_normal();
        ui->showWaiBianKuang();
        closeXianzhi();
        ui->hideXianzhiButton();
        return;
    }
    ui->setXianzhiOn(true);
    if (AudioManger::instance) AudioManger::instance->changeBackAudio_xianzhi();
    if (ship) ship->daoXianzhiTimer();
    ui->hideWaiBianKuang();
    // Moved to the ship before being shown, so the device does not appear at the place of its
    // previous use.
    if (xianzhi && ship) {
        xianzhi->setPosition(ship->entity().position());
        xianzhi->setActive(true);
    }
    if (CameraManger::instance) CameraManger::instance->closeTrackPlayer();
}

void XianzhiDevice::closeXianzhi() {
    if (ui && ui->xianzhiOn()) {
        // Run out: the device is off, so the next press starts it again, to the normal theme.
        ui->setXianzhiOn(false);
        if (AudioManger::instance) AudioManger::instance->changeBackAudio_normal();
    }
    if (xianzhi) xianzhi->setActive(false);
    if (CameraManger::instance) CameraManger::instance->trackPlayer();
    if (PlayerManger::instance) PlayerManger::instance->clearXianzhiJindu();
}

void XianzhiDevice::closeHelpScance() {
    if (RunState* run = RunState::current()) run->continceGame();
}
