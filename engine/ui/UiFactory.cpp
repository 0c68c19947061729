/*
 * Builds ready-wired widget trees under a given parent Entity. Each builder goes through child(),
 * which creates the Entity and places its rect; the composite widgets start from a background
 * image, add their inner parts to its Entity and then attach the controlling component there. The
 * parts must exist before they are handed to that component. The returned references and pointers
 * refer to components that belong to the created Entities.
 */
#include "engine/ui/UiFactory.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace sd::ui {
namespace {

// Reuses a RectTransform the Entity already has and adds one only when there is none.
RectTransform& place(Entity& e, const RectSpec& s) {
    RectTransform* rt = RectTransform::of(e);
    if (!rt) rt = &e.addComponent<RectTransform>();
    rt->setAnchors(s.anchorMin, s.anchorMax);
    rt->setPivot(s.pivot);
    rt->setSizeDelta(s.size);
    rt->setAnchoredPosition(s.position);
    return *rt;
}

Entity& child(Entity& parent, std::string name, const RectSpec& s) {
    Entity& e = parent.scene().createEntity(std::move(name), &parent);
    place(e, s);
    return e;
}

}  // namespace

Entity& UiFactory::canvas(Scene& scene, const CanvasDef& def) {
    Entity& e = scene.createEntity(def.name);
    e.addComponent<RectTransform>();
    Canvas& c = e.addComponent<Canvas>();
    c.setSortingOrder(def.sortingOrder);
    CanvasScaler& s = e.addComponent<CanvasScaler>();
    s.setReferenceResolution(def.referenceResolution);
    s.setMatchWidthOrHeight(def.match);
    return e;
}

RectTransform& UiFactory::rect(Entity& parent, std::string name, const RectSpec& spec) {
    // Dereferenced without a check because place() has made sure that the child has a
    // RectTransform.
    return *RectTransform::of(child(parent, std::move(name), spec));
}

Image& UiFactory::image(Entity& parent, const ImageDef& def) {
    Image& img = child(parent, def.name, def.rect).addComponent<Image>(def.sprite);
    img.setColor(def.color);
    img.setRaycastTarget(def.raycastTarget);
    return img;
}

Text& UiFactory::text(Entity& parent, const TextDef& def) {
    // Text turns its raycast target off in its constructor, so a label lets pointers through to
    // the image behind it.
    Text& t = child(parent, def.name, def.rect).addComponent<Text>(def.text);
    t.setFontSize(def.fontSize);
    t.setAlignment(def.alignment);
    t.setColor(def.color);
    t.setWrap(def.wrap);
    return t;
}

Button& UiFactory::button(Entity& parent, const ButtonDef& def) {
    Image& img = image(parent, {def.name, def.rect, def.color, def.sprite, true});
    Entity& e = img.entity();
    text(e, {"Text", RectSpec::fill(), def.label, def.fontSize, Alignment::MiddleCenter,
             def.labelColor, true});
    // No target graphic is set, so the tint goes to the first Graphic on this Entity, the
    // background image, and not to the label on the child.
    return e.addComponent<Button>();
}

Slider& UiFactory::slider(Entity& parent, const SliderDef& def) {
    Image& bg = image(parent, {def.name, def.rect, def.track, {}, true});
    Entity& e = bg.entity();
    Entity& fillArea = child(e, "Fill Area", RectSpec::fill());
    Image& fill = image(fillArea, {"Fill", RectSpec::fill(), def.fill, {}, false});
    // Inset by half a handle at each end, since the handle is centred on its anchor. With a 200
    // wide track and a 20 wide handle the centre runs from 10 to 190, so the handle's edges stop
    // flush with the track.
    Entity& slideArea =
        child(e, "Handle Slide Area",
              RectSpec::fill({def.handleWidth * 0.5f, 0}, {def.handleWidth * 0.5f, 0}));
    Image& handle = image(
        slideArea,
        {"Handle", {{0, 0}, {0, 1}, {0.5f, 0.5f}, {def.handleWidth, 8}, {}}, def.handle, {}, true});
    Slider& s = e.addComponent<Slider>();
    s.setFillRect(&fill.rectTransform());
    s.setHandleRect(&handle.rectTransform());
    // Without this the default would tint the track, which is the Graphic on the slider's own
    // Entity.
    s.setTargetGraphic(&handle);
    s.setWholeNumbers(def.wholeNumbers);
    // The range has to be set before the value, which is clamped on entry: 50 set against the
    // initial 0..1 would end up as 1.
    s.setRange(def.minValue, def.maxValue);
    s.setValueWithoutNotify(def.value);
    return s;
}

Scrollbar& UiFactory::scrollbar(Entity& parent, const ScrollbarDef& def) {
    Image& bg = image(parent, {def.name, def.rect, def.track, {}, true});
    Entity& e = bg.entity();
    Entity& area = child(e, "Sliding Area", RectSpec::fill());
    Image& handle = image(area, {"Handle", RectSpec::fill(), def.handle, {}, true});
    Scrollbar& s = e.addComponent<Scrollbar>();
    s.direction = def.direction;
    s.setHandleRect(&handle.rectTransform());
    s.setTargetGraphic(&handle);
    s.setSize(def.size);
    s.setValueWithoutNotify(def.value);
    return s;
}

ScrollView UiFactory::scrollView(Entity& parent, const ScrollViewDef& def) {
    Image& bg = image(parent, {def.name, def.rect, def.background, {}, true});
    Entity& e = bg.entity();
    // Width kept free at the viewport's right edge; zero without a scrollbar, so the viewport then
    // fills the whole view.
    const float bar = def.scrollbar ? def.scrollbarWidth : 0.0f;
    Entity& viewport = child(e, "ViewPort", RectSpec::fill({}, {bar, 0}));
    viewport.addComponent<RectMask>();
    // Stretched across the top edge with the pivot at the top, so the content grows downwards as
    // the fitter raises its height to that of the laid-out children.
    Entity& content = child(viewport, "Content", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {}});
    auto& group = content.addComponent<VerticalLayoutGroup>();
    group.padding = def.padding;
    group.spacing = def.spacing;
    group.childForceExpandHeight = false;
    content.addComponent<ContentSizeFitter>().verticalFit = FitMode::PreferredSize;

    ScrollView out;
    out.scrollRect = &e.addComponent<ScrollRect>();
    out.scrollRect->horizontal = false;
    out.viewport = RectTransform::of(viewport);
    out.content = RectTransform::of(content);
    out.scrollRect->setViewport(out.viewport);
    out.scrollRect->setContent(out.content);
    if (def.scrollbar) {
        ScrollbarDef sb;
        sb.name = "Scrollbar Vertical";
        sb.rect = {{1, 0}, {1, 1}, {1, 0.5f}, {def.scrollbarWidth, 0}, {}};
        sb.direction = ScrollbarDirection::BottomToTop;
        sb.size = 1;
        sb.value = 1;
        // Parented to the view and not to the viewport, so the mask does not clip the bar and it
        // does not move with the content.
        out.scrollbar = &scrollbar(e, sb);
        out.scrollRect->setVerticalScrollbar(out.scrollbar);
    }
    return out;
}

InputField& UiFactory::inputField(Entity& parent, const InputFieldDef& def) {
    Image& bg = image(parent, {def.name, def.rect, def.background, {}, true});
    Entity& e = bg.entity();
    const RectSpec inner = RectSpec::fill({def.padding, 0}, {def.padding, 0});
    // Shares its rect with the placeholder, so typed text and hint start at the same place.
    // Neither wraps, which keeps both on one line however narrow the field is.
    Text& shown =
        text(e, {"Text", inner, "", def.fontSize, Alignment::MiddleLeft, def.textColor, false});
    Text& hint = text(e, {"Placeholder", inner, def.placeholder, def.fontSize,
                          Alignment::MiddleLeft, def.placeholderColor, false});
    InputField& f = e.addComponent<InputField>();
    f.setTextComponent(&shown);
    f.setPlaceholder(&hint);
    f.setCharacterLimit(def.characterLimit);
    // Turns off the state tint, so the background keeps def.background.
    f.transition = Transition::None;
    return f;
}

Joystick& UiFactory::joystick(Entity& parent, const JoystickDef& def) {
    Image& ring = image(parent, {def.name, def.rect, def.ring, def.ringSprite, true});
    Image& knob =
        image(ring.entity(), {"Handle", RectSpec::at({0.5f, 0.5f}, {def.knobSize, def.knobSize}),
                              def.knob, def.knobSprite, true});
    // Sits on the ring, the knob's parent, so a press on the knob reaches it up the hierarchy. The
    // knob starts at the ring's centre through its 0.5, 0.5 anchor.
    Joystick& j = ring.entity().addComponent<Joystick>();
    j.setHandle(&knob.rectTransform());
    j.deadZone = def.deadZone;
    return j;
}

}  // namespace sd::ui
