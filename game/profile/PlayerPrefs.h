#pragma once
// The player's own comfort settings: how hard the screen shakes, how strong flashes are, the
// music and effects volumes, and which home screen opens. One shared record, reached through
// Instance(), saved like the other profile records (SaveSystem::Save_Player_Prefs); a missing
// file means the defaults below.
//
// Readers use the values as they are: every field is kept in range (0..1) by normalised(),
// which the load applies, so a hand-edited file cannot make a shake grow or a volume clip.
#include <memory>

#include "engine/platform/JsonCodec.h"

class PlayerPrefs {
public:
    /// 0..1: scales every screen and camera shake and the glitch pass's jitter (0 = still).
    double screenShake = 1;
    /// 0..1: scales flashes and the glitch pass's colour drift (0 = no flashes at all).
    double flashEffects = 1;
    /// 0..1: the music and effects volumes, on top of the settings file's group volumes.
    double musicVolume = 1;
    double effectsVolume = 1;
    /// Opens the older home screen instead of the current one.
    bool classicHome = false;
    SD_JSON_FIELDS(screenShake, flashEffects, musicVolume, effectsVolume, classicHome)

    static PlayerPrefs& Instance();
    static void setPlayerPrefs(PlayerPrefs record);
    static void resetShared();

    /// A copy with every 0..1 field clamped into 0..1 (a value that is not a number becomes
    /// the default, 1).
    PlayerPrefs normalised() const;

    /// Sets the audio service's music and effects group volumes: the settings file's group
    /// volume times this record's. The game calls it once the audio has started and the
    /// record is loaded, and the settings panel after every change.
    void applyAudio() const;

private:
    static std::unique_ptr<PlayerPrefs>& shared();
};
