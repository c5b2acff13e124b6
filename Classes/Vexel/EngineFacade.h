#pragma once

// What the application controller drives: the engine's entry points for the shell and the
// engine-side services its steps call, behind one interface so that tests drive the
// controller with a recording fake. GetEngineFacade is the engine's own. Main thread.

#include <cstdint>
#include <span>

#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Platform/Device/ScreenManagerIPhone.h"
#include "Runtime/Platform/Shell/RenderSurfaceEntryPoints.h"

class EngineFacade
{
public:
    virtual ~EngineFacade() = default;

    // Runtime/Platform/Shell/EngineEntryPoints.h.
    virtual void StartEngineWithoutGraphics(core::string_view bundlePath) = 0;
    virtual void StartEngineGraphics() = 0;
    virtual void LoadFirstScene() = 0;
    virtual void RunPlayerFrame() = 0;
    virtual void RunLastFrameBeforePause() = 0;
    virtual void UpdateFrameInput() = 0;
    // Runtime/Platform/Shell/InputEntryPoints.h.
    virtual void SetHostKeyState(core::string_view keyName, bool down) = 0;
    virtual void AddHostInputText(core::string_view text) = 0;
    virtual void AddHostScrollDelta(float steps) = 0;
    virtual void SetPlayerPaused(bool paused) = 0;
    virtual void ShutdownPlayer() = 0;
    // Runtime/Platform/Shell/ScreenEntryPoints.h.
    virtual int32_t DisplayLinkFrameRate() = 0;
    // The orientation last requested from the screen manager (1-4, 5 automatic).
    virtual int32_t GetRequestedOrientation() = 0;
    // Tells the scripts which displays exist (Runtime/Platform/Device/DisplayList.h).
    virtual void UpdateDisplayList(std::span<void* const> screens) = 0;
    // The screen manager's reports and queries (Runtime/Platform/Device/ScreenManagerIPhone.h).
    virtual void UpdateSurfaceSize(int32_t width, int32_t height, int32_t orientation) = 0;
    virtual void SetRenderedSize(int32_t width, int32_t height) = 0;
    virtual ScreenSize GetRequestedRenderSize() = 0;
    virtual ScreenSize GetSystemSurfaceSize() = 0;
    // The settings a surface is built with (Runtime/Platform/Shell/ScreenEntryPoints.h).
    virtual bool Use32BitDisplayBuffer() = 0;
    virtual bool Use24BitDepthBuffer() = 0;
    virtual int32_t QualityAntiAliasing() = 0;
    virtual bool IsOrientationAllowed(int32_t orientationBit) = 0;
    // Waits for the graphics device's work to finish; nothing without a device.
    virtual void FinishGPUWork() = 0;
    // Stops the full-screen movie that plays, if any (Classes/Vexel/MoviePlayerContext.h).
    virtual void StopFullScreenMovie() = 0;
    // Before a screen's surfaces go: the cameras rendering into them draw to the screen again
    // (Runtime/Platform/Shell/RenderSurfaceEntryPoints.h).
    virtual void DetachCamerasFromSurface(RenderSurfaceHandle color, RenderSurfaceHandle depth) = 0;
};

EngineFacade& GetEngineFacade();
