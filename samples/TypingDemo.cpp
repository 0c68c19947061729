/*
 * Runs one endless coroutine that reveals the text by raising its visible-character limit.
 */
#include "samples/TypingDemo.h"

#include "engine/render/RichText.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Entity.h"

namespace sd::samples {

void TypingDemo::start() {
    startRoutine(typeForever());
}

Routine TypingDemo::typeForever() {
    for (;;) {
        auto* text = entity().getComponent<TextMesh>();
        if (!text) co_return;
        const int total = RichText::visibleLength(text->text());
        // Both ends count: ten visible characters take eleven steps, the first one blank.
        for (int shown = 0; shown <= total; ++shown) {
            text->setMaxVisibleCharacters(shown);
            co_await seconds(secondsPerChar);
        }
        co_await seconds(holdSeconds);
    }
}

}  // namespace sd::samples
