#include "game/hud/ScanLine.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/exploration/SigalPoint.h"
#include "game/flow/RunState.h"
#include "game/ship/PlayerManger.h"

using sd::Tweens;
using sd::Vec3;

void ScanLine::StartScanLine() {
    if (PlayerManger::instance) PlayerManger::instance->slowSpeed();
    // The scanned point holds still from now on.
    if (SigalPoint::instance) SigalPoint::instance->stopMove();
    isScanLineing = true;
    RunState::events().publish(ScanStarted{});
    if (!scanLine) return;
    Tweens::killAll(*scanLine);
    scanLine->setActive(true);
    if (scanLineMubu) scanLineMubu->setLocalPosition({0, kCurtainStartY, 0});
    Tweens::localMoveY(*scanLine, 248.0f, kDownSeconds).onComplete([this] {
        if (sd::Entity* inner = scanLine->child(0)) inner->setLocalPosition({1, 23.6f, 0});
        Tweens::localMoveY(*scanLine, -245.0f, kSweepSeconds);
        if (!scanLineMubu) {
            invoke("ReturnLineMubu", kSweepSeconds + kHoldSeconds, [this] { ReturnLineMubu(); });
            return;
        }
        scanLineMubu->setActive(true);
        Tweens::localMoveY(*scanLineMubu, -134.8f, kSweepSeconds).onComplete([this] {
            // The scanned field's callouts start writing.
            RunState::events().publish(ScanSwept{});
            invoke("ReturnLineMubu", kHoldSeconds, [this] { ReturnLineMubu(); });
        });
    });
}

void ScanLine::ReturnLineMubu() {
    if (scanLine) scanLine->setActive(false);
    if (scanLineMubu) {
        // Back to its rest place, out of sight and ready for the next scan at full strength
        // (shown fading in there, it would cover half the field for a moment).
        Tweens::killAll(*scanLineMubu);
        scanLineMubu->setLocalPosition({438.1406f, 0.5052f, 0});
        scanLineMubu->setActive(false);
        if (auto* img = scanLineMubu->getComponent<sd::ui::Image>()) img->setAlpha(1.0f);
    }
    // The curtain's 0.01 s fade-out comes first: the scan ends on the next frame.
    invoke("ScanLineScanceAfter", 0.01f, [this] { ScanLineScanceAfter(); });
}

void ScanLine::ScanLineScanceAfter() {
    isScanLineing = false;
    RunState::events().publish(ScanFinished{});
    if (PlayerManger::instance) PlayerManger::instance->returnSpeed();
}
