/*
 * Keeps one process-wide table of layer names and a collision matrix with one row of bits per
 * layer. Names resolve to indices by a linear scan. Pair edits go through setCollision, which
 * writes both rows and raises a version that callers can compare to notice a change.
 */
#include "engine/physics/PhysicsLayers.h"

#include <array>

namespace sd {
namespace {

// Automatic numbering starts here; lower indices get a name only through the overload that takes
// an index.
constexpr int kFirstUserLayer = 8;

struct LayerTable {
    std::array<std::string, PhysicsLayers::kCount> names;
    std::array<std::uint32_t, PhysicsLayers::kCount> matrix;
    std::uint64_t version = 1;

    LayerTable() { clear(); }
    void clear() {
        names.fill({});
        names[PhysicsLayers::kDefault] = "Default";
        names[PhysicsLayers::kIgnoreRaycast] = "Ignore Raycast";
        matrix.fill(PhysicsLayers::kAllLayers);
        // Counts on instead of restarting, so a reset also shows up as a new version.
        ++version;
    }
};

LayerTable& table() {
    static LayerTable t;
    return t;
}

bool valid(int layer) {
    return layer >= 0 && layer < PhysicsLayers::kCount;
}

}  // namespace

int PhysicsLayers::define(std::string_view name) {
    if (name.empty()) return -1;
    // Defining a known name again returns its index and uses no second slot.
    if (int existing = nameToLayer(name); existing >= 0) return existing;
    auto& t = table();
    for (int i = kFirstUserLayer; i < kCount; ++i) {
        if (t.names[static_cast<size_t>(i)].empty()) {
            t.names[static_cast<size_t>(i)] = std::string(name);
            return i;
        }
    }
    return -1;
}

bool PhysicsLayers::define(std::string_view name, int index) {
    if (!valid(index) || name.empty()) return false;
    int existing = nameToLayer(name);
    // A name may not move to another index, but an index that already has a name is renamed.
    if (existing >= 0 && existing != index) return false;
    table().names[static_cast<size_t>(index)] = std::string(name);
    return true;
}

int PhysicsLayers::nameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    const auto& t = table();
    for (int i = 0; i < kCount; ++i)
        if (t.names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string PhysicsLayers::layerToName(int layer) {
    return valid(layer) ? table().names[static_cast<size_t>(layer)] : std::string{};
}

std::uint32_t PhysicsLayers::mask(std::initializer_list<std::string_view> names) {
    std::uint32_t m = 0;
    for (auto n : names) m |= maskOf(nameToLayer(n));
    return m;
}

void PhysicsLayers::setCollision(int a, int b, bool collide) {
    if (!valid(a) || !valid(b)) return;
    auto& t = table();
    // Row a holds bit b and row b holds bit a: setCollision(8, 9, false) clears bit 9 of row 8 and
    // bit 8 of row 9.
    auto set = [&](int row, int col) {
        auto& r = t.matrix[static_cast<size_t>(row)];
        r = collide ? (r | (1u << col)) : (r & ~(1u << col));
    };
    set(a, b);
    set(b, a);
    ++t.version;
}

bool PhysicsLayers::collides(int a, int b) {
    if (!valid(a) || !valid(b)) return false;
    return (table().matrix[static_cast<size_t>(a)] >> b) & 1u;
}

std::uint32_t PhysicsLayers::collisionMask(int layer) {
    return valid(layer) ? table().matrix[static_cast<size_t>(layer)] : 0u;
}

void PhysicsLayers::setCollisionMask(int layer, std::uint32_t mask) {
    if (!valid(layer)) return;
    // Going pair by pair updates this layer's bit in the other rows too, which assigning the row
    // alone would miss.
    for (int other = 0; other < kCount; ++other) setCollision(layer, other, (mask >> other) & 1u);
}

std::uint64_t PhysicsLayers::matrixVersion() {
    return table().version;
}

void PhysicsLayers::reset() {
    table().clear();
}

}  // namespace sd
