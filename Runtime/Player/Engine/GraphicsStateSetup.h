#pragma once

// The one owner of the hook tables through which the player's settings and the screenshot
// capture reach the graphics layers above them (GraphicsStateHooks, ScreenshotCaptureHooks):
// it gathers each layer's entries: the device's (whether one exists, linear rendering), the
// textures' (texture IDs, the anisotropic mode and limits, the master texture limit, mip
// biases), the LOD group manager's (bias, maximum level) and the screen manager's (the
// resolution requested again). Engine start, main thread; it stays installed for the process.
void InstallGraphicsStateHooks();
