// The audio source's per-frame channel update against its bare reads (a transform position
// and three curve evaluations per source), and one PlayOneShot against the bare kit play of a
// paused channel with eight attributes set. The kit runs in pull mode: no output thread.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/Kit/Channel.h"
#include "Runtime/Audio/Kit/System.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Player/TimeManager.h"

using namespace vexel::kit;

namespace
{
// Measures the audio source's update and one-shot play, each against a baseline that does only the
// underlying work. GetWorld() builds one shared set of managers, a clip made from ToneWave() and a
// listener; MakeSources() adds playing sources to that scene. The update pair walks equal sets of
// sources, while the play pair uses the same clip. Benchmarks that make sources stop them, so that
// voices from one run do not play on into the next.
constexpr const EngineSubsystem* kBenchmarkRows[] = {&kAudioSubsystem};

// Builds a complete WAV file in memory: a 44-byte header, then 4,410 mono 16-bit samples at 44,100
// Hz, which is 0.1 s of sound.
std::vector<uint8_t> ToneWave()
{
    const uint32_t frames = 4410;
    std::vector<uint8_t> out;
    // WAV fields are little-endian, so the low byte goes first whatever the host's byte order:
    // 44100 (0xAC44) becomes 44 AC 00 00.
    auto put32 = [&](uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            out.push_back(uint8_t(v >> (8 * i)));
    };
    auto put16 = [&](uint16_t v)
    {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field: 36 header bytes + 8,820 data bytes =
    // 8,856 for a file of 8,864 bytes.
    put32(36 + frames * 2);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(44100);
    // Bytes per second: 44,100 samples x 1 channel x 2 bytes. It has to agree with the rate, the
    // block size of 2 and the 16 bits around it.
    put32(88200);
    put16(2);
    put16(16);
    tag("data");
    put32(frames * 2);
    // A sawtooth that climbs from 0 to 9,900 in steps of 100 and restarts every 100 samples,
    // giving 441 Hz. The peak stays well inside the int16_t range.
    for (uint32_t i = 0; i < frames; ++i)
        put16(uint16_t(int16_t((i % 100) * 100)));
    return out;
}

// The runtime, the managers, a clip and a listener live for the whole program.
struct World
{
    AudioManager* manager = nullptr;
    TimeManager* time = nullptr;
    AudioClip* clip = nullptr;
    SceneBuilder scene;
};

// The world is allocated once and never deleted, so references to it and to its scene stay valid
// in every benchmark and no teardown runs at exit.
World& GetWorld()
{
    static World* world = []
    {
        StartSceneRuntime(kBenchmarkRows);
        auto* w = new World;
        w->time = static_cast<TimeManager*>(
            CreateObjectOfClass(ClassID::TimeManager, 0, kMemBaseObject, kCreateObjectDefault));
        w->time->SetCaptureFramerate(60);
        SetManagerPtrInContext(kTimeManagerIndex, w->time);
        w->manager = static_cast<AudioManager*>(
            CreateObjectOfClass(ClassID::AudioManager, 0, kMemBaseObject, kCreateObjectDefault));
        w->manager->Reset();
        // Set ahead of InitializeAudioSystem, so that the kit already starts in pull mode.
        w->manager->SetExtraInitFlags(kInitPullMode);
        SetManagerPtrInContext(kAudioManagerIndex, w->manager);
        w->manager->InitializeAudioSystem();
        w->manager->PostLoad(0);
        w->clip = static_cast<AudioClip*>(
            CreateObjectOfClass(ClassID::AudioClip, 0, kMemBaseObject, kCreateObjectDefault));
        w->clip->Reset();
        const std::vector<uint8_t> wave = ToneWave();
        w->clip->InitWithData(wave.data(), wave.size(), true, false, 0, false, 20, 0);
        GameObject& ear = w->scene.CreateGameObject("ear");
        w->scene.AddComponent(ear, ClassID::AudioListener);
        return w;
    }();
    return *world;
}

// Replaces whatever keys the curve had with a fall from 1 at time 0 to 0 at time 1, so that both
// update benchmarks evaluate curves of the same shape.
void SetTwoKeys(AnimationCurve& curve)
{
    curve.GetKeys().clear();
    curve.AddKey(Keyframe(0.0f, 1.0f));
    curve.AddKey(Keyframe(1.0f, 0.0f));
}

// Returns count looping sources that have been told to play, spaced one unit apart along x at z =
// 3. The scene owns them; the caller gets plain pointers and should stop the sources when done.
std::vector<AudioSource*> MakeSources(int count)
{
    World& world = GetWorld();
    std::vector<AudioSource*> sources;
    for (int i = 0; i < count; ++i)
    {
        GameObject& object = world.scene.CreateGameObject("source");
        object.GetTransform()->SetPosition(Vector3f(float(i), 0.0f, 3.0f));
        auto& source = world.scene.AddComponent<AudioSource>(object, ClassID::AudioSource);
        source.SetPlayOnAwake(false);
        source.SetClip(world.clip);
        // Looping matters because the clip lasts only 0.1 s: without it a source could run out
        // during the measurement.
        source.SetLoop(true);
        SetTwoKeys(source.GetPanLevelCurve());
        SetTwoKeys(source.GetSpreadCurve());
        source.Play();
        sources.push_back(&source);
    }
    // One manager update runs before the sources are handed out, so this first pass is not timed.
    world.manager->Update();
    return sources;
}

void BM_SourceUpdate(benchmark::State& state)
{
    const std::vector<AudioSource*> sources = MakeSources(int(state.range(0)));
    for (auto _ : state)
        for (AudioSource* source : sources)
            source->Update();
    for (AudioSource* source : sources)
        source->Stop(true);
}
BENCHMARK(BM_SourceUpdate)->Arg(100);

void BM_SourceUpdateBaseline(benchmark::State& state)
{
    const std::vector<AudioSource*> sources = MakeSources(int(state.range(0)));
    for (auto _ : state)
        for (AudioSource* source : sources)
        {
            const Vector3f position = source->GetGameObject().GetTransform()->GetPosition();
            // Positions 0 to 99 give t from 0 to 0.198, inside the 0 to 1 span of the keys set by
            // SetTwoKeys.
            const float t = position.x / 500.0f;
            benchmark::DoNotOptimize(source->GetRolloffCurve().Evaluate(t));
            benchmark::DoNotOptimize(source->GetPanLevelCurve().Evaluate(t));
            benchmark::DoNotOptimize(source->GetSpreadCurve().Evaluate(t));
        }
    for (AudioSource* source : sources)
        source->Stop(true);
}
BENCHMARK(BM_SourceUpdateBaseline)->Arg(100);

void BM_PlayOneShot(benchmark::State& state)
{
    // The temporary vector dies after this line, but the source belongs to the scene, so the
    // reference stays good.
    AudioSource& source = *MakeSources(1)[0];
    source.Stop(true);
    for (auto _ : state)
    {
        source.PlayOneShot(*GetWorld().clip, 0.5f);
        // Stopping is untimed and happens every round, so one-shots do not pile up and each play
        // starts from the same state.
        state.PauseTiming();
        source.Stop(true);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlayOneShot);

void BM_KitPlayPausedOnly(benchmark::State& state)
{
    World& world = GetWorld();
    System& system = *world.manager->GetSystem();
    Sound* sound = world.clip->GetSound();
    const Vector position{1.0f, 0.0f, 3.0f};
    const Vector still{0.0f, 0.0f, 0.0f};
    for (auto _ : state)
    {
        Channel* channel = nullptr;
        // The third argument starts the channel paused, so the eight setters below act before
        // anything is heard.
        system.playSound(-1, sound, true, &channel);
        channel->setVolume(0.5f);
        channel->setFrequency(44100.0f);
        channel->setPriority(128);
        channel->set3DMinMaxDistance(1.0f, 500.0f);
        channel->setPan(0.0f);
        channel->set3DDopplerLevel(1.0f);
        channel->setMute(false);
        channel->set3DAttributes(&position, &still);
        // The channel is given back each round, outside the timing; otherwise every iteration
        // would hold one more.
        state.PauseTiming();
        channel->stop();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_KitPlayPausedOnly);
} // namespace
