#include "Runtime/Graphics/Camera/ShaderWarmup.h"

#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/PlatformServices/PlatformServices.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/PixelUtilities.h"
#include "Runtime/Graphics/Shaders/ShaderKeywords.h"

namespace
{
// Position, normal, colour, two texture coordinates and tangent: 60 bytes a vertex.
constexpr uint32_t kWarmupChannelMask = 63;
constexpr size_t kWarmupVertexBytes = 60;
constexpr uint32_t kWarmupVertexCount = 3;

void SetGlobalKeywords(uint64_t mask)
{
    ShaderKeywordSet& keywords = GlobalShaderKeywordSet();
    keywords.Reset();
    for (int32_t bit = 0; bit < kMaxShaderKeywords; ++bit)
        if ((mask >> bit & 1u) != 0)
            keywords.Enable(bit);
}

// Applies the pass and draws the shared chunk; a pass that cannot run draws nothing.
void DrawPass(const ShaderWarmupHooks& hooks, DynamicVBO& vbo, int32_t shaderID, const ShaderWarmupPass& pass)
{
    if (hooks.applyPass == nullptr)
        return;
    if (const VertexChannelMap* channels = hooks.applyPass(shaderID, pass))
        vbo.DrawLastChunk(*channels);
}

// The stage list with more entries (the second on a tie), the only one when one is missing.
const ShaderVariantList* ChooseVariantList(const ShaderWarmupPass& pass)
{
    const ShaderVariantList* first = pass.programVariants[0];
    const ShaderVariantList* second = pass.programVariants[1];
    if (first == nullptr || second == nullptr)
        return first != nullptr ? first : second;
    return first->count > second->count ? first : second;
}
} // namespace

void WarmupAllShaders()
{
    const double start = GetTimeSinceStartup();
    GfxDevice* currentDevice = GetGfxDevice();
    if (currentDevice == nullptr)
        return;
    GfxDevice& device = *currentDevice;
    DynamicVBO& vbo = device.GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    if (!vbo.AcquireChunk(kWarmupChannelMask, kWarmupVertexCount, 0, kDrawTriangleStrip, &vertices, &indices))
        return;
    std::memset(vertices, 0, kWarmupVertexBytes * kWarmupVertexCount);
    vbo.CommitChunk(kWarmupVertexCount, 0);

    const bool wireframe = device.GetWireframe();
    device.SetWireframe(false);
    const DeviceMVPMatricesState savedMatrices(device);
    LoadFullScreenOrtho(-1.0f, 100.0f, false, device);

    dynamic_array<int32_t> shaderIDs(kMemTempAlloc);
    FindAllDerivedObjectIDs(ClassID::Shader, &shaderIDs, true);
    core::set<const void*> warmedPasses;
    core::set<const ShaderVariantList*> warmedLists;
    dynamic_array<ShaderWarmupPass> passes(kMemTempAlloc);
    const ShaderWarmupHooks& hooks = HookSlot<ShaderWarmupHooks>::Get();
    int32_t shaderCount = 0;
    int32_t combinationCount = 0;
    for (const int32_t shaderID : shaderIDs)
    {
        passes.clear();
        if (hooks.getShaderPasses == nullptr || !hooks.getShaderPasses(shaderID, passes))
            continue;
        const ShaderKeywordSet savedKeywords = GlobalShaderKeywordSet();
        int32_t combinations = 0;
        for (const ShaderWarmupPass& pass : passes)
        {
            if (pass.kind != 0 || !warmedPasses.insert(pass.pass).second)
                continue;
            const ShaderVariantList* list = ChooseVariantList(pass);
            if (list == nullptr)
            {
                DrawPass(hooks, vbo, shaderID, pass);
                ++combinations;
                continue;
            }
            if (!warmedLists.insert(list).second)
                continue;
            for (int32_t i = 0; i < list->count; ++i)
            {
                SetGlobalKeywords(list->keywordMasks[i]);
                DrawPass(hooks, vbo, shaderID, pass);
            }
            combinations += list->count;
        }
        GlobalShaderKeywordSet() = savedKeywords;
        combinationCount += combinations;
        ++shaderCount;
    }
    LogPrintf("Shader warmup: %i shaders %i combinations %.3fs\n", shaderCount, combinationCount,
              GetTimeSinceStartup() - start);
    device.SetWireframe(wireframe);
}
