#pragma once

// What the application controller's tests share: a recording engine fake that keeps every call
// and the shell's console lines in one list, the shell on the headless host's run loop, a
// rotation observer, and EXPECT_IN_CHILD: the display manager and the shell's callback tables
// are one-way per process, so each case runs in a child process that reports its first failed
// check on stderr and exits with status 1.

#include <EGL/egl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <thread>

#include <string>
#include <vector>

#include "Classes/AdBanner/AdBannerEntryPoints.h"
#include "Classes/AdBanner/AdViewController.h"
#include "Classes/Host/HeadlessHost.h"
#include "Classes/UI/ActivityIndicator.h"
#include "Classes/UI/KeyboardDelegate.h"
#include "Classes/UI/WebViewController.h"
#include "Classes/Vexel/AppController.h"
#include "Classes/Vexel/DisplayManager.h"
#include "Classes/Vexel/EngineFacade.h"
#include "Classes/Vexel/MoviePlayerContext.h"
#include "Classes/Vexel/NotificationCenter.h"
#include "Classes/Vexel/PropertyList.h"
#include "Classes/Vexel/RenderPluginDelegate.h"
#include "Classes/Vexel/VexelVideoViewController.h"
#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Testing/ChildCheck.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/ScopedEnvironment.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/GfxDevice/GLES/FramePresented.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles30/GfxDeviceGLES30.h"
#include "Runtime/Graphics/Textures/ScreenManager.h"
#include "Runtime/Platform/Device/TouchSlots.h"
#include "Runtime/Platform/DeviceSettings.h"
#include "Runtime/Platform/MotionSensors.h"
#include "Runtime/Platform/OSVersionFlags.h"
#include "Runtime/Platform/PlatformObject.h"
#include "Runtime/Platform/ReceivedNotifications.h"
#include "Runtime/Platform/RemoteNotificationRegistration.h"
#include "Runtime/Platform/Shell/ScreenEntryPoints.h"
#include "Runtime/Player/Engine/ApplicationPlayerServices.h"
#include "Runtime/Player/Engine/PlayerStartup.h"
#include "Runtime/Player/Engine/ShellCallbackHooks.h"
#include "Runtime/Scripting/CoreBindings/AdvertisementPlayerHooks.h"
#include "Runtime/Scripting/CoreBindings/OnScreenKeyboardHooks.h"
#include "Runtime/Scripting/GraphicsBindings/DisplayScriptHooks.h"

namespace
{
using Events = std::vector<std::string>;

constexpr Screen kScreen{.pixelWidth = 640, .pixelHeight = 1136, .scale = 2.0f};

// Records every call, and the shell's console lines in between, in one list. Its graphics
// start calls the shell back as the engine's does; its frames present as a device does.
class RecordingEngine final : public EngineFacade
{
public:
    void StartEngineWithoutGraphics(core::string_view bundlePath) override
    {
        Note("StartEngineWithoutGraphics " + std::string(bundlePath));
    }
    void StartEngineGraphics() override
    {
        Note("device");
        HookSlot<ShellCallbackHooks>::Get().graphicsInitialized();
        Note("callbackGfxInited");
        Note("PlayerInitEngineGraphics");
        Note("motion");
        Note("InitTouchSlots");
    }
    void LoadFirstScene() override { Note("LoadFirstScene"); }
    void RunPlayerFrame() override
    {
        Note("RunPlayerFrame");
        PresentScreenFrame(m_Frame, GfxDeviceStats{});
    }
    void RunLastFrameBeforePause() override
    {
        Note("RunLastFrameBeforePause");
        PresentScreenFrame(m_Frame, GfxDeviceStats{});
    }
    void UpdateFrameInput() override { Note("UpdateFrameInput"); }
    void SetHostKeyState(core::string_view keyName, bool down) override
    {
        Note("SetHostKeyState " + std::string(keyName) + (down ? " down" : " up"));
    }
    void AddHostInputText(core::string_view text) override { Note("AddHostInputText " + std::string(text)); }
    void AddHostScrollDelta(float steps) override { Note("AddHostScrollDelta " + std::to_string(steps)); }
    void SetPlayerPaused(bool paused) override
    {
        Note(paused ? "SetPlayerPaused true" : "SetPlayerPaused false");
    }
    void ShutdownPlayer() override { Note("ShutdownPlayer"); }
    int32_t DisplayLinkFrameRate() override
    {
        return rawFrameRate != 0 ? rawFrameRate : ::DisplayLinkFrameRate();
    }
    int32_t GetRequestedOrientation() override { return requestedOrientation; }
    void UpdateDisplayList(std::span<void* const> screens) override
    {
        Note("UpdateDisplayList " + std::to_string(screens.size()));
        displayList.assign(screens.begin(), screens.end());
    }
    void StopFullScreenMovie() override { Note("StopFullScreenMovie"); }
    void DetachCamerasFromSurface(RenderSurfaceHandle color, RenderSurfaceHandle depth) override
    {
        Note(std::string("DetachCamerasFromSurface") + (color != nullptr ? " color" : "") +
             (depth != nullptr ? " depth" : ""));
    }
    // The screen manager's state as the engine keeps it, without a requested size.
    void UpdateSurfaceSize(int32_t width, int32_t height, int32_t orientation) override
    {
        system = {width, height};
        surfaceOrientation = orientation;
    }
    void SetRenderedSize(int32_t width, int32_t height) override
    {
        Note("SetRenderedSize " + std::to_string(width) + "x" + std::to_string(height));
    }
    ScreenSize GetRequestedRenderSize() override { return system; }
    ScreenSize GetSystemSurfaceSize() override { return system; }
    bool Use32BitDisplayBuffer() override { return use32BitDisplayBuffer; }
    bool Use24BitDepthBuffer() override { return use24BitDepthBuffer; }
    int32_t QualityAntiAliasing() override { return 0; }
    bool IsOrientationAllowed(int32_t orientationBit) override
    {
        return (allowedOrientations & orientationBit) != 0;
    }
    void FinishGPUWork() override { Note("FinishGPUWork"); }

    void Record(const char* what) { Note(what); }

    // What was heard since the last call, console lines included.
    Events Take()
    {
        Note(nullptr);
        Events taken;
        taken.swap(m_Events);
        return taken;
    }

    // Bypasses the entry point's clamp when not 0.
    int32_t rawFrameRate = 0;
    int32_t requestedOrientation = 5;
    int32_t allowedOrientations = 15;
    ScreenSize system;
    int32_t surfaceOrientation = 0;
    std::vector<void*> displayList;
    bool use32BitDisplayBuffer = false;
    bool use24BitDepthBuffer = false;

private:
    void Note(const std::string& what) { Note(what.c_str()); }
    void Note(const char* what)
    {
        const std::vector<CapturedConsoleText> texts = m_Capture.ConsoleTexts();
        for (; m_ConsoleSeen < texts.size(); ++m_ConsoleSeen)
            m_Events.push_back(texts[m_ConsoleSeen].text.substr(0, texts[m_ConsoleSeen].text.size() - 1));
        if (what != nullptr)
            m_Events.push_back(what);
    }

    LogCapture m_Capture;
    size_t m_ConsoleSeen = 0;
    Events m_Events;
    GfxFrameStats m_Frame;
};

struct Shell
{
    explicit Shell(const BundleInterfaceInfo& info = {}) : controller(host, engine, kScreen, "/bundle", info)
    {
    }

    HeadlessHost host{kScreen.pixelWidth, kScreen.pixelHeight};
    RecordingEngine engine;
    AppController controller;

    // With nothing else to do, each pass counts one refresh of the virtual clock.
    void RunPass() { host.GetRunLoop().RunOnePass(); }
    int32_t Presents() { return controller.GetMainDisplay()->GetPresentCount(); }

    // Launched, active and one pass on: the engine is started and the display link made.
    void Start()
    {
        controller.DidFinishLaunching({});
        controller.DidBecomeActive();
        RunPass();
        engine.Take();
    }
};

#define EXPECT_IN_CHILD(body)                                                                                \
    EXPECT_EXIT(                                                                                             \
        {                                                                                                    \
            body;                                                                                            \
            std::_Exit(0);                                                                                   \
        },                                                                                                   \
        testing::ExitedWithCode(0), "")

// Records the rotation notifications in the engine's list.
struct RotationObserver
{
    explicit RotationObserver(RecordingEngine& engine)
    {
        for (const char* name : {kVexelViewWillRotate, kVexelViewDidRotate})
            tokens.push_back(NotificationCenter::Default().AddObserver(
                name, [&engine, name](const Notification&) { engine.Record(name); }));
    }
    ~RotationObserver()
    {
        for (int token : tokens)
            NotificationCenter::Default().RemoveObserver(token);
    }
    std::vector<int> tokens;
};
} // namespace
