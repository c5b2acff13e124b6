/*
 * Turns a request for a component, by class ID, script class or name, into a checked, ordered list
 * of additions and then carries it out. AddComponentByName resolves the name and calls
 * AddComponentWithRequirements, which has CollectComponentsToAdd walk the requirements recursively
 * before anything is attached. AddComponent and AddComponentUnchecked then create, attach and
 * initialise one component for each collected request. Script knowledge comes through the function
 * pointers of ScriptComponentHooks, which are tested for null before use. Callbacks can destroy
 * objects midway, so the adding functions keep instance IDs and look them up again.
 */
#include "Runtime/Core/Objects/Scene/AddComponent.h"

#include <algorithm>
#include <cstdarg>
#include <strings.h>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Scene/ComponentDependencyTable.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/ScriptComponents.h"
#include "Runtime/Core/Utilities/Format.h"

namespace
{
// Hide flag 8: the object cannot be edited.
constexpr uint32_t kNotEditableHideFlag = 8;

void SetError(core::string* error, const core::string& text)
{
    if (error != nullptr)
        *error = text;
}

// Gives a fixed string in place of null when there is no class or no hook, so that callers can
// pass the result straight to Format.
const char* ClassNameOf(ScriptingClass* scriptClass)
{
    const ScriptComponentHooks& hooks = HookSlot<ScriptComponentHooks>::Get();
    return scriptClass != nullptr && hooks.getClassName != nullptr ? hooks.getClassName(scriptClass) : "";
}

// Answers false when either class is null or the hook is unset, so callers may pass a class they
// failed to find.
bool IsSubclassOf(ScriptingClass* scriptClass, ScriptingClass* baseClass)
{
    const ScriptComponentHooks& hooks = HookSlot<ScriptComponentHooks>::Get();
    return scriptClass != nullptr && baseClass != nullptr && hooks.isSubclassOf != nullptr &&
           hooks.isSubclassOf(scriptClass, baseClass);
}

bool IsAbstractClass(int32_t classID)
{
    const ClassRecord* record = FindClassRecord(classID);
    return record != nullptr && record->isAbstract;
}

// A request for a derived class meets a requirement for its base, since the test is on derivation
// and not on equal IDs.
bool VisitedDerivesFrom(const ComponentRequestList& visited, int32_t classID)
{
    return std::any_of(visited.begin(), visited.end(),
                       [classID](const ComponentRequest& request)
                       { return IsDerivedFromClassID(request.classID, classID); });
}

// A visited request of the managed class or of a class derived from it; engine requests
// are compared through their class's managed counterpart.
bool VisitedIsOfScriptClass(const ComponentRequestList& visited, ScriptingClass* managedClass)
{
    const ScriptComponentHooks& hooks = HookSlot<ScriptComponentHooks>::Get();
    for (const ComponentRequest& request : visited)
    {
        ScriptingClass* requestClass = request.scriptClass;
        // Engine requests carry a null script class, so without this lookup a script's requirement
        // for an engine type already collected would not be recognised. With the hook unset the
        // class stays null and the request does not match.
        if (request.classID != ClassID::MonoBehaviour && hooks.getEngineClass != nullptr)
            requestClass = hooks.getEngineClass(request.classID);
        if (IsSubclassOf(requestClass, managedClass))
            return true;
    }
    return false;
}

bool HasComponentOfScriptClass(GameObject& gameObject, ScriptingClass* managedClass)
{
    for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (IsScriptOfClass(gameObject.GetComponentPtrAtIndex(i), managedClass))
            return true;
    }
    return false;
}

// Picks a format string, not a finished message: each one holds exactly one %s, which
// CollectScriptBehaviour fills with the script's name. Order matters, since the file name mismatch
// (-3) wins over the editor script test, and that test wins over the remaining codes. An editor
// script with check -5 therefore gets the 'Editor' folder text, not the interface one. Codes
// without their own branch end in the last message.
const char* ScriptTypeError(Object& script, int32_t check)
{
    const ScriptComponentHooks& hooks = HookSlot<ScriptComponentHooks>::Get();
    if (check == -3)
        return "Can't add script behaviour %s. The scripts file name does not match the name of the class "
               "defined "
               "in the script!";
    if (hooks.isEditorScript != nullptr && hooks.isEditorScript(&script))
        return "Can't add script behaviour %s because it is an editor script. To attach a script it needs to "
               "be "
               "outside the 'Editor' folder.";
    if (check == -5)
        return "Can't add script behaviour %s. The script can't be an interface!";
    if (check == -4)
        return "Can't add script behaviour %s. The script class can't be abstract!";
    if (check == -1)
        return "Script %s has not finished compilation yet. Please wait until compilation of the script has "
               "finished and try again.";
    if (check == -6)
        return "Can't add script behaviour %s. Generic MonoBehaviours are not supported!";
    return "Can't add script behaviour %s. The script needs to derive from MonoBehaviour!";
}

// The request a script's required type stands for: an engine component class of the
// engine's namespace, or a script class with a registered script; false to skip the type.
bool RequestForRequiredType(ScriptingClass* requiredClass, ComponentRequest& request)
{
    const ScriptComponentHooks& hooks = HookSlot<ScriptComponentHooks>::Get();
    const char* nameSpace = hooks.getClassNamespace != nullptr ? hooks.getClassNamespace(requiredClass) : "";
    // The namespace is compared without regard to case. An engine type that has no component class
    // falls through to the script lookup below instead of being refused.
    if (nameSpace != nullptr && strcasecmp(nameSpace, "VexelEngine") == 0)
    {
        const int32_t classID = StringToClassID(ClassNameOf(requiredClass));
        if (classID >= 0 && IsDerivedFromClassID(classID, ClassID::Component))
        {
            request = ComponentRequest{classID, nullptr};
            return true;
        }
    }
    if (hooks.findScriptForClass != nullptr && hooks.findScriptForClass(requiredClass) != nullptr)
    {
        request = ComponentRequest{ClassID::MonoBehaviour, requiredClass};
        return true;
    }
    return false;
}

// The script-behaviour checks and requirements of CollectComponentsToAdd.
bool CollectScriptBehaviour(GameObject& gameObject, ScriptingClass* scriptClass, ComponentRequestList& output,
                            ComponentRequestList& visited, core::string* error)
{
    const ScriptComponentHooks& hooks = HookSlot<ScriptComponentHooks>::Get();
    Object* script = scriptClass != nullptr && hooks.findScriptForClass != nullptr
                         ? hooks.findScriptForClass(scriptClass)
                         : nullptr;
    // A class with no registered script skips this check and can still be collected.
    if (script != nullptr && hooks.checkScriptType != nullptr)
    {
        const int32_t check = hooks.checkScriptType(script);
        if (check != 0)
        {
            SetError(error, Format(ScriptTypeError(*script, check), script->GetName()));
            return false;
        }
    }

    ScriptingClass* disallowMultiple = nullptr;
    if (!CheckDisallowMultipleInclusion(gameObject, scriptClass, disallowMultiple))
    {
        SetError(error,
                 Format("Can't add '%s' to %s because a '%s' is already added to the game object!",
                        ClassNameOf(scriptClass), gameObject.GetName(), ClassNameOf(disallowMultiple)));
        return false;
    }

    if (scriptClass != nullptr && hooks.getRequiredComponents != nullptr)
    {
        dynamic_array<ScriptingClass*> required(kMemTempAlloc);
        hooks.getRequiredComponents(scriptClass, required);
        for (ScriptingClass* requiredClass : required)
        {
            // Tested afresh for each required class, because the recursion below extends visited:
            // if the first requirement brings in the second, the second is skipped here and not
            // added twice.
            if (requiredClass == nullptr || VisitedIsOfScriptClass(visited, requiredClass) ||
                HasComponentOfScriptClass(gameObject, requiredClass))
                continue;
            ComponentRequest request;
            if (!RequestForRequiredType(requiredClass, request))
                continue;
            if (!CheckRequiredClassNotAbstract(gameObject, request.classID, error) ||
                !CollectComponentsToAdd(gameObject, request.classID, request.scriptClass, output, visited,
                                        error))
                return false;
        }
    }
    output.push_back(ComponentRequest{ClassID::MonoBehaviour, scriptClass});
    return true;
}

// Reads up to a null pointer, so a null firstName adds nothing and names is not touched. A failed
// name is logged and the loop goes on with the next. The caller owns names and must call va_end on
// it.
void AddComponentsByNamesV(GameObject& gameObject, const char* firstName, va_list names)
{
    core::string error;
    for (const char* name = firstName; name != nullptr; name = va_arg(names, const char*))
    {
        if (AddComponentByName(gameObject, name, &error) == nullptr)
            ErrorString(error);
    }
}

// The hide flags and the name are set before PostLoad, so that it runs on an object that already
// carries them. The object is not activated here; the callers decide that before they add
// components.
GameObject& NewGameObject(const char* name, bool setHideFlags, uint32_t hideFlags)
{
    Object* object = CreateObjectOfClass(ClassID::GameObject, 0, kMemBaseObject, kCreateObjectDefault);
    GameObject& gameObject = static_cast<GameObject&>(*object);
    if (setHideFlags)
        gameObject.SetHideFlags(hideFlags);
    gameObject.Reset();
    gameObject.SetName(name);
    gameObject.PostLoad(kPostLoadCreatedAtRunTime);
    return gameObject;
}
} // namespace

// Checks one request, then recurses for its requirements, changing only the two lists and the
// error text. visited grows on the way down and output on the way up: if X requires Y and Y
// requires Z, visited becomes X, Y, Z while output becomes Z, Y, X. On false both lists may hold
// partial results and are not to be used.
bool CollectComponentsToAdd(GameObject& gameObject, int32_t classID, ScriptingClass* scriptClass,
                            ComponentRequestList& output, ComponentRequestList& visited, core::string* error)
{
    const char* className = ClassIDToString(classID);
    if (!IsDerivedFromClassID(classID, ClassID::Component))
    {
        SetError(error, Format("Can't add component because '%s' is not derived from Component.", className));
        return false;
    }
    if (Component* conflicting = gameObject.FindConflictingComponent(classID))
    {
        SetError(error,
                 Format("Can't add component '%s' to %s because it conflicts with the existing '%s' derived "
                        "component!",
                        className, gameObject.GetName(), conflicting->GetClassName()));
        return false;
    }
    const ComponentClassList& conflicts = FindConflictingComponentClasses(classID);
    // Nothing collected is attached yet, so FindConflictingComponent cannot see it. This loop
    // catches a clash between requests of the same call, such as a requirement whose conflict list
    // covers one collected earlier.
    for (const ComponentRequest& request : visited)
    {
        for (int32_t conflictingClassID : conflicts)
        {
            if (IsDerivedFromClassID(request.classID, conflictingClassID))
            {
                SetError(error,
                         Format("Can't add component '%s' to %s because it conflicts with the '%s' derived "
                                "component!",
                                className, gameObject.GetName(), ClassIDToString(conflictingClassID)));
                return false;
            }
        }
    }
    // Conflicts with attached components were ruled out above, so a refusal here means a duplicate
    // of a class that does not allow several.
    if (!CanAddAnotherComponent(gameObject, classID))
    {
        SetError(error,
                 Format("Can't add component '%s' to %s because such a component is already added to the "
                        "game object!",
                        className, gameObject.GetName()));
        return false;
    }
    if ((gameObject.GetHideFlags() & kNotEditableHideFlag) != 0 && gameObject.IsPersistent())
    {
        SetError(error,
                 Format("Can't add component '%s' to %s because the game object is a generated prefab and "
                        "can only be modified through an AssetPostprocessor.",
                        className, gameObject.GetName()));
        return false;
    }
    if (IsAbstractClass(classID))
    {
        SetError(error,
                 Format("Cannot add component of type '%s' because it is abstract. Add component of type "
                        "that is derived from '%s' instead.",
                        className, className));
        return false;
    }

    // Recorded before the requirements are walked, which ends cycles. If A requires B and B
    // requires A, visited holds A when B is examined, so A is not requested again and output
    // becomes B, A.
    visited.push_back(ComponentRequest{classID, scriptClass});
    for (int32_t requiredClassID : FindRequiredComponentClasses(classID))
    {
        if (gameObject.QueryComponentDerivedFrom(requiredClassID) != nullptr ||
            VisitedDerivesFrom(visited, requiredClassID))
            continue;
        // The abstract test comes before the recursion so that the error lists concrete classes to
        // choose from; CollectComponentsToAdd itself would only report that the class is abstract.
        if (!CheckRequiredClassNotAbstract(gameObject, requiredClassID, error) ||
            !CollectComponentsToAdd(gameObject, requiredClassID, nullptr, output, visited, error))
            return false;
    }
    if (classID != ClassID::MonoBehaviour)
    {
        output.push_back(ComponentRequest{classID, scriptClass});
        return true;
    }
    return CollectScriptBehaviour(gameObject, scriptClass, output, visited, error);
}

Component* AddComponentWithRequirements(GameObject& gameObject, int32_t classID, ScriptingClass* scriptClass,
                                        core::string* error)
{
    ComponentRequestList output(kMemTempAlloc);
    ComponentRequestList visited(kMemTempAlloc);
    if (!CollectComponentsToAdd(gameObject, classID, scriptClass, output, visited, error))
        return nullptr;

    // Taken now because gameObject must not be touched once a callback has destroyed it; the ID
    // can still be looked up.
    const int32_t gameObjectID = gameObject.GetInstanceID();
    Component* added = nullptr;
    core::string requirementError;
    for (uint32_t i = 0; i < output.size(); ++i)
    {
        // A callback of an earlier addition may have destroyed the game object.
        if (FindObjectInInstanceIDMap(gameObjectID) == nullptr)
            return nullptr;
        // On success output is never empty and ends with the asked-for request, so its failure
        // goes to the caller's error while a requirement's failure is logged here. With three
        // entries, i = 0 and 1 are requirements and i = 2 is the one returned.
        const bool isLast = i + 1 == output.size();
        added = AddComponent(gameObject, output[i].classID, output[i].scriptClass,
                             isLast ? error : &requirementError);
        if (added == nullptr && !isLast)
            ErrorString(requirementError);
    }
    return added;
}

Component* AddComponent(GameObject& gameObject, int32_t classID, ScriptingClass* scriptClass,
                        core::string* error)
{
    const ScriptComponentHooks& hooks = HookSlot<ScriptComponentHooks>::Get();
    Object* script = nullptr;
    if (scriptClass != nullptr && hooks.findScriptForClass != nullptr)
        script = hooks.findScriptForClass(scriptClass);
    return AddComponentUnchecked(gameObject, classID, scriptClass, script, error);
}

Component* AddComponentUnchecked(GameObject& gameObject, int32_t classID, ScriptingClass* scriptClass,
                                 Object* script, core::string* error)
{
    // Only a component may enter a component list, whatever the caller asks for.
    Object* object = IsDerivedFromClassID(classID, ClassID::Component)
                         ? CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault)
                         : nullptr;
    if (object == nullptr)
    {
        SetError(error, Format("Can't add component because the component '%s' can't be produced.",
                               ClassIDToString(classID)));
        return nullptr;
    }
    Component& component = static_cast<Component&>(*object);
    // Read while the component surely exists; after the attach call the reference may dangle and
    // only the ID can be checked.
    const int32_t instanceID = component.GetInstanceID();
    component.Reset();
    // The post-load and "OnDidAddComponent" may destroy the new component.
    gameObject.AddComponentInternal(component);
    if (FindObjectInInstanceIDMap(instanceID) == nullptr)
        return nullptr;
    // The script is bound after attaching and before the final reset, so Reset, ResetWithScripts
    // and PostLoad below run with it in place.
    if (AsMonoBehaviour(&component) != nullptr)
    {
        const ScriptComponentHooks& hooks = HookSlot<ScriptComponentHooks>::Get();
        if (hooks.setBehaviourScript != nullptr)
            hooks.setBehaviourScript(component, script, scriptClass);
        if (FindObjectInInstanceIDMap(instanceID) == nullptr)
            return nullptr;
    }
    component.Reset();
    component.ResetWithScripts();
    component.PostLoad(kPostLoadCreatedAtRunTime);
    return &component;
}

// name must not be null, since strncmp reads it at once. An engine component class wins over a
// script of the same name.
Component* AddComponentByName(GameObject& gameObject, const char* name, core::string* error)
{
    constexpr char kEnginePrefix[] = "VexelEngine.";
    // sizeof counts the terminating null, so 13 - 1 = 12 characters are compared and skipped:
    // "VexelEngine.Camera" becomes "Camera". The match is case-sensitive, and the script lookup
    // below also sees the shortened name.
    constexpr size_t kEnginePrefixLength = sizeof(kEnginePrefix) - 1;
    if (strncmp(name, kEnginePrefix, kEnginePrefixLength) == 0)
        name += kEnginePrefixLength;

    const int32_t classID = StringToClassID(name);
    if (classID >= 0 && IsDerivedFromClassID(classID, ClassID::Component))
        return AddComponentWithRequirements(gameObject, classID, nullptr, error);

    const ScriptComponentHooks& hooks = HookSlot<ScriptComponentHooks>::Get();
    // Also reached when the name is an engine class that is not a component, so a script with such
    // a name can still be added.
    Object* script = hooks.findScriptByClassName != nullptr ? hooks.findScriptByClassName(name) : nullptr;
    if (script != nullptr && hooks.getScriptClass != nullptr)
        return AddComponentWithRequirements(gameObject, ClassID::MonoBehaviour, hooks.getScriptClass(script),
                                            error);

    if (classID < 0)
        SetError(error, Format("Can't add component because class '%s' doesn't exist!", name));
    else
        SetError(error, Format("Can't add component because '%s' is not derived from Component.", name));
    return nullptr;
}

void AddComponentsByNames(GameObject& gameObject, const char* firstName, ...)
{
    va_list names;
    va_start(names, firstName);
    AddComponentsByNamesV(gameObject, firstName, names);
    va_end(names);
}

bool CheckRequiredClassNotAbstract(GameObject& gameObject, int32_t classID, core::string* error)
{
    if (!IsAbstractClass(classID))
        return true;
    dynamic_array<int32_t> concrete(kMemTempAlloc);
    FindAllDerivedClasses(classID, concrete, true);
    core::string types;
    for (int32_t concreteClassID : concrete)
    {
        // Joins the names so that two subclasses read as 'A' or 'B'.
        if (!types.empty())
            types += " or ";
        types += Format("'%s'", ClassIDToString(concreteClassID));
    }
    SetError(error,
             Format("Adding component failed. Add required component of type %s to the game object '%s' "
                    "first.",
                    types.c_str(), gameObject.GetName()));
    return false;
}

bool CanAddAnotherComponent(GameObject& gameObject, int32_t classID)
{
    // Derived classes count too, so a component of a subclass blocks a base class that does not
    // allow several.
    if (gameObject.CountDerivedComponents(classID) > 0 && !AllowsMultipleComponentsOfClass(classID))
        return false;
    return gameObject.FindConflictingComponent(classID) == nullptr;
}

bool CheckDisallowMultipleInclusion(GameObject& gameObject, ScriptingClass* scriptClass,
                                    ScriptingClass*& found)
{
    const ScriptComponentHooks& hooks = HookSlot<ScriptComponentHooks>::Get();
    found = hooks.getDisallowMultipleBase != nullptr && scriptClass != nullptr
                ? hooks.getDisallowMultipleBase(scriptClass)
                : nullptr;
    if (found == nullptr || hooks.getBehaviourScriptClass == nullptr)
        return true;
    for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        // Other components are filtered out first, so the hook below is given script behaviours
        // only.
        if (!IsDerivedFromClassID(gameObject.GetComponentClassIDAtIndex(i), ClassID::MonoBehaviour))
            continue;
        Component* behaviour = gameObject.GetComponentPtrAtIndex(i);
        if (behaviour != nullptr && IsSubclassOf(hooks.getBehaviourScriptClass(*behaviour), found))
            return false;
    }
    return true;
}

// Activation comes before the components are added, so when Behaviour::PostLoad asks whether the
// game object is active, an enabled behaviour can register with its managers straight away.
GameObject& CreateGameObject(const char* name, const char* firstComponentName, ...)
{
    GameObject& gameObject = NewGameObject(name, false, 0);
    gameObject.Activate();
    va_list names;
    va_start(names, firstComponentName);
    AddComponentsByNamesV(gameObject, firstComponentName, names);
    va_end(names);
    return gameObject;
}

GameObject& CreateGameObjectWithHideFlags(const char* name, int32_t activate, uint32_t hideFlags,
                                          const char* firstComponentName, ...)
{
    GameObject& gameObject = NewGameObject(name, true, hideFlags);
    // Only the exact value 1 activates; with 0 or 2 the components are added to a game object that
    // has not been activated here.
    if (activate == 1)
        gameObject.Activate();
    va_list names;
    va_start(names, firstComponentName);
    AddComponentsByNamesV(gameObject, firstComponentName, names);
    va_end(names);
    return gameObject;
}

// For an object that already exists: unlike AddComponentUnchecked it creates and attaches nothing,
// and PostLoad gets the created-from-code mode rather than the run-time one.
void InitializeCreatedObject(Object& object)
{
    object.Reset();
    object.ResetWithScripts();
    object.PostLoad(kPostLoadCreatedFromCode);
}
