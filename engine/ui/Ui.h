#pragma once
// The UI module in one include, and its reference.
//
// Units: canvas pixels, the pixels of the 960 x 540 reference screen. A screen-space Canvas
// with a CanvasScaler scales them to the real screen (match 0 = keep the width, 1 = keep the
// height, in between = log-space blend; values >= 1 act as 1). Local y points up inside the
// canvas; world positions of UI Entities are screen pixels (top-left origin, y down), the
// same frame as Input, the renderer and Camera::worldToScreen.
//
// Building: every UI Entity has a RectTransform (anchors, pivot, sizeDelta,
// anchoredPosition; children are laid out in their parent's rect). UiFactory makes the usual
// widget trees. Entity transforms still apply on top (scale and rotate about the pivot;
// moving localPosition moves the rect, which is what local-move tweens do).
//
// Frame: input events are applied at the frame start (detail::beginInputFrame); UiSystem's
// preUpdate lays the canvases out, routes this frame's pointer events to their handlers
// (PointerHandlers.h) and text to the focused InputField, all before any Behaviour's update;
// lateUpdate lays out again for drawing. Canvases draw as screen layers of the render pass
// (world-space canvases as world drawables).
//
// Names live in sd::ui (sd::Image is the render module's pixel image; the widget is
// ui::Image).
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/FocusRim.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"
