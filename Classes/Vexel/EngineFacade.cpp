#include "Classes/Vexel/EngineFacade.h"

#include "Runtime/Core/Utilities/NeverDestroyed.h"
#include "Runtime/Platform/Device/DisplayList.h"
#include "Runtime/Platform/Device/ScreenManagerIPhone.h"
#include "Runtime/Platform/Shell/EngineEntryPoints.h"
#include "Runtime/Platform/Shell/ScreenEntryPoints.h"

namespace
{
class EngineEntryPointFacade final : public EngineFacade
{
public:
    void StartEngineWithoutGraphics(core::string_view bundlePath) override
    {
        ::StartEngineWithoutGraphics(bundlePath);
    }
    void StartEngineGraphics() override { ::StartEngineGraphics(); }
    void LoadFirstScene() override { ::LoadFirstScene(); }
    void RunPlayerFrame() override { ::RunPlayerFrame(); }
    void RunLastFrameBeforePause() override { ::RunLastFrameBeforePause(); }
    void UpdateFrameInput() override { ::UpdateFrameInput(); }
    void SetPlayerPaused(bool paused) override { ::SetPlayerPaused(paused); }
    void ShutdownPlayer() override { ::ShutdownPlayer(); }
    int32_t DisplayLinkFrameRate() override { return ::DisplayLinkFrameRate(); }
    int32_t GetRequestedOrientation() override { return ::GetRequestedOrientation(); }
    void UpdateDisplayList(std::span<void* const> screens) override { ::UpdateDisplayList(screens); }
    void StopFullScreenMovie() override {}
};
} // namespace

EngineFacade& GetEngineFacade()
{
    static NeverDestroyed<EngineEntryPointFacade> facade;
    return facade.Get();
}
