#include "scenes/shared/SceneAssets.h"

#include "audio/KAudioTrack.h"
#include "graphics/KGraphic.h"
#include "platform/Paths.h"
#include "shell/Scene.h"

bool LoadScenePicture(std::unique_ptr<KGraphic>& slot, const char* relativePath) {
    slot = std::make_unique<KGraphic>();
    return slot->LoadPicture(MakeDataPath(relativePath), true, false, true);
}

std::unique_ptr<KAudioTrack> LoadSceneSound(const char* relativePath, int32_t loadVolume) {
    auto sound = std::make_unique<KAudioTrack>();
    sound->LoadSample(MakeDataPath(relativePath), loadVolume, false);
    return sound;
}

std::unique_ptr<KAudioTrack> LoadSceneSound(const char* relativePath, int32_t loadVolume,
                                            int32_t volume) {
    auto sound = LoadSceneSound(relativePath, loadVolume);
    sound->SetVolume(volume);
    return sound;
}

std::unique_ptr<KAudioTrack> PlaySceneMusic(const char* relativePath, int32_t volume) {
    auto music = std::make_unique<KAudioTrack>();
    music->LoadStream(MakeDataPath(relativePath));
    music->PlayStream(true);
    music->SetVolume(volume);
    return music;
}

void StartSceneMusic(const char* relativePath, int32_t volume) {
    if (g_musicEnabled == 1) {
        g_musicTrack = PlaySceneMusic(relativePath, volume);
    } else {
        g_musicTrack = std::make_unique<KAudioTrack>();
    }
}
