// VexelEngine.AnimationInfo's clip: the wrapper of the clip with the instance ID the animator
// stored. An ID that resolves to no object, or to one that is not an animation clip, gives
// null, so the managed answer is always of the declared type.

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/CoreBindings/Internal/BindingTables.h"

namespace
{
ScriptingObjectPtr ClipWrapper(int32_t instanceID)
{
    Object* clip = InstanceIDToObject(instanceID);
    if (clip == nullptr || !IsDerivedFromClassID(clip->GetClassIDFromFlags(), ClassID::AnimationClip))
        return nullptr;
    return Scripting::GetManagedWrapper(clip);
}

const ScriptingClassCalls kAnimationInfo("VexelEngine.AnimationInfo");

const ScriptingInternalCall kAnimationInfoCalls[] = {
    kAnimationInfo.Call("ClipInstanceToScriptingObject", &ClipWrapper),
};
} // namespace

void AddAnimationInfoInternalCalls()
{
    AddScriptingInternalCalls(kAnimationInfoCalls);
}
