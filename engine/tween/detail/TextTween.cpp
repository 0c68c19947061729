/*
 * Turns the eased fraction into a count of visible characters and passes that much of the text to
 * the setter.
 */
#include "engine/tween/detail/TextTween.h"

#include <cmath>

#include "engine/tween/RichTextTyping.h"

namespace sd::detail {

void TextTween::capture(TweenRecord& /*r*/) {
    length_ = richTextVisibleLength(text_);
    // No count equals -1, so the first apply writes even when zero characters show.
    shown_ = -1;
    typed_.reserve(text_.size() + 32);
}

void TextTween::apply(TweenRecord& /*r*/, float e, int /*loop*/) {
    int n = e >= 1.0f ? length_ : static_cast<int>(std::floor(e * static_cast<float>(length_)));
    if (n < 0) n = 0;
    if (n > length_) n = length_;
    if (n == shown_) return;
    shown_ = n;
    richTextPrefix(text_, n, typed_);
    if (set_) set_(typed_);
}

}  // namespace sd::detail
