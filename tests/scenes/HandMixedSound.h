// The scenes' sounds on a mixer the test runs by hand: a sound plays until the test mixes it
// to its end, so a test waits on no clock and no sound ends early on a slow machine.
#pragma once

#include <cstdint>
#include <memory>

class KAudioTrack;
class KSoundMixer;

class KHandMixedSound {
  public:
    // Becomes the shared sound device; made while no track lives, before the scene starts.
    // The tracks created from then on use it until the last of them is gone.
    KHandMixedSound();
    // Puts the device away if no track ever took it up (a test that ended before its scene
    // started), so the next test gets the machine's own device.
    ~KHandMixedSound();
    KHandMixedSound(const KHandMixedSound&) = delete;
    KHandMixedSound& operator=(const KHandMixedSound&) = delete;

    // Mixes the next frames of every playing sound.
    void Mix(uint32_t frames);
    // Mixes until the track has played to its end; false when it still plays after a minute.
    bool PlayOut(KAudioTrack& track);

  private:
    std::shared_ptr<KSoundMixer> mixer;
};
