#pragma once

// The pool of temporary render textures that image effects and cameras borrow for a frame.
// Created at engine start, destroyed at its shutdown; the frame collects textures that have
// not been borrowed for a while. Nothing borrows from it until render textures exist, so
// the pool stays empty and its bodies only keep their call sites final. Main thread.

class RenderTexturePool
{
public:
    // Destroys the free pooled textures released more than the given number of frames ago;
    // 0 destroys every free one.
    void GarbageCollect(int frames);
    // Destroys every pooled texture.
    void Cleanup();
};

void CreateRenderTexturePool();
void DestroyRenderTexturePool();
// Null outside the engine's lifetime.
RenderTexturePool* GetRenderTexturePool();
