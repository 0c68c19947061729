#pragma once
// A carousel slot index with its drawing-order index (always 0), sorted by the slot's scale.
struct ItemData {
    int PosId = 0;
    int orderId = 0;
};
