/*
 * Lays out a sound desk whose controls act on one SoundBoard and on the global volumes of Audio.
 * The waveform lines and the music Entity are made first, since the board is given references to
 * them. Buttons call the board and sliders call the volume setters, while a LateRefresh callback
 * reads the state back into the labels, so no click handler has to update text. The DemoScript
 * steps come last because they use the finished buttons and sliders.
 */
#include "samples/AudioSample.h"

#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ScreenLabel.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Ui.h"
#include "samples/DemoScript.h"
#include "samples/LateRefresh.h"
#include "samples/SampleKit.h"
#include "samples/SoundBoard.h"

namespace sd::samples {

using namespace palette;
using ui::RectSpec;

namespace {

// One slider's worth of wiring: its label, where its starting value is read and where changes go.
// Plain function pointers are enough, as the volumes are global and need no captured state.
struct VolumeRow {
    const char* label;
    float (*get)();
    void (*set)(float);
};

float getMaster() {
    return Audio::masterVolume();
}
float getMusic() {
    return Audio::groupVolume(AudioGroup::Music);
}
float getEffects() {
    return Audio::groupVolume(AudioGroup::Effects);
}
void setMaster(float v) {
    Audio::setMasterVolume(v);
}
void setMusic(float v) {
    Audio::setGroupVolume(AudioGroup::Music, v);
}
void setEffects(float v) {
    Audio::setGroupVolume(AudioGroup::Effects, v);
}

}  // namespace

void AudioSample::build(Scene& s) {
    addSampleCamera(s);

    Entity& waveEntity = s.createEntity("Waveform");
    waveEntity.setLocalPosition({0, 1.6f, 0});
    auto waveLine = [&s, &waveEntity](const char* name, float width, Color c) -> LineRenderer& {
        auto& line = s.createEntity(name, &waveEntity).addComponent<LineRenderer>();
        line.setUseWorldSpace(false);
        line.setWidth(width);
        line.setPositions({{-7, 0, 0}, {7, 0, 0}});
        line.setColor(c);
        return line;
    };
    waveLine("Axis", 0.02f, kCyan.withAlpha(0.2f));
    LineRenderer& high = waveLine("High", 0.05f, kCyan.withAlpha(0.4f));
    LineRenderer& low = waveLine("Low", 0.05f, kCyan.withAlpha(0.4f));
    Entity& caption = s.createEntity("Waveform caption");
    caption.setLocalPosition({-7, 3.3f, 0});
    auto& cap = caption.addComponent<TextMesh>();
    cap.setPivot({0, 0.5f});
    cap.setSize(0.3f);
    cap.setColor(kMuted);

    Entity& music = s.createEntity("Music");
    // With playOnEnable and loop, switching the Entity on is all it takes to start the music.
    music.addComponent<AudioSource>(
        AudioSourceDef{.clip = Synth::toClip("样例音乐", SoundBoard::makeMusic()),
                       .loop = true,
                       .volume = 0.8f,
                       .playOnEnable = true,
                       .group = AudioGroup::Music});
    // Put away at once, so the sample opens without music until the board's toggle.
    music.setActive(false);

    Entity& desk = s.createEntity("Sound board");
    auto& board = desk.addComponent<SoundBoard>();
    board.effects = SoundBoard::makeEffects();
    board.music = EntityRef(&music);
    board.waveHigh = &high;
    board.waveLow = &low;

    Entity& canvas = sampleCanvas(s, "Canvas");
    Entity& panel =
        samplePanel(canvas, "Desk", RectSpec::at({0.5f, 0}, {900, 230}, {0, 40}, {0.5f, 0}))
            .entity();
    sampleText(panel, "Effects heading", RectSpec::at({0, 1}, {400, 24}, {20, -12}, {0, 1}),
               "音效（合成）", 17, kAmber);
    const char* keys = "QWERT";
    std::vector<ui::Button*> buttons;
    // The limit of 5 matches the letters in `keys`; a sixth effect would read past them.
    for (int i = 0; i < static_cast<int>(board.effects.size()) && i < 5; ++i) {
        std::string label =
            board.effects[static_cast<std::size_t>(i)].name + " (" + std::string(1, keys[i]) + ")";
        ui::Button& b = sampleButton(
            panel, "Effect " + std::to_string(i),
            RectSpec::at({0, 1}, {150, 42}, {20.0f + 172.0f * static_cast<float>(i), -44}, {0, 1}),
            label);
        // `i` is captured by value, as each button must keep its own index after the loop ends.
        b.onClick().addListener([&board, i] { board.play(i); });
        buttons.push_back(&b);
    }
    // The label starts empty because the refresh below writes it, along with the on or off state.
    ui::Button& musicButton =
        sampleButton(panel, "Music", RectSpec::at({0, 1}, {150, 42}, {20, -100}, {0, 1}), "");
    musicButton.onClick().addListener([&board] { board.toggleMusic(); });

    sampleText(panel, "Volume heading", RectSpec::at({0, 1}, {400, 24}, {200, -96}, {0, 1}), "音量",
               17, kAmber);
    static const VolumeRow rows[] = {
        {"主音量", getMaster, setMaster},
        {"音乐", getMusic, setMusic},
        {"音效", getEffects, setEffects},
    };
    std::vector<std::pair<ui::Slider*, ui::Text*>> sliders;
    for (int i = 0; i < 3; ++i) {
        const float y = -124.0f - 30.0f * static_cast<float>(i);
        sampleText(panel, "Volume label", RectSpec::at({0, 1}, {80, 24}, {200, y}, {0, 1}),
                   rows[i].label, 17);
        // The slider takes the current volume before its listener is attached, so building the
        // desk does not write the volumes.
        ui::Slider& sl = sampleSlider(panel, std::string("Volume ") + rows[i].label,
                                      RectSpec::at({0, 1}, {460, 18}, {290, y - 3}, {0, 1}), 0, 1,
                                      rows[i].get());
        auto set = rows[i].set;
        sl.onValueChanged().addListener([set](float v) { set(v); });
        ui::Text& value = sampleText(panel, "Volume value",
                                     RectSpec::at({0, 1}, {80, 24}, {770, y}, {0, 1}), "", 17);
        sliders.push_back({&sl, &value});
    }

    ScreenLabel& readout = addReadout(s, "Readout");
    // `sliders` is captured by value since the vector is local to build(); the pointers in it and
    // the other captures refer to components that the scene keeps.
    canvas.addComponent<LateRefresh>([&board, &musicButton, sliders, &readout, &cap] {
        buttonLabel(musicButton)->setText(board.musicOn() ? "音乐：开 (M)" : "音乐：关 (M)");
        for (auto [slider, text] : sliders) text->setText(format("%.0f%%", slider->value() * 100));
        readout.text = format("正在发声的音效 %d 个\n音乐 %s", board.playingVoices(),
                              board.musicOn() ? "<color=#33ff66>循环播放中</color>" : "未播放");
        cap.setText(board.lastPlayed().empty() ? "波形：还没有播放声音"
                                               : "波形：" + board.lastPlayed());
    });

    addSampleHeader(s, "声音 · <color=#3de0ff>合成音效与音乐</color>",
                    "<color=#ffb02e>Q W E R T</color> 音效   <color=#ffb02e>M</color> 音乐");

    // Unattended: a laser, a coin, the music on, the effects a little quieter, an explosion.
    auto& demo = canvas.addComponent<DemoScript>();
    // Index 2 is the effects row, so the order of `rows` matters here.
    ui::Slider* effectsSlider = sliders[2].first;
    // The steps use buttons 0, 1 and 2, so the board needs at least three effects. The volume step
    // at 0.9 s comes before the last tap, so that sound follows the change.
    demo.at(0.2f, [b = buttons[0]] { DemoScript::tapOn(b->entity()); })
        .at(0.5f, [b = buttons[2]] { DemoScript::tapOn(b->entity()); })
        .at(0.7f, [&musicButton] { DemoScript::tapOn(musicButton.entity()); })
        .at(0.9f, [effectsSlider] { effectsSlider->setValue(0.7f); })
        .at(1.2f, [b = buttons[1]] { DemoScript::tapOn(b->entity()); });
}

}  // namespace sd::samples
