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
#include "Runtime/Graphics/Shaders/Assets/GpuProgramVariants.h"
#include "Runtime/Graphics/Shaders/Assets/RuntimeShader.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderPass.h"
#include "Runtime/Graphics/Shaders/Assets/SubShader.h"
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

using ShaderKit::Pass;
using ShaderKit::Program;
using ShaderKit::RuntimeShader;

// Applies the pass with the shader's default properties and the current global keywords and
// draws the shared chunk; a pass that cannot run draws nothing.
void DrawPass(DynamicVBO& vbo, const RuntimeShader& shader, Pass& pass)
{
    if (const VertexChannelMap* channels = pass.ApplyPass(0, shader.GetDefaultProperties(), &shader))
        vbo.DrawLastChunk(*channels);
}

// The stage program with more variants (the fragment one on a tie), the only one when one is
// missing; its keyword masks are the combinations to draw.
const Program* ChooseVariantList(const Pass& pass)
{
    const Program* vertex = pass.GetState().GetProgram(ShaderKit::kProgramKindVertex);
    const Program* fragment = pass.GetState().GetProgram(ShaderKit::kProgramKindFragment);
    if (vertex == nullptr || fragment == nullptr)
        return vertex != nullptr ? vertex : fragment;
    return vertex->GetKeywordMasks().size() > fragment->GetKeywordMasks().size() ? vertex : fragment;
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
    core::set<const Pass*> warmedPasses;
    core::set<const Program*> warmedLists;
    int32_t shaderCount = 0;
    int32_t combinationCount = 0;
    for (const int32_t shaderID : shaderIDs)
    {
        const auto* shader = dynamic_cast<const Shader*>(InstanceIDToObject(shaderID));
        const RuntimeShader* form = shader != nullptr ? shader->GetParsedForm() : nullptr;
        if (form == nullptr)
            continue;
        const ShaderKeywordSet savedKeywords = GlobalShaderKeywordSet();
        int32_t combinations = 0;
        for (int32_t s = 0; s < form->GetSubShaderCount(); ++s)
        {
            const ShaderKit::SubShader& subShader = form->GetSubShader(s);
            for (int32_t p = 0; p < subShader.GetPassCount(); ++p)
            {
                Pass& pass = *subShader.GetPass(p);
                if (pass.GetKind() != ShaderKit::kPassNormal || !warmedPasses.insert(&pass).second)
                    continue;
                const Program* list = ChooseVariantList(pass);
                if (list == nullptr)
                {
                    DrawPass(vbo, *form, pass);
                    ++combinations;
                    continue;
                }
                if (!warmedLists.insert(list).second)
                    continue;
                for (const uint64_t mask : list->GetKeywordMasks())
                {
                    SetGlobalKeywords(mask);
                    DrawPass(vbo, *form, pass);
                }
                combinations += static_cast<int32_t>(list->GetKeywordMasks().size());
            }
        }
        GlobalShaderKeywordSet() = savedKeywords;
        combinationCount += combinations;
        ++shaderCount;
    }
    LogPrintf("Shader warmup: %i shaders %i combinations %.3fs\n", shaderCount, combinationCount,
              GetTimeSinceStartup() - start);
    device.SetWireframe(wireframe);
}
