// The run's sounds are made in code: every one exists, is audible, and the short effects are
// short while the music loops are long enough to loop.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "content/audio/ShipSounds.h"
#include "engine/audio/AudioClip.h"

namespace {

TEST(ShipSoundsTest, EverySoundIsMadeAudibleAndOfItsLength) {
    const content::ShipSounds& s = content::shipSounds();
    const AudioMangerClips& e = s.effects;
    const std::vector<std::pair<const char*, std::shared_ptr<const sd::AudioClip>>> effects = {
        {"shotLight", e.shotLight}, {"shotScatter", e.shotScatter}, {"shotWave", e.shotWave},
        {"shotHeavy", e.shotHeavy}, {"shotEnemy", e.shotEnemy},     {"hit", e.hit},
        {"hurt", e.hurt},           {"pickup", e.pickup},           {"dash", e.dash},
        {"levelUp", e.levelUp},     {"button", s.button},
    };
    for (const auto& [name, clip] : effects) {
        SCOPED_TRACE(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->peak(), 0.05f);
        EXPECT_LT(clip->durationSeconds(), 0.8);
    }
    for (const auto& clip : {s.background, s.restriction, s.gameOver}) {
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->peak(), 0.05f);
        EXPECT_GT(clip->durationSeconds(), 1.5);
    }
    EXPECT_GT(s.background->durationSeconds(), 8.0);  // a loop that does not nag
    EXPECT_EQ(&content::shipSounds(), &s);            // made once
}

}  // namespace
