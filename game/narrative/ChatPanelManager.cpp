/*
 * Builds the chat list by cloning a bubble template per message and placing it by hand below the
 * last one. Init must run first, since AddBubble needs the content rectangle and the head measure
 * it stores. lastPos carries the running depth from one call to the next, and the content's height
 * follows it.
 */
#include "game/narrative/ChatPanelManager.h"

#include <algorithm>

#include "engine/scene/Entity.h"
#include "engine/scene/EntityTemplate.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"

using sd::ui::RectTransform;

namespace {

// Gives 0 when the clone has no "head" child or that child has no rectangle, so bubbles are then
// spaced without a head allowance.
float headHeight(const sd::Entity& bubble) {
    if (sd::Entity* head = bubble.findChild("head"))
        if (auto* rt = RectTransform::of(*head)) return rt->size().y;
    return 0.0f;
}

}  // namespace

void ChatPanelManager::Init() {
    scrollRect = entity().getComponentInChildren<sd::ui::ScrollRect>(true);
    scrollbar = entity().getComponentInChildren<sd::ui::Scrollbar>(true);
    content = nullptr;
    if (sd::Entity* c = entity().findPath("ViewPort/Content")) content = RectTransform::of(*c);
    if (!content && scrollRect) content = scrollRect->content();
    lastPos = 0.0f;
    halfHeadLength = 0.0f;
    if (leftBubbleTemplate) {
        // The head's height is part of the template: measure a clone that is never shown.
        sd::Entity& probe = leftBubbleTemplate->instantiate(scene(), &entity());
        probe.setActive(false);
        // Only the left template is measured, and its half height spaces the bubbles on both
        // sides.
        halfHeadLength = headHeight(probe) * 0.5f;
        probe.destroy();
    }
}

void ChatPanelManager::AddBubble(const std::string& text, bool isMy) {
    const sd::EntityTemplate* tpl = isMy ? rightBubbleTemplate : leftBubbleTemplate;
    if (!tpl || !content) return;
    sd::Entity& bubble = tpl->instantiate(scene(), &content->entity());

    if (auto* label = bubble.getComponentInChildren<sd::ui::Text>(true)) {
        label->setText(text);
        // Shorter texts keep their natural width; only a wider one is pinned to maxTextWidth,
        // which makes it wrap.
        if (label->preferredWidth() > maxTextWidth) {
            auto* element = label->entity().getComponent<sd::ui::LayoutElement>();
            if (!element) element = &label->entity().addComponent<sd::ui::LayoutElement>();
            element->setPreferredWidth(maxTextWidth);
        }
    }

    // With a step of 16, a half head of 20 and a text image 50 high, the first bubble sits at y
    // -36 and lastPos becomes -86, so the content must be at least 86 high.
    const float y = lastPos - stepVertical - halfHeadLength;
    const float x = (isMy ? 0.5f : -0.5f) * stepHorizontal;
    bubble.setLocalPosition({x, y, 0});

    float height = 0.0f;
    if (auto* fitter = bubble.getComponentInChildren<sd::ui::ContentSizeFitter>(true)) {
        if (auto* rt = RectTransform::of(fitter->entity())) {
            // The layout is rebuilt at once because the height is read on the next line, and the
            // next bubble's place depends on it.
            sd::ui::LayoutRebuilder::forceRebuildLayoutImmediate(*rt);
            height = fitter->verticalFit == sd::ui::FitMode::MinSize
                         ? sd::ui::LayoutRebuilder::minSize(*rt, 1)
                         : sd::ui::LayoutRebuilder::preferredSize(*rt, 1);
        }
    }
    lastPos = y - height;
    // The content only grows; a short chat keeps the height it already had.
    if (content->size().y < -lastPos) content->setHeight(-lastPos);
    if (scrollRect) scrollRect->setVerticalNormalizedPosition(0.0f);
}
