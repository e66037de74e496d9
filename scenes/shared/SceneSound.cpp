#include "scenes/shared/SceneSound.h"

#include "audio/KAudioTrack.h"

void PlaySceneSound(const std::unique_ptr<KAudioTrack>& sound) {
    if (sound) {
        sound->Play();
    }
}

bool IsSceneSoundPlaying(const std::unique_ptr<KAudioTrack>& sound) {
    return sound && sound->IsPlaying();
}
