/*
 * Checks an audio clip from its raw bytes to a playing channel: type and mode selection, sample
 * conversion, sample access, streaming, downloads and the stored record. WAV input is built in
 * memory, while Ogg, MPEG and tracker input comes from fixture files. Tests that make sounds run
 * on a fixture that starts an audio manager in pull mode, so nothing mixes behind their back;
 * tests of plain functions and of the stored form use bare clips and no manager. Log messages are
 * part of the contract here: refused or shortened calls are recognised by the text they log and by
 * buffers left as they were.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/Kit/Channel.h"
#include "Runtime/Audio/Kit/Sound.h"
#include "Runtime/Audio/Testing/AudioTestSupport.h"
#include "Runtime/Audio/Tests/FakeDownload.h"
#include "Runtime/Core/Interfaces/IAudio.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacher.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/ObjectTransfer.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Serialize/TypeTree.h"

using namespace vexel::kit;

namespace
{
// A RIFF WAVE file of the given samples at the clip tests' usual rate.
std::vector<uint8_t> Wave(int channels, int bits, bool isFloat, const std::vector<uint8_t>& data,
                          int rate = 8000)
{
    // The rate defaults to 8000 here, unlike the 44100 of the shared float helpers, so tests that
    // read the frequency back expect 8000.
    return WaveFile(channels, bits, isFloat, data, rate);
}

// Gives an empty vector when the file cannot be opened, so a caller should assert that the result
// is not empty before using it; otherwise a missing fixture shows up as a confusing load failure.
std::vector<uint8_t> ReadFixture(const char* name)
{
    const std::string path = std::string(KIT_FIXTURE_DIR) + "/" + name;
    std::vector<uint8_t> bytes;
    if (FILE* file = fopen(path.c_str(), "rb"))
    {
        uint8_t buffer[4096];
        size_t n = 0;
        // A short read still appends the n bytes it got; the loop ends only when fread returns 0.
        while ((n = fread(buffer, 1, sizeof(buffer), file)) > 0)
            bytes.insert(bytes.end(), buffer, buffer + n);
        fclose(file);
    }
    return bytes;
}

// Mono, two bytes a sample, copied in the host's byte order, which has to be little-endian to
// match the WAVE format. The header takes 44 bytes, so 4 samples make a file of 52 bytes.
std::vector<uint8_t> Wave16(const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> data(samples.size() * 2);
    std::memcpy(data.data(), samples.data(), data.size());
    return Wave(1, 16, false, data);
}

// Owns the manager and the clips listed in m_Clips for the length of one test. A test that deletes
// a clip itself must keep it out of that list, or it would be deleted twice.
class AudioClipTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Manager = static_cast<AudioManager*>(
            CreateObjectOfClass(ClassID::AudioManager, 0, kMemBaseObject, kCreateObjectDefault));
        ASSERT_NE(m_Manager, nullptr);
        m_Manager->Reset();
        // The flag has to be set before InitializeAudioSystem, which starts the kit with it; the
        // manager is also published in the context before that start.
        m_Manager->SetExtraInitFlags(kInitPullMode);
        SetManagerPtrInContext(kAudioManagerIndex, m_Manager);
        ASSERT_TRUE(m_Manager->InitializeAudioSystem());
    }
    void TearDown() override
    {
        // Clips go first, while the kit that holds their sounds is still open. Then the kit
        // closes, the context drops its pointer, and only then is the manager deleted, so the
        // context never points at a dead object.
        for (AudioClip* clip : m_Clips)
            DeleteObject(clip);
        m_Manager->CloseAudioSystem();
        SetManagerPtrInContext(kAudioManagerIndex, nullptr);
        DeleteObject(m_Manager);
    }
    // Registers the clip for deletion in TearDown. The name matters to the tests that compare log
    // texts, which quote "clipname".
    AudioClip* NewClip()
    {
        auto* clip = static_cast<AudioClip*>(
            CreateObjectOfClass(ClassID::AudioClip, 0, kMemBaseObject, kCreateObjectDefault));
        EXPECT_NE(clip, nullptr);
        clip->Reset();
        clip->SetName("clipname");
        m_Clips.push_back(clip);
        return clip;
    }
    AudioManager* m_Manager = nullptr;
    std::vector<AudioClip*> m_Clips;
};
} // namespace

TEST(AudioClipTypes, ExtensionsAndSupport)
{
    // Unknown and empty extensions give 0. The lookup is case-sensitive, so "MP3" gives 0 as well.
    // These type numbers are the ones passed to InitWithData throughout the tests, such as 20 for
    // WAV and 14 for Ogg.
    const std::pair<const char*, int> cases[] = {{"it", 10},  {"mod", 12}, {"mp2", 13}, {"mp3", 13},
                                                 {"ogg", 14}, {"s3m", 17}, {"wav", 20}, {"xm", 21},
                                                 {"aiff", 0}, {"", 0},     {"MP3", 0}};
    for (const auto& [extension, type] : cases)
        EXPECT_EQ(AudioClip::GetTypeFromExtension(extension), type) << extension;
    // Having a type number is not enough to be supported: "ogg" maps to 14 above and is still
    // refused here.
    EXPECT_FALSE(AudioClip::IsFormatSupported("ogg"));
    EXPECT_TRUE(AudioClip::IsFormatSupported("wav"));
    EXPECT_FALSE(AudioClip::IsFormatSupported("aiff"));
}

TEST(AudioClipTypes, KitModeByDimensionLoadTypeAndType)
{
    struct Case
    {
        bool threeD;
        int load;
        int type;
        bool streamedPath;
        Mode mode;
    };
    // Comparing rows shows what each input changes. Going from 2-D to 3-D swaps 0x08 for 0x10
    // (0x0400884A to 0x04008852). Type 13 adds 0x4000 to the 3-D value, and load type 1 then adds
    // 0x200 (0x0400CA52). Type 14 with load type 1 adds 0x80 instead. With a streamed path 0x80 is
    // set and 0x800 is absent.
    const Case cases[] = {
        {false, 0, 20, false, 0x0400884A}, {true, 0, 20, false, 0x04008852},
        {true, 0, 13, false, 0x0400C852},  {false, 1, 14, false, 0x040088CA},
        {true, 1, 13, false, 0x0400CA52},  {false, 1, 12, false, 0x0400CA4A},
        {true, 2, 14, true, 0x040080D2},
    };
    for (const Case& c : cases)
    {
        // The mode depends on the clip's fields alone, so a clip on the stack is enough, with no
        // manager and no sound.
        AudioClip clip(kMemBaseObject);
        clip.m_3D = c.threeD;
        clip.m_Stream = c.load;
        clip.m_Type = c.type;
        if (c.streamedPath)
            clip.m_StreamedPath = "/data/resources.resS";
        EXPECT_EQ(clip.CalculateKitMode(), c.mode) << c.threeD << " " << c.load << " " << c.type;
    }
}

// Stored sample ↔ float per format; out-of-range floats saturate instead of wrapping.
TEST(AudioClipSamples, ConversionPerFormatAndSaturation)
{
    struct Case
    {
        int format;
        std::vector<uint8_t> stored;
        float value;
    };
    // Integer samples are signed, little-endian and divided by half their range: 64 / 128 is 0.5,
    // and 0xC000 is -16384, which over 32768 gives -0.5. Format 5 holds the float's own bits. Each
    // value is exact in a float, so the comparisons need no tolerance.
    const Case cases[] = {
        {1, {64}, 0.5f},
        {2, {0x00, 0xC0}, -0.5f},
        {3, {0xFF, 0xFF, 0x7F}, float(8388607.0 / 8388608.0)},
        {3, {0x00, 0x00, 0x80}, -1.0f},
        {4, {0x00, 0x00, 0x00, 0x40}, 0.5f},
        {5, {0x00, 0x00, 0x80, 0x3E}, 0.25f},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(LoadSample(c.stored.data(), c.format), c.value) << c.format;
        // The 0xAA fill makes a byte that StoreSample leaves unwritten show up in the comparison.
        std::vector<uint8_t> written(c.stored.size(), 0xAA);
        StoreSample(c.value, c.format, written.data());
        EXPECT_EQ(written, c.stored) << c.format;
    }
    struct Saturating
    {
        int format;
        float value;
        std::vector<uint8_t> stored;
    };
    // Positive full scale has no integer of its own: 1.0 in 8 bits would be 128, so it is held at
    // 127 (0x7F), while -1.0 fits exactly. In the truncation row the product is -8388607.5, which
    // becomes -8388607, or 0x800001.
    const Saturating saturating[] = {
        {1, 1.0f, {0x7F}},
        {1, -2.0f, {0x80}},
        {2, 1.0f, {0xFF, 0x7F}},
        {3, 1.0f, {0xFF, 0xFF, 0x7F}},
        {3, -3.0f, {0x00, 0x00, 0x80}},
        {3, -0.99999994f, {0x01, 0x00, 0x80}}, // truncated toward zero
        {4, 1.0f, {0xFF, 0xFF, 0xFF, 0x7F}},
        {4, -1.0f, {0x00, 0x00, 0x00, 0x80}},
    };
    for (const Saturating& c : saturating)
    {
        std::vector<uint8_t> written(c.stored.size(), 0xAA);
        StoreSample(c.value, c.format, written.data());
        EXPECT_EQ(written, c.stored) << c.format << " " << c.value;
    }
}

TEST_F(AudioClipTest, DecodedClipReadsWritesAndClipsRanges)
{
    AudioClip* clip = NewClip();
    const std::vector<uint8_t> wave = Wave16({-16384, 0, 8192, 16384});
    // The false after the size selects 2-D, the 0 is the load type and 20 is the WAV type. Load
    // type 0 decodes the whole clip, which is what makes GetData and SetData possible.
    ASSERT_TRUE(clip->InitWithData(wave.data(), wave.size(), false, false, 0, false, 20, 0));
    EXPECT_EQ(clip->GetSampleCount(), 4u);
    EXPECT_EQ(clip->m_Format, 2);
    EXPECT_EQ(clip->GetChannelCount(), 1);
    EXPECT_EQ(clip->GetFrequency(), 8000);
    EXPECT_FALSE(clip->IsStream());

    float read[4] = {};
    clip->GetData(read, 4, 0);
    EXPECT_EQ(std::vector<float>(read, read + 4), (std::vector<float>{-0.5f, 0.0f, 0.25f, 0.5f}));

    {
        LogCapture log;
        const float written[4] = {0.5f, -0.5f, 0.75f, 0.125f};
        // Writing starts at sample 1 of 4, so three values fit and the last, 0.125, is the one
        // discarded. Sample 0 keeps its -0.5, as the read below shows.
        clip->SetData(written, 4, 1);
        ASSERT_EQ(log.Messages().size(), 1u);
        EXPECT_EQ(log.Messages()[0].message,
                  "Data too long to fit the audioclip: clipname. 1 sample(s) discarded");
        clip->GetData(read, 4, 0);
        EXPECT_EQ(std::vector<float>(read, read + 4), (std::vector<float>{-0.5f, 0.5f, -0.5f, 0.75f}));
    }
    {
        LogCapture log;
        float many[8] = {};
        // Only the clip's 4 samples are copied although 8 are asked for; an over-long read does
        // not repeat the clip to fill the buffer.
        clip->GetData(many, 8, 0);
        ASSERT_EQ(log.Messages().size(), 1u);
        EXPECT_EQ(log.Messages()[0].message, "Data longer than the AudioClip: clipname. 4 sample(s) copied");
        EXPECT_EQ(many[3], 0.75f);
    }
    // A read running past the end wraps to the start; a negative or beyond-end offset is a
    // lock error and copies nothing.
    clip->GetData(read, 2, 3);
    EXPECT_EQ(read[0], 0.75f);
    EXPECT_EQ(read[1], -0.5f);
    // Offset 4 equals the sample count and is the first one past the end, so the valid range is 0
    // to 3. Unlike a read that starts inside and runs over, these do not wrap.
    for (int offset : {-1, 4, 1000})
    {
        LogCapture log;
        float untouched[2] = {9.0f, 9.0f};
        clip->GetData(untouched, 2, offset);
        ASSERT_EQ(log.Messages().size(), 1u) << offset;
        EXPECT_EQ(untouched[0], 9.0f) << offset;
    }
}

// The kit's close deletes its sounds: the clips let theirs go first and make them again on a
// reload.
TEST_F(AudioClipTest, CloseReleasesAndReloadRemakesTheSounds)
{
    AudioClip* clip = NewClip();
    const std::vector<uint8_t> wave = Wave16({100, 200, 300});
    ASSERT_TRUE(clip->InitWithData(wave.data(), wave.size(), true, false, 0, false, 20, 0));
    ASSERT_NE(clip->GetSound(), nullptr);
    // The clip object survives the reload and only its sound is replaced, so a kit sound pointer
    // taken before a reload must not be used after it.
    m_Manager->ReloadAudioSystem();
    ASSERT_NE(clip->GetSound(), nullptr);
    EXPECT_EQ(clip->GetSampleCount(), 3u);
    // TearDown closes the system again after this, so closing has to tolerate a second call. With
    // no sound the clip reports 0 samples instead of a remembered count.
    m_Manager->CloseAudioSystem();
    EXPECT_EQ(clip->GetSound(), nullptr);
    EXPECT_EQ(clip->GetSampleCount(), 0u);
}

// Bytes the persistent manager cannot read again stay with a clip made at run time; a
// stream keeps them as it reads them while playing.
TEST_F(AudioClipTest, LoadTypesKeepOrFreeTheBytes)
{
    const std::vector<uint8_t> wave = Wave16({1, 2, 3, 4});
    struct Case
    {
        int load;
        bool persistent;
        bool keeps;
        bool stream;
    };
    // Persistence decides here: the run-time clip keeps its bytes because there is nowhere to read
    // them from again, and the persistent ones drop them. The last row also shows that load type 1
    // does not make a WAV clip a stream.
    const Case cases[] = {{0, false, true, false}, {0, true, false, false}, {1, true, false, false}};
    for (const Case& c : cases)
    {
        AudioClip* clip = NewClip();
        clip->SetIsPersistent(c.persistent);
        ASSERT_TRUE(clip->InitWithData(wave.data(), wave.size(), false, false, c.load, false, 20, 0));
        EXPECT_EQ(!clip->GetAudioData().empty(), c.keeps) << c.load << c.persistent;
        EXPECT_EQ(clip->IsStream(), c.stream);
        // Persistence was wanted only for the load; it is cleared so that TearDown deletes the
        // clip as a run-time object.
        clip->SetIsPersistent(false);
    }
}

TEST_F(AudioClipTest, StreamsRefuseSampleAccessAndInstancePerPlayback)
{
    const std::vector<uint8_t> ogg = ReadFixture("sine440.ogg");
    ASSERT_FALSE(ogg.empty());
    AudioClip* stream = NewClip();
    // Load type 1 with type 14 is the combination that gives a stream; the same load type with WAV
    // or MPEG does not.
    ASSERT_TRUE(stream->InitWithData(ogg.data(), ogg.size(), false, false, 1, false, 14, 0));
    ASSERT_TRUE(stream->IsStream());
    EXPECT_FALSE(stream->GetAudioData().empty());
    {
        LogCapture log;
        float samples[2] = {1.0f, 1.0f};
        // Both calls must only log and return: the samples stay at 1.0, so a refused read does not
        // clear the caller's buffer.
        stream->SetData(samples, 2, 0);
        stream->GetData(samples, 2, 0);
        ASSERT_EQ(log.Messages().size(), 2u);
        EXPECT_EQ(log.Messages()[0].message, "Cannot set data on streamed sample");
        EXPECT_EQ(log.Messages()[1].message, "Cannot get data from streamed sample");
        EXPECT_EQ(samples[0], 1.0f);
    }
    // The main sound is the first instance; two playbacks at once hold two kit sounds, and a
    // third after both stopped reuses the first.
    EXPECT_EQ(stream->GetStreamInstanceCount(), 1u);
    Sound* main = stream->GetSound();
    // The main instance is idle, so the first playback takes it and the count stays at 1. A stream
    // has one read position, which is why a second playback at the same time needs a sound of its
    // own.
    Channel* first = stream->CreateChannel();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(stream->GetSound(), main);
    Channel* second = stream->CreateChannel();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(stream->GetStreamInstanceCount(), 2u);
    // GetSound follows the instance used last, so it is not a stable handle for a stream: it moves
    // to the second sound here and back to the first after the reuse below.
    EXPECT_NE(stream->GetSound(), main);
    first->stop();
    second->stop();
    EXPECT_NE(stream->CreateChannel(), nullptr);
    EXPECT_EQ(stream->GetStreamInstanceCount(), 2u);
    EXPECT_EQ(stream->GetSound(), main);

    // MPEG with load type 1 is a compressed sample: the bytes are let go.
    const std::vector<uint8_t> mp3 = ReadFixture("sine440.mp3");
    AudioClip* compressed = NewClip();
    compressed->SetIsPersistent(true);
    ASSERT_TRUE(compressed->InitWithData(mp3.data(), mp3.size(), false, false, 1, false, 13, 0));
    EXPECT_FALSE(compressed->IsStream());
    EXPECT_TRUE(compressed->GetAudioData().empty());
    compressed->SetIsPersistent(false);
}

TEST_F(AudioClipTest, DownloadTypeErrors)
{
    struct Case
    {
        const char* url;
        bool realTime;
        const char* message;
    };
    // Each URL fails a different check: no extension at all, a tracker type with realTime set, and
    // a type that IsFormatSupported refuses. The tracker row depends on the flag; the same type is
    // accepted without it in TrackerDownloadLoadsOnceDone.
    const Case cases[] = {
        {"http://h/a", false,
         "Unable to determine the audio type from the URL (http://h/a) . Please specify the type."},
        {"http://h/song.xm", true,
         "Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime but must be fully downloaded before "
         "they "
         "can play."},
        {"http://h/voice.ogg", false, "Streaming of 'ogg' on this platform is not supported"},
    };
    for (const Case& c : cases)
    {
        FakeDownload download(std::vector<uint8_t>{});
        download.url = c.url;
        AudioClip* clip = NewClip();
        LogCapture log;
        // A refusal must leave no link in either direction, since the download is a local that
        // dies at the end of this pass while the clip lives until TearDown.
        EXPECT_FALSE(clip->InitStream(download, c.realTime, 0)) << c.url;
        ASSERT_EQ(log.Messages().size(), 1u) << c.url;
        EXPECT_EQ(log.Messages()[0].message, c.message);
        EXPECT_EQ(clip->GetDownload(), nullptr);
        EXPECT_EQ(download.GetAudioClip(), nullptr);
    }
    // Upper case is accepted in a URL although GetTypeFromExtension gives 0 for "MP3". The clip is
    // declared after the download and is therefore destroyed before it.
    FakeDownload upper(std::vector<uint8_t>{});
    upper.url = "http://h/LOUD.MP3";
    AudioClip clip(kMemBaseObject);
    // Only the type is checked here; the unfinished download makes no sound yet.
    EXPECT_TRUE(clip.InitStream(upper, false, 0));
    EXPECT_EQ(clip.m_Type, 13);
}

TEST_F(AudioClipTest, DownloadedClipBecomesReadyWhenDoneAndLetsTheDownloadGo)
{
    const std::vector<uint8_t> wave = Wave16(std::vector<int16_t>(800, 1000));
    // Made on the heap because it is reference-counted: the clip takes one reference and the test
    // keeps its own until the Release at the end.
    auto* download = new FakeDownload(wave);
    IAudio* audio = GetIAudio();
    ASSERT_NE(audio, nullptr);
    // Not added to m_Clips, because this test deletes the clip itself.
    AudioClip* clip = audio->CreateAudioClipFromWWW(*download, false, false, 0);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetOpenState(), AudioClip::kOpenStateNotReady);
    EXPECT_EQ(clip->GetSound(), nullptr);
    EXPECT_EQ(download->GetAudioClip(), clip);
    // While the clip waits on its download the mode has 0x80 and lacks 0x800, the reverse of the
    // 0x0400884A expected for a 2-D WAV held in memory.
    EXPECT_EQ(clip->CalculateKitMode(), Mode(0x040080CA));
    EXPECT_FALSE(clip->ReadyToPlay());
    // Arrived bytes and reported length are both set to the full 1644 (800 samples of 2 bytes plus
    // the header), which completes the download. Nothing is notified: the next ReadyToPlay call
    // finds this out and makes the sound, so the clip has to be polled.
    download->arrived = wave.size();
    download->reportedLength = int64_t(wave.size());
    EXPECT_TRUE(clip->ReadyToPlay());
    EXPECT_EQ(clip->GetOpenState(), AudioClip::kOpenStateReady);
    EXPECT_NE(clip->GetSound(), nullptr);
    EXPECT_NE(clip->CreateChannel(), nullptr);
    // The clip's reference and the test's: deleting the clip leaves the test's.
    DeleteObject(clip);
    // The download outlives the clip, so its back pointer must be cleared or it would dangle.
    EXPECT_EQ(download->GetAudioClip(), nullptr);
    download->Release();
}

TEST_F(AudioClipTest, DownloadedOggIsAStreamFromMemoryNamedAfterTheUrl)
{
    const std::vector<uint8_t> ogg = ReadFixture("sine440.ogg");
    FakeDownload download(ogg);
    download.url = "http://h/music/theme.ogg";
    // The data is complete before the clip is made, so the clip comes back loaded, with no polling
    // step.
    download.arrived = ogg.size();
    AudioClip* clip = GetIAudio()->CreateOggAudioClipFromWWW(download);
    ASSERT_NE(clip, nullptr);
    // The factory's clip belongs to the caller; listing it here hands it to TearDown.
    m_Clips.push_back(clip);
    EXPECT_STREQ(clip->GetName(), "theme.ogg");
    EXPECT_EQ(clip->m_Type, 14);
    // The same value as the 2-D, load type 1, Ogg row of the mode table: once the bytes are in
    // memory, the clip is treated like any other in-memory stream.
    EXPECT_EQ(clip->CalculateKitMode(), Mode(0x040088CA));
    EXPECT_FALSE(clip->GetAudioData().empty());
    EXPECT_TRUE(clip->IsStream());
}

// A tracker download that is not real-time has no sound until it is done.
TEST_F(AudioClipTest, TrackerDownloadLoadsOnceDone)
{
    const std::vector<uint8_t> xm = ReadFixture("tone.xm");
    ASSERT_FALSE(xm.empty());
    FakeDownload download(xm);
    download.url = "http://h/tone.xm";
    AudioClip* clip = NewClip();
    ASSERT_TRUE(clip->InitStream(download, false, 0));
    // Carries the 0x10 of a 3-D clip although the test never sets the flag, and the 0x4000 that
    // types 12 and 13 have in the mode table.
    EXPECT_EQ(clip->CalculateKitMode(), Mode(0x0400C0D2));
    EXPECT_FALSE(clip->ReadyToPlay());
    EXPECT_EQ(clip->GetOpenState(), AudioClip::kOpenStateNotReady);
    download.arrived = xm.size();
    download.reportedLength = int64_t(xm.size());
    EXPECT_TRUE(clip->ReadyToPlay());
    EXPECT_EQ(clip->GetOpenState(), AudioClip::kOpenStateReady);
    EXPECT_GT(clip->GetLength(), 0.0f);
}

TEST(AudioClipStoredForm, TypeTreeAndRoundTrip)
{
    AudioClip source(kMemBaseObject);
    TypeTreeNode tree;
    GenerateTypeTree(source, tree, 0);
    EXPECT_STREQ(tree.typeName.c_str(), "AudioClip");
    EXPECT_EQ(tree.version, 4);
    std::vector<std::string> fields;
    // Each field becomes name:type:flags. The two alignment flags are masked out of the number,
    // and kMetaAlignAfter is printed as ":align", so a lost alignment is visible in the text.
    for (const TypeTreeNode& child : tree.children)
        fields.push_back(std::string(child.fieldName.c_str()) + ":" + child.typeName.c_str() + ":" +
                         std::to_string(child.metaFlags & ~(kMetaAlignAfter | kMetaChildAligns)) +
                         ((child.metaFlags & kMetaAlignAfter) ? ":align" : ""));
    // The order is the order of the stored bytes. Moving a field or its alignment changes how
    // existing data is read, even if the names stay the same.
    EXPECT_EQ(fields, (std::vector<std::string>{"m_Name:string:1", "m_Format:int:16", "m_Type:int:16",
                                                "m_3D:bool:16", "m_UseHardware:bool:16:align",
                                                "m_Stream:int:16", "m_AudioData:vector:0:align"}));

    source.SetName("voice");
    source.m_Format = 2;
    source.m_Type = 20;
    // The two flags are adjacent single bytes, so they get opposite values; a swap of the two
    // would be caught on reading.
    source.m_3D = false;
    source.m_UseHardware = true;
    source.m_Stream = 1;
    const uint8_t bytes[] = {1, 2, 3, 4, 5};
    source.m_AudioData.assign(bytes, bytes + 5);
    dynamic_array<uint8_t> stored(kMemTempAlloc);
    WriteObjectToMemory(source, stored, 0);
    // Name (4 + 5, aligned to 12), format, type, two flags (aligned to 4), load type, then the
    // 5 bytes with their count (aligned to 12).
    EXPECT_EQ(stored.size(), size_t(12 + 4 + 4 + 4 + 4 + 12));
    AudioClip read(kMemBaseObject);
    ReadObjectFromMemory(read, stored, 0);
    EXPECT_STREQ(read.GetName(), "voice");
    EXPECT_EQ(read.m_Format, 2);
    EXPECT_EQ(read.m_Type, 20);
    EXPECT_FALSE(read.m_3D);
    EXPECT_TRUE(read.m_UseHardware);
    EXPECT_EQ(read.m_Stream, 1);
    EXPECT_EQ(std::vector<uint8_t>(read.m_AudioData.begin(), read.m_AudioData.end()),
              (std::vector<uint8_t>{1, 2, 3, 4, 5}));
}

// Writers for targets 18 and 20 write the reduced record: the kit's sample count, the 3-D flag
// (aligned only for 20), the bytes with their count and a final alignment. Other writers write
// the full record.
TEST_F(AudioClipTest, TargetWritersWriteTheReducedRecord)
{
    AudioClip* clip = NewClip();
    const std::vector<uint8_t> wave = Wave16({100, -100, 200});
    ASSERT_TRUE(clip->InitWithData(wave.data(), wave.size(), true, false, 0, false, 20, 0));
    ASSERT_EQ(clip->GetSampleCount(), 3u);
    // The clip is made at run time and so keeps its bytes; the records compared below need them.
    ASSERT_EQ(clip->GetAudioData().size(), wave.size());
    auto le32 = [](uint32_t value)
    {
        return std::vector<uint8_t>{uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16),
                                    uint8_t(value >> 24)};
    };
    // With 3 samples the file has 50 bytes. Without flag alignment the record is 4 + 1 + 4 + 50 =
    // 59 bytes, padded to 60; with it the flag fills up to offset 8 and 8 + 4 + 50 = 62 is padded
    // to 64.
    auto reduced = [&](bool alignFlag)
    {
        std::vector<uint8_t> bytes = le32(3);
        bytes.push_back(1);
        if (alignFlag)
            bytes.resize(8, 0);
        const std::vector<uint8_t> count = le32(uint32_t(wave.size()));
        bytes.insert(bytes.end(), count.begin(), count.end());
        bytes.insert(bytes.end(), wave.begin(), wave.end());
        // Rounds up to a multiple of 4 and adds nothing when the size already is one.
        bytes.resize((bytes.size() + 3) & ~size_t(3), 0);
        return bytes;
    };
    struct Case
    {
        int32_t target;
        std::vector<uint8_t> expected; // empty: the full record
    };
    // Target 19 lies between the two reduced ones and still gets the full record, so the choice
    // goes by exact target and not by a range.
    const Case cases[] = {
        {18, reduced(false)}, {20, reduced(true)}, {19, {}}, {BinaryWriteTransfer::kNoBuildTarget, {}}};
    dynamic_array<uint8_t> full(kMemTempAlloc);
    WriteObjectToMemory(*clip, full, 0);
    for (const Case& c : cases)
    {
        dynamic_array<uint8_t> written(kMemTempAlloc);
        MemoryCacheWriter sink(written);
        BinaryWriteTransfer transfer(0, c.target);
        transfer.GetCachedWriter().InitWrite(sink);
        clip->VirtualTransferWrite(transfer);
        // The writer is cached, so the bytes are compared only after the write has been completed
        // successfully.
        ASSERT_TRUE(transfer.GetCachedWriter().CompleteWriting()) << c.target;
        const std::vector<uint8_t> bytes(written.begin(), written.end());
        EXPECT_EQ(bytes, c.expected.empty() ? std::vector<uint8_t>(full.begin(), full.end()) : c.expected)
            << c.target;
    }
}

// With load type 2 and a streamed resource image the array's place holds the size, then the
// offset of the audio in that file; the sound is made from that region. A region ending
// beyond 4 GiB is refused.
TEST_F(AudioClipTest, StreamedResourceRegion)
{
    const std::vector<uint8_t> wave = Wave16({100, -100, 200, -200});
    const std::string path = testing::TempDir() + "clip.resS";
    {
        FILE* file = fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        // Filler stands on both sides of the 52-byte WAV, which therefore occupies bytes 24 to 75
        // of a 100-byte file. A wrong offset would start on 0xEE bytes instead of the RIFF tag.
        const std::vector<uint8_t> before(24, 0xEE);
        fwrite(before.data(), 1, before.size(), file);
        fwrite(wave.data(), 1, wave.size(), file);
        fwrite(before.data(), 1, before.size(), file);
        fclose(file);
    }
    ResourceImage streamed(path.c_str(), true);
    ResourceImageGroup images;
    // The group holds a plain pointer, so the image has to outlive the reads in the loop.
    images.images[ResourceImageGroup::kResourceImageStreamed] = &streamed;
    struct Case
    {
        uint32_t size, offset;
        bool accepted;
    };
    // The refused region ends at 0xFFFFFF00 + 0x200 = 0x100000100. In 32 bits that sum wraps to
    // 0x100 and looks harmless, so the end must be computed in a wider type.
    const Case cases[] = {{uint32_t(wave.size()), 24, true}, {0x200, 0xFFFFFF00u, false}};
    for (const Case& c : cases)
    {
        // Name "s", format 0, type 20, 3-D, no hardware (aligned), load type 2, size, offset.
        std::vector<uint32_t> words = {1, 's', 0, 20, 1, 2, c.size, c.offset};
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        bytes.resize_initialized(words.size() * 4);
        // On a little-endian host the word 's' becomes the letter and three padding bytes, and the
        // flag word 1 becomes 3-D on, hardware off and two padding bytes. The 8 words make a
        // record of 32 bytes.
        std::memcpy(bytes.data(), words.data(), bytes.size());
        AudioClip* clip = NewClip();
        MemoryCacheReader source(bytes);
        BinaryReadTransfer transfer;
        transfer.GetCachedReader().InitRead(source, 0, bytes.size());
        // Has to come before the transfer, which looks up the streamed image to turn the offset
        // into a path.
        transfer.GetCachedReader().SetResourceImageGroup(images);
        LogCapture log;
        clip->VirtualTransferRead(transfer);
        // Holds for the refused region too: the reader must still consume the whole record, or
        // whatever follows it would be read from the wrong place.
        EXPECT_EQ(transfer.GetCachedReader().End(), bytes.size());
        EXPECT_EQ(clip->m_Stream, 2);
        EXPECT_TRUE(clip->GetAudioData().empty());
        if (!c.accepted)
        {
            EXPECT_EQ(log.Messages().size(), 1u);
            EXPECT_TRUE(clip->m_StreamedPath.empty());
            continue;
        }
        EXPECT_TRUE(log.Messages().empty());
        EXPECT_EQ(std::string(clip->m_StreamedPath.c_str()), path);
        EXPECT_EQ(clip->CalculateKitMode(), Mode(0x040080D2));
        // The record brought no audio bytes, so the sound is opened from the file region. The
        // count of 4 below comes from the 8 data bytes at 2 bytes a sample, with none of the
        // filler included.
        ASSERT_TRUE(clip->LoadSound());
        EXPECT_TRUE(clip->IsStream());
        EXPECT_EQ(clip->GetSampleCount(), 4u);
        EXPECT_NE(clip->CreateChannel(), nullptr);
    }
}
