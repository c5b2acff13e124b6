#include "Runtime/Scripting/ScriptClasses/UnusedAssetScripting.h"

#include "Runtime/Core/GUI/GUIStyle.h"
#include "Runtime/Loading/UnusedAssetCollection.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/VexelLiveness.h"
#include "Runtime/Mono/WorldStoppedMemory.h"
#include "Runtime/Scripting/ScriptClasses/MonoBehaviour.h"

namespace
{
using ReachedIDs = WorldStoppedArray<int32_t>;

// Inside the stopped world: notes the instance ID of every reported wrapper, and for a
// tagged word, a managed GUI style, the references of the native style it owns (which lives
// as long as the managed style, so it is alive here).
void NoteReachedWrappers(const uintptr_t* words, int32_t count, void* userData)
{
    ReachedIDs& reached = *static_cast<ReachedIDs*>(userData);
    for (int32_t i = 0; i < count; ++i)
    {
        ScriptingObjectPtr object = reinterpret_cast<ScriptingObjectPtr>(words[i] & ~uintptr_t{1});
        if ((words[i] & 1) == 0)
            reached.push_back(ScriptingObjectGetInstanceID(object));
        else if (const auto* style = static_cast<const GUIStyle*>(ScriptingObjectGetNativeRecord(object)))
            ForEachGUIStyleReference(*style, [&](int32_t instanceID) { reached.push_back(instanceID); });
    }
}

struct WalkRoots
{
    bool includeStatics;
    // Behaviours' instances are their pinned wrappers, so their addresses hold across the
    // collection that stops the world.
    dynamic_array<ScriptingObjectPtr> instances{kMemTempAlloc};
};

void WalkFromRoots(VexelLivenessState* state, void* data)
{
    const WalkRoots& roots = *static_cast<const WalkRoots*>(data);
    if (roots.includeStatics)
        vexel_liveness_from_statics(state);
    for (ScriptingObjectPtr instance : roots.instances)
        vexel_liveness_from_root(instance, state);
}

void MarkFromScripts(const ScriptWalkRequest& request)
{
    // Without a running runtime or a scripting host no managed object exists.
    MonoManager* manager = FindMonoManager();
    if (manager == nullptr || !IsScriptingRuntimeRunning())
        return;
    // Kept between collections (main thread), like the walk's own tables: a walk over a large
    // heap reports a wrapper per reached asset, and mapping and faulting in the array anew
    // each time costs more than keeping it. The behaviours' scripts come first, then what
    // the walk reports.
    static ReachedIDs reached(1024);
    reached.clear();
    WalkRoots roots{request.includeStatics};
    for (int32_t i = 0; i < request.behaviourCount; ++i)
    {
        const MonoBehaviour& behaviour = *static_cast<const MonoBehaviour*>(request.behaviours[i]);
        reached.push_back(behaviour.GetScriptInstanceID());
        if (ScriptingObjectPtr instance = behaviour.GetInstance())
            roots.instances.push_back(instance);
    }
    // Managed GUI styles are reported tagged, so that what their native styles refer to is
    // kept. Registered here, on the main thread: styles are also made on the loading thread.
    if (ScriptingClassPtr style = manager->GetCommonClasses().guiStyle)
        vexel_class_set_report_tagged(style);
    VexelLivenessState* state = vexel_liveness_create(
        manager->GetCommonClasses().engineObject, request.liveObjectCount, &NoteReachedWrappers, &reached);
    vexel_liveness_stop_world(state, &WalkFromRoots, &roots);
    vexel_liveness_destroy(state);
    request.mark(request.collector, reached.data(), static_cast<int32_t>(reached.size()));
}

constexpr UnusedAssetScriptingHooks kUnusedAssetHooks{
    .markFromScripts = &MarkFromScripts,
    .willDestroyBehaviour = [](Object& behaviour)
    { static_cast<MonoBehaviour&>(behaviour).DisableScriptableObjectBeforeUnload(); },
};
} // namespace

void InstallUnusedAssetScripting()
{
    HookSlot<UnusedAssetScriptingHooks>::Install(kUnusedAssetHooks);
}

void RemoveUnusedAssetScripting()
{
    HookSlot<UnusedAssetScriptingHooks>::Remove(kUnusedAssetHooks);
}
