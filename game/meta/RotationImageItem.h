#pragma once
// A card (or a page marker) of the skin carousel. While a finger or the mouse drags it, the
// horizontal movement adds up in `offset`; when the drag ends the carousel is told (actionMove)
// and the sum starts again from 0. SetItemPos moves the card to a slot over aniTime seconds.
#include <functional>

#include "engine/render/Sprite.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/PointerHandlers.h"
#include "game/meta/ItemPosData.h"

namespace sd {
class Entity;
}

class RotationImageItem : public sd::Behaviour,
                          public sd::ui::BeginDragHandler,
                          public sd::ui::DragHandler,
                          public sd::ui::EndDragHandler {
public:
    int PosId = 0;        // the slot the card is in
    float offset = 0;     // screen pixels dragged this drag
    float aniTime = 0.5f; // seconds of a move to a new slot
    std::function<void(float)> actionMove;
    bool Lock = false;    // designer field on page markers: that page's skin is still locked

    void onBeginDrag(const sd::ui::PointerEvent&) override {}
    void onDrag(const sd::ui::PointerEvent& e) override { offset += e.delta.x; }
    void onEndDrag(const sd::ui::PointerEvent& e) override;

    /// Moves (and scales) the card to the slot; its drawing order follows half way.
    void SetItemPos(const ItemPosData& data);
    /// PosId = (PosId + step) modulo total, never negative.
    void ChangeID(int step, int total);
    void SetAction(std::function<void(float)> action) {
        if (action) actionMove = std::move(action);
    }
    void SetParent(sd::Entity& parent);
    void SetSprite(const sd::Sprite& sprite);
    void SetRect(float w, float h);
};
