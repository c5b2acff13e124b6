// VexelEngine.Resources: the resource list's objects by path, asynchronous resource loads,
// built-in resources, and unloading.

#include <mono/metadata/object.h>

#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Utilities/Word.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Loading/PreloadOperations.h"
#include "Runtime/Loading/ResourceManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/CoreBindings/Internal/BindingTables.h"
#include "Runtime/Scripting/CoreBindings/Internal/ScriptAsyncOperation.h"
#include "Runtime/Scripting/CoreBindings/Internal/ScriptResourceLookup.h"
#include "Runtime/Scripting/ScriptClasses/ScriptComponentLookup.h"
#include "Runtime/Scripting/ScriptClasses/ScriptObjects.h"

namespace
{
ScriptingObjectPtr LoadResource(ScriptingStringPtr path, ScriptingSystemTypeObjectPtr type)
{
    ScriptingClassPtr klass = ScriptingClassOfTypeOrRaise(type);
    const ResourceManager* resources = GetResourceManager();
    if (resources == nullptr)
        return nullptr;
    const ResourceManager::Range range = resources->GetPathRange(ToLower(ScriptingStringToStd(path)));
    for (auto entry = range.first; entry != range.second; ++entry)
    {
        Object* object = InstanceIDToObject(entry->second.GetInstanceID());
        if (object == nullptr)
            continue;
        if (ScriptingObjectPtr found = WrapperOfClassOrComponent(*object, klass))
            return found;
    }
    return nullptr;
}

char LowerASCII(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The entry lies in the folder or is the file the path names: "a/b" holds a/b and a/b/c,
// not a/bc; an empty path holds everything.
bool IsInResourcePath(core::string_view entry, core::string_view path)
{
    if (path.empty())
        return true;
    if (entry.size() < path.size())
        return false;
    for (size_t i = 0; i < path.size(); ++i)
    {
        if (LowerASCII(entry[i]) != LowerASCII(path[i]))
            return false;
    }
    return entry.size() == path.size() || path.back() == '/' || entry[path.size()] == '/';
}

ScriptingArrayPtr LoadAllResources(ScriptingStringPtr path, ScriptingSystemTypeObjectPtr type)
{
    ScriptingClassPtr klass = ScriptingClassOfTypeOrRaise(type);
    dynamic_array<ScriptingObjectPtr> found(kMemTempAlloc);
    if (const ResourceManager* resources = GetResourceManager())
    {
        const core::string lower = ToLower(ScriptingStringToStd(path));
        const ResourceManager::Range all = resources->GetAll();
        for (auto entry = all.first; entry != all.second; ++entry)
        {
            if (!IsInResourcePath(entry->first, lower))
                continue;
            Object* object = InstanceIDToObject(entry->second.GetInstanceID());
            if (object == nullptr)
                continue;
            if (ScriptingObjectPtr wrapper = WrapperOfClassOrComponent(*object, klass))
                found.push_back(wrapper);
        }
    }
    return NewWrapperArray(GetScriptingManager().GetCommonClasses().engineObject, found);
}

ScriptingObjectPtr LoadResourceAsync(ScriptingStringPtr path, ScriptingSystemTypeObjectPtr type)
{
    ScriptingClassOfTypeOrRaise(type);
    const core::string text = ScriptingStringToStd(path);
    AsyncOperation* operation =
        IsStoredNameForm(text) ? PreloadResourcesAsync(text) : CreateCompletedOperation();
    ScriptingObjectPtr request =
        NewScriptAsyncOperation(GetScriptingManager().GetCommonClasses().resourceRequest, operation);
    SetRequestField(request, "m_Path", reinterpret_cast<ScriptingObjectPtr>(path));
    SetRequestField(request, "m_Type", reinterpret_cast<ScriptingObjectPtr>(type));
    return request;
}

// The built-in resource of the type's engine class (its nearest engine base) by its name,
// when its wrapper is of the type; an empty name is refused.
ScriptingObjectPtr GetBuiltinResourceForScripts(ScriptingSystemTypeObjectPtr type, ScriptingStringPtr path)
{
    const core::string name = ScriptingStringToStd(path);
    if (name.empty())
        RaiseArgumentException("Invalid path");
    ScriptingClassPtr klass = ScriptingClassOfTypeOrRaise(type);
    const int32_t instanceID =
        GetBuiltinResourceTable().GetResourceInstanceID(ScriptingClassToClassID(klass), name.c_str());
    ScriptingObjectPtr wrapper = Scripting::GetManagedWrapper(InstanceIDToObject(instanceID));
    if (wrapper == nullptr || !ScriptingClassIsSubclassOf(ScriptingClassFromObject(wrapper), klass))
        return nullptr;
    return wrapper;
}

const ScriptingClassCalls kResources("VexelEngine.Resources");

const ScriptingInternalCall kResourcesCalls[] = {
    kResources.Call("FindObjectsOfTypeAll",
                    [](ScriptingSystemTypeObjectPtr type)
                    {
                        ScriptingClassOfTypeOrRaise(type);
                        return FindAllObjectsOfType(type, kFindAllObjects);
                    }),
    kResources.Call("Load", &LoadResource),
    kResources.Call("LoadAsync", &LoadResourceAsync),
    kResources.Call("LoadAll", &LoadAllResources),
    kResources.Call("GetBuiltinResource", &GetBuiltinResourceForScripts),
    // The player has no asset folder.
    kResources.Call("LoadAssetAtPath",
                    [](ScriptingStringPtr, ScriptingSystemTypeObjectPtr type)
                    {
                        ScriptingClassOfTypeOrRaise(type);
                        return ReturnNullScriptingObject();
                    }),
    kResources.Call("UnloadAsset", [](ScriptingObjectPtr asset)
                    { UnloadAssetFromScripting(ScriptingObjectToNativeOrRaise<Object>(asset)); }),
    kResources.Call("UnloadUnusedAssets",
                    [] { return NewScriptAsyncOperation(UnloadUnusedAssetsOperation::Create()); }),
};
} // namespace

void AddResourcesInternalCalls()
{
    AddScriptingInternalCalls(kResourcesCalls);
}
