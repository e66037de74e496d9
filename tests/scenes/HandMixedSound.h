// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The scenes' sounds on a mixer the test runs by hand: a sound plays until the test mixes it
// to its end, so a test waits on no clock and no sound ends early on a slow machine.
#pragma once

#include "audio/SoundOutput.h"

#include <cstdint>
#include <memory>
#include <vector>

class KAudioTrack;

class KHandMixedSound {
  public:
    // Becomes the shared sound device in place of the machine's; made while no track lives,
    // before the scene starts.
    explicit KHandMixedSound(KMixOutput output = KMixOutput::Plain);
    // Closes the hand-run device, as Close does.
    ~KHandMixedSound();
    KHandMixedSound(const KHandMixedSound&) = delete;
    KHandMixedSound& operator=(const KHandMixedSound&) = delete;

    // Closes the hand-run device: the tracks made after it open the machine's own device
    // again. A track still alive fails the test (it would keep the next tests from opening
    // a device), and the hand-run device is then left in place.
    void Close();
    // Mixes the next frames of every playing sound.
    void Mix(uint32_t frames);
    // Mixes until the track has played to its end; false when it still plays after a minute.
    bool PlayOut(KAudioTrack& track);
    // Plays the track from its start to its end, or for at most `seconds`, and what the
    // mixer gave meanwhile (interleaved stereo), with the master stage's delay after it.
    std::vector<int16_t> Record(KAudioTrack& track, double seconds);
    // The master stage's deepest gain reduction since the last call, in decibels.
    float TakeDeepestReductionDb();
    KSoundMixer& Mixer() { return *mixer; }

  private:
    std::shared_ptr<KSoundMixer> mixer;
};
