#include "Runtime/Graphics/Scene/RendererScene.h"

void RendererSceneNotifyInvisible() {}

void RendererSceneUpdateQueuedRenderers() {}

void RendererSceneRemoveIntermediateRenderers() {}
