// Pictures and sounds from the data folder, loaded the way every scene loads them.
#pragma once

#include <cstdint>
#include <memory>

class KAudioTrack;
class KGraphic;

// A new picture in the slot, loaded with the options of every scene: alpha kept, no pixel
// copy, 8 bits a channel. False when the file could not be loaded; the loader has said why,
// and the picture, left empty, draws nothing.
bool LoadScenePicture(std::unique_ptr<KGraphic>& slot, const char* relativePath);
// A new track holding the whole sound, not looping; silent when it could not be loaded.
std::unique_ptr<KAudioTrack> LoadSceneSound(const char* relativePath, int32_t loadVolume);
// The same, then given its playing volume in percent.
std::unique_ptr<KAudioTrack> LoadSceneSound(const char* relativePath, int32_t loadVolume,
                                            int32_t volume);
// The scene's music in g_musicTrack: a fresh track, which plays the piece from its start,
// looping, at volume, only while music is switched on.
void StartSceneMusic(const char* relativePath, int32_t volume);
// Music in a track of the scene's own, played whatever the music switch says.
std::unique_ptr<KAudioTrack> PlaySceneMusic(const char* relativePath, int32_t volume);
