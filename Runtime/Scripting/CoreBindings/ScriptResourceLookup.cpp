// What the resource and asset-bundle bindings share (Internal/ScriptResourceLookup.h).

#include "Runtime/Scripting/CoreBindings/Internal/ScriptResourceLookup.h"

#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Utilities/Word.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/ScriptClasses/ScriptComponentLookup.h"

ScriptingClassPtr ScriptingClassOfTypeOrRaise(ScriptingSystemTypeObjectPtr type)
{
    if (type == nullptr)
        RaiseArgumentException("Type cannot be null.");
    return ScriptingClassFromSystemType(type);
}

ScriptingObjectPtr WrapperOfClassOrComponent(Object& object, ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return nullptr;
    ScriptingObjectPtr wrapper = Scripting::GetManagedWrapper(&object);
    if (wrapper != nullptr && ScriptingClassIsSubclassOf(ScriptingClassFromObject(wrapper), klass))
        return wrapper;
    if (object.GetClassID() == ClassID::GameObject)
        return GetComponentOfScriptingClass(static_cast<GameObject&>(object), klass);
    return nullptr;
}

ScriptingArrayPtr NewWrapperArray(ScriptingClassPtr elementClass,
                                  std::span<const ScriptingObjectPtr> wrappers)
{
    ScriptingArrayPtr array = NewScriptingArray(elementClass, wrappers.size());
    for (size_t i = 0; i < wrappers.size(); ++i)
        SetScriptingArrayObjectElement(array, i, wrappers[i]);
    return array;
}

void SetRequestField(ScriptingObjectPtr request, const char* fieldName, ScriptingObjectPtr value)
{
    SetScriptingObjectFieldByName(request, fieldName, value);
}

bool IsStoredNameForm(core::string_view name)
{
    return ToLower(name) == name;
}
