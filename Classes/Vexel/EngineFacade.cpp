/*
 * Forwards calls on the engine interface to the global engine functions of the same names, adding
 * no state of its own. FinishGPUWork is the exception and talks to the graphics device directly.
 * Callers such as the display manager take the interface by reference, so they also work with
 * another implementation of it.
 */
#include "Classes/Vexel/EngineFacade.h"

#include "Classes/Vexel/MoviePlayerContext.h"
#include "Runtime/Core/Utilities/NeverDestroyed.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Platform/Device/DisplayList.h"
#include "Runtime/Platform/Device/ScreenManagerIPhone.h"
#include "Runtime/Platform/Shell/EngineEntryPoints.h"
#include "Runtime/Platform/Shell/InputEntryPoints.h"
#include "Runtime/Platform/Shell/ScreenEntryPoints.h"

namespace
{
class EngineEntryPointFacade final : public EngineFacade
{
public:
    // The leading :: is needed here and in the other forwarders. Without it the name would resolve
    // to the member itself, and the call would recurse without end.
    void StartEngineWithoutGraphics(core::string_view bundlePath) override
    {
        ::StartEngineWithoutGraphics(bundlePath);
    }
    void StartEngineGraphics() override { ::StartEngineGraphics(); }
    void LoadFirstScene() override { ::LoadFirstScene(); }
    void RunPlayerFrame() override { ::RunPlayerFrame(); }
    void RunLastFrameBeforePause() override { ::RunLastFrameBeforePause(); }
    void UpdateFrameInput() override { ::UpdateFrameInput(); }
    void SetHostKeyState(core::string_view keyName, bool down) override { ::SetHostKeyState(keyName, down); }
    void AddHostInputText(core::string_view text) override { ::AddHostInputText(text); }
    void AddHostScrollDelta(float steps) override { ::AddHostScrollDelta(steps); }
    void SetPlayerPaused(bool paused) override { ::SetPlayerPaused(paused); }
    void ShutdownPlayer() override { ::ShutdownPlayer(); }
    void DetachCamerasFromSurface(RenderSurfaceHandle color, RenderSurfaceHandle depth) override
    {
        ::DetachCamerasFromSurface(color, depth);
    }
    int32_t DisplayLinkFrameRate() override { return ::DisplayLinkFrameRate(); }
    int32_t GetRequestedOrientation() override { return ::GetRequestedOrientation(); }
    // The span is handed on without copying its elements here. DisplayManager passes a view of a
    // local vector, so that storage lasts only until its update function returns.
    void UpdateDisplayList(std::span<void* const> screens) override { ::UpdateDisplayList(screens); }
    void UpdateSurfaceSize(int32_t width, int32_t height, int32_t orientation) override
    {
        ::UpdateSurfaceSize(width, height, orientation);
    }
    void SetRenderedSize(int32_t width, int32_t height) override { ::SetRenderedSize(width, height); }
    ScreenSize GetRequestedRenderSize() override { return ::GetRequestedRenderSize(); }
    ScreenSize GetSystemSurfaceSize() override { return ::GetSystemSurfaceSize(); }
    bool Use32BitDisplayBuffer() override { return ::Use32BitDisplayBuffer(); }
    bool Use24BitDepthBuffer() override { return ::Use24BitDepthBuffer(); }
    int32_t QualityAntiAliasing() override { return ::QualityAntiAliasing(); }
    bool IsOrientationAllowed(int32_t orientationBit) override
    {
        return ::IsOrientationAllowed(orientationBit);
    }
    void FinishGPUWork() override
    {
        // With no graphics device there is nothing to wait for, and the call does nothing.
        if (GfxDevice* device = GetGfxDevice())
            device->FinishRendering();
    }
    void StopFullScreenMovie() override { ::StopFullScreenMovie(); }
};
} // namespace

EngineFacade& GetEngineFacade()
{
    // Built on the first call and shared by all later ones, so the returned reference may be kept.
    static NeverDestroyed<EngineEntryPointFacade> facade;
    return facade.Get();
}
