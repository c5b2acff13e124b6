// VexelEngine.SkinnedMeshRenderer: its mesh, bones and root bone, skinning quality, whether it
// skins while unseen, its local bounds, its blend-shape weights and baking its current shape
// into a mesh.

#include <cstdint>

#include "Runtime/Mono/ScriptingAccessors.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingTables.h"

namespace
{
constexpr auto kSkinnedOf = &ScriptingObjectOfClassOrRaise<SkinnedMeshRenderer>;
template <auto Member> constexpr auto kSkinnedGet = ScriptingGetter<kSkinnedOf, Member>;
template <auto Member> constexpr auto kSkinnedSet = ScriptingSetter<kSkinnedOf, Member>;

ScriptingArrayPtr GetBones(ScriptingObjectPtr self)
{
    const dynamic_array<PPtr<Transform>>& bones = kSkinnedOf(self)->GetBones();
    ScriptingArrayPtr array = NewScriptingArray(GetEngineScriptingClass("Transform"), bones.size());
    for (size_t i = 0; i < bones.size(); ++i)
        SetScriptingArrayObjectElement(
            array, i,
            Scripting::GetManagedWrapper(
                scripting_detail::DereferenceWithClassTest<Transform>(bones[i].GetInstanceID())));
    return array;
}

// Each element's instance ID in order (0 for a null element); a null array empties the list.
// `this` is converted before the list is built, so a raise leaves nothing behind.
void SetBones(ScriptingObjectPtr self, ScriptingArrayPtr bones)
{
    SkinnedMeshRenderer& renderer = *kSkinnedOf(self);
    const size_t count = bones != nullptr ? GetScriptingArrayLength(bones) : 0;
    dynamic_array<PPtr<Transform>> list(count, kMemTempAlloc);
    for (size_t i = 0; i < count; ++i)
    {
        int32_t instanceID = 0;
        ScriptingObjectToPPtr<Transform>(instanceID, ScriptingArrayGetObjectElement(bones, i));
        list[i] = PPtr<Transform>(instanceID);
    }
    renderer.SetBones(list);
}

ScriptingObjectPtr GetSharedMesh(ScriptingObjectPtr self)
{
    return Scripting::GetManagedWrapper(ResolveMesh(kSkinnedOf(self)->GetMesh()));
}

void SetSharedMesh(ScriptingObjectPtr self, ScriptingObjectPtr mesh)
{
    SkinnedMeshRenderer& renderer = *kSkinnedOf(self);
    const Mesh* native = ScriptingObjectToNative<Mesh>(mesh);
    renderer.SetMesh(native != nullptr ? native->GetInstanceID() : 0);
}

ScriptingObjectPtr GetRootBone(ScriptingObjectPtr self)
{
    return Scripting::GetManagedWrapper(
        scripting_detail::DereferenceWithClassTest<Transform>(kSkinnedOf(self)->GetRootBone()));
}

// 0 for null or a destroyed transform; nothing is told of the change.
void SetRootBone(ScriptingObjectPtr self, ScriptingObjectPtr bone)
{
    SkinnedMeshRenderer& renderer = *kSkinnedOf(self);
    const Transform* transform = ScriptingObjectToNative<Transform>(bone);
    renderer.SetRootBone(transform != nullptr ? transform->GetInstanceID() : 0);
}

void BakeMeshOfScript(ScriptingObjectPtr self, ScriptingObjectPtr mesh)
{
    SkinnedMeshRenderer& renderer = *kSkinnedOf(self);
    renderer.BakeMesh(*ScriptingObjectToNativeOrRaise<Mesh>(mesh));
}

const ScriptingClassCalls kSkinned("VexelEngine.SkinnedMeshRenderer");

const ScriptingInternalCall kSkinnedMeshRendererCalls[] = {
    kSkinned.Call("get_bones", &GetBones),
    kSkinned.Call("set_bones", &SetBones),
    kSkinned.Call("get_rootBone", &GetRootBone),
    kSkinned.Call("set_rootBone", &SetRootBone),
    kSkinned.Call("get_quality", kSkinnedGet<&SkinnedMeshRenderer::GetQuality>),
    kSkinned.Call("set_quality", kSkinnedSet<&SkinnedMeshRenderer::SetQuality>),
    kSkinned.Call("get_sharedMesh", &GetSharedMesh),
    kSkinned.Call("set_sharedMesh", &SetSharedMesh),
    kSkinned.Call("get_updateWhenOffscreen", kSkinnedGet<&SkinnedMeshRenderer::GetUpdateWhenOffscreen>),
    kSkinned.Call("set_updateWhenOffscreen", kSkinnedSet<&SkinnedMeshRenderer::SetUpdateWhenOffscreen>),
    // The pose's bounds while it skins off-screen, else the stored ones.
    kSkinned.Call("INTERNAL_get_localBounds", kSkinnedGet<&SkinnedMeshRenderer::GetLocalBounds>),
    kSkinned.Call("INTERNAL_set_localBounds", kSkinnedSet<&SkinnedMeshRenderer::SetLocalBounds>),
    kSkinned.Call("BakeMesh", &BakeMeshOfScript),
    // 0 beyond the weights or the mesh's channels; a set beyond them is logged.
    kSkinned.Call("GetBlendShapeWeight",
                  ScriptingMemberCall<kSkinnedOf, &SkinnedMeshRenderer::GetBlendShapeWeight>),
    kSkinned.Call("SetBlendShapeWeight",
                  ScriptingMemberCall<kSkinnedOf, &SkinnedMeshRenderer::SetBlendShapeWeight>),
};
} // namespace

void AddSkinnedMeshRendererInternalCalls()
{
    AddScriptingInternalCalls(kSkinnedMeshRendererCalls);
}
