#include "engine/ui/Text.h"

#include <cmath>

#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawContext.h"

namespace sd::ui {
namespace {

TextAlign horizontalOf(Alignment a) {
    const float x = alignmentX(a);
    return x == 0 ? TextAlign::Left : (x == 1 ? TextAlign::Right : TextAlign::Center);
}

std::uint64_t mix(std::uint64_t z) {
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float unitFrom(std::uint64_t bits) {  // -1..1
    return static_cast<float>(bits >> 40) / static_cast<float>(1ull << 23) - 1.0f;
}

bool hasModifier(const Entity& e) {
    bool found = false;
    e.forEachComponent<MeshModifier>([&](const MeshModifier& m) {
        if (const auto* c = dynamic_cast<const Component*>(&m); c && c->isActiveAndEnabled())
            found = true;
    });
    return found;
}

}  // namespace

void Text::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    dirty();
}
void Text::setFontSize(float px) {
    if (px == size_) return;
    size_ = px;
    dirty();
}
void Text::setAlignment(Alignment a) {
    align_ = a;
    dirty();
}
void Text::setWrap(bool w) {
    wrap_ = w;
    dirty();
}
void Text::setLineSpacing(float s) {
    lineSpacing_ = s;
    dirty();
}
void Text::setRichText(bool on) {
    rich_ = on;
    dirty();
}
void Text::setMaxVisibleCharacters(int n) {
    if (n == maxVisible_) return;
    maxVisible_ = n;
    dirty();
}
void Text::setFont(std::shared_ptr<Font> f) {
    font_ = std::move(f);
    dirty();
}

int Text::visibleLength() const {
    return rich_ ? RichText::visibleLength(text_) : utf8::length(text_);
}

std::vector<RichEffectSpan> Text::shakeSpans() const {
    std::vector<RichEffectSpan> out;
    if (!rich_) return out;
    const RichText parsed = RichText::parse(text_);
    for (const RichEffectSpan& s : parsed.effects())
        if (s.name == "shake") out.push_back(s);
    return out;
}

bool Text::isShaking(int i) const {
    for (const RichEffectSpan& s : shakeSpans())
        if (i >= s.begin && i < s.end) return true;
    return false;
}

Vec2 Text::shakeOffset(int charIndex, long frame) const {
    if (!isShaking(charIndex)) return {};
    const long step = frame / (shakeInterval > 0 ? shakeInterval : 1);
    const std::uint64_t h = mix(static_cast<std::uint64_t>(charIndex) * 0x100000001B3ull ^
                                mix(static_cast<std::uint64_t>(step)));
    return {unitFrom(h) * shakeStrength, unitFrom(mix(h)) * shakeStrength};
}

void Text::dirty() {
    cacheValid_ = false;
    prefWidthValid_ = false;
    prefHeightValid_ = false;
    if (attached()) entity().markLayoutDirty();
}

TextLayoutOptions Text::options(float ppu, float maxWidth) const {
    TextLayoutOptions o;
    o.font = font_;
    o.size = size_;
    o.pixelsPerUnit = ppu;
    o.maxWidth = maxWidth;
    o.align = horizontalOf(align_);
    o.lineSpacing = lineSpacing_;
    o.maxVisible = maxVisible_;
    return o;
}

const TextBlock& Text::layoutBlock(float ppu) const {
    const float width = wrap_ ? rectTransform().size().x : 0.0f;
    if (!cacheValid_ || ppu != cachePpu_ || width != cacheWidth_) {
        cache_ = TextLayout::layout(text_, options(ppu, width), rich_);
        cachePpu_ = ppu;
        cacheWidth_ = width;
        cacheValid_ = true;
    }
    return cache_;
}

float Text::preferredWidth() const {
    if (!prefWidthValid_) {
        // All characters count, even while typing hides some: the layout must not grow.
        TextLayoutOptions o = options(1.0f, 0.0f);
        o.maxVisible = -1;
        prefWidth_ = TextLayout::measure(text_, o, rich_).x;
        prefWidthValid_ = true;
    }
    return prefWidth_;
}

float Text::preferredHeight() const {
    const float width = wrap_ ? rectTransform().size().x : 0.0f;
    if (!prefHeightValid_ || width != prefHeightWidth_) {
        TextLayoutOptions o = options(1.0f, width);
        o.maxVisible = -1;
        prefHeight_ = TextLayout::measure(text_, o, rich_).y;
        prefHeightWidth_ = width;
        prefHeightValid_ = true;
    }
    return prefHeight_;
}

Vec2 Text::caretPosition(int index) const {
    const TextBlock& block = layoutBlock(1.0f);
    const UiRect r = rectTransform().rect();
    const float ax = alignmentX(align_), ay = alignmentFromTop(align_);
    const Vec2 anchor{r.x + ax * r.width, r.y + r.height - ay * r.height};
    const float left = anchor.x - ax * block.size.x, top = anchor.y + ay * block.size.y;
    if (block.lines.empty()) return {anchor.x, top - size_ * 0.5f};
    const TextLine* line = &block.lines.back();
    for (const TextLine& l : block.lines)
        if (index < l.endChar) {
            line = &l;
            break;
        }
    if (!rich_) {
        // Plain text (an input field): the pen position itself, spaces included.
        const std::u32string chars = utf8::decode(text_);
        const std::shared_ptr<Font> font = font_ ? font_ : Font::defaultFont();
        float pen = line->x;
        for (int i = line->firstChar; i < index && i < static_cast<int>(chars.size()); ++i)
            pen += font->advance(chars[static_cast<std::size_t>(i)], size_);
        return {left + pen, top - (line->top + line->height * 0.5f)};
    }
    // Rich text: between the previous glyph's image and this one's (glyph images sit inside
    // their advance, so this is close to the pen position).
    float x = line->x + line->width;  // past the last character of the line
    float prevRight = -1e30f;
    for (const PlacedGlyph& g : block.glyphs) {
        if (g.line != static_cast<int>(line - block.lines.data())) continue;
        if (g.charIndex == index) {
            x = prevRight > -1e29f ? (prevRight + g.rect.x) * 0.5f : g.rect.x;
            break;
        }
        if (g.charIndex < index) x = prevRight = g.rect.x + g.rect.w;
    }
    if (index <= line->firstChar) x = std::min(x, line->x);
    return {left + x, top - (line->top + line->height * 0.5f)};
}

float Text::layoutPreferredSize(int axis) const {
    return axis == 0 ? preferredWidth() : preferredHeight();
}

bool Text::raycastHit(Vec2 p) const {
    return Graphic::raycastHit(p);
}

void Text::populateMesh(UiMesh& mesh) const {
    // Glyph quads in local space, for mesh modifiers (a picture-glyph font reads the colour).
    const TextBlock& block = layoutBlock(1.0f);
    const UiRect r = rectTransform().rect();
    const float ax = alignmentX(align_), ay = alignmentFromTop(align_);
    const Vec2 anchor{r.x + ax * r.width, r.y + r.height - ay * r.height};
    const float left = anchor.x - ax * block.size.x, top = anchor.y + ay * block.size.y;
    for (const PlacedGlyph& g : block.glyphs) {
        const Texture* tex = g.texture;
        Vec2 uvTl{0, 0}, uvBr{1, 1};
        if (tex && tex->width() > 0 && tex->height() > 0) {
            const float w = static_cast<float>(tex->width()), h = static_cast<float>(tex->height());
            uvTl = {g.source.x / w, g.source.y / h};
            uvBr = {(g.source.x + g.source.w) / w, (g.source.y + g.source.h) / h};
        }
        mesh.addQuad(tex, {left + g.rect.x, top - g.rect.y - g.rect.h},
                     {left + g.rect.x + g.rect.w, top - g.rect.y}, g.color, uvTl, uvBr);
    }
    if (mesh.empty())
        mesh.addQuad(nullptr, {anchor.x, anchor.y}, {anchor.x, anchor.y}, Color::white());
}

// While the text's screen scale changes from frame to frame (a pop-in, a pulse, a shrink), its
// glyphs stay rasterised at the size they have as long as that is within a step of the one the
// scale asks for, drawn scaled: a card zooming in through ten sizes rasterised every glyph ten
// times, a dozen new glyphs a frame, each a new raster of the font. Once the scale holds still
// for a frame, the glyphs are rasterised at their exact size again, as sharp as a still text.
float Text::rasterPpuFor(float ppu) const {
    constexpr float kLargerBy = 1.6f;   // a raster up to this much larger is drawn shrunk
    constexpr float kSmallerBy = 1.25f; // one up to this much smaller is drawn enlarged
    const bool moving = ppu != drawnPpu_;
    drawnPpu_ = ppu;
    if (!moving || rasterPpu_ <= 0.0f || rasterPpu_ > ppu * kLargerBy ||
        rasterPpu_ * kSmallerBy < ppu)
        rasterPpu_ = ppu;
    return rasterPpu_;
}

void Text::draw(Renderer& renderer, const UiDrawContext& ctx) const {
    if (hasModifier(entity())) {
        Graphic::draw(renderer, ctx);
        return;
    }
    const Color tint = effectiveColor(ctx);
    if (tint.a <= 0.0f || text_.empty()) return;
    const RectTransform& rt = rectTransform();
    const UiRect r = rt.rect();
    const Entity::Affine e = worldMatrix(ctx);
    // Screen pixels per canvas pixel along the text's own x axis (scale, canvas and camera).
    const Vec2 s0 = ctx.toScreen(e.point({0, 0, 0}));
    const Vec2 s1 = ctx.toScreen(e.point({1, 0, 0}));
    const Vec2 s2 = ctx.toScreen(e.point({0, 1, 0}));
    const float ppu = std::sqrt(std::fabs(Vec2::cross(s1 - s0, s2 - s0)));
    if (ppu < 1e-3f) return;
    const float ax = alignmentX(align_), ay = alignmentFromTop(align_);
    const Vec3 anchor{r.x + ax * r.width, r.y + r.height - ay * r.height, 0};

    TextPlacement place;
    place.position = ctx.toScreen(e.point(anchor));
    place.pivot = {ax, ay};
    place.scale = ppu;
    place.angle = std::atan2(s1.y - s0.y, s1.x - s0.x) * 57.29578f;
    place.tint = tint;

    const TextBlock& block = layoutBlock(rasterPpuFor(ppu));
    const std::uint32_t shakeBit = RichText::effectBit("shake");
    bool shaking = false;
    for (const PlacedGlyph& g : block.glyphs)
        if (g.effects & shakeBit) shaking = true;
    if (!shaking) {
        renderer.drawText(block, place);
        return;
    }
    TextBlock moved = block;
    const long frame = Time::frameCount();
    for (PlacedGlyph& g : moved.glyphs) {
        if (!(g.effects & shakeBit)) continue;
        const Vec2 off = shakeOffset(g.charIndex, frame);
        g.rect.x += off.x;
        g.rect.y -= off.y;  // block units run down, canvas offsets up
    }
    renderer.drawText(moved, place);
}

}  // namespace sd::ui
