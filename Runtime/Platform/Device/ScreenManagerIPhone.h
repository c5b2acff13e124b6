#pragma once

// The device's screen manager. It reports the size the engine renders at, keeps a requested
// rendering resolution the right way round for the orientation, and records orientation
// requests for the shell, which does the rotating; it never rotates the screen itself.
//
// The sizes and orientations are process-wide: the shell reports the drawable's size
// (UpdateSurfaceSize) from its first layout on, before the engine and its screen manager
// exist. They start at 0. Orientation codes: 1 portrait, 2 portrait upside down, 3 landscape
// left, 4 landscape right, 5 automatic rotation. Main thread.

#include <cstdint>

#include "Runtime/Core/Objects/EngineSubsystem.h"
#include "Runtime/Graphics/Textures/ScreenManager.h"

struct ScreenSize
{
    int32_t width = 0;
    int32_t height = 0;
};

class ScreenManagerIPhone : public ScreenManager
{
public:
    // Stores the pending request, then the requested size: none when a component is not
    // positive, else turned to fit the requested orientation (the current one under
    // automatic rotation).
    void RequestResolution(int32_t width, int32_t height, bool fullScreen, int32_t refreshRate) override;
    // The shell owns the size; nothing to apply.
    bool SetResolutionImmediate(int32_t width, int32_t height, bool fullScreen, int32_t refreshRate) override;
    // The screen size at 60 Hz.
    Resolution GetCurrentResolution() const override;
    int32_t GetWidth() const override;
    int32_t GetHeight() const override;
    float GetDPI() const override;
    // 15 while the screen may sleep, else -1; any value but -1 lets it sleep.
    int32_t GetScreenTimeout() const override;
    void SetScreenTimeout(int32_t seconds) override;
    // Records the request and turns a requested size to fit it.
    void RequestOrientation(int32_t orientation) override;
    // The current orientation of the content.
    int32_t GetScreenOrientation() const override;
    // Only the shell rotates: prints a warning and changes nothing.
    void SetScreenOrientation(int32_t orientation) override;
};

// The subsystem row's install: the device's screen manager is the one CreateScreenManager
// makes (ScreenManagerHooks).
void InstallScreenManagerIPhone();
// The device screen's row of the engine's table: the hook, the manager made at engine start
// and deleted last.
extern const EngineSubsystem kDeviceScreenSubsystem;

// The shell's reports and queries.
// The drawable's size in pixels and the view's orientation: derives the current orientation
// from the aspect, turns a requested size to fit it and sets the screen size.
void UpdateSurfaceSize(int32_t width, int32_t height, int32_t orientation);
// The main surface's target size after a rebuild becomes the screen size and, while the
// render manager exists, its window rectangle.
void SetRenderedSize(int32_t width, int32_t height);
// The requested size, a component that is not positive replaced by the screen's.
ScreenSize GetRequestedRenderSize();
// The size the engine renders at, in pixels.
ScreenSize GetScreenSize();
// The drawable's size of the last UpdateSurfaceSize.
ScreenSize GetSystemSurfaceSize();
// 1-4, or 5 for automatic rotation; 0 before the first request.
int32_t GetRequestedOrientation();
