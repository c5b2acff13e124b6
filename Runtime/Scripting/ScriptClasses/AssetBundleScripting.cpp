#include "Runtime/Scripting/ScriptClasses/AssetBundleScripting.h"

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Loading/AssetBundle.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/ScriptClasses/ScriptComponentLookup.h"

namespace
{
ScriptingClassPtr ClassOf(ScriptTypeHandle type)
{
    return static_cast<ScriptingClassPtr>(const_cast<void*>(type));
}

bool IsObjectOfScriptType(Object& object, ScriptTypeHandle type)
{
    ScriptingObjectPtr wrapper = Scripting::GetManagedWrapper(&object);
    return wrapper != nullptr && ScriptingClassIsSubclassOf(ScriptingClassFromObject(wrapper), ClassOf(type));
}

Object* FindComponentOfScriptType(GameObject& gameObject, ScriptTypeHandle type)
{
    ScriptingObjectPtr component = GetComponentOfScriptingClass(gameObject, ClassOf(type));
    return component != nullptr ? static_cast<Object*>(ScriptingObjectGetCachedPtr(component)) : nullptr;
}

const AssetBundleScriptingHooks kAssetBundleHooks{
    .isObjectOfScriptType = &IsObjectOfScriptType,
    .findComponentOfScriptType = &FindComponentOfScriptType,
};
} // namespace

void InstallAssetBundleScripting()
{
    HookSlot<AssetBundleScriptingHooks>::Install(kAssetBundleHooks);
}

void RemoveAssetBundleScripting()
{
    HookSlot<AssetBundleScriptingHooks>::Remove(kAssetBundleHooks);
}
