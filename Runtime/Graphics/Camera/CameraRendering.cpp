#include "Runtime/Graphics/Camera/CameraRendering.h"

void RenderOffscreenCameras() {}

void RenderScreenCameras() {}
