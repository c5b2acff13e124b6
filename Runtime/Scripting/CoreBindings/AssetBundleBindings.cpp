// VexelEngine.AssetBundle and AssetBundleCreateRequest: bundles made from bytes or files,
// their assets by name and type, asynchronous asset loads, unloading.

#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Loading/AssetBundle.h"
#include "Runtime/Loading/AssetBundleCreateRequest.h"
#include "Runtime/Loading/AssetBundleLoading.h"
#include "Runtime/Loading/AssetBundleOperations.h"
#include "Runtime/Loading/PreloadOperations.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/CoreBindings/Internal/BindingTables.h"
#include "Runtime/Scripting/CoreBindings/Internal/ScriptAsyncOperation.h"
#include "Runtime/Scripting/CoreBindings/Internal/ScriptResourceLookup.h"

namespace
{
constexpr auto kBundleOf = &ScriptingObjectToNativeOrRaise<AssetBundle>;

ScriptingObjectPtr CreateFromMemory(ScriptingArrayPtr bytes)
{
    if (bytes == nullptr)
        return nullptr;
    auto* request = new AssetBundleCreateRequest(ScriptingArrayElementAddress<uint8_t>(bytes, 0),
                                                 GetScriptingArrayLength(bytes));
    return NewScriptAsyncOperation(GetMonoManager().FindClass("VexelEngine", "AssetBundleCreateRequest"),
                                   request);
}

ScriptingObjectPtr CreateFromMemoryImmediate(ScriptingArrayPtr bytes)
{
    if (bytes == nullptr)
        return nullptr;
    return Scripting::GetManagedWrapper(LoadAssetBundleFromMemoryImmediate(
        ScriptingArrayElementAddress<uint8_t>(bytes, 0), GetScriptingArrayLength(bytes), true));
}

ScriptingObjectPtr LoadAsset(ScriptingObjectPtr self, ScriptingStringPtr name,
                             ScriptingSystemTypeObjectPtr type)
{
    ScriptingClassPtr klass = ScriptingClassOfTypeOrRaise(type);
    AssetBundle* bundle = kBundleOf(self);
    return Scripting::GetManagedWrapper(bundle->Load(ScriptingStringToStd(name), klass));
}

ScriptingObjectPtr LoadAssetAsync(ScriptingObjectPtr self, ScriptingStringPtr name,
                                  ScriptingSystemTypeObjectPtr type)
{
    ScriptingClassOfTypeOrRaise(type);
    AssetBundle* bundle = kBundleOf(self);
    const core::string text = ScriptingStringToStd(name);
    AsyncOperation* operation =
        IsStoredNameForm(text) ? PreloadBundleAssetAsync(*bundle, text) : CreateCompletedOperation();
    ScriptingObjectPtr request =
        NewScriptAsyncOperation(GetScriptingManager().GetCommonClasses().assetBundleRequest, operation);
    SetRequestField(request, "m_AssetBundle", self);
    SetRequestField(request, "m_Path", reinterpret_cast<ScriptingObjectPtr>(name));
    SetRequestField(request, "m_Type", reinterpret_cast<ScriptingObjectPtr>(type));
    return request;
}

ScriptingArrayPtr LoadAllAssets(ScriptingObjectPtr self, ScriptingSystemTypeObjectPtr type)
{
    ScriptingClassPtr klass = ScriptingClassOfTypeOrRaise(type);
    const core::vector<Object*> objects = kBundleOf(self)->LoadAll(klass);
    dynamic_array<ScriptingObjectPtr> wrappers(kMemTempAlloc);
    for (Object* object : objects)
        wrappers.push_back(Scripting::GetManagedWrapper(object));
    return NewWrapperArray(klass, wrappers);
}

// Made only by CreateFromMemory, so the handle's operation is a bundle creation.
AssetBundleCreateRequest& CreateRequestOrRaise(ScriptingObjectPtr self)
{
    return static_cast<AssetBundleCreateRequest&>(ScriptAsyncOperationOrRaise(self));
}

const ScriptingClassCalls kAssetBundle("VexelEngine.AssetBundle");
const ScriptingClassCalls kCreateRequest("VexelEngine.AssetBundleCreateRequest");

const ScriptingInternalCall kAssetBundleCalls[] = {
    kAssetBundle.Call("CreateFromMemory", &CreateFromMemory),
    kAssetBundle.Call("CreateFromMemoryImmediate", &CreateFromMemoryImmediate),
    kAssetBundle.Call(
        "CreateFromFile", [](ScriptingStringPtr path)
        { return Scripting::GetManagedWrapper(LoadAssetBundleFromFile(ScriptingStringToStd(path))); }),
    kAssetBundle.Call("get_mainAsset", [](ScriptingObjectPtr self)
                      { return Scripting::GetManagedWrapper(kBundleOf(self)->GetMainAsset()); }),
    kAssetBundle.Call("Contains", [](ScriptingObjectPtr self, ScriptingStringPtr name)
                      { return kBundleOf(self)->Contains(ScriptingStringToStd(name)); }),
    kAssetBundle.Call("Load", &LoadAsset),
    kAssetBundle.Call("LoadAsync", &LoadAssetAsync),
    kAssetBundle.Call("LoadAll", &LoadAllAssets),
    kAssetBundle.Call("Unload", [](ScriptingObjectPtr self, bool unloadAllLoadedObjects)
                      { UnloadAssetBundle(*kBundleOf(self), unloadAllLoadedObjects); }),
    kCreateRequest.Call("get_assetBundle",
                        [](ScriptingObjectPtr self) {
                            return Scripting::GetManagedWrapper(CreateRequestOrRaise(self).GetAssetBundle());
                        }),
    kCreateRequest.Call("DisableCompatibilityChecks", [](ScriptingObjectPtr self)
                        { CreateRequestOrRaise(self).DisableCompatibilityChecks(); }),
};
} // namespace

void AddAssetBundleInternalCalls()
{
    AddScriptingInternalCalls(kAssetBundleCalls);
}
