// What the scene graph's component code asks of scripts (ScriptComponentHooks.h), answered by
// the script classes and the scripting bridge: scripts registered for classes, script type
// checks, the attribute queries, binding script behaviours and managed wrappers.

#include "Runtime/Scripting/ScriptClasses/Internal/ScriptComponentBridge.h"

#include "Runtime/Core/Objects/Scene/ScriptComponents.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/RuntimeScripts.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingTypeRegistry.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/ScriptClasses/MonoBehaviour.h"

namespace
{
ScriptingClassPtr ToClass(ScriptingClass* klass)
{
    return reinterpret_cast<ScriptingClassPtr>(klass);
}

ScriptingClass* FromClass(ScriptingClassPtr klass)
{
    return reinterpret_cast<ScriptingClass*>(klass);
}

MonoScript* AsMonoScript(Object* script)
{
    return static_cast<MonoScript*>(script);
}

MonoBehaviour& AsBehaviour(Component& component)
{
    return static_cast<MonoBehaviour&>(component);
}

// The component code's script type check: 0 for a behaviour class; a class not found yet
// is not compiled; a scriptable object is not derived from the behaviour base.
int32_t CheckScriptType(Object* script)
{
    const int32_t kind = AsMonoScript(script)->GetScriptType();
    switch (kind)
    {
    case kScriptKindBehaviour:
        return 0;
    case kScriptKindMissing:
    case kScriptKindNotInitialized:
        return -1;
    case kScriptKindAbstract:
    case kScriptKindInterface:
    case kScriptKindGeneric:
    case kScriptKindDoesNotExist:
        return kind;
    default:
        return kScriptKindWrongBase;
    }
}

// Calls the managed attribute helper with the class's type object; null on any failure.
ScriptingObjectPtr CallAttributeHelper(ScriptingMethodPtr method, ScriptingClassPtr klass)
{
    if (method == nullptr || klass == nullptr)
        return nullptr;
    ScriptingInvocation invocation(method);
    invocation.AddObject(reinterpret_cast<ScriptingObjectPtr>(ScriptingClassToSystemType(klass)));
    ScriptingExceptionPtr exception = nullptr;
    return invocation.Invoke(&exception);
}

ScriptingClassPtr ClassOfTypeObject(ScriptingObjectPtr type)
{
    return ScriptingClassFromSystemType(reinterpret_cast<ScriptingSystemTypeObjectPtr>(type));
}

void GetRequiredComponents(ScriptingClass* scriptClass, dynamic_array<ScriptingClass*>& result)
{
    result.clear();
    MonoManager* manager = FindMonoManager();
    if (manager == nullptr)
        return;
    ScriptingArrayPtr types = reinterpret_cast<ScriptingArrayPtr>(
        CallAttributeHelper(manager->GetCommonClasses().getRequiredComponents, ToClass(scriptClass)));
    for (size_t i = 0; i < GetScriptingArrayLength(types); ++i)
        result.push_back(FromClass(ClassOfTypeObject(ScriptingArrayGetObjectElement(types, i))));
}

ScriptingClass* GetDisallowMultipleBase(ScriptingClass* scriptClass)
{
    MonoManager* manager = FindMonoManager();
    if (manager == nullptr)
        return nullptr;
    return FromClass(ClassOfTypeObject(CallAttributeHelper(
        manager->GetCommonClasses().getParentTypeDisallowingMultipleInclusion, ToClass(scriptClass))));
}

void SetBehaviourScript(Component& component, Object* script, ScriptingClass* scriptClass)
{
    MonoBehaviour& behaviour = AsBehaviour(component);
    if (script != nullptr)
        behaviour.SetScript(script->GetInstanceID());
    else
        behaviour.SetClassForScriptableObject(ToClass(scriptClass));
}

void EnsureScriptForClass(ScriptingClass* scriptClass)
{
    if (scriptClass != nullptr && FindMonoScriptForClass(ToClass(scriptClass)) == nullptr)
        CreateMonoScriptForClass(ToClass(scriptClass));
}

constexpr ScriptComponentHooks MakeScriptComponentHooks()
{
    ScriptComponentHooks hooks;
    hooks.findScriptForClass = [](ScriptingClass* klass) { return FindMonoScriptForClass(ToClass(klass)); };
    hooks.findScriptByClassName = &FindRuntimeScriptByName;
    hooks.getScriptClass = [](Object* script) { return FromClass(AsMonoScript(script)->GetScriptClass()); };
    hooks.checkScriptType = &CheckScriptType;
    hooks.isEditorScript = [](Object* script) { return AsMonoScript(script)->IsEditorScript(); };
    hooks.getRequiredComponents = &GetRequiredComponents;
    hooks.getDisallowMultipleBase = &GetDisallowMultipleBase;
    hooks.getEngineClass = [](int32_t classID)
    {
        MonoManager* manager = FindMonoManager();
        return manager != nullptr ? FromClass(manager->ClassIDToScriptingClass(classID)) : nullptr;
    };
    hooks.isSubclassOf = [](ScriptingClass* klass, ScriptingClass* base) {
        return klass != nullptr && base != nullptr &&
               ScriptingClassIsSubclassOf(ToClass(klass), ToClass(base));
    };
    hooks.getClassName = [](ScriptingClass* klass) { return ScriptingClassGetName(ToClass(klass)); };
    hooks.getClassNamespace = [](ScriptingClass* klass)
    { return ScriptingClassGetNamespace(ToClass(klass)); };
    hooks.getBehaviourScriptClass = [](Component& component)
    { return FromClass(AsBehaviour(component).GetScriptClass()); };
    hooks.getBehaviourInstanceClass = [](Component& component)
    {
        ScriptingObjectPtr instance = AsBehaviour(component).GetInstance();
        return instance != nullptr ? FromClass(ScriptingClassFromObject(instance)) : nullptr;
    };
    hooks.setBehaviourScript = &SetBehaviourScript;
    hooks.isBehaviourBeingDestroyed = [](Component& component)
    { return AsBehaviour(component).IsDestroying(); };
    hooks.getManagedWrapper = [](Object* object)
    { return reinterpret_cast<ScriptingObject*>(Scripting::GetManagedWrapper(object)); };
    hooks.classFromSystemType = [](ScriptingObject* type)
    { return FromClass(ClassOfTypeObject(reinterpret_cast<ScriptingObjectPtr>(type))); };
    hooks.getBehaviourBaseClass = []()
    {
        MonoManager* manager = FindMonoManager();
        return manager != nullptr ? FromClass(manager->GetCommonClasses().monoBehaviour) : nullptr;
    };
    hooks.ensureScriptForClass = &EnsureScriptForClass;
    hooks.raiseEngineException = [](const char* message) { RaiseVexelException("%s", message); };
    return hooks;
}

// Installed for the whole process: the script classes stay installed.
constexpr ScriptComponentHooks kScriptComponentHooks = MakeScriptComponentHooks();
} // namespace

void InstallScriptComponentBridge()
{
    HookSlot<ScriptComponentHooks>::Install(kScriptComponentHooks);
}
