#pragma once

// The one owner of the hook tables through which the player's settings and the screenshot
// capture reach the graphics layers above them (GraphicsStateHooks, ScreenshotCaptureHooks):
// it gathers each layer's entries, the textures' now (texture IDs, the anisotropic mode and
// limits, the master texture limit, mip biases); the other entries stay empty until their
// subsystems exist. Engine start, main thread; it stays installed for the process.
void InstallGraphicsStateHooks();
