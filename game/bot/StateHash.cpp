/*
 * Boils the game's state down to 64 bits by mixing in the bytes of chosen values, one after
 * another. of picks the values, depending on whether a run is loaded, and hex gives the text form
 * that replay files store and compare. The order of the add calls is part of the result, so
 * adding, removing or moving one makes earlier recordings disagree.
 */
#include "game/bot/StateHash.h"

#include <cstdio>
#include <cstring>

#include "engine/core/Vec3.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Scene.h"
#include "game/flow/RunState.h"
#include "game/profile/PlayerData.h"
#include "game/ship/PlayerManger.h"
#include "game/waves/EnemyMaveManger.h"

namespace {

// FNV-1a over the values that make up the state.
struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, std::size_t n) {
        const auto* c = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ c[i]) * 1099511628211ull;
    }
    // Hashing the bits makes the comparison exact: a difference in the last bit counts, and so
    // does 0.0 against -0.0.
    void add(float v) {
        std::uint32_t bits;  // the float's bit pattern (memcpy: the browser's library lacks bit_cast)
        std::memcpy(&bits, &v, sizeof bits);
        add(bits);
    }
    void add(std::uint32_t v) { bytes(&v, sizeof v); }
    void add(int v) { add(static_cast<std::uint32_t>(v)); }
    void add(bool v) { add(v ? 1 : 0); }
    void add(const sd::Vec3& v) {
        add(v.x);
        add(v.y);
        add(v.z);
    }
    void add(const std::string& s) { bytes(s.data(), s.size()); }
};

}  // namespace

std::uint64_t StateHash::of(const sd::Scene* scene) {
    if (!scene) return 0;
    Fnv h;
    const RunState* run = RunState::current();
    const PlayerManger* ship = PlayerManger::instance;
    const EnemyMaveManger* waves = EnemyMaveManger::instance;
    // All three are read below, so if even one is absent the hash falls back to the scene's name
    // and the wallet.
    if (!run || !ship || !waves) {
        h.add(scene->name());
        const PlayerData& wallet = PlayerData::Instance();
        h.add(wallet.coin);
        h.add(wallet.signalCoin);
        return h.h;
    }
    h.add(run->isStopGame);
    h.add(run->isDead);
    h.add(run->partCoin);
    h.add(run->partTimer);
    h.add(ship->entity().position());
    h.add(ship->entity().eulerAngles());
    h.add(ship->HP);
    h.add(ship->maxHP);
    h.add(ship->exp);
    h.add(ship->playerLV);
    h.add(ship->initMaxSpped);
    h.add(ship->aggress);
    h.add(waves->nowMaveLV);
    h.add(waves->killEnemyNum);
    h.add(waves->zongKillEnemyNum);
    h.add(waves->nowEnemyNum);
    h.add(waves->nowYunshiNum);
    // Everything that flies, fights or can be picked up, in the scene's own order.
    for (const char* tag : {"emeny", "bullet", "yunshi", "star", "patch", "signalPoint"})
        for (const sd::Entity* e : scene->findWithTag(tag)) {
            // Inactive entities add nothing, so switching one on or off changes the hash.
            if (!e->activeInHierarchy()) continue;
            h.add(e->name());
            h.add(e->position());
            h.add(e->eulerAngles().z);
        }
    return h.h;
}

std::string StateHash::hex(std::uint64_t hash) {
    // Sixteen digits and the terminator. Zero padding keeps the length fixed, so 255 becomes
    // 00000000000000ff and hashes can be compared as text.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(hash));
    return buf;
}
