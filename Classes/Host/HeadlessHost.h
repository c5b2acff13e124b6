#pragma once

// The host without a display: a surfaceless EGL context (a pbuffer of the drawable's size
// where the driver has none), a virtual clock (exactly 1/60 s per refresh, no sleeping) or the
// real one (a 60 Hz timer, as a display would refresh), and the application active as soon as
// it has launched. Life-cycle events, touches and keys at given refreshes come from an input
// script (the player's --input). Main thread.

#include "Classes/Host/AppHost.h"
#include "Classes/Host/HostInputScript.h"

class HeadlessHost final : public AppHost
{
public:
    HeadlessHost(int32_t drawableWidth, int32_t drawableHeight, HostInputScript script = {},
                 RefreshClock::Mode clockMode = RefreshClock::Mode::kVirtual);

    int CreateMainContext(int clientVersion) override;
    void ShowSplashImage(const uint8_t*, uint32_t, uint32_t) override {}

protected:
    void Started() override;
    void DrawableResized() override;

private:
    void RunScriptEvents();

    HostInputScript m_Script;
    size_t m_NextEvent = 0;
};
