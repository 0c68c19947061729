#include "game/hud/ScanLine.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/flow/RunState.h"
#include "game/ship/PlayerManger.h"

using sd::Tweens;
using sd::Vec3;

void ScanLine::StartScanLine() {
    if (PlayerManger::instance) PlayerManger::instance->slowSpeed();
    isScanLineing = true;
    RunState::events().publish(ScanStarted{});
    if (!scanLine) return;
    Tweens::killAll(*scanLine);
    scanLine->setActive(true);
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
    if (!scanLineMubu) {
        ScanLineScanceAfter();
        return;
    }
    scanLineMubu->setLocalPosition({438.1406f, 0.5052f, 0});
    auto* img = scanLineMubu->getComponent<sd::ui::Image>();
    if (!img) {
        ScanLineScanceAfter();
        return;
    }
    Tweens::to(
        *scanLineMubu, [img] { return img->color().a; }, [img](float a) { img->setAlpha(a); },
        0.0f, 0.01f)
        .onComplete([this, img] {
            Tweens::to(
                *scanLineMubu, [img] { return img->color().a; },
                [img](float a) { img->setAlpha(a); }, 1.0f, 0.8f)
                .onComplete([this] { scanLineMubu->setActive(false); });
            ScanLineScanceAfter();
        });
}

void ScanLine::ScanLineScanceAfter() {
    isScanLineing = false;
    ++scansDone;
    RunState::events().publish(ScanFinished{});
    if (PlayerManger::instance) PlayerManger::instance->returnSpeed();
}
