/*
 * Builds the dialog as a tree of UI entities and hands their pointers to one DiaLog component,
 * which is returned to the caller. The curtain hangs directly from the canvas and is made before
 * the root, while the frame and both buttons hang from the root. All the parts start out of sight,
 * being transparent, below the screen or inactive, so nothing shows until DiaLog animates them.
 * The first button's click goes straight back into that component.
 */
#include "content/scenes/DiaLogView.h"

#include "engine/render/Sprite.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/hud/DiaLog.h"

namespace content {

using sd::ui::RectSpec;

namespace {
constexpr sd::Color kGreen = sd::Color::rgb8(0x33, 0xff, 0x66);
constexpr sd::Color kText = sd::Color::rgb8(0xe8, 0xf6, 0xff);
}  // namespace

DiaLog& buildDiaLog(sd::Entity& canvas, sd::Camera* camera) {
    sd::ui::ImageDef curtain;
    curtain.name = "mubu";
    curtain.rect = RectSpec::fill();
    curtain.color = sd::Color(0, 0, 0, 0);
    // A full-screen image that took raycasts could catch pointer input over the whole canvas even
    // while fully transparent.
    curtain.raycastTarget = false;
    sd::ui::Image& mubu = sd::ui::UiFactory::image(canvas, curtain);

    sd::Entity& root = sd::ui::UiFactory::rect(canvas, "DiaLog", RectSpec::fill()).entity();
    auto& dialog = root.addComponent<DiaLog>();
    dialog.mubu = &mubu;
    dialog.camera = camera;

    // The frame waits below the screen; the opening raises it to y 153 (centre-anchored).
    sd::ui::ImageDef frame;
    frame.name = "kuangti";
    frame.rect = RectSpec::at({0.5f, 0.5f}, {600, 200}, {0, -520});
    frame.sprite = sd::Sprite::load("hud/dialog_frame.svg");
    frame.raycastTarget = false;
    sd::Entity& kuangti = sd::ui::UiFactory::image(root, frame).entity();
    dialog.kuangti = &kuangti;
    sd::ui::TextDef body;
    body.name = "text";
    body.rect = RectSpec::fill({34, 30}, {34, 30});
    body.fontSize = 20;
    body.color = kText;
    body.alignment = sd::ui::Alignment::UpperLeft;
    dialog.text = &sd::ui::UiFactory::text(kuangti, body);

    // The choice button, under the frame's text, grown in once the frame is up.
    auto makeButton = [&](const char* name, const char* label, float x) -> sd::Entity& {
        sd::ui::ButtonDef bd;
        bd.name = name;
        bd.rect = RectSpec::at({0.5f, 0.5f}, {220, 56}, {x, 10});
        bd.label = label;
        bd.fontSize = 24;
        bd.color = kGreen;
        bd.labelColor = sd::Color::rgb8(0x07, 0x12, 0x0c);
        sd::ui::Button& b = sd::ui::UiFactory::button(root, bd);
        b.entity().setActive(false);
        return b.entity();
    };
    sd::Entity& one = makeButton("chooseOneBut", "继续", 600);
    dialog.chooseOneBut = &one;
    // Relies on the label being the first child of the button that UiFactory makes; another child
    // placed before it would leave this pointer null or on the wrong text.
    dialog.chooseOneText = one.child(0)->getComponent<sd::ui::Text>();
    // The captured reference names the component on the root, not a local, so it stays valid after
    // this function returns.
    one.getComponent<sd::ui::Button>()->onClick().addListener([&dialog] { dialog.OnClickButAnim(); });
    sd::Entity& two = makeButton("chooseTwoBut", "", 600);
    dialog.chooseTwoBut = &two;
    dialog.chooseTwoText = two.child(0)->getComponent<sd::ui::Text>();
    return dialog;
}

}  // namespace content
