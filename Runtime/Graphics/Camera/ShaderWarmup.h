#pragma once

// Shader warm-up: every pass of every live shader is drawn once per keyword combination of
// its programs, with one degenerate triangle from one dynamic chunk, so the driver compiles
// all program variants before gameplay (Mesa compiles lazily at the first draw, so the draw is
// what forces it). Each pass and each variant list is drawn once however many shaders share
// them. The shader classes are reached through ShaderWarmupHooks. Main thread.

#include <cstdint>

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Memory/dynamic_array.h"

class VertexChannelMap;

// The keyword masks one program stage of a pass was compiled for; its address is its
// identity (passes can share a list).
struct ShaderVariantList
{
    const uint64_t* keywordMasks = nullptr;
    int32_t count = 0;
};

// What warm-up reads of one pass.
struct ShaderWarmupPass
{
    // The pass's identity.
    const void* pass = nullptr;
    // Not 0 for a pass that draws with no programs of its own (grab or borrowed passes).
    uint32_t kind = 0;
    // The variant lists of the two program stages, null for a stage without one.
    const ShaderVariantList* programVariants[2] = {nullptr, nullptr};
};

// A hook table (Runtime/Core/Interfaces/HookSlot.h). Owner: the shader classes (not built
// yet). An empty entry: no shader has passes, so warm-up draws nothing.
struct ShaderWarmupHooks
{
    // Every pass of every sub-shader of the shader, in order; false when the ID does not
    // resolve or the shader has no parsed form.
    bool (*getShaderPasses)(int32_t shaderInstanceID, dynamic_array<ShaderWarmupPass>& passes) = nullptr;
    // Sets the pass up on the device with the shader's property sheet and the current global
    // keywords; the channels to draw with, null when the pass cannot run.
    const VertexChannelMap* (*applyPass)(int32_t shaderInstanceID, const ShaderWarmupPass& pass) = nullptr;
};

// Logs "Shader warmup: %i shaders %i combinations %.3fs\n" through the console; returns at
// once, logging nothing, without a device or when the device lends no dynamic chunk.
void WarmupAllShaders();
