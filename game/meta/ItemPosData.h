#pragma once
// One slot of the skin carousel: where a card sits (canvas pixels from the centre), how big,
// and its drawing order among the cards (higher is drawn later, on top).
struct ItemPosData {
    float x = 0;
    float scale = 1;
    int order = 0;
};
