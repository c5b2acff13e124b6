/*
 * Caches managed methods under two keys: by class and name for GetMethod, and by runtime method
 * for GetMethodHandle. Both paths put new handles into the runtime-method map, which alone decides
 * what Clear releases, while the name lists borrow them. CollectMethods walks classes through
 * GetMethodHandle, so it shares those handles but leaves the name lists untouched.
 */
#include "Runtime/Mono/ScriptingMethodRegistry.h"

#include <mono/metadata/class.h>
#include <mono/metadata/loader.h>

#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingMethodFactory.h"

namespace
{
bool HandlePassesFlags(ScriptingMethodPtr method, ScriptingClassPtr klass, int searchFlags)
{
    // A class's name list can hold a handle found in a base class, so a search limited to the
    // class itself has to compare the declaring class.
    if ((searchFlags & kScriptingMethodDontSearchBaseClasses) &&
        mono_method_get_class(method->monoMethod) != klass)
        return false;
    return ScriptingMethodPassesSearchFlags(method->isInstance, ScriptingMethodGetArgumentCount(method),
                                            searchFlags);
}
} // namespace

ScriptingMethodRegistry::ScriptingMethodRegistry(IScriptingMethodFactory& factory) : m_Factory(factory) {}

// Clear releases through m_Factory, held only by reference, so the factory must outlive the
// registry.
ScriptingMethodRegistry::~ScriptingMethodRegistry()
{
    Clear();
}

ScriptingMethodPtr ScriptingMethodRegistry::GetMethod(ScriptingClassPtr klass, const char* name,
                                                      int searchFlags)
{
    if (klass == nullptr)
        return nullptr;

    auto cachedClass = m_MethodsByClass.find(klass);
    if (cachedClass != m_MethodsByClass.end())
    {
        auto cachedName = cachedClass->second.find(name);
        if (cachedName != cachedClass->second.end())
        {
            for (ScriptingMethodPtr method : cachedName->second)
            {
                if (method == nullptr)
                    return nullptr;
                if (HandlePassesFlags(method, klass, searchFlags))
                    return method;
            }
        }
    }

    ScriptingMethodPtr result = m_Factory.FindMethod(klass, name, searchFlags);
    if (result != nullptr)
    {
        // One handle per runtime method: an earlier handle of the same method wins.
        auto known = m_MethodsByRuntimeMethod.emplace(result->monoMethod, result);
        if (!known.second)
        {
            m_Factory.Release(result);
            result = known.first->second;
        }
    }
    else if (!(searchFlags & kScriptingMethodDontSearchBaseClasses))
    {
        // The search recurses upwards and ends at the null parent of the root class. Each class
        // passed stores the answer: a method declared in C and asked of A, with A deriving from B
        // and B from C, lands in the lists of all three.
        result = GetMethod(mono_class_get_parent(klass), name, searchFlags);
    }

    // Fetched after the recursion, which inserts into m_MethodsByClass itself, so no reference
    // into the map has to outlive those insertions.
    MethodList& list = m_MethodsByClass[klass].try_emplace(name, MethodList(kMemMono)).first->second;
    list.push_back(result);
    return result;
}

ScriptingMethodPtr ScriptingMethodRegistry::GetMethodHandle(MonoMethod* method)
{
    if (method == nullptr)
        return nullptr;
    auto found = m_MethodsByRuntimeMethod.find(method);
    if (found != m_MethodsByRuntimeMethod.end())
        return found->second;
    ScriptingMethodPtr handle = m_Factory.Produce(method);
    // A failed Produce is not remembered, so the next call tries again.
    if (handle != nullptr)
        m_MethodsByRuntimeMethod.emplace(method, handle);
    return handle;
}

void ScriptingMethodRegistry::CollectMethods(ScriptingClassPtr klass,
                                             dynamic_array<ScriptingMethodPtr>& methods, int searchFlags)
{
    for (; klass != nullptr; klass = mono_class_get_parent(klass))
    {
        void* iterator = nullptr;
        // Handles are registered before the flags are tested, so those of rejected methods also
        // stay in the map until Clear.
        while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
        {
            ScriptingMethodPtr handle = GetMethodHandle(method);
            if (handle != nullptr && HandlePassesFlags(handle, klass, searchFlags))
                methods.push_back(handle);
        }
        if (searchFlags & kScriptingMethodDontSearchBaseClasses)
            break;
    }
}

void ScriptingMethodRegistry::Clear()
{
    // Every handle the registry made is in the runtime-method map exactly once; the name
    // lists only share them.
    for (auto& entry : m_MethodsByRuntimeMethod)
        m_Factory.Release(entry.second);
    m_MethodsByRuntimeMethod.clear();
    m_MethodsByClass.clear();
}
