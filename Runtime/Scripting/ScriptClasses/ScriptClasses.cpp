#include "Runtime/Scripting/ScriptClasses/ScriptClasses.h"

#include "Runtime/Mono/MonoManager.h"
#include <new>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/Cloning/CloneObject.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/Named/NamedClasses.h"
#include "Runtime/Core/Objects/ScriptBehaviourHooks.h"
#include "Runtime/Mono/RuntimeScripts.h"
#include "Runtime/Scripting/ScriptClasses/AssetBundleScripting.h"
#include "Runtime/Scripting/ScriptClasses/Coroutine.h"
#include "Runtime/Scripting/ScriptClasses/Internal/ScriptComponentBridge.h"
#include "Runtime/Scripting/ScriptClasses/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptClasses/MonoBehaviourPropertyBinding.h"
#include "Runtime/Scripting/ScriptClasses/MonoScript.h"
#include "Runtime/Scripting/ScriptClasses/ScriptComponentLookup.h"
#include "Runtime/Scripting/ScriptClasses/ScriptObjects.h"
#include "Runtime/Scripting/ScriptClasses/TextAssetBindings.h"
#include "Runtime/Scripting/ScriptClasses/UnusedAssetScripting.h"
#include "Runtime/Serialize/TransferNameConversions.h"

namespace
{
void InitializeMonoBehaviourClass()
{
    RegisterAllMessagesCallback(ClassID::MonoBehaviour, &MonoBehaviour::HandleMessage,
                                &MonoBehaviour::CanHandleMessage);
    RegisterRenamedField("GUISkin", "customStyles", "m_CustomStyles");
    RegisterRenamedField("MonoBehaviour", "m_EditorClassIdentifier", "m_ScriptingClassIdentifier");
    RegisterMonoBehaviourPropertyBinding();
}

void CleanupMonoBehaviourClass()
{
    UnregisterMonoBehaviourPropertyBinding();
    FreeCoroutinesReleasedByScript();
}

MonoScript* AsScript(Object* object)
{
    return static_cast<MonoScript*>(object);
}

constexpr RuntimeScriptHooks MakeRuntimeScriptHooks()
{
    RuntimeScriptHooks hooks;
    hooks.className = [](Object* script) { return AsScript(script)->GetScriptClassName().c_str(); };
    hooks.nameSpace = [](Object* script) { return AsScript(script)->GetNameSpace().c_str(); };
    hooks.assemblyName = [](Object* script) { return AsScript(script)->GetAssemblyName().c_str(); };
    hooks.scriptClass = [](Object* script) { return AsScript(script)->GetScriptClass(); };
    return hooks;
}

int32_t ScriptExecutionOrder(Object* behaviour)
{
    if (!IsDerivedFromClassID(behaviour->GetClassIDFromFlags(), ClassID::MonoBehaviour))
        return 0;
    MonoScript* script = GetMonoScript(static_cast<MonoBehaviour*>(behaviour)->GetScriptInstanceID());
    return script != nullptr ? script->GetExecutionOrder() : 0;
}

// Installed for the whole process: the script classes stay installed.
constexpr RuntimeScriptHooks kRuntimeScriptHooks = MakeRuntimeScriptHooks();
constexpr ScriptBehaviourHooks kBehaviourHooks{
    .getScriptExecutionOrder = &ScriptExecutionOrder,
    .releaseScriptInstance = [](Object* behaviour)
    { static_cast<MonoBehaviour*>(behaviour)->ReleaseScriptInstance(); },
    .getScriptClassName =
        [](Object* behaviour)
    {
        if (!IsDerivedFromClassID(behaviour->GetClassIDFromFlags(), ClassID::MonoBehaviour))
            return core::string();
        MonoScript* script = GetMonoScript(static_cast<MonoBehaviour*>(behaviour)->GetScriptInstanceID());
        return script != nullptr ? script->GetScriptFullClassName() : core::string();
    },
};
// A clone of a script behaviour binds its source's script before its data is copied, so the
// copied fields land in a managed instance of the right class.
constexpr CloneScriptHooks kCloneScriptHooks{
    .assignCloneScript = [](Object& source, Object& clone)
    { static_cast<MonoBehaviour&>(clone).CopyScriptFrom(static_cast<const MonoBehaviour&>(source)); },
};
} // namespace

void InstallScriptClasses()
{
    InstallClassImplementation(ClassID::MonoScript, LabelConstructedClass<MonoScript>());
    ClassImplementation behaviour = LabelConstructedClass<MonoBehaviour>();
    behaviour.init = &InitializeMonoBehaviourClass;
    behaviour.cleanup = &CleanupMonoBehaviourClass;
    InstallClassImplementation(ClassID::MonoBehaviour, behaviour);

    HookSlot<RuntimeScriptHooks>::Install(kRuntimeScriptHooks);
    InstallScriptComponentBridge();
    AddTextAssetInternalCalls();
    AddMonoBehaviourInternalCalls();
    AddCoroutineInternalCalls();
    AddComponentLookupInternalCalls();
    AddScriptObjectInternalCalls();
    HookSlot<ScriptBehaviourHooks>::Install(kBehaviourHooks);
    HookSlot<CloneScriptHooks>::Install(kCloneScriptHooks);
    InstallUnusedAssetScripting();
    InstallAssetBundleScripting();
}

void RemoveScriptClassHooks()
{
    RemoveUnusedAssetScripting();
    RemoveAssetBundleScripting();
}

namespace
{
constexpr const EngineSubsystem* kScriptClassesSubsystemNeeds[] = {&kNamedObjectsSubsystem,
                                                                   &kScriptingRuntimeSubsystem};
} // namespace

constinit const EngineSubsystem kScriptClassesSubsystem = {.name = "Script classes",
                                                           .needs = kScriptClassesSubsystemNeeds,
                                                           .install = &InstallScriptClasses,
                                                           .cleanupEngine = &RemoveScriptClassHooks};
