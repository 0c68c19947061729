#pragma once
// A scroll view: the content rect moves inside the viewport rect (the scroll rect's own rect
// unless another is set; put a RectMask on the viewport to clip what lies outside). Dragging
// anywhere over it moves the content with the pointer (after the drag threshold, so buttons in
// the list still click), the mouse wheel moves it by scrollSensitivity canvas pixels a notch.
// With MovementType::Clamped the content never leaves the viewport: content smaller than the
// viewport stays at its pivot's side.
//
// Normalised position per axis: 0 = the content's left / bottom edge in view, 1 = its right /
// top edge in view (so 1 is the top of a vertical list, 0 its bottom). Scrollbars linked to it
// show the position and the visible fraction and scroll it when dragged.
#include "engine/core/Vec2.h"
#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace sd::ui {

class RectTransform;
class Scrollbar;

enum class MovementType { Unrestricted, Clamped };

class ScrollRect : public Component,
                   public UiTickable,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
public:
    RectTransform* content() const;
    void setContent(RectTransform* rt);
    /// The viewport (the scroll rect's own rect when none is set).
    RectTransform* viewport() const;
    void setViewport(RectTransform* rt);

    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    float scrollSensitivity = 30.0f;  // canvas pixels per wheel notch

    Scrollbar* horizontalScrollbar() const;
    void setHorizontalScrollbar(Scrollbar* s);
    Scrollbar* verticalScrollbar() const;
    void setVerticalScrollbar(Scrollbar* s);

    Vec2 normalizedPosition() const;
    void setNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void setHorizontalNormalizedPosition(float v);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void setVerticalNormalizedPosition(float v);

    /// The content's rect in the viewport's local space (canvas pixels).
    UiRect contentBounds() const;
    UiRect viewBounds() const;

    /// Called with the normalised position whenever the content moved.
    UiEvent<Vec2>& onValueChanged() { return onValueChanged_; }

    void onBeginDrag(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onEndDrag(const PointerEvent& e) override;
    void onScroll(const PointerEvent& e) override;
    void uiLayout() override;
    void onEnable() override;
    void onDisable() override;

private:
    void moveContent(Vec2 delta);  // viewport-local canvas pixels
    Vec2 clampOffset() const;
    void setAxis(int axis, float v);
    void linkScrollbar(EntityRef& slot, int& listener, Scrollbar* s, int axis);
    void syncScrollbars();

    EntityRef content_, viewport_, hbar_, vbar_;
    int hListener_ = 0, vListener_ = 0;
    bool dragging_ = false;
    Vec2 dragStartPointer_, dragStartContent_;
    Vec2 lastNotified_;
    bool notifiedOnce_ = false;
    bool syncing_ = false;
    UiEvent<Vec2> onValueChanged_;
};

}  // namespace sd::ui
