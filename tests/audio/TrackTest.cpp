// SPDX-FileCopyrightText: 2026 The Pikabo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// KAudioTrack: volume mapping, the shared device, whole samples (Ogg Vorbis and WAV) and the
// in-memory reader of streamed music.
#include "tests/audio/AudioTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sys/stat.h>

namespace {

// Each test gets a recorder for reported messages and a sound device that is mixed only when the
// test asks for it. The tracks are locals of the test bodies, so gtest destroys them before
// TearDown runs, and the count of device users has to be back at zero by then. Tests that reach
// into a track do so through KAudioTrackProbe.
class TrackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InstallRecorders();
        // A fatal failure here makes gtest skip the test body, so a user left over from an earlier
        // test is reported on its own and does not distort the next results. TearDown still runs.
        ASSERT_EQ(g_soundDeviceUsers, 0);
        mixer = InstallManualDevice();
    }
    void TearDown() override {
        // The count is read before the output is closed, so it shows what the test body itself
        // left behind.
        EXPECT_EQ(g_soundDeviceUsers, 0);
        CloseSoundOutput();
    }
    std::shared_ptr<KSoundMixer> mixer;
};

TEST(VolumeTable, HoldsTheAttenuationCurve) {
    struct Entry {
        // The index is a volume percent and the value is how far the sound is lowered, so entry
        // 99, the loudest, still lowers it by 200.
        int index, value;
    } anchors[] = {{0, 10000}, {1, 6623},  {2, 5623},  {3, 5495},  {27, 3162},
                   {50, 1862}, {70, 1175}, {74, 1072}, {75, 1070}, {76, 1068},
                   {91, 1038}, {92, 1032}, {93, 1030}, {94, 1028}, {95, 1000},
                   {96, 800},  {97, 600},  {98, 400},  {99, 200}};
    for (const Entry& e : anchors) {
        EXPECT_EQ(g_volumeAttenuation[e.index], e.value) << "entry " << e.index;
    }
    // The strict comparison covers the entries between the anchors: those from 28 to 49, for
    // instance, must fall one by one from 3162 towards 1862. It also rules out two percents that
    // sound the same.
    for (int i = 1; i < 100; ++i) {
        EXPECT_LT(g_volumeAttenuation[i], g_volumeAttenuation[i - 1]) << "entry " << i;
    }
}

TEST_F(TrackTest, SetVolumeMapsPercentThroughTheTable) {
    std::string path = TempAudioPath("tone.wav");
    ASSERT_TRUE(WriteBytes(path, WavBytes(2, 44100, SineWave(4410, 2, 44100, 441, 1000))));
    KAudioTrack track;
    ASSERT_TRUE(track.LoadSample(path.c_str(), 80, false));
    struct Case {
        // The buffer takes the table value negated. Percents of 100 and above use entry 99, which
        // gives -200, and those below 0 use entry 0, which gives -10000. In between, 70 gives
        // -1175 directly.
        int32_t percent, hundredths;
    } cases[] = {{100, -200}, {99, -200},  {150, -200}, {70, -1175},
                 {40, -2344}, {30, -2951}, {0, -10000}, {-5, -10000}};
    for (const Case& c : cases) {
        track.SetVolume(c.percent);
        EXPECT_EQ(KAudioTrackProbe::Buffer(track)->GetVolume(), c.hundredths) << c.percent;
    }
    // The global sample volume scales the percent; music tracks do not follow it.
    g_soundVolume = 50;
    // 100 percent of a global volume of 50 is 50, and entry 50 holds 1862.
    track.SetVolume(100);
    EXPECT_EQ(KAudioTrackProbe::Buffer(track)->GetVolume(), -1862);
    // The global outlives this test, so it must be put back or later volume checks would be scaled
    // too. The check above is an EXPECT, which lets this line run even when it fails.
    g_soundVolume = 100;
}

TEST_F(TrackTest, PlayAppliesTheStoredPercentWhichLoadSampleOverwrites) {
    std::string path = TempAudioPath("tone.wav");
    ASSERT_TRUE(WriteBytes(path, WavBytes(2, 44100, SineWave(4410, 2, 44100, 441, 1000))));
    KAudioTrack track;
    // Without a buffer the percent is only remembered. LoadSample then replaces the 30 with its
    // own 80, so Play gives -1060 and not the -2951 that 30 would give.
    track.SetVolume(30);
    EXPECT_EQ(KAudioTrackProbe::Volume(track), 30);
    ASSERT_TRUE(track.LoadSample(path.c_str(), 80, false));
    track.Play();
    EXPECT_EQ(KAudioTrackProbe::Buffer(track)->GetVolume(), -1060);
    // A percent set after loading is the one that lasts: the next Play applies 70 again and does
    // not return to the 80 given at load time.
    track.SetVolume(70);
    track.Play();
    EXPECT_EQ(KAudioTrackProbe::Buffer(track)->GetVolume(), -1175);
}

TEST_F(TrackTest, EmptyTrackDoesNothing) {
    KAudioTrack track;
    track.Play();
    track.Stop();
    track.SetVolume(50);
    EXPECT_FALSE(track.IsPlaying());
    EXPECT_FALSE(track.LoadSample(TempAudioPath("missing.ogg").c_str(), 80, false));
    EXPECT_FALSE(track.LoadStream(TempAudioPath("missing.ogg").c_str()));
    track.PlayStream(true);
    EXPECT_FALSE(track.IsPlaying());
    EXPECT_EQ(KAudioTrackProbe::Buffer(track), nullptr);
    // A missing file fails silently, for samples and for music alike. Only a file that is there
    // but is not Ogg produces a message, as NonOggStreamIsReported checks.
    EXPECT_TRUE(RecordedMessages().empty());
}

TEST_F(TrackTest, OggSamplesLoadWithTheirOwnFormat) {
    struct Case {
        int channels;
        uint32_t rate;
        uint16_t blockAlign;
        // Samples are 16 bits wide, so a frame takes 2 bytes per channel, and the bytes per second
        // are the rate times that: 44100 * 4 = 176400 for the stereo case.
        uint32_t bytesPerSecond;
    } cases[] = {{1, 22050, 2, 44100}, {2, 44100, 4, 176400}};
    for (const Case& c : cases) {
        mixer = InstallManualDevice();
        std::string name = "tone" + std::to_string(c.channels) + ".ogg";
        std::string path = MakeToneOgg(name, c.rate / 2, c.channels, c.rate);
        ASSERT_FALSE(path.empty()) << "oggenc (vorbis-tools) is needed";
        // Declared inside the loop so that the track is gone before the next pass installs another
        // device.
        KAudioTrack track;
        ASSERT_TRUE(track.LoadSample(path.c_str(), 200, false));
        const KWaveFormat& f = KAudioTrackProbe::Buffer(track)->Format();
        EXPECT_EQ(f.channels, c.channels);
        EXPECT_EQ(f.samplesPerSec, c.rate);
        EXPECT_EQ(f.blockAlign, c.blockAlign);
        EXPECT_EQ(f.avgBytesPerSec, c.bytesPerSecond);
        EXPECT_EQ(f.bitsPerSample, 16);
        // Exactly the bytes a plain decode of the file gives, held in the buffer alone.
        std::vector<int16_t> plain = DecodeOggPlain(path);
        // The tone lasts half a second and the decode counts single samples, not frames: 22050
        // frames of stereo give 44100 samples, or 88200 bytes in the buffer.
        ASSERT_EQ(plain.size(), c.rate / 2 * c.channels);
        EXPECT_FALSE(KAudioTrackProbe::HoldsFile(track)) << "the file is not kept";
        std::vector<uint8_t> held = BufferBytes(KAudioTrackProbe::Buffer(track));
        ASSERT_EQ(held.size(), plain.size() * 2);
        EXPECT_EQ(std::memcmp(held.data(), plain.data(), held.size()), 0);
    }
}

TEST_F(TrackTest, TheExtensionDecidesHowAFileIsRead) {
    std::string tone = MakeToneOgg("tone2.ogg", 22050, 2, 44100);
    ASSERT_FALSE(tone.empty());
    std::string upper = TempAudioPath("tone.OGG");
    std::string folder = TempAudioPath("in.ogg");
    // The result is ignored because the folder may already exist. If it could not be made, writing
    // the file inside it fails the test below.
    mkdir(folder.c_str(), 0700);
    std::string inFolder = folder + "/tone.wav";
    std::vector<uint8_t> oggBytes;
    {
        FILE* f = std::fopen(tone.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        // An int, not a char, so that a byte of 0xFF in the file is not taken for EOF.
        int ch;
        while ((ch = std::fgetc(f)) != EOF) {
            oggBytes.push_back(static_cast<uint8_t>(ch));
        }
        std::fclose(f);
    }
    ASSERT_TRUE(WriteBytes(upper, oggBytes));
    ASSERT_TRUE(WriteBytes(inFolder, oggBytes));
    KAudioTrack track;
    // The match is case-sensitive and looks at the whole path: ".OGG" does not count as Ogg, while
    // ".ogg" in a folder name makes a file called tone.wav be decoded as Ogg.
    EXPECT_FALSE(track.LoadSample(upper.c_str(), 80, false)) << "read as WAV: no tags";
    EXPECT_EQ(KAudioTrackProbe::Buffer(track), nullptr);
    EXPECT_TRUE(track.LoadSample(inFolder.c_str(), 80, false)) << "\".ogg\" in a folder name";
    // A WAV file that is really Ogg, and an Ogg name over WAV bytes, both fail cleanly.
    std::string wavAsOgg = TempAudioPath("wave.ogg");
    ASSERT_TRUE(WriteBytes(wavAsOgg, WavBytes(1, 22050, SineWave(100, 1, 22050, 441, 100))));
    EXPECT_FALSE(track.LoadSample(wavAsOgg.c_str(), 80, false));
    // The track held a good sound from the load before, so this also checks that a failed load
    // drops the old buffer and does not leave it playable.
    EXPECT_EQ(KAudioTrackProbe::Buffer(track), nullptr);
    EXPECT_TRUE(KAudioTrackProbe::Ready(track)) << "LoadSample sets ready whatever its outcome";
}

TEST_F(TrackTest, WavSamplesLoadTheirDataChunk) {
    std::vector<int16_t> pcm = SineWave(1000, 1, 22050, 441, 3000);
    std::vector<uint8_t> bytes = WavBytes(1, 22050, pcm);
    std::string path = TempAudioPath("mono.wav");
    ASSERT_TRUE(WriteBytes(path, bytes));
    KAudioTrack track;
    ASSERT_TRUE(track.LoadSample(path.c_str(), 80, false));
    EXPECT_EQ(KAudioTrackProbe::Buffer(track)->Format().samplesPerSec, 22050u);
    std::vector<uint8_t> held = BufferBytes(KAudioTrackProbe::Buffer(track));
    ASSERT_EQ(held.size(), pcm.size() * 2);
    EXPECT_EQ(std::memcmp(held.data(), pcm.data(), held.size()), 0);
    EXPECT_FALSE(KAudioTrackProbe::HoldsFile(track)) << "the file is not kept beside the sound";

    // The header made by WavBytes takes 44 bytes: 12 for RIFF, 24 for the format chunk, 8 for the
    // data tag and its size. Cutting at 36 therefore keeps the format and loses the data tag. The
    // same track is reused, so the first failure must also clear the sound loaded above.
    struct Broken {
        const char* what;
        std::vector<uint8_t> bytes;
    } broken[] = {
        {"empty file", {}},
        {"no data chunk", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 36)},
        {"data chunk of size 0", WavBytes(1, 22050, {})},
    };
    for (const Broken& b : broken) {
        ASSERT_TRUE(WriteBytes(path, b.bytes));
        EXPECT_FALSE(track.LoadSample(path.c_str(), 80, false)) << b.what;
        EXPECT_EQ(KAudioTrackProbe::Buffer(track), nullptr) << b.what;
        EXPECT_FALSE(KAudioTrackProbe::HoldsFile(track)) << b.what;
    }
}

TEST_F(TrackTest, FindWaveChunksScansForTheFirstTags) {
    std::vector<int16_t> pcm(16, 1234);
    std::vector<uint8_t> plain = WavBytes(2, 44100, pcm);
    auto withListBeforeFmt = plain;
    const uint8_t list[] = {'L', 'I', 'S', 'T', 4, 0, 0, 0, 'I', 'N', 'F', 'O'};
    // Offset 12 is just behind "WAVE", where the chunks begin. The 12 extra bytes move the sound
    // data from offset 44 to 56.
    withListBeforeFmt.insert(withListBeforeFmt.begin() + 12, list, list + sizeof list);
    // "data" ahead of "fmt ": the data is found, the format is not.
    const uint8_t head[] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E',
                            'd', 'a', 't', 'a', 4, 0, 0, 0, 1,   2,   3,   4};
    std::vector<uint8_t> dataFirst(sizeof head + 24);
    std::copy(head, head + sizeof head, dataFirst.begin());
    // Bytes 12 to 35 of the plain file are its complete format chunk, which lands behind the 4
    // data bytes. The format is valid, yet it must go unnoticed because it comes too late.
    std::copy(plain.begin() + 12, plain.begin() + 36, dataFirst.begin() + sizeof head);
    auto sizePastEnd = plain;
    sizePastEnd[40] = 0x10; // claims 272 bytes, 32 are present
    sizePastEnd[41] = 0x01;
    // Ends two bytes into the four-byte size. The tag is found but its size cannot be read, which
    // gives 0, whereas a file with no data tag at all gives -1.
    auto truncatedTag = std::vector<uint8_t>(plain.begin(), plain.begin() + 42);
    struct Case {
        const char* what;
        // The rows refer to the vectors without copying them. The temporary in the "no data" row
        // lives as long as the array, because it is bound directly in the braces.
        const std::vector<uint8_t>& bytes;
        int32_t size;
        bool hasFormat;
        size_t dataOffset;
    } cases[] = {
        {"plain file", plain, 32, true, 44},
        {"another chunk before fmt", withListBeforeFmt, 32, true, 56},
        {"data before fmt", dataFirst, 4, false, 20},
        {"size past the end", sizePastEnd, 32, true, 44},
        {"no data", std::vector<uint8_t>(plain.begin(), plain.begin() + 36), -1, true, 0},
        {"data tag without its size", truncatedTag, 0, true, 0},
    };
    for (const Case& c : cases) {
        KWaveChunks found;
        EXPECT_EQ(KAudioTrackProbe::FindWaveChunks(c.bytes, found), c.size) << c.what;
        EXPECT_EQ(found.hasFormat, c.hasFormat) << c.what;
        if (c.hasFormat) {
            EXPECT_EQ(found.format.channels, 2) << c.what;
            EXPECT_EQ(found.format.samplesPerSec, 44100u) << c.what;
            EXPECT_EQ(found.format.blockAlign, 4) << c.what;
        }
        if (c.size > 0) {
            // The result points into the bytes that were passed in, so it is valid only while they
            // live and are not resized.
            EXPECT_EQ(found.data, c.bytes.data() + c.dataOffset) << c.what;
        }
    }
    KAudioTrack track;
    // A data chunk that claims more than the file holds plays the bytes present.
    std::string path = TempAudioPath("long.wav");
    ASSERT_TRUE(WriteBytes(path, sizePastEnd));
    ASSERT_TRUE(track.LoadSample(path.c_str(), 80, false));
    EXPECT_EQ(KAudioTrackProbe::Buffer(track)->Bytes(), 32u);
    ASSERT_TRUE(WriteBytes(path, dataFirst));
    EXPECT_FALSE(track.LoadSample(path.c_str(), 80, false)) << "no format for the buffer";
}

TEST_F(TrackTest, PlayRestartsAndOneShotSamplesEnd) {
    std::string path = TempAudioPath("short.wav");
    std::vector<int16_t> pcm(400);
    for (int i = 0; i < 200; ++i) {
        // Both channels of a frame hold its number plus one, so a mixed value tells which frame it
        // came from.
        pcm[i * 2] = pcm[i * 2 + 1] = static_cast<int16_t>(i + 1);
    }
    ASSERT_TRUE(WriteBytes(path, WavBytes(2, 44100, pcm)));
    for (bool loop : {false, true}) {
        mixer = InstallManualDevice();
        KAudioTrack track;
        ASSERT_TRUE(track.LoadSample(path.c_str(), 200, loop));
        track.Play();
        EXPECT_TRUE(track.IsPlaying());
        MixFrames(*mixer, 150);
        // 150 of the 200 frames have been mixed. Without the restart the next output would begin
        // with the value 151 instead of 1.
        track.Play(); // restarts from its beginning
        std::vector<int16_t> out = MixFrames(*mixer, 300);
        EXPECT_EQ(out[0], std::lround(1 * VolumeToGain(-200)));
        EXPECT_EQ(out[199 * 2], std::lround(200 * VolumeToGain(-200)));
        // Output frame 250 is 50 frames past the end of the sound. A loop has wrapped to frame 50,
        // whose value is 51, and a one-shot sample leaves silence.
        EXPECT_EQ(out[250 * 2], loop ? std::lround(51 * VolumeToGain(-200)) : 0);
        EXPECT_EQ(track.IsPlaying(), loop);
        track.Stop();
        EXPECT_FALSE(track.IsPlaying());
    }
}

TEST_F(TrackTest, LostBufferIsRefilledAndStartsOnTheNextPlay) {
    std::string path = MakeToneOgg("tone1.ogg", 11025, 1, 22050);
    ASSERT_FALSE(path.empty());
    KAudioTrack track;
    ASSERT_TRUE(track.LoadSample(path.c_str(), 100, false));
    std::vector<uint8_t> before = BufferBytes(KAudioTrackProbe::Buffer(track));
    KAudioTrackProbe::Buffer(track)->Lose();
    // This call finds the buffer lost and spends itself on restoring it and filling it with the
    // same bytes. A caller that wants to hear the sound has to play it again.
    track.Play();
    EXPECT_FALSE(track.IsPlaying()) << "the sound does not start in the call that restores";
    EXPECT_EQ(BufferBytes(KAudioTrackProbe::Buffer(track)), before);
    track.Play();
    EXPECT_TRUE(track.IsPlaying());
}

TEST_F(TrackTest, ReloadingReplacesTheSound) {
    std::string mono = MakeToneOgg("tone1.ogg", 11025, 1, 22050);
    std::string stereo = MakeToneOgg("tone2.ogg", 22050, 2, 44100);
    KAudioTrack track;
    ASSERT_TRUE(track.LoadSample(mono.c_str(), 100, false));
    ASSERT_TRUE(track.LoadSample(stereo.c_str(), 100, false));
    EXPECT_EQ(KAudioTrackProbe::Buffer(track)->Format().channels, 2);
    EXPECT_EQ(KAudioTrackProbe::Buffer(track)->Bytes(), 22050u * 4);
    ASSERT_TRUE(track.LoadStream(stereo.c_str()));
    // The ring has a fixed size, two halves of 16384 bytes, whatever the length of the music. The
    // sample above took 22050 frames of 4 bytes.
    EXPECT_EQ(KAudioTrackProbe::Buffer(track)->Bytes(), 32768u);
    EXPECT_TRUE(KAudioTrackProbe::HoldsFile(track)) << "music is decoded from the file it holds";
    ASSERT_TRUE(track.LoadSample(mono.c_str(), 100, false));
    EXPECT_EQ(KAudioTrackProbe::Buffer(track)->Format().channels, 1);
}

TEST_F(TrackTest, ReaderCallbacksReadToTheEndThenStartOver) {
    KAudioTrack track;
    std::vector<uint8_t> file(100);
    for (int i = 0; i < 100; ++i) {
        file[i] = static_cast<uint8_t>(i);
    }
    KAudioTrackProbe::HoldFile(track, file);
    uint8_t got[128] = {};
    // The arguments are those of fread, but the result counts bytes, not items. The read of 64
    // items of 2 bytes below returns the 70 bytes left, not 35.
    EXPECT_EQ(KAudioTrackProbe::Read(got, 1, 30, &track), 30u);
    EXPECT_EQ(got[29], 29);
    EXPECT_EQ(KAudioTrackProbe::Read(got, 2, 64, &track), 70u) << "the rest of the file";
    EXPECT_EQ(got[0], 30);
    EXPECT_EQ(got[69], 99);
    EXPECT_EQ(KAudioTrackProbe::Read(got, 1, 10, &track), 0u) << "the end, once";
    // Reporting the end also rewinds, so a caller that ignores the 0 and goes on reading gets the
    // file from its first byte again.
    EXPECT_EQ(KAudioTrackProbe::ReadPos(track), 0u);
    EXPECT_EQ(KAudioTrackProbe::Read(got, 1, 10, &track), 10u) << "then from the start";
    EXPECT_EQ(got[0], 0);
    // A request of 2^31 bytes is refused outright, although far fewer bytes are left to copy. The
    // error value is the largest size_t, so it must be tested for before the result is used as a
    // length.
    EXPECT_EQ(KAudioTrackProbe::Read(got, size_t(1) << 31, 1, &track), size_t(-1));
    EXPECT_EQ(KAudioTrackProbe::Read(got, 1, 1, nullptr), size_t(-1));
    EXPECT_EQ(KAudioTrackProbe::Close(&track), -1);
    EXPECT_EQ(KAudioTrackProbe::Read(got, 1, 1, &track), 1u) << "close keeps the bytes";
}

TEST_F(TrackTest, ReaderCallbacksSeekOrigins) {
    KAudioTrack track;
    KAudioTrackProbe::HoldFile(track, std::vector<uint8_t>(100, 7));
    struct Case {
        const char* what;
        uint32_t from;
        int64_t offset;
        // 0, 1 and 2 count from the start, the current position and the end, as in fseek. A target
        // outside the file, or an unknown origin, puts the position at the end, here 100.
        int origin;
        long expected;
    } cases[] = {
        {"from the start", 50, 10, 0, 10},
        {"from here", 10, 5, 1, 15},
        {"back from here", 30, -5, 1, 25},
        {"from the end", 0, -10, 2, 90},
        {"to the end", 0, 0, 2, 100},
        {"unknown origin", 20, 5, 3, 100},
        {"before the start", 10, -1, 0, 100},
        {"back past the start", 10, -20, 1, 100},
        {"past the end", 0, 150, 0, 100},
        {"only the low 32 bits", 0, (int64_t(1) << 32) + 40, 0, 40},
    };
    for (const Case& c : cases) {
        // Sets the starting position absolutely, so no row depends on where the one before it
        // ended.
        ASSERT_EQ(KAudioTrackProbe::Seek(&track, c.from, 0), 0);
        // Seek returns 0 even when the target was out of range and the position went to the end.
        // Only Tell shows where it really is.
        EXPECT_EQ(KAudioTrackProbe::Seek(&track, c.offset, c.origin), 0) << c.what;
        EXPECT_EQ(KAudioTrackProbe::Tell(&track), c.expected) << c.what;
    }
    EXPECT_EQ(KAudioTrackProbe::Seek(nullptr, 0, 0), -1);
    EXPECT_EQ(KAudioTrackProbe::Tell(nullptr), -1);
    EXPECT_EQ(KAudioTrackProbe::Close(nullptr), -1);
}

TEST_F(TrackTest, NonOggStreamIsReported) {
    std::string path = TempAudioPath("notogg.ogg");
    ASSERT_TRUE(WriteBytes(path, WavBytes(2, 44100, SineWave(1000, 2, 44100, 441, 100))));
    std::string empty = TempAudioPath("empty.ogg");
    ASSERT_TRUE(WriteBytes(empty, {}));
    KAudioTrack track;
    for (const std::string& p : {path, empty}) {
        // Cleared for each file, so the count of one below means exactly one message per failed
        // load.
        RecordedMessages().clear();
        EXPECT_FALSE(track.LoadStream(p.c_str()));
        ASSERT_EQ(RecordedMessages().size(), 1u) << p;
        EXPECT_EQ(RecordedMessages()[0].title, "error");
        EXPECT_EQ(RecordedMessages()[0].text, "error could not detect ogg file");
        track.PlayStream(true);
        EXPECT_FALSE(track.IsPlaying());
    }
}

} // namespace

namespace {

// A file that cannot be opened gives the same empty result as an empty one, so callers must check
// for that.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        int ch;
        while ((ch = std::fgetc(f)) != EOF) {
            bytes.push_back(static_cast<uint8_t>(ch));
        }
        std::fclose(f);
    }
    return bytes;
}

// Every cut of a good file either loads or fails, and never reads past what is there (the
// sanitizer builds check the latter).
TEST_F(TrackTest, TruncatedFilesLoadOrFailCleanly) {
    std::vector<uint8_t> wav = WavBytes(2, 44100, SineWave(64, 2, 44100, 441, 1000));
    std::string wavPath = TempAudioPath("cut.wav");
    KAudioTrack track;
    // The bound is inclusive so that the uncut file of 300 bytes, 44 of header and 64 frames of 4,
    // is tried as well.
    for (size_t n = 0; n <= wav.size(); ++n) {
        ASSERT_TRUE(WriteBytes(wavPath, std::vector<uint8_t>(wav.begin(), wav.begin() + n)));
        bool loaded = track.LoadSample(wavPath.c_str(), 100, false);
        EXPECT_EQ(loaded, n >= 48) << n << " bytes: loads once a whole frame is there";
        if (loaded) {
            // The size is not rounded down to whole frames: a file cut to 50 bytes gives a buffer
            // of 6, one frame and a half.
            EXPECT_EQ(KAudioTrackProbe::Buffer(track)->Bytes(), n - 44);
        }
    }
    // A cut Ogg file gives what the decoder makes of the bytes present: as a sample, all of
    // it or nothing; as music, the same bytes half by half, until its end silences the ring.
    // Cut inside a page it decodes to nothing; cut where a page starts, to the pages before.
    std::vector<uint8_t> ogg = ReadBytes(MakeToneOgg("cut-source.ogg", 88200, 2, 44100));
    ASSERT_FALSE(ogg.empty());
    std::vector<size_t> cuts;
    // The step gives at most 40 evenly spaced cuts, starting with the empty file. The added 1
    // keeps it from being zero for a very small file.
    for (size_t n = 0; n < ogg.size(); n += ogg.size() / 40 + 1) {
        cuts.push_back(n);
    }
    // "OggS" opens every Ogg page, so these cuts leave only whole pages. The bound keeps the four
    // compared bytes inside the file.
    for (size_t n = 1; n + 4 < ogg.size(); ++n) {
        if (std::memcmp(&ogg[n], "OggS", 4) == 0) {
            cuts.push_back(n);
        }
    }
    std::string oggPath = TempAudioPath("cut.ogg");
    size_t decoded = 0;
    for (size_t n : cuts) {
        SCOPED_TRACE(testing::Message() << "Ogg file cut to " << n << " bytes");
        ASSERT_TRUE(WriteBytes(oggPath, std::vector<uint8_t>(ogg.begin(), ogg.begin() + n)));
        const std::vector<int16_t> plain = DecodeOggPlain(oggPath);
        std::vector<uint8_t> expected(
            reinterpret_cast<const uint8_t*>(plain.data()),
            reinterpret_cast<const uint8_t*>(plain.data() + plain.size()));
        EXPECT_EQ(track.LoadSample(oggPath.c_str(), 100, false), !expected.empty());
        if (!expected.empty()) {
            EXPECT_EQ(BufferBytes(KAudioTrackProbe::Buffer(track)), expected);
            ++decoded;
        }
        // Music may be refused only when nothing decodes. The opposite is allowed: a stream that
        // opens but yields nothing must reach its end at the first refill.
        if (!track.LoadStream(oggPath.c_str())) {
            EXPECT_TRUE(expected.empty()) << "music that decodes was refused";
            continue;
        }
        const size_t half = 16384;
        for (size_t at = 0; !KAudioTrackProbe::EndReached(track); at += half) {
            // Bounds the number of refills. With 20000 decoded bytes the refill at 16384 must
            // already report the end, since another at 32768 would fail here. With exactly 32768
            // bytes that further refill is allowed, as it is the one that finds nothing left.
            ASSERT_LE(at, expected.size()) << "a refill went on past the end";
            KAudioTrackProbe::RefillHalf(track, uint32_t(at / half % 2));
            if (KAudioTrackProbe::EndReached(track)) {
                break;
            }
            const std::vector<uint8_t> ring = BufferBytes(KAudioTrackProbe::Buffer(track));
            std::vector<uint8_t> want(half, 0);
            // The halves alternate, so byte 32768 of the music is back in the first half of the
            // ring. The copy stops where the decoded bytes end, and the rest of the wanted half
            // stays zero.
            std::copy_n(expected.begin() + at, std::min(half, expected.size() - at), want.begin());
            ASSERT_TRUE(std::equal(want.begin(), want.end(), ring.begin() + at / half % 2 * half))
                << "half from byte " << at;
        }
        // Both halves are checked, not only the one refilled last, because music left in the other
        // would be heard again as the ring goes round.
        for (uint8_t byte : BufferBytes(KAudioTrackProbe::Buffer(track))) {
            ASSERT_EQ(byte, 0) << "the end leaves the ring silent";
        }
    }
    // Guards the loop itself: if every cut decoded to nothing, the comparisons above would be
    // skipped and the test would pass without proving anything.
    EXPECT_GE(decoded, 2u) << "cuts that leave music to decode";
}

} // namespace
