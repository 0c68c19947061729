/*
 * Reports a finished drag's total through the callback and tweens the card to a given slot;
 * ChangeID only renumbers, moving nothing until SetItemPos is called.
 */
#include "game/meta/RotationImageItem.h"

#include "engine/scene/Entity.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

void RotationImageItem::onEndDrag(const sd::ui::PointerEvent&) {
    // The movement itself came with the drag events.
    if (actionMove) actionMove(offset);
    offset = 0;
}

void RotationImageItem::SetItemPos(const ItemPosData& data) {
    sd::Entity& e = entity();
    sd::Tweens::localMove(e, {data.x, 0, e.localPosition().z}, aniTime);
    sd::Tweens::scale(e, {data.scale, data.scale, 1}, aniTime);
    // Copied because data is a reference that may be gone when the call runs, 0.25 s later at the
    // default aniTime.
    const int order = data.order;
    invoke("order", aniTime * 0.5f, [this, order] {
        if (entity().parent()) entity().setSiblingIndex(order);
    });
}

void RotationImageItem::ChangeID(int step, int total) {
    if (total <= 0) return;
    // The remainder keeps the sign of PosId + step, hence the added total: slot 0, step -1, total
    // 3 gives -1, then 2.
    PosId = ((PosId + step) % total + total) % total;
}

void RotationImageItem::SetParent(sd::Entity& parent) { entity().setParent(&parent, false); }

void RotationImageItem::SetSprite(const sd::Sprite& sprite) {
    if (auto* img = entity().getComponent<sd::ui::Image>()) img->setSprite(sprite);
}

void RotationImageItem::SetRect(float w, float h) {
    if (auto* rt = sd::ui::RectTransform::of(entity())) rt->setSizeDelta({w, h});
}
