#include "game/extras/testnoise.h"

#include <algorithm>

#include "engine/render/PostEffect.h"
#include "engine/scene/Time.h"
#include "engine/tween/Tweens.h"
#include "game/profile/PlayerPrefs.h"

testnoise::ShaderValues testnoise::shaderValues(float jitter, float jump, float jumpTime,
                                                float shake, float drift, double since) {
    ShaderValues v;
    v.scanLineJitter = {0.002f + jitter * jitter * jitter * 0.05f,
                        std::clamp(1.0f - 1.2f * jitter, 0.0f, 1.0f), 0, 0};
    v.verticalJump = {jump, jumpTime, 0, 0};
    v.horizontalShake = shake * 0.2f;
    v.colorDrift = {drift * 0.04f, static_cast<float>(since * 606.11), 0, 0};
    return v;
}

void testnoise::awake() {
    startJitter_ = scanLineJitter;
    startDrift_ = colorDrift;
}

void testnoise::onEnable() {
    // Each time it is switched on it starts as if it had just been made: a burst of glitch
    // always builds up the same way, whatever the last one left behind.
    sd::Tweens::killAll(entity());
    scanLineJitter = startJitter_;
    colorDrift = startDrift_;
    sd::Tweens::to(entity(), scanLineJitter, 1.0f, 0.6f).setLoops(-1, sd::LoopType::Yoyo);
    sd::Tweens::to(entity(), colorDrift, 0.1f, 1.0f).setLoops(-1, sd::LoopType::Yoyo);
    write();
}

void testnoise::onDisable() {
    if (mmm) mmm->setEnabled(false);
}

void testnoise::update() {
    const float shake =
        static_cast<float>(std::clamp(PlayerPrefs::Instance().screenShake, 0.0, 1.0));
    verticalJumpTime += sd::Time::deltaTime() * verticalJump * shake * 11.3f;
    write();
}

void testnoise::write() {
    if (!mmm) return;
    const PlayerPrefs& prefs = PlayerPrefs::Instance();
    const float shake = static_cast<float>(std::clamp(prefs.screenShake, 0.0, 1.0));
    const float flash = static_cast<float>(std::clamp(prefs.flashEffects, 0.0, 1.0));
    // Nothing left to show: the renderer skips the pass (no capture, no copy).
    mmm->setEnabled(shake > 0.0f || flash > 0.0f);
    const ShaderValues v =
        shaderValues(scanLineJitter * shake, verticalJump * shake, verticalJumpTime,
                     horizontalShake * shake, colorDrift * flash, sd::Time::timeAsDouble());
    mmm->setVector("_ScanLineJitter", v.scanLineJitter);
    mmm->setVector("_VerticalJump", v.verticalJump);
    mmm->setFloat("_HorizontalShake", v.horizontalShake);
    mmm->setVector("_ColorDrift", v.colorDrift);
}
