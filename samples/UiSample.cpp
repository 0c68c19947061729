/*
 * Builds the two-column widget scene and wires it up. Widget callbacks change state: a fill
 * amount, a press counter, the last submitted text. LateRefresh callbacks then read the widgets
 * and that state and rewrite the value labels. Both columns add their unattended steps to one
 * DemoScript on the canvas. Counters and text that callbacks need after the build has returned are
 * held in shared_ptrs; the widgets are captured by reference or pointer, so they must live as long
 * as the callbacks.
 */
#include "samples/UiSample.h"

#include <memory>
#include <string>

#include "engine/input/InputInjector.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenLabel.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Ui.h"
#include "samples/DemoScript.h"
#include "samples/LateRefresh.h"
#include "samples/SampleArt.h"
#include "samples/SampleKit.h"

namespace sd::samples {

using namespace palette;
using ui::RectSpec;

namespace {

// Rects inside a panel are measured from its top-left corner (x right, y down), which reads
// like the layout sketch.
RectSpec topLeft(float x, float y, float w, float h) {
    // The y offset is negated because UI positions grow upward: a panel at y 64 gets the offset
    // -64. Anchor and pivot are both the top-left corner, so w and h extend right and down.
    return RectSpec::at({0, 1}, {w, h}, {x, -y}, {0, 1});
}

void heading(Entity& panel, float y, const std::string& text) {
    sampleText(panel, "Heading", topLeft(20, y, 400, 24), text, 17, kAmber);
}

// Left column: text, image fill, slider, button, scrollbar.
void buildLeft(Entity& canvas, DemoScript& demo) {
    Entity& p = samplePanel(canvas, "Left panel", topLeft(30, 64, 440, 440)).entity();

    heading(p, 12, "文本 · 富文本（color、b、size、shake）");
    ui::TextDef rich;
    rich.name = "Rich text";
    rich.rect = topLeft(20, 40, 400, 62);
    rich.text =
        "<b>粗体</b>、<color=#3de0ff>青色</color>、<size=30>大号字</size>，"
        "还有<color=#ff3dbb><shake>抖动的警告</shake></color>和普通文字。";
    rich.fontSize = 20;
    rich.alignment = ui::Alignment::UpperLeft;
    ui::UiFactory::text(p, rich);

    heading(p, 110, "图片 · 水平填充（由滑块控制）");
    ui::ImageDef icon;
    icon.name = "Icon";
    icon.rect = topLeft(20, 136, 40, 40);
    icon.sprite = sampleSprite("ship.svg");
    icon.raycastTarget = false;
    ui::UiFactory::image(p, icon).preserveAspect = true;
    ui::ImageDef track;
    track.name = "Energy track";
    track.rect = topLeft(72, 146, 280, 20);
    track.color = kTrack;
    track.raycastTarget = false;
    Entity& trackEntity = ui::UiFactory::image(p, track).entity();
    ui::ImageDef fillDef;
    fillDef.name = "Energy";
    // The fill is a child that covers the whole track, so its amount is a share of the track's
    // width: 0.65 colours 182 of the 280 units.
    fillDef.rect = RectSpec::fill();
    fillDef.sprite = sampleSprite("energy.svg");
    fillDef.raycastTarget = false;
    ui::Image& fill = ui::UiFactory::image(trackEntity, fillDef);
    fill.type = ui::ImageType::Filled;
    fill.fillMethod = ui::FillMethod::Horizontal;
    fill.setFillAmount(0.65f);
    ui::Text& fillText = sampleText(p, "Energy value", topLeft(364, 144, 70, 24), "", 17);

    heading(p, 186, "滑块");
    // The slider starts at 65 and the fill was set to 0.65 separately, because the listener is
    // added only after the slider has its value. Change one start value and the other must follow.
    // The listener divides by 100, the slider's maximum.
    ui::Slider& slider = sampleSlider(p, "Slider", topLeft(20, 216, 332, 20), 0, 100, 65);
    slider.onValueChanged().addListener([&fill](float v) { fill.setFillAmount(v / 100.0f); });
    ui::Text& sliderText = sampleText(p, "Slider value", topLeft(364, 214, 70, 24), "", 17);

    heading(p, 254, "按钮 · 颜色变化（悬停、按下、禁用）");
    ui::Button& press = sampleButton(p, "Press me", topLeft(20, 284, 130, 40), "点我");
    ui::Button& lock = sampleButton(p, "Lock", topLeft(162, 284, 130, 40), "禁用左边");
    ui::Text& pressText = sampleText(p, "Presses", topLeft(304, 292, 130, 24), "", 17);
    // Counted on the heap: the click listener and the LateRefresh callback share the number after
    // buildLeft has returned.
    auto presses = std::make_shared<int>(0);
    press.onClick().addListener([presses] { ++*presses; });
    lock.onClick().addListener([&press, &lock] {
        // The toggle comes first, so the caption names what the next click will do: the first
        // click disables the left button and the caption turns to "启用左边".
        press.setInteractable(!press.interactable());
        buttonLabel(lock)->setText(press.interactable() ? "禁用左边" : "启用左边");
    });

    heading(p, 344, "滚动条 · 手柄大小 0.3");
    ui::ScrollbarDef bar;
    bar.name = "Scrollbar";
    bar.rect = topLeft(20, 376, 332, 18);
    bar.size = 0.3f;
    bar.value = 0.25f;
    bar.track = kTrack;
    bar.handle = kViolet;
    ui::Scrollbar& scrollbar = ui::UiFactory::scrollbar(p, bar);
    ui::Text& barText = sampleText(p, "Scrollbar value", topLeft(364, 373, 70, 24), "", 17);

    p.addComponent<LateRefresh>(
        [&fill, &fillText, &slider, &sliderText, &pressText, presses, &scrollbar, &barText] {
            // The percentage is read from the fill, not from the slider, so it shows the amount
            // the image really has.
            fillText.setText(format("%.0f%%", fill.fillAmount() * 100.0f));
            sliderText.setText(format("%.0f", slider.value()));
            pressText.setText(format("点击 %d 次", *presses));
            barText.setText(format("%.2f", scrollbar.value()));
        });

    // Unattended: press the button twice, drag the slider, move the scrollbar.
    demo.at(0.1f, [&press] { DemoScript::tapOn(press.entity()); })
        .at(0.2f, [&press] { DemoScript::tapOn(press.entity()); })
        .at(0.35f,
            [&slider] {
                // The drag is one finger, id 1, through down, move and up, so the three steps must
                // keep the same id. The release repeats the moved point, 90 to the right of the
                // centre, so the handle does not jump back.
                Vec2 c = DemoScript::screenCenter(slider.entity());
                InputInjector::touchDown(1, c);
            })
        .at(0.45f,
            [&slider] {
                Vec2 c = DemoScript::screenCenter(slider.entity());
                InputInjector::touchMove(1, {c.x + 90, c.y});
            })
        .at(0.5f,
            [&slider] {
                Vec2 c = DemoScript::screenCenter(slider.entity());
                InputInjector::touchUp(1, {c.x + 90, c.y});
            })
        .at(0.3f, [&scrollbar] {
            // Added last but due at 0.3, before the drag starts at 0.35; id 2 keeps it apart from
            // the drag's finger.
            Vec2 c = DemoScript::screenCenter(scrollbar.entity());
            InputInjector::tap(2, {c.x + 120, c.y});
        });
}

Entity& addRow(ui::RectTransform& content, int n) {
    Entity& row = content.scene().createEntity("Row " + std::to_string(n), &content.entity());
    row.addComponent<ui::RectTransform>();
    auto& bg = row.addComponent<ui::Image>();
    bg.setColor(n % 2 ? Color::rgb8(255, 255, 255, 14) : Color::rgb8(61, 224, 255, 22));
    bg.setRaycastTarget(false);
    // Twelve rows of 30 with the view's spacing of 2 and padding of 4 need 360 + 22 + 8 = 390
    // units, more than the view's 212, so the list has something to scroll.
    row.addComponent<ui::LayoutElement>().preferredHeight = 30;
    // The figures are made up from the row number: row 3 shows sector 10 and signal 111 % 100 =
    // 11.
    sampleText(row, "Text", RectSpec::fill({12, 0}, {12, 0}),
               format("<color=#ffb02e>%02d</color>  星区 %d · 信号强度 %d%%", n, n * 3 + 1,
                      (n * 37) % 100));
    return row;
}

// Right column: scroll view with fitted content, input field.
void buildRight(Entity& canvas, DemoScript& demo) {
    Entity& p = samplePanel(canvas, "Right panel", topLeft(490, 64, 440, 440)).entity();

    heading(p, 12, "滚动视图 · 内容高度自动适应");
    ui::ScrollViewDef sv;
    sv.rect = topLeft(20, 40, 400, 212);
    sv.background = Color::rgb8(0, 0, 0, 120);
    sv.padding = {4, 4, 4, 4};
    sv.spacing = 2;
    ui::ScrollView view = ui::UiFactory::scrollView(p, sv);
    if (view.scrollbar) {
        view.scrollbar->entity().getComponent<ui::Image>()->setColor(kTrack);
    }
    // The counter is shared with the button's listener, so numbering goes on where the loop
    // stopped: the loop makes rows 1 to 12, the first click row 13.
    auto rows = std::make_shared<int>(0);
    for (int i = 0; i < 12; ++i) addRow(*view.content, ++*rows);

    ui::Button& add = sampleButton(p, "Add row", topLeft(20, 262, 130, 36), "+ 添加一行", 17);
    // Copied out of the local view, which is gone by the time a click comes.
    ui::RectTransform* content = view.content;
    add.onClick().addListener([content, rows] { addRow(*content, ++*rows); });
    ui::Text& scrollText =
        sampleText(p, "Scroll state", topLeft(162, 268, 260, 24), "", 16, kMuted);

    heading(p, 318, "输入框 · 可以用输入法输入中文");
    ui::InputFieldDef in;
    in.name = "Pilot name";
    in.rect = topLeft(20, 346, 400, 44);
    in.placeholder = "点击输入飞行员名字…";
    in.fontSize = 20;
    in.characterLimit = 12;
    ui::InputField& field = ui::UiFactory::inputField(p, in);
    ui::ImageDef edge;
    edge.name = "Edge";
    edge.rect = {{0, 0}, {1, 0}, {0.5f, 0}, {0, 2}, {}};
    edge.color = kGreen.withAlpha(0.7f);
    edge.raycastTarget = false;
    ui::UiFactory::image(field.entity(), edge);
    ui::Text& greet = sampleText(p, "Greeting", topLeft(20, 400, 400, 28), "", 18);
    // Holds the last submitted text; it stays empty until the first submit, and an empty submit
    // hides the note again.
    auto submitted = std::make_shared<std::string>();
    field.onSubmit().addListener([submitted](const std::string& s) { *submitted = s; });

    ui::ScrollRect* scroll = view.scrollRect;
    p.addComponent<LateRefresh>([scroll, content, &scrollText, &field, &greet, rows, submitted] {
        scrollText.setText(format("%d 行 · 内容高 %.0f · 位置 %.2f", *rows, content->size().y,
                                  scroll->verticalNormalizedPosition()));
        std::string name = field.text();
        // Text still in composition is appended in brackets, so the greeting shows it before it is
        // committed: at the end of the demo the name reads 星际飞行员[xiao].
        if (!field.composition().empty())
            name += "<color=#7fa8c8>[" + field.composition() + "]</color>";
        std::string line = name.empty() ? "<color=#7fa8c8>你好，飞行员。</color>"
                                        : "你好，<color=#33ff66>" + name + "</color>！";
        if (!submitted->empty()) line += "  <color=#7fa8c8>（已提交：" + *submitted + "）</color>";
        greet.setText(line);
    });

    // Unattended: scroll the list, focus the field, type Chinese and show a composition.
    demo.at(0.3f, [scroll] { scroll->setVerticalNormalizedPosition(0.4f); })
        .at(0.6f, [&field] { DemoScript::tapOn(field.entity()); })
        .at(0.8f, [] { InputInjector::typeText("星际"); })
        .at(1.0f, [] { InputInjector::typeText("飞行员"); })
        .at(1.2f, [] { InputInjector::compose("xiao", 4); });
}

}  // namespace

void UiSample::build(Scene& s) {
    addSampleCamera(s);
    Entity& canvas = sampleCanvas(s, "Canvas");
    auto& demo = canvas.addComponent<DemoScript>();
    buildLeft(canvas, demo);
    buildRight(canvas, demo);

    addSampleHeader(s, "界面 · <color=#3de0ff>全部控件</color>",
                    "拖动滑块、滚动条与列表（鼠标滚轮也可）   点击输入框打字");
    ScreenLabel& readout = addReadout(s, "Scaler readout");
    // The readout callback dereferences both without a test, so sampleCanvas must have put a
    // Canvas and a CanvasScaler on the Entity it returned.
    auto* c = canvas.getComponent<ui::Canvas>();
    auto* sc = canvas.getComponent<ui::CanvasScaler>();
    readout.entity().addComponent<LateRefresh>([&readout, c, sc] {
        readout.text =
            format("画布缩放：参考 %.0f×%.0f · 匹配 %.1f\n屏幕 %d×%d → ×%.3f",
                   sc->referenceResolution().x, sc->referenceResolution().y,
                   sc->matchWidthOrHeight(), Screen::width(), Screen::height(), c->scaleFactor());
    });
}

}  // namespace sd::samples
