#pragma once

// Test and benchmark support: the capabilities a device needs for the shadow paths to run on
// the recording null device (render textures and cube faces, depth and colour render-texture
// formats of any size, a 512 MB memory budget).

struct GraphicsCaps;

void SetShadowDrawingCaps(GraphicsCaps& caps);
