#pragma once

// What the frame asks of the cameras. The bodies are empty until cameras exist; the frame
// already calls them where it will.

// The cameras that draw into render textures, then those that draw to the screen.
void RenderOffscreenCameras();
void RenderScreenCameras();
