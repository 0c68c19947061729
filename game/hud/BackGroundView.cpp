/*
 * Picks a random backdrop and spreads it over a grid of tiles. changeBackGround chooses an index
 * and hands that picture to show, which cuts one sub-sprite for each grid cell. scaleBackGround
 * leaves the picture alone and only tweens the scale of its entity.
 */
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
    // The upper bound is exclusive: four pictures give 0 to 3, and the same one may come up twice
    // running.
    shown = RandomUtils::random(0, n);
    show(backGrounds[static_cast<std::size_t>(shown)]);
}

void BackGroundView::show(const sd::Sprite& sprite) {
    if (backGroundSprite) backGroundSprite->setSprite(sprite);
    if (tiles.empty() || columns < 1) return;
    const int rows = static_cast<int>(tiles.size()) / columns;
    const sd::IntRect all = sprite.pixelRect();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // Neighbours share an edge, so rounding loses no pixels: 1000 pixels over 3 columns
            // cut at 0, 333, 666 and 1000.
            const int x0 = all.x + all.w * c / columns, x1 = all.x + all.w * (c + 1) / columns;
            const int y0 = all.y + all.h * r / rows, y1 = all.y + all.h * (r + 1) / rows;
            sd::Sprite piece = sprite.sub({x0, y0, x1 - x0, y1 - y0});
            piece.pixelsPerUnit = sprite.pixelsPerUnit;
            tiles[static_cast<std::size_t>(r * columns + c)]->setSprite(piece);
        }
}

void BackGroundView::scaleBackGround() {
    if (!backGroundSprite) return;
    sd::Entity& e = backGroundSprite->entity();
    sd::Sequence s = sd::Tweens::sequence(e);
    s.append(sd::Tweens::scale(e, sd::Vec3{1.2f, 1.2f, 0}, 1.0f).setEase(sd::Ease::InBack));
    s.append(sd::Tweens::scale(e, sd::Vec3{0.67f, 0.67f, 0}, 0.4f));
}
