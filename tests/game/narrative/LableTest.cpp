// The signal caption: the leader line grows 0.08 units a step to its corner and on to its end,
// the caption is typed there, and everything is gone 1.8 s after the start.
#include <gtest/gtest.h>

#include "engine/render/LineRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/narrative/Lable.h"
#include "tests/support/EngineFixture.h"

namespace {

class LableTest : public sd::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        makeScene([this](sd::Scene& s) {
            sd::Entity& e = s.createEntity("信号点标签");
            e.setTag("lable");
            s.createEntity("线", &e).addComponent<sd::LineRenderer>();
            sd::Entity& canvas = s.createEntity("Canvas", &e);
            canvas.addComponent<sd::ui::RectTransform>();
            canvas.addComponent<sd::ui::Canvas>().setRenderMode(sd::ui::RenderMode::WorldSpace);
            sd::Entity& caption = s.createEntity("文本显示", &canvas);
            caption.addComponent<sd::ui::RectTransform>();
            caption.addComponent<sd::ui::Text>();
            anchor = &s.createEntity("锚点");
            anchor->setPosition({3, -1, 0});
            label = &e.addComponent<Lable>();
            label->createPostiion = anchor;
        });
    }
    sd::Entity* anchor = nullptr;
    Lable* label = nullptr;
};

TEST_F(LableTest, TheLineGrowsToItsCornerThenToItsEndAndTheCaptionIsTypedThere) {
    ASSERT_NE(label->lineRenderer, nullptr);
    ASSERT_NE(label->text, nullptr);
    EXPECT_EQ(Lable::StartAll(*sd::SceneManager::active()), 1);
    EXPECT_EQ(label->lineRenderer->positionCount(), 2);
    EXPECT_FLOAT_EQ(label->lineRenderer->startWidth(), 0.08f);

    // One step a frame at 60 frames a second: the corner after about 25 steps, the caption
    // at about the 51st, where the routine ends.
    int cornerAt = -1;
    for (int f = 0; f < 70; ++f) {
        if (cornerAt < 0 && label->x && label->y) cornerAt = label->steps;
        frames(1);
    }
    EXPECT_NEAR(cornerAt, 26, 1);
    EXPECT_NEAR(label->steps, 51, 2);
    EXPECT_EQ(label->lineRenderer->positionCount(), 3);
    const sd::Vec3 end = label->lineRenderer->getPosition(2);
    EXPECT_NEAR(end.x, 3 + 4, 0.1f);
    EXPECT_NEAR(end.y, -1 + 2, 0.1f);
    EXPECT_NEAR(label->text->entity().position().y, end.y + 0.5f, 1e-3f);
    EXPECT_EQ(label->text->text(), "信号源");  // typed over 0.2 s

    seconds(0.55f);  // about 1.75 s after the start
    EXPECT_EQ(label->lineRenderer->positionCount(), 3);
    seconds(0.1f);
    EXPECT_EQ(label->lineRenderer->positionCount(), 0);
    EXPECT_EQ(label->text->text(), "");
}

TEST_F(LableTest, AtSixtyFramesTheCaptionIsTypedAfterAboutPointEightFiveSeconds) {
    label->StartWriteLine();
    float started = -1;
    int last = label->steps;
    for (int f = 0; f < 120 && started < 0; ++f) {
        frames(1);
        if (label->steps == last) started = sd::Time::time() - sd::Time::frameDuration();
        last = label->steps;
    }
    EXPECT_NEAR(started, 0.85f, 0.05f);
}

TEST_F(LableTest, AStartedAgainLabelDrawsTheWholeLineAgain) {
    label->StartWriteLine();
    seconds(2.0f);
    label->StartWriteLine();
    EXPECT_FALSE(label->x);
    EXPECT_FALSE(label->y);
    frames(5);
    EXPECT_EQ(label->lineRenderer->positionCount(), 2);  // still on the first segment
}

TEST_F(LableTest, ALabelFollowsItsTarget) {
    sd::Entity& target = sd::SceneManager::active()->createEntity("信号点");
    target.setPosition({-5, 8, 0});
    label->followTarget = &target;
    frames(1);
    EXPECT_NEAR(label->entity().position().x, -5, 1e-4f);
    EXPECT_NEAR(label->entity().position().y, 8, 1e-4f);
}

}  // namespace
