#pragma once

// What the frame asks of the cameras: the render manager's walk over the cameras that draw
// into render textures, then over those that draw to the screen. Nothing before the render
// manager exists.
void RenderOffscreenCameras();
void RenderScreenCameras();
