#include "Runtime/Camera/RendererScene.h"

void RendererSceneNotifyInvisible() {}

void RendererSceneUpdateQueuedRenderers() {}

void RendererSceneRemoveIntermediateRenderers() {}

void RenderOffscreenCameras() {}

void RenderScreenCameras() {}
