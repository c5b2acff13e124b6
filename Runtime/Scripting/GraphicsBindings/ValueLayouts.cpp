// The graphics value types that internal calls pass as raw memory, each against the native
// struct that reads it. The engine assembly is refused at load when one differs.

#include <cstddef>

#include "Runtime/Core/Math/SkinningKernels.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Textures/ScreenManager.h"
#include "Runtime/Mono/ScriptingLayout.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingTables.h"

namespace
{
using Resolution = ScreenManager::Resolution;

static_assert(sizeof(CameraRenderBuffer) == 16 && sizeof(BoneInfluence4) == 32 && sizeof(Resolution) == 12);

const ScriptingValueField kRenderBufferFields[] = {
    {"m_RenderTextureInstanceID", offsetof(CameraRenderBuffer, renderTexture)},
    {"m_BufferPtr", offsetof(CameraRenderBuffer, surface)},
};

const ScriptingValueField kBoneWeightFields[] = {
    {"m_Weight0", offsetof(BoneInfluence4, weight) + 0 * sizeof(float)},
    {"m_Weight1", offsetof(BoneInfluence4, weight) + 1 * sizeof(float)},
    {"m_Weight2", offsetof(BoneInfluence4, weight) + 2 * sizeof(float)},
    {"m_Weight3", offsetof(BoneInfluence4, weight) + 3 * sizeof(float)},
    {"m_BoneIndex0", offsetof(BoneInfluence4, boneIndex) + 0 * sizeof(int32_t)},
    {"m_BoneIndex1", offsetof(BoneInfluence4, boneIndex) + 1 * sizeof(int32_t)},
    {"m_BoneIndex2", offsetof(BoneInfluence4, boneIndex) + 2 * sizeof(int32_t)},
    {"m_BoneIndex3", offsetof(BoneInfluence4, boneIndex) + 3 * sizeof(int32_t)},
};

const ScriptingValueField kResolutionFields[] = {
    {"m_Width", offsetof(Resolution, width)},
    {"m_Height", offsetof(Resolution, height)},
    {"m_RefreshRate", offsetof(Resolution, refreshRate)},
};

template <size_t N>
constexpr ScriptingValueLayout Layout(const char* name, size_t size, const ScriptingValueField (&fields)[N])
{
    return {"VexelEngine", name, size, fields, N};
}

const ScriptingValueLayout kGraphicsValueLayouts[] = {
    Layout("RenderBuffer", sizeof(CameraRenderBuffer), kRenderBufferFields),
    Layout("BoneWeight", sizeof(BoneInfluence4), kBoneWeightFields),
    Layout("Resolution", sizeof(Resolution), kResolutionFields),
};
} // namespace

void AddGraphicsValueLayouts()
{
    AddScriptingValueLayouts(kGraphicsValueLayouts);
}
