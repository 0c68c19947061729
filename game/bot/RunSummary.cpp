/*
 * Collects figures for each run from the run's events and turns them into one JSON report. Every
 * handler gets its record through current(), which starts a new one when the run's serial changes,
 * so runs separate without any start or end call. Session totals are worked out from the records
 * when asked for. The handlers capture this object, and subs_ holds their subscriptions for as
 * long as it lives.
 */
#include "game/bot/RunSummary.h"

#include <algorithm>
#include <map>

#include "engine/platform/DataFolder.h"
#include "engine/platform/Json.h"
#include "engine/scene/Time.h"
#include "game/flow/RunEvents.h"
#include "game/flow/RunState.h"
#include "game/ship/PlayerManger.h"
#include "game/upgrades/BuffKinds.h"

namespace {

// The fallback is static because a reference to it is returned; a type without a row shows as "?".
const std::string& buffTitle(int type) {
    static const std::string unknown = "?";
    const BuffRow* row = BuffKinds::rowOf(static_cast<BuffType>(type));
    return row ? row->title : unknown;
}

sd::Json byName(const std::map<HurtSource, int>& hits) {
    sd::Json j = sd::Json::object();
    for (const auto& [by, n] : hits) j[hurtSourceName(by)] = n;
    return j;
}

}  // namespace

RunSummary::RunSummary() {
    auto& ch = RunState::events();
    const auto rank = RunListener::Observers;
    subs_.push_back(ch.subscribe<SectorStarted>(rank, [this](const SectorStarted& e) {
        Run& r = current();
        // lv counts from 0, so lv 4 is reported as sector 5. Taking the maximum means the figure
        // can't fall within a run.
        r.sectorsReached = std::max(r.sectorsReached, e.lv + 1);
        r.sectorHits.clear();
        r.sectorStartedAt = sd::Time::time();
        // Without a ship nothing is added, so the list can be shorter than the number of sectors
        // started.
        if (const PlayerManger* ship = PlayerManger::instance) r.sectorHP.emplace_back(ship->HP, ship->maxHP);
    }));
    subs_.push_back(ch.subscribe<ShipHurt>(rank, [this](const ShipHurt& e) {
        Run& r = current();
        ++r.hits[e.by];
        ++r.sectorHits[e.by];
    }));
    subs_.push_back(ch.subscribe<EnemyDestroyed>(rank, [this](const EnemyDestroyed&) { ++current().kills; }));
    // Called only for its side effects: it opens the run's record if needed and refreshes the coin
    // count and tutorial flag.
    subs_.push_back(ch.subscribe<ExperienceGained>(rank, [this](const ExperienceGained&) { current(); }));
    subs_.push_back(ch.subscribe<BuffInstalled>(
        rank, [this](const BuffInstalled& e) { current().buffs.push_back(e.buffType); }));
    // After a revival a second wreck overwrites these fields, so they describe the last one. A
    // sector begun at 40 s and a wreck at 52.5 s give 12.5 seconds into the sector.
    subs_.push_back(ch.subscribe<ShipDestroyed>(rank, [this](const ShipDestroyed& e) {
        Run& r = current();
        r.died = true;
        r.killedBy = e.by;
        r.maxHPAtDeath = e.status.maxHP;
        r.secondsIntoSector = sd::Time::time() - r.sectorStartedAt;
        r.diedAt = sd::Time::time();
        // A copy, because sectorHits is cleared when the next sector starts and goes on counting
        // after a revival.
        r.deathSectorHits = r.sectorHits;
    }));
    subs_.push_back(ch.subscribe<RevivalGranted>(rank, [this](const RevivalGranted&) { ++current().revivals; }));
}

// The reference points into runs_ and is good only until another run is added, so use it at once
// and don't store it. With no current run the serial is taken as 0.
RunSummary::Run& RunSummary::current() {
    const RunState* now = RunState::current();
    const int serial = now ? now->serial() : 0;
    // The empty test matters: run_ starts at 0, the same as the serial without a run, and back()
    // needs an element.
    if (runs_.empty() || serial != run_) {
        runs_.push_back({});
        run_ = serial;
    }
    Run& r = runs_.back();
    // Only ever set, so a run stays marked as a tutorial even if isEndHelp turns true later on.
    if (now && !now->isEndHelp) r.tutorial = true;
    // Coins are the run's own count, read whenever the run says something.
    if (now) r.coins = std::max(r.coins, now->partCoin);
    return r;
}

int RunSummary::sectorsReached() const {
    int best = 0;
    for (const Run& r : runs_) best = std::max(best, r.sectorsReached);
    return best;
}

int RunSummary::kills() const {
    int n = 0;
    for (const Run& r : runs_) n += r.kills;
    return n;
}

// Counts runs that had a wreck, not wrecks: a run that was revived and destroyed again adds 1.
int RunSummary::deaths() const {
    int n = 0;
    for (const Run& r : runs_) n += r.died ? 1 : 0;
    return n;
}

std::string RunSummary::toJson(std::uint64_t seed, long frames, const std::string& finalHash) const {
    sd::Json j = sd::Json::object();
    // Written as text because many JSON readers hold numbers as doubles, which lose digits above
    // 2^53.
    j["seed"] = std::to_string(seed);
    j["frames"] = frames;
    j["finalHash"] = finalHash;
    j["sectorsReached"] = sectorsReached();
    j["kills"] = kills();
    int coins = 0, revivals = 0;
    sd::Json buffs = sd::Json::array();
    sd::Json runs = sd::Json::array();
    for (const Run& r : runs_) {
        coins += r.coins;
        revivals += r.revivals;
        sd::Json one = sd::Json::object();
        one["sectorsReached"] = r.sectorsReached;
        one["kills"] = r.kills;
        one["coins"] = r.coins;
        sd::Json rb = sd::Json::array();
        for (int b : r.buffs) {
            rb.push_back(buffTitle(b));
            buffs.push_back(buffTitle(b));
        }
        one["buffs"] = std::move(rb);
        one["died"] = r.died;
        one["revivals"] = r.revivals;
        one["tutorial"] = r.tutorial;
        one["hits"] = byName(r.hits);
        sd::Json hp = sd::Json::array();
        // Only the hit points go into the file; the maximum stored beside them is available
        // through runs().
        for (const auto& [now, most] : r.sectorHP) hp.push_back(now);
        one["sectorStartHP"] = std::move(hp);
        // The "death" key is present only for runs with a wreck, so readers must allow for its
        // absence.
        if (r.died) {
            sd::Json d = sd::Json::object();
            d["sector"] = r.sectorsReached;
            d["by"] = hurtSourceName(r.killedBy);
            d["maxHP"] = r.maxHPAtDeath;
            d["secondsIntoSector"] = r.secondsIntoSector;
            d["at"] = r.diedAt;
            d["sectorHits"] = byName(r.deathSectorHits);
            one["death"] = std::move(d);
        }
        runs.push_back(std::move(one));
    }
    j["coins"] = coins;
    j["buffs"] = std::move(buffs);
    j["deaths"] = deaths();
    j["revivals"] = revivals;
    j["runs"] = std::move(runs);
    return j.dumpPretty() + "\n";
}

// On success error is left as it was, so go by the return value.
bool RunSummary::write(const std::string& path, std::uint64_t seed, long frames,
                       const std::string& finalHash, std::string& error) const {
    const sd::Status s = sd::DataFolder::writeFileAtomic(path, toJson(seed, frames, finalHash));
    if (!s) error = path + ": cannot write the summary (" + s.error() + ")";
    return static_cast<bool>(s);
}
