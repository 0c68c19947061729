#include "game/hud/BackGroundView.h"

#include <algorithm>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "game/flow/RandomUtils.h"

void BackGroundView::changeBackGround(int) {
    ++changes;
    const int n = std::min<int>(4, static_cast<int>(backGrounds.size()));
    if (!backGroundSprite || n == 0) return;
    shown = RandomUtils::random(0, n);
    backGroundSprite->setSprite(backGrounds[static_cast<std::size_t>(shown)]);
}

void BackGroundView::scaleBackGround() {
    if (!backGroundSprite) return;
    sd::Entity& e = backGroundSprite->entity();
    sd::Sequence s = sd::Tweens::sequence(e);
    s.append(sd::Tweens::scale(e, sd::Vec3{1.2f, 1.2f, 0}, 1.0f).setEase(sd::Ease::InBack));
    s.append(sd::Tweens::scale(e, sd::Vec3{0.67f, 0.67f, 0}, 0.4f));
}
