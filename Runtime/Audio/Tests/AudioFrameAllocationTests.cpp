// The audio manager's frame (pending starts, listeners, sources, reverb zones, the kit's
// update) allocates nothing once its sources play: the per-frame walks reuse their storage.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/Testing/AudioTestSupport.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Testing/AllocationCounter.h"

TEST(AudioFrameAllocations, ASteadyFrameWithPlayingSourcesAllocatesNothing)
{
    if (!AllocationCountingAvailable())
        GTEST_SKIP() << "allocation counting is not available in this build";
    AudioManager* manager = nullptr;
    ASSERT_TRUE(StartPullModeAudioManager(manager));
    std::vector<AudioClip*> clips;
    {
        auto scene = std::make_unique<SceneBuilder>();
        GameObject& ear = scene->CreateGameObject("ear");
        scene->AddComponent<AudioListener>(ear, ClassID::AudioListener);
        for (int i = 0; i < 24; ++i)
        {
            clips.push_back(FloatClip(std::vector<float>(44100, 0.1f), 1, 44100, i % 2 == 0));
            GameObject& object = scene->CreateGameObject("speaker");
            auto& source = scene->AddComponent<AudioSource>(object, ClassID::AudioSource);
            source.SetPlayOnAwake(false);
            source.SetClip(clips.back());
            source.SetLoop(true);
            source.Play();
        }
        for (int frame = 0; frame < 3; ++frame)
            manager->Update();
        const uint64_t before = GetAllocationCount();
        for (int frame = 0; frame < 100; ++frame)
            manager->Update();
        EXPECT_EQ(GetAllocationCount() - before, 0u);
    }
    for (AudioClip* clip : clips)
        DeleteObject(clip);
    manager->CloseAudioSystem();
    SetManagerPtrInContext(kAudioManagerIndex, nullptr);
    DeleteObject(manager);
}

// Pooled objects with sources are woken, play a one-shot and are put to sleep every few
// frames: once warm, neither the wake (the source's mix groups) nor the one-shot records ask
// for memory.
TEST(AudioFrameAllocations, PooledSourcesWokenForOneShotsAllocateNothingOnceWarm)
{
    if (!AllocationCountingAvailable())
        GTEST_SKIP() << "allocation counting is not available in this build";
    AudioManager* manager = nullptr;
    ASSERT_TRUE(StartPullModeAudioManager(manager));
    AudioClip* clip = FloatClip(std::vector<float>(64, 0.1f), 1, 44100, false);
    AudioClip* longClip = FloatClip(std::vector<float>(44100, 0.1f), 1, 44100, false);
    {
        auto scene = std::make_unique<SceneBuilder>();
        GameObject& ear = scene->CreateGameObject("ear");
        scene->AddComponent<AudioListener>(ear, ClassID::AudioListener);
        std::vector<GameObject*> pooled;
        for (int i = 0; i < 4; ++i)
        {
            pooled.push_back(&scene->CreateGameObject("pooled"));
            scene->AddComponent<AudioSource>(*pooled.back(), ClassID::AudioSource).SetPlayOnAwake(false);
        }
        const auto frames = [&](int count)
        {
            for (int frame = 0; frame < count; ++frame)
            {
                GameObject& object = *pooled[static_cast<size_t>(frame) % pooled.size()];
                object.Activate();
                object.QueryComponent<AudioSource>()->PlayOneShot(*clip);
                manager->Update();
                manager->Update();
                object.Deactivate();
            }
        };
        frames(8);
        const uint64_t before = GetLabelledAllocationCount();
        frames(100);
        EXPECT_EQ(GetLabelledAllocationCount() - before, 0u);

        // A source made with its object holds four one-shot records from the start: its first
        // overlapping sounds take them.
        GameObject& fresh = scene->CreateGameObject("fresh");
        AudioSource& source = scene->AddComponent<AudioSource>(fresh, ClassID::AudioSource);
        source.SetPlayOnAwake(false);
        source.Stop(true);
        const uint64_t first = GetLabelledAllocationCount();
        for (int shot = 0; shot < 4; ++shot)
            source.PlayOneShot(*clip);
        manager->Update();
        EXPECT_EQ(GetLabelledAllocationCount() - first, 0u);

        // A fifth sound while four still play grows the records once, to one for each of the
        // kit's channels: however many sounds the mixer's pace leaves playing, the source asks
        // for nothing more.
        source.Stop(true);
        manager->Update();
        for (int shot = 0; shot < 4; ++shot)
            source.PlayOneShot(*longClip);
        const uint64_t fifth = GetLabelledAllocationCount();
        source.PlayOneShot(*longClip);
        const uint64_t grown = GetLabelledAllocationCount();
        EXPECT_GT(grown - fifth, 0u);
        for (int shot = 5; shot < 80; ++shot)
            source.PlayOneShot(*longClip);
        manager->Update();
        EXPECT_EQ(GetLabelledAllocationCount() - grown, 0u);
        source.Stop(true);
        manager->Update();
    }
    DeleteObject(longClip);
    DeleteObject(clip);
    manager->CloseAudioSystem();
    SetManagerPtrInContext(kAudioManagerIndex, nullptr);
    DeleteObject(manager);
}
