#pragma once

// What the frame asks of the renderer scene. The bodies are empty until the renderers
// exist; the frame already calls them where it will.

// Renderers visible in the previous frame and not since are told they became invisible;
// this frame's visibility becomes the previous one.
void RendererSceneNotifyInvisible();
// Waits for the jobs that queued renderers for scene membership, then adds or moves them.
void RendererSceneUpdateQueuedRenderers();
// Removes the frame's immediate-draw renderers.
void RendererSceneRemoveIntermediateRenderers();
