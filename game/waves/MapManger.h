#pragma once
// Furnishes the sector field once per run: 7 stars that capture meteorites, 19 obstacle
// patches of four kinds and 5 background stars, each on a random point of its designer-made
// group (never on a group's parent), then switches the path-finding graph on so the enemies
// route round the patches. A collection wave clears the stars and patches (the background
// stars stay) and places the signal point. One per game scene, published in `instance` at
// creation; the map is made on its first frame.
#include <vector>

#include "engine/scene/Behaviour.h"

class MapManger : public sd::Behaviour {
public:
    static MapManger* instance;
    void awake() override { instance = this; }
    void start() override;
    void onDestroy() override {
        if (instance == this) instance = nullptr;
    }

    void createMap();
    /// Every star and patch goes away; background stars stay.
    void clearMap();
    /// Places the signal point on one of the first two signal places and points the
    /// navigation sign at it; the path-finding graph is baked again without the patches.
    sd::Entity* createSignalMap();

    static constexpr int kStars = 7;
    static constexpr int kPatches = 19;
    static constexpr int kBackStars = 5;

    sd::Entity* starPoint = nullptr;
    /// Holder of the path-finding graph; switched on when a map is made.
    sd::Entity* pathGraph = nullptr;
    sd::Entity* patchPoint = nullptr;
    std::vector<sd::Entity*> starPoints;
    std::vector<sd::Entity*> starBackPoints;
    std::vector<sd::Entity*> patchPoints;
    sd::Entity* signalPoint = nullptr;
    sd::Entity* starBackPoint = nullptr;
    std::vector<sd::Entity*> signalPoints;
};
