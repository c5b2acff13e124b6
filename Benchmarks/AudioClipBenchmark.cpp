// Sample access and loading of audio clips against their bare peers: 1 M 16-bit samples read
// into floats beside a memcpy of the same output bytes, and 10 s of 44.1 kHz stereo Ogg
// Vorbis decoded on a clip's load beside bare ov_read of the same stream. The kit runs in
// pull mode: no output thread.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/Kit/System.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Player/PlayerClasses.h"

namespace
{
constexpr int kRate = 44100;
// 1,048,576 samples: 2 MiB as 16-bit input and 4 MiB as float output.
constexpr size_t kSamples = 1 << 20;

constexpr const EngineSubsystem* kBenchmarkRows[] = {&kAudioSubsystem};

// Builds a mono 16-bit PCM WAVE image in memory: a 44-byte header followed by the samples.
std::vector<uint8_t> Wave16(const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> out;
    // Writes the low byte first, as RIFF requires, whatever the machine's own order: 44100 is
    // 0xAC44, so put(44100, 4) appends 44 AC 00 00.
    auto put = [&](uint32_t v, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            out.push_back(uint8_t(v >> (8 * i)));
    };
    const uint32_t bytes = uint32_t(samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8-byte tag and length, hence 44 - 8 = 36 plus the data. For
    // 1,048,576 samples that is 36 + 2,097,152 = 2,097,188.
    put(36 + bytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    // The 16-byte format chunk: PCM (1), one channel, sample rate, bytes per second (88,200),
    // bytes per frame (2) and bits per sample (16). The middle values follow from the others and
    // must change with them.
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(kRate, 4);
    put(kRate * 2, 4);
    put(2, 2);
    put(16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put(bytes, 4);
    const size_t header = out.size();
    out.resize(header + bytes);
    // Samples are copied as they lie in memory, which gives the little-endian order WAVE needs on
    // a little-endian machine.
    std::memcpy(out.data() + header, samples.data(), bytes);
    return out;
}

// 10 s of a stereo chord, encoded at quality 0.4.
std::vector<uint8_t> StereoVorbis()
{
    const int frames = 10 * kRate;
    vorbis_info info;
    vorbis_info_init(&info);
    vorbis_encode_init_vbr(&info, 2, kRate, 0.4f);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 7);
    std::vector<uint8_t> out;
    ogg_page page;
    // A page's pointers refer to memory owned by the stream and hold only until the next call on
    // it, so both parts are copied out at once.
    auto append = [&]()
    {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    // Flushing forces the three header packets out even though they do not fill a page, so the
    // audio begins on a fresh page as Vorbis in Ogg demands.
    while (ogg_stream_flush(&stream, &page))
        append();
    int done = 0;
    bool eos = false;
    while (!eos)
    {
        // 441,000 frames make 430 chunks of 1,024 and a last one of 680. The next pass then gets
        // 0, and writing 0 frames tells the encoder that the input has ended.
        const int chunk = std::min(1024, frames - done);
        if (chunk == 0)
            vorbis_analysis_wrote(&dsp, 0);
        else
        {
            float** buffer = vorbis_analysis_buffer(&dsp, chunk);
            for (int i = 0; i < chunk; ++i)
            {
                // Time comes from the absolute frame number, so the sines run on without a jump
                // where one chunk meets the next. The peak stays within 0.3 + 0.1 = 0.4, well
                // below clipping.
                const double t = double(done + i) / kRate;
                buffer[0][i] =
                    float(0.3 * std::sin(2 * M_PI * 440.0 * t) + 0.1 * std::sin(2 * M_PI * 660.0 * t));
                buffer[1][i] =
                    float(0.3 * std::sin(2 * M_PI * 554.0 * t) + 0.1 * std::sin(2 * M_PI * 880.0 * t));
            }
            vorbis_analysis_wrote(&dsp, chunk);
            done += chunk;
        }
        // The encoder buffers its input, so one chunk may yield no block or several; the loop
        // drains what is ready before more is written.
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet))
            {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page))
                {
                    append();
                    // The end mark appears on the last page, after the zero-length write has been
                    // drained. That ends the outer loop, so no packets are left behind in the
                    // stream.
                    eos = ogg_page_eos(&page) != 0;
                }
            }
        }
    }
    // Cleared in the reverse order of set-up, because the block refers to the analysis state and
    // that state to the info, which must go last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// The runtime and a pull-mode audio manager live for the whole program.
struct World
{
    AudioManager* manager = nullptr;
    // Encoded once and shared by the clip load and the bare decode, so both work on identical
    // bytes.
    std::vector<uint8_t> ogg;
};

// Built on the first call and never deleted, so no destructor runs at exit while the engine's own
// globals are going away.
World& GetWorld()
{
    static World* world = []
    {
        StartSceneRuntime(kBenchmarkRows);
        auto* w = new World;
        w->manager = static_cast<AudioManager*>(
            CreateObjectOfClass(ClassID::AudioManager, 0, kMemBaseObject, kCreateObjectDefault));
        w->manager->Reset();
        // Has to come before InitializeAudioSystem, which would otherwise start without pull mode.
        w->manager->SetExtraInitFlags(vexel::kit::kInitPullMode);
        SetManagerPtrInContext(kAudioManagerIndex, w->manager);
        w->manager->InitializeAudioSystem();
        w->manager->PostLoad(0);
        w->ogg = StereoVorbis();
        return w;
    }();
    return *world;
}

// The caller owns the clip and ends it with DeleteObject, as the benchmarks here do.
AudioClip* NewClip()
{
    auto* clip = static_cast<AudioClip*>(
        CreateObjectOfClass(ClassID::AudioClip, 0, kMemBaseObject, kCreateObjectDefault));
    clip->Reset();
    return clip;
}

void BM_ClipGetData16(benchmark::State& state)
{
    // Called for its effect alone: the runtime and audio manager must exist before a clip is
    // created.
    GetWorld();
    std::vector<int16_t> samples(kSamples);
    // A cheap sawtooth from 0 to 32,767: the mask keeps the value within int16_t, so sample 886
    // gives 32,782 & 0x7FFF = 14.
    for (size_t i = 0; i < kSamples; ++i)
        samples[i] = int16_t((i * 37) & 0x7FFF);
    const std::vector<uint8_t> wave = Wave16(samples);
    AudioClip* clip = NewClip();
    if (!clip->InitWithData(wave.data(), wave.size(), false, false, 1, false, 20, 0))
    {
        state.SkipWithError("the clip did not load");
        return;
    }
    std::vector<float> out(kSamples);
    for (auto _ : state)
    {
        clip->GetData(out.data(), int(kSamples), 0);
        benchmark::DoNotOptimize(out.data());
        // Together with DoNotOptimize this makes the compiler treat the output as read, so the
        // writes cannot be dropped.
        benchmark::ClobberMemory();
    }
    // Counts the float output, 4 MiB an iteration, just as BM_Memcpy does, so the two rates
    // compare directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSamples * sizeof(float)));
    DeleteObject(clip);
}
BENCHMARK(BM_ClipGetData16);

// The same output bytes, copied.
void BM_Memcpy(benchmark::State& state)
{
    std::vector<float> in(kSamples, 0.25f);
    std::vector<float> out(kSamples);
    for (auto _ : state)
    {
        std::memcpy(out.data(), in.data(), kSamples * sizeof(float));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSamples * sizeof(float)));
}
BENCHMARK(BM_Memcpy);

// Creating and deleting the clip are timed along with the decode, since a load from script or
// scene pays for an object too.
void BM_ClipLoadOgg(benchmark::State& state)
{
    const std::vector<uint8_t>& ogg = GetWorld().ogg;
    for (auto _ : state)
    {
        AudioClip* clip = NewClip();
        // Accepts a clip up to 2,048 frames short of the full 441,000, so 438,952 is the least
        // that passes. The check guards against timing a load that stopped early.
        if (!clip->InitWithData(ogg.data(), ogg.size(), false, false, 0, false, 14, 0) ||
            clip->GetSampleCount() < unsigned(10 * kRate - 2048))
            state.SkipWithError("the clip did not decode");
        DeleteObject(clip);
    }
}
BENCHMARK(BM_ClipLoadOgg)->Unit(benchmark::kMillisecond);

// A read cursor over bytes it does not own; they must outlive the decoder that reads through it.
struct MemoryOgg
{
    const std::vector<uint8_t>* bytes;
    size_t at = 0;
};

// Follows fread's contract: copies what is left, up to the request, and returns whole items. With
// 3,000 bytes left, a request for 8,192 items of 1 byte returns 3,000 and the next returns 0,
// which the decoder takes as the end.
size_t ReadOgg(void* buffer, size_t size, size_t count, void* source)
{
    auto* ogg = static_cast<MemoryOgg*>(source);
    const size_t n = std::min(size * count, ogg->bytes->size() - ogg->at);
    std::memcpy(buffer, ogg->bytes->data() + ogg->at, n);
    ogg->at += n;
    return size ? n / size : 0;
}

// The bare decode: ov_read of the same stream into 16-bit samples.
void BM_OvReadRaw(benchmark::State& state)
{
    const std::vector<uint8_t>& ogg = GetWorld().ogg;
    // Four bytes a frame (two 16-bit channels), with room for 4,096 frames beyond the expected
    // 441,000.
    std::vector<char> pcm(size_t(10 * kRate + 4096) * 4);
    for (auto _ : state)
    {
        MemoryOgg source{&ogg};
        // Without seek and tell callbacks the decoder treats the stream as unseekable and reads it
        // straight through, and without a close callback it leaves the source alone.
        const ov_callbacks callbacks = {&ReadOgg, nullptr, nullptr, nullptr};
        OggVorbis_File file;
        if (ov_open_callbacks(&source, &file, nullptr, 0, callbacks) != 0)
        {
            state.SkipWithError("the stream did not open");
            break;
        }
        size_t at = 0;
        int section = 0;
        long got = 0;
        // Asks for little-endian, 2-byte, signed samples. The request shrinks to the space left,
        // so a read cannot pass the end of the buffer, and both end of stream (0) and an error
        // (negative) stop the loop.
        while ((got = ov_read(&file, pcm.data() + at, int(std::min<size_t>(4096, pcm.size() - at)), 0, 2, 1,
                              &section)) > 0)
            at += size_t(got);
        benchmark::DoNotOptimize(pcm.data());
        ov_clear(&file);
    }
}
BENCHMARK(BM_OvReadRaw)->Unit(benchmark::kMillisecond);
} // namespace
