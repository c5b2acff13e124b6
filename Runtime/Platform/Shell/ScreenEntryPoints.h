#pragma once

// The screen and settings queries of the engine's entry points for the shell: engine state
// the shell reads while it lays out, rebuilds its surfaces and paces its frames. The screen's
// own reports and queries (UpdateSurfaceSize, SetRenderedSize, GetRequestedRenderSize,
// GetSystemSurfaceSize, GetRequestedOrientation) are the device screen manager's
// (Runtime/Platform/Device/ScreenManagerIPhone.h). Main thread, while the engine runs.

#include <cstdint>

// Logs "Requesting Resolution: %ux%u\n" and asks the screen manager for the size, full
// screen, at the display's own refresh rate.
void RequestMainRenderingResolution(uint32_t width, uint32_t height);
// Whether the screen manager allows the orientation bit (1 portrait, 2 upside down,
// 4 landscape left, 8 landscape right).
bool IsOrientationAllowed(int32_t orientationBit);

// The player settings of the same names.
bool Use32BitDisplayBuffer();
bool Use24BitDepthBuffer();
bool UseOSAutorotation();
int32_t TargetResolution();
int32_t ActivityIndicatorStyle();
int32_t AccelerometerFrequency();

// The current quality level's anti-aliasing sample count clamped to 0..4; 0 without quality
// settings.
int32_t QualityAntiAliasing();
// The target frame rate the display link paces at: 30 for a target of 0 or less, at most 60.
int32_t DisplayLinkFrameRate();
