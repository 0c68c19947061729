// The text rules of the robot's line: UTF-16 lengths, chatter pieces and blank lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/narrative/RobotLines.h"

namespace {

TEST(RobotLinesTest, PiecesAreTenUnitsLongAndNeverSplitACharacter) {
    struct Case {
        std::string text;
        std::vector<int> lengths;  // UTF-16 units per piece
    };
    const Case cases[] = {
        {"", {}},
        {"这里很安静", {5}},
        {"一二三四五六七八九十", {10}},
        {"一二三四五六七八九十一", {10, 1}},
        {robotlines::randomChats()[13], {10, 10, 10, 10, 5}},
        {robotlines::randomChats()[17], {10, 10, 10, 10, 8}},
        {"The world is absurd", {10, 9}},
        // A character outside the basic plane is two units and moves whole to the next piece.
        {"一二三四五六七八九\U0001F680", {9, 2}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> pieces = robotlines::cutPieces(c.text, 10);
        std::vector<int> lengths;
        std::string joined;
        for (const std::string& p : pieces) {
            lengths.push_back(robotlines::utf16Length(p));
            joined += p;
        }
        EXPECT_EQ(lengths, c.lengths) << c.text;
        EXPECT_EQ(joined, c.text);
    }
}

TEST(RobotLinesTest, BlankMeansWhiteSpaceOnly) {
    EXPECT_TRUE(robotlines::isBlank(""));
    EXPECT_TRUE(robotlines::isBlank("   \t"));
    EXPECT_TRUE(robotlines::isBlank("　 "));
    EXPECT_FALSE(robotlines::isBlank("  a "));
    EXPECT_FALSE(robotlines::isBlank("正在接入空间站...                          "));
}

TEST(RobotLinesTest, ThePoolsHoldTheirLinesInOrder) {
    const auto chats = robotlines::randomChats();
    const auto dead = robotlines::deadStr();
    ASSERT_EQ(chats.size(), 20u);
    ASSERT_EQ(dead.size(), 9u);
    EXPECT_EQ(chats.front(), "传说中，这个世界上还存在这一个神奇的箱子，连接着另一个空间");
    EXPECT_EQ(chats[7], "外面的温度有-270℃呢！");
    EXPECT_EQ(dead.front(), "Emmm，这次战绩还不错");
    EXPECT_EQ(dead[6], "B114号宇宙，实验完毕~");
}

}  // namespace
