/*
 * Tells script behaviours from engine components and answers naming and type questions about both.
 * AsMonoBehaviour makes the distinction for the other two functions, which then ask the scripting
 * hooks for the managed class.
 */
#include "Runtime/Core/Objects/Scene/ScriptComponents.h"

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Scene/Component.h"

Component* AsMonoBehaviour(Object* object)
{
    if (object == nullptr || !IsDerivedFromClassID(object->GetClassID(), ClassID::MonoBehaviour))
        return nullptr;
    return static_cast<Component*>(object);
}

core::string GetComponentDisplayName(Object& object)
{
    const ScriptComponentHooks& hooks = HookSlot<ScriptComponentHooks>::Get();
    if (Component* behaviour = AsMonoBehaviour(&object))
    {
        ScriptingClass* scriptClass =
            hooks.getBehaviourScriptClass != nullptr ? hooks.getBehaviourScriptClass(*behaviour) : nullptr;
        // A script class called Player is shown as "Player (Script)". If the class or its name
        // cannot be had, the engine class name below is used.
        if (scriptClass != nullptr && hooks.getClassName != nullptr)
            return core::string(hooks.getClassName(scriptClass)) + " (Script)";
    }
    return core::string(object.GetClassName());
}

bool IsScriptOfClass(Object* object, ScriptingClass* managedClass)
{
    const ScriptComponentHooks& hooks = HookSlot<ScriptComponentHooks>::Get();
    if (object == nullptr || managedClass == nullptr || hooks.isSubclassOf == nullptr)
        return false;
    ScriptingClass* objectClass = nullptr;
    // A script behaviour without a script class gives false; it does not fall back to the managed
    // counterpart of its engine class.
    if (Component* behaviour = AsMonoBehaviour(object))
    {
        if (hooks.getBehaviourScriptClass != nullptr)
            objectClass = hooks.getBehaviourScriptClass(*behaviour);
    }
    else if (hooks.getEngineClass != nullptr)
    {
        objectClass = hooks.getEngineClass(object->GetClassID());
    }
    return objectClass != nullptr && hooks.isSubclassOf(objectClass, managedClass);
}
