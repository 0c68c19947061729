// A replay file's input lines keep every event as it was applied, whose it was included: the
// pilot bot's input (automated) comes back marked, so a replayed session tells it from the
// player's as the recorded one did (the attract mode leaves only on the player's).
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "engine/input/InputEvent.h"
#include "game/bot/ReplayFile.h"
#include "tests/support/TempDir.h"

namespace {

TEST(ReplayInput, EventsComeBackAsTheyWereWrittenWhoeverSentThem) {
    std::vector<sd::InputEvent> in;
    sd::InputEvent key;
    key.type = sd::InputEventType::KeyDown;
    key.key = sd::Key::J;
    key.automated = true;
    in.push_back(key);
    sd::InputEvent tap;
    tap.type = sd::InputEventType::PointerDown;
    tap.pointerId = 1;
    tap.position = {320, 200};
    in.push_back(tap);
    sd::InputEvent pad;
    pad.type = sd::InputEventType::GamepadButton;
    pad.button = 2;
    pad.down = true;
    pad.automated = true;
    in.push_back(pad);

    ReplayFile header;
    header.build = "b";
    header.seed = 7;
    header.scene = "新主界面";
    sd::test::TempDir dir;
    const auto path = dir.path() / "r.replay";
    {
        std::ofstream out(path);
        out << header.headerLine() << '\n' << ReplayFile::inputLine(5, in) << '\n';
    }
    const ReplayFile back = ReplayFile::read(path.string());
    ASSERT_EQ(back.input.count(5), 1u);
    const auto& got = back.input.at(5);
    ASSERT_EQ(got.size(), in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        EXPECT_EQ(got[i].type, in[i].type) << i;
        EXPECT_EQ(got[i].automated, in[i].automated) << i;
    }
    EXPECT_EQ(got[0].key, sd::Key::J);
    EXPECT_EQ(got[1].pointerId, 1);
    EXPECT_EQ(got[2].button, 2);
    EXPECT_TRUE(got[2].down);
}

}  // namespace
