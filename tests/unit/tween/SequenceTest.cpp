// Sequences: where append, join, insert, prepend, intervals and callbacks put things, and how
// a sequence loops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/unit/tween/TweenFixture.h"

using namespace sd;

namespace {

// Plays sequences on the fixture's entity and checks when their parts fire and which values they
// leave behind. Callbacks made by the marking helper append a name and a frame number to a shared
// log, so one comparison covers both order and timing. Tweens move x or y with linear easing,
// which lets the expected values be worked out as plain fractions of a duration. At 60 frames a
// second, a time in the timeline times 60 gives the frame in the log.
class SequenceTest : public test::TweenFixture {
protected:
    std::vector<std::string> log;
    // Logs "<name>@<seconds since the sequence was made, in frames>".
    std::function<void()> mark(std::string name) {
        // The name is copied because the callback runs long after this call has returned. The
        // frame difference is taken when it fires and counts from SetUp, so a sequence made later
        // in a test logs larger numbers.
        return
            [this, name] { log.push_back(name + "@" + std::to_string(Time::frameCount() - made)); };
    }
    long made = 0;
    Tween linearX(float to, float d) { return Tweens::moveX(*e, to, d).setEase(Ease::Linear); }
    Tween linearY(float to, float d) { return Tweens::moveY(*e, to, d).setEase(Ease::Linear); }
    void SetUp() override {
        TweenFixture::SetUp();
        made = Time::frameCount();
    }
};

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbacksLandAtTheirTimes) {
    Sequence s = Tweens::sequence(*e);
    s.append(linearX(1.0f, 0.5f).onStart(mark("a")).onComplete(mark("a-end")))  // 0 .. 0.5
        .join(linearY(1.0f, 0.25f).onStart(mark("b")))                          // 0 .. 0.25
        .appendInterval(0.25f)                                                  // 0.5 .. 0.75
        .appendCallback(mark("cb"))                                             // 0.75
        .append(linearX(3.0f, 0.5f).onStart(mark("c")))                         // 0.75 .. 1.25
        .insert(0.25f, Tweens::scale(*e, 2.0f, 0.25f).onStart(mark("d")))       // 0.25 .. 0.5
        .insertCallback(1.0f, mark("cb2"))
        .joinCallback(mark("cb3"))  // with the last thing added: 1.0
        .onComplete(mark("end"));
    // Only the appended parts add up here: 0.5 + 0.25 + 0.5. The joined, inserted and callback
    // entries all end inside that span and don't lengthen it.
    EXPECT_FLOAT_EQ(s.duration(), 1.25f);
    seconds(2.0f);
    // Frames from the making of the sequence (60 a second): a, b at the first frame (time 0
    // is at frame 0 + 1 because the sequence was made between frames).
    EXPECT_EQ(log, (std::vector<std::string>{"a@1", "b@1", "d@15", "a-end@30", "cb@45", "c@45",
                                             "cb2@60", "cb3@60", "end@75"}));
    EXPECT_EQ(x(*e), 3.0f);
    EXPECT_EQ(e->position().y, 1.0f);
    EXPECT_EQ(e->localScale(), Vec3(2, 2, 2));
}

TEST_F(SequenceTest, ChildrenReadTheirStartValuesWhenReached) {
    Sequence s = Tweens::sequence(*e);
    s.append(linearX(2.0f, 0.5f)).append(linearX(1.0f, 0.5f).setRelative());
    seconds(0.75f);
    EXPECT_NEAR(x(*e), 2.5f, 1e-4f);  // the second started from 2, where the first ended
    seconds(0.5f);
    EXPECT_EQ(x(*e), 3.0f);
}

TEST_F(SequenceTest, PrependMovesEverythingLater) {
    Sequence s = Tweens::sequence(*e);
    s.appendCallback(mark("x"))
        .prependInterval(0.5f)
        .prepend(linearY(1.0f, 0.25f).onStart(mark("p")))
        .appendCallback(mark("y"));
    EXPECT_FLOAT_EQ(s.duration(), 0.75f);
    seconds(1.0f);
    // Each prepend goes in front of what is already there: the tween takes 0 to 0.25, the interval
    // 0.25 to 0.75, and both callbacks land at 0.75 s, frame 45.
    EXPECT_EQ(log, (std::vector<std::string>{"p@1", "x@45", "y@45"}));
}

TEST_F(SequenceTest, ABigFrameStepRunsSkippedChildrenInTimelineOrder) {
    Sequence s = Tweens::sequence(*e);
    s.append(linearX(5.0f, 0.1f).onComplete(mark("first")))
        .appendCallback(mark("between"))
        .append(linearX(-5.0f, 0.1f).setRelative().onStart(mark("second")));
    // One frame of 0.5 s is longer than the whole 0.2 s timeline, so a single update has to cross
    // every child.
    Time::setFrameDuration(0.5f);
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first@1", "between@1", "second@1"}));
    EXPECT_EQ(x(*e), 0.0f);  // 5 then 5 - 5: the second read 5 as its start
    EXPECT_FALSE(s.isActive());
}

TEST_F(SequenceTest, RestartLoopsBeginAgainFromTheStartValues) {
    int calls = 0;
    Sequence s = Tweens::sequence(*e);
    s.append(linearX(1.0f, 0.25f))
        .append(linearY(1.0f, 0.25f))
        .appendCallback([&] { ++calls; })
        .setLoops(3);
    frames(30 + 8);  // the second loop, half way through its first tween
    // One loop is 30 frames, so frame 38 is 8 frames into a 15-frame tween: 8 / 15 = 0.5333.
    EXPECT_NEAR(x(*e), 0.5333f, 1e-3f);
    EXPECT_EQ(e->position().y, 0.0f);  // put back at the restart
    seconds(2.0f);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(e->position(), Vec3(1, 1, 0));
}

TEST_F(SequenceTest, RestartPlaysTheWholeTimelineAgain) {
    Sequence s = Tweens::sequence(*e);
    s.appendCallback(mark("begin")).append(linearX(1.0f, 0.5f)).appendCallback(mark("end"));
    // Without this the sequence would be killed on finishing, and the restart below would have
    // nothing to play.
    s.setAutoKill(false);
    seconds(0.6f);
    s.restart();
    EXPECT_EQ(x(*e), 0.0f);
    seconds(0.6f);
    // The restart comes after 36 frames, so the second pass logs its start at 37 and its end at 36
    // + 30 = 66.
    EXPECT_EQ(log, (std::vector<std::string>{"begin@1", "end@30", "begin@37", "end@66"}));
    EXPECT_EQ(x(*e), 1.0f);
}

TEST_F(SequenceTest, YoyoLoopsPlayBackwardsAndFireEachCallbackOncePerPass) {
    Sequence s = Tweens::sequence(*e);
    s.append(linearX(1.0f, 0.5f))
        .insertCallback(0.25f, mark("mid"))
        .appendCallback(mark("end"))
        .setLoops(2, LoopType::Yoyo);
    seconds(0.75f);
    EXPECT_NEAR(x(*e), 0.5f, 1e-4f);
    seconds(0.5f);
    EXPECT_EQ(x(*e), 0.0f);
    // The backward pass runs from frame 30 to 60 and meets the 0.25 s mark again at frame 45. The
    // callback at the turning point belongs to both passes but fires just once.
    EXPECT_EQ(log, (std::vector<std::string>{"mid@15", "end@30", "mid@45"}));
}

TEST_F(SequenceTest, IncrementalLoopsGoOnFromWhereTheyEnded) {
    Sequence s = Tweens::sequence(*e);
    s.append(linearX(1.0f, 0.25f).setRelative())
        .append(linearY(2.0f, 0.25f).setRelative())
        .setLoops(3, LoopType::Incremental);
    seconds(2.0f);
    // Each loop adds (1, 2) to where the last one ended, so three loops give (3, 6).
    EXPECT_EQ(e->position(), Vec3(3, 6, 0));
}

TEST_F(SequenceTest, TypingChatLinesWithHoldsAndClears) {
    // A robot chat: type each line, hold it, clear it.
    std::vector<std::string> shown;
    // The setter may be handed the same text on many frames; keeping only changes makes the list
    // independent of the frame count.
    auto set = [&](const std::string& s) {
        if (shown.empty() || shown.back() != s) shown.push_back(s);
    };
    Sequence s = Tweens::sequence(*e);
    s.append(Tweens::typeText(*e, set, "控制权", 0.3f))
        .appendInterval(0.2f)
        .append(Tweens::typeText(*e, set, "", 0.01f))
        .append(Tweens::typeText(*e, set, "<color=#ff0000>危险</color>", 0.2f));
    seconds(1.0f);
    // The first empty string is the line before any character is typed, the second is the clearing
    // step. The coloured line also starts empty, but that repeats the previous text and isn't
    // recorded.
    EXPECT_EQ(shown,
              (std::vector<std::string>{"", "控", "控制", "控制权", "", "<color=#ff0000>危</color>",
                                        "<color=#ff0000>危险</color>"}));
}

TEST_F(SequenceTest, NestedSequencesAndLoopedChildren) {
    Sequence inner = Tweens::sequence(*e);
    inner.append(linearX(1.0f, 0.25f).setRelative()).appendCallback(mark("inner"));
    inner.setLoops(2);  // before it is added: 0.5 s in the outer timeline
    Sequence outer = Tweens::sequence(*e);
    outer.append(inner).append(linearY(1.0f, 0.25f).onStart(mark("after")));
    EXPECT_FLOAT_EQ(outer.duration(), 0.75f);
    seconds(1.0f);
    // The inner callback ends each 0.25 s loop, at frames 15 and 30. The outer tween starts at 0.5
    // s, so it shares frame 30 and logs after the child placed before it.
    EXPECT_EQ(log, (std::vector<std::string>{"inner@15", "inner@30", "after@30"}));
    EXPECT_EQ(x(*e), 1.0f);  // a restart loop of a relative child repeats the same change
    EXPECT_EQ(e->position().y, 1.0f);
}

TEST_F(SequenceTest, RefusesWhatCannotJoin) {
    // Refusals show in two ways: a logged message, and a duration that stays as it was.
    LogCapture capture;
    Tween running = linearX(1.0f, 1.0f);
    frames(1);  // started by itself
    Sequence s = Tweens::sequence(*e);
    s.append(running);
    EXPECT_TRUE(capture.contains("不能加入序列"));
    EXPECT_FLOAT_EQ(s.duration(), 0.0f);

    Sequence t = Tweens::sequence(*e);
    Tween child = linearY(1.0f, 0.5f);
    t.append(child);
    s.append(child);  // already in another sequence
    EXPECT_FLOAT_EQ(s.duration(), 0.0f);
    t.append(t);  // itself
    EXPECT_FLOAT_EQ(t.duration(), 0.5f);
    frames(1);
    t.appendInterval(1.0f);  // started: locked
    EXPECT_FLOAT_EQ(t.duration(), 0.5f);
    EXPECT_TRUE(capture.contains("不能再添加"));
}

TEST_F(SequenceTest, KillingASequenceKillsItsChildrenAndKeepsTheirValues) {
    Sequence s = Tweens::sequence(*e);
    Tween a = linearX(1.0f, 1.0f);
    s.append(a);
    frames(30);
    s.kill();
    EXPECT_FALSE(a.isActive());
    EXPECT_NEAR(x(*e), 0.5f, 1e-4f);
    // Children cannot be paused, completed or restarted on their own; kill works.
    Sequence t = Tweens::sequence(*e);
    Tween b = linearY(1.0f, 1.0f);
    t.append(b).appendCallback(mark("t-end"));
    b.complete();
    // Completing a child directly is ignored, since its sequence drives it.
    EXPECT_TRUE(b.isActive());
    b.kill();
    seconds(1.2f);
    // This sequence was made at frame 30 and its callback sits at 1 s, so it fires at 30 + 60 =
    // 90. Killing the child leaves its time slot in place.
    EXPECT_EQ(log, (std::vector<std::string>{"t-end@90"}));
    // The child was killed before any frame had run, so it never wrote a value.
    EXPECT_EQ(e->position().y, 0.0f);
}

}  // namespace
