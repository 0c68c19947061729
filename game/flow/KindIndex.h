#pragma once
// The kinds that register themselves: a buff class (SD_REGISTER_BUFF) or an enemy behaviour
// (SD_REGISTER_ENEMY) carries its registration line in its own .cpp, and the build writes the
// index of those lines (cmake/KindIndex.cmake). The registries call ensure() before they are
// first read, so every registration has run by then, once per process.
class KindIndex {
public:
    static void ensure() {
        static const bool done = (registerAll(), true);
        (void)done;
    }

private:
    /// Written by the build: calls every registration of game/, in file order.
    static void registerAll();
};
