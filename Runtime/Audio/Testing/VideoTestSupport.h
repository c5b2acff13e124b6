#pragma once

// What the video texture tests share: the program's start-up (the object model with the audio
// row, and the screen manager, whose orientation the camera's rotation reads) and a recording
// null device in place of the real one, without non-power-of-two textures unless a test says
// otherwise.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/ScreenManager.h"

// One per program: added with testing::AddGlobalTestEnvironment.
class VideoTextureEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        static constexpr const EngineSubsystem* kRows[] = {&kAudioSubsystem};
        StartSceneRuntime(kRows);
        CreateScreenManager();
    }
    void TearDown() override
    {
        DestroyScreenManager();
        StopSceneRuntime();
    }
};

class VideoDeviceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_SavedCaps = caps;
        caps.npotSupport = 0;
        SetGfxDevice(&device);
        device.SetRecordingCalls(true);
    }
    void TearDown() override
    {
        SetGfxDevice(nullptr);
        caps = m_SavedCaps;
    }

    // The device's calls whose text starts with `name` followed by "(".
    std::vector<std::string> Calls(const char* name) const
    {
        std::vector<std::string> calls;
        const std::string prefix = std::string(name) + "(";
        for (const core::string& call : device.GetRecordedCalls())
            if (call.rfind(prefix.c_str(), 0) == 0)
                calls.emplace_back(call.c_str());
        return calls;
    }

    NullGfxDevice device;
    GraphicsCaps& caps = GetGraphicsCaps();

private:
    GraphicsCaps m_SavedCaps;
};
