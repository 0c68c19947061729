#pragma once
// What a session did, for `--summary FILE`: the highest sector reached, kills, run coins, the
// buffs installed, deaths and revivals, per run and in total, the frames simulated and the final
// state hash. It listens to the run's events (after everyone else, reading only) from the
// moment it is made, across every run of the session.
//
//   {"seed":"7031","frames":36000,"finalHash":"…","sectorsReached":5,"kills":83,"coins":61,
//    "buffs":["回血 ",…],"deaths":1,"revivals":0,"runs":[{"sectorsReached":5,…,
//    "hits":{"enemy bullet":7,"ram":2},"death":{"sector":5,"by":"laser","maxHP":10,…}}]}
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/flow/RunEventChannel.h"
#include "game/flow/HurtSource.h"

class RunState;

class RunSummary {
public:
    struct Run {
        int sectorsReached = 0;  // the highest sector number shown (1 = the first)
        int kills = 0;
        int coins = 0;
        std::vector<int> buffs;  // BuffType values, in the order installed
        bool died = false;
        int revivals = 0;
        bool tutorial = false;  // the run was a new pilot's tutorial
        /// Hits taken (shielded ones included), by what dealt them.
        std::map<HurtSource, int> hits;
        /// The hits of the sector the ship is in (cleared as each sector starts).
        std::map<HurtSource, int> sectorHits;
        float sectorStartedAt = 0;  // simulated seconds
        /// The ship's hit points as each sector started (and its maximum), in order.
        std::vector<std::pair<float, float>> sectorHP;
        // How the run ended, when it did in a wreck.
        HurtSource killedBy = HurtSource::Unknown;
        float maxHPAtDeath = 0;
        float secondsIntoSector = 0;
        float diedAt = 0;  // simulated seconds into the session
        std::map<HurtSource, int> deathSectorHits;
    };

    RunSummary();
    RunSummary(const RunSummary&) = delete;
    RunSummary& operator=(const RunSummary&) = delete;

    const std::vector<Run>& runs() const { return runs_; }
    int sectorsReached() const;
    int kills() const;
    int deaths() const;

    /// The summary as JSON text (two-space indent). `frames` and `finalHash` are the session's.
    std::string toJson(std::uint64_t seed, long frames, const std::string& finalHash) const;
    /// Writes toJson to `path`; false (with `error` set) when it cannot.
    bool write(const std::string& path, std::uint64_t seed, long frames,
               const std::string& finalHash, std::string& error) const;

private:
    Run& current();

    std::vector<Run> runs_;
    int run_ = 0;  // RunState::serial of the run `runs_.back()` belongs to
    std::vector<RunEventChannel::Subscription> subs_;
};
