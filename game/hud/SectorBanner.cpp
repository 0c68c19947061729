/*
 * Opens a band by tweening its horizontal scale, then fills in and shows the texts, and hides the
 * band again through a delayed call. The sweep animator's "isclose" flag is switched at both ends.
 * A new banner first drops the tween and the hide still waiting from the one before, so the old
 * timer cannot close it early.
 */
#include "game/hud/SectorBanner.h"

#include "engine/animator/Animator.h"
#include "engine/scene/Entity.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

namespace {

sd::ui::Text* textOf(sd::Entity* e) {
    return e ? e->getComponent<sd::ui::Text>() : nullptr;
}

}  // namespace

void SectorBanner::showBanner(const std::string& content, int type) {
    if (bannerBackGroupAnim) {
        bannerBackGroupAnim->setEnabled(true);
        bannerBackGroupAnim->setBool("isclose", false);
    }
    if (!banner) return;
    sd::Tweens::killAll(entity());
    cancelInvoke("hideBanner");
    banner->setLocalScale({0, 0.8150119f, 0});
    const std::string shown = type == 1 ? std::string("采集区") : content;
    // Bound to the holder: the band itself shows only once it is open.
    sd::Entity* band = banner;
    sd::Tweens::to(
        entity(), [band] { return band->localScale().x; },
        [band](float x) {
            // Only x changes, so the height of about 0.815 set above survives the sweep.
            sd::Vec3 s = band->localScale();
            s.x = x;
            band->setLocalScale(s);
        },
        0.99116f, kOpenSeconds)
        .setEase(sd::Ease::InOutExpo)
        .onComplete([this, shown, collection = type == 1] {
            // The texts change only here, so a banner cut short in mid-sweep by the next one does
            // not write its text.
            sd::Entity* big = banner->child(0);
            sd::Entity* small = banner->child(1);
            if (big) big->setActive(true);
            if (small) small->setActive(true);
            if (auto* t = textOf(big)) t->setText(shown);
            if (auto* t = textOf(small)) t->setText("");
            if (caption) caption->setActive(!collection);
            banner->setActive(true);
            shownText = shown;
            invoke("hideBanner", kShownSeconds, [this] { hideBanner(); });
        });
}

void SectorBanner::hideBanner() {
    if (banner) banner->setActive(false);
    if (bannerBackGroupAnim) bannerBackGroupAnim->setBool("isclose", true);
}
