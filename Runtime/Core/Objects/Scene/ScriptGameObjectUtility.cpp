/*
 * Carries out script requests to create game objects and add components, turning each result into
 * a managed wrapper. Both add functions resolve what to add, call the matching AddComponent
 * function, then hand the component and error text to WrapperOrLog.
 */
#include "Runtime/Core/Objects/Scene/ScriptGameObjectUtility.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Scene/AddComponent.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/ScriptComponents.h"

namespace
{
ScriptingObject* WrapperOrLog(Component* component, const core::string& error, int32_t gameObjectID)
{
    if (component == nullptr)
    {
        // The game object is looked up again by ID because it may be gone by now; the message then
        // carries context 0.
        const int32_t context = FindObjectInInstanceIDMap(gameObjectID) != nullptr ? gameObjectID : 0;
        DebugStringToFile(error, 0, __FILE__, __LINE__, kLogLog, context, 0);
        return nullptr;
    }
    const ScriptComponentHooks& hooks = HookSlot<ScriptComponentHooks>::Get();
    return hooks.getManagedWrapper != nullptr ? hooks.getManagedWrapper(component) : nullptr;
}
} // namespace

GameObject& CreateGameObjectWithTransform(const char* name)
{
    return CreateGameObject(name != nullptr ? name : "New Game Object", "Transform", nullptr);
}

ScriptingObject* AddComponentByNameForScript(GameObject& gameObject, const char* className)
{
    // Read before the add, so that the failure path need not touch the game object reference
    // again.
    const int32_t gameObjectID = gameObject.GetInstanceID();
    core::string error;
    Component* component = AddComponentByName(gameObject, className, &error);
    return WrapperOrLog(component, error, gameObjectID);
}

ScriptingObject* AddComponentByTypeForScript(GameObject& gameObject, ScriptingObject* type)
{
    const ScriptComponentHooks& hooks = HookSlot<ScriptComponentHooks>::Get();
    ScriptingClass* scriptClass =
        hooks.classFromSystemType != nullptr ? hooks.classFromSystemType(type) : nullptr;
    // A type without a managed class gives null with nothing logged.
    if (scriptClass == nullptr)
        return nullptr;
    ScriptingClass* behaviourBase =
        hooks.getBehaviourBaseClass != nullptr ? hooks.getBehaviourBaseClass() : nullptr;
    int32_t classID = -1;
    if (behaviourBase != nullptr && hooks.isSubclassOf != nullptr &&
        hooks.isSubclassOf(scriptClass, behaviourBase))
    {
        classID = ClassID::MonoBehaviour;
        // The script is ensured before the component is added, since the add below passes only the
        // script class.
        if (hooks.ensureScriptForClass != nullptr)
            hooks.ensureScriptForClass(scriptClass);
    }
    else
    {
        classID = hooks.getClassName != nullptr ? StringToClassID(hooks.getClassName(scriptClass)) : -1;
        // An engine class is identified by classID alone, so no script class is passed on. A
        // classID of -1 still goes to the add call, whose error text is logged if it gives no
        // component.
        scriptClass = nullptr;
    }
    const int32_t gameObjectID = gameObject.GetInstanceID();
    core::string error;
    Component* component = AddComponentWithRequirements(gameObject, classID, scriptClass, &error);
    return WrapperOrLog(component, error, gameObjectID);
}
