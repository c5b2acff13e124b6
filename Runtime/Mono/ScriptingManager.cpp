#include "Runtime/Mono/ScriptingManager.h"

#include <algorithm>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingMethodFactory.h"
#include "Runtime/Mono/ScriptingMethodRegistry.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingTypeRegistry.h"

ScriptingManager::ScriptingManager(MemoryLabel label, IScriptingTypeProvider& provider,
                                   IScriptingMethodFactory* factory)
    : GlobalGameManager(label), m_MethodFactory(factory)
{
    m_TypeRegistry = VEXEL_NEW(ScriptingTypeRegistry, kMemMono, provider);
    m_MethodRegistry = VEXEL_NEW(ScriptingMethodRegistry, kMemMono, *m_MethodFactory);
    SetManagerPtrInContext(kMonoManagerIndex, this);
}

ScriptingManager::~ScriptingManager()
{
    ReleaseAllScriptCaches();
    VEXEL_DELETE(m_TypeRegistry, kMemMono);
    VEXEL_DELETE(m_MethodRegistry, kMemMono);
    VEXEL_DELETE(m_MethodFactory, kMemMono);
}

void ScriptingManager::RebuildClassIDToScriptingClass()
{
    dynamic_array<int32_t> classIDs(kMemTempAlloc);
    FindAllDerivedClasses(ClassID::Object, classIDs, false);
    const size_t tableSize = classIDs.empty() ? 1 : static_cast<size_t>(classIDs.back()) + 1;
    m_ClassIDToScriptingClass.clear();
    m_ClassIDToScriptingClass.resize_initialized(static_cast<uint32_t>(tableSize), nullptr);
    m_ScriptingClassToClassID.clear();

    ScriptingClassPtr objectClass = m_TypeRegistry->GetClass(kEngineAssemblyName, "VexelEngine", "Object");
    for (int32_t classID : classIDs)
    {
        ScriptingClassPtr found = nullptr;
        for (int32_t candidate = classID;; candidate = GetSuperClassID(candidate))
        {
            found = EngineScriptingClassForClassID(candidate, objectClass);
            if (found != nullptr || candidate == ClassID::Object)
                break;
        }
        m_ClassIDToScriptingClass[static_cast<size_t>(classID)] = found;
        if (ScriptingClassPtr own = EngineScriptingClassForClassID(classID, objectClass))
            MapClassToClassID(own, classID);
    }
}

ScriptingClassPtr ScriptingManager::EngineScriptingClassForClassID(int32_t classID,
                                                                   ScriptingClassPtr objectClass)
{
    ScriptingClassPtr klass =
        m_TypeRegistry->GetClass(kEngineAssemblyName, "VexelEngine", ClassIDToString(classID));
    if (klass == nullptr || objectClass == nullptr || !ScriptingClassIsSubclassOf(klass, objectClass))
        return nullptr;
    return klass;
}

void ScriptingManager::MapClassToClassID(ScriptingClassPtr klass, int32_t classID)
{
    auto position =
        std::lower_bound(m_ScriptingClassToClassID.begin(), m_ScriptingClassToClassID.end(), klass,
                         [](const ClassAndID& entry, ScriptingClassPtr key) { return entry.first < key; });
    if (position != m_ScriptingClassToClassID.end() && position->first == klass)
        position->second = classID;
    else
        m_ScriptingClassToClassID.insert(position, ClassAndID(klass, classID));
}

ScriptingClassPtr ScriptingManager::ClassIDToScriptingClass(int32_t classID) const
{
    if (classID < 0 || static_cast<size_t>(classID) >= m_ClassIDToScriptingClass.size())
        return nullptr;
    return m_ClassIDToScriptingClass[static_cast<size_t>(classID)];
}

int32_t ScriptingManager::ClassIDForScriptingClass(ScriptingClassPtr klass) const
{
    auto found =
        std::lower_bound(m_ScriptingClassToClassID.begin(), m_ScriptingClassToClassID.end(), klass,
                         [](const ClassAndID& entry, ScriptingClassPtr key) { return entry.first < key; });
    if (found == m_ScriptingClassToClassID.end() || found->first != klass)
        return -1;
    return found->second;
}

ScriptingObjectPtr ScriptingManager::InstantiateClass(ScriptingClassPtr klass) const
{
    return klass != nullptr ? NewScriptingObject(klass) : nullptr;
}

MonoScriptCache* ScriptingManager::FindScriptCache(uint32_t keyHash, ScriptingClassPtr klass) const
{
    const auto range = m_ScriptCaches.equal_range(keyHash);
    for (auto it = range.first; it != range.second; ++it)
    {
        if (it->second->klass == klass)
            return it->second;
    }
    return nullptr;
}

bool ScriptingManager::RegisterScriptCache(MonoScriptCache* cache)
{
    if (FindScriptCache(cache->keyHash, cache->klass) != nullptr)
        return false;
    m_ScriptCaches.emplace(cache->keyHash, cache);
    return true;
}

void ScriptingManager::ReleaseScriptCache(MonoScriptCache* cache)
{
    const auto range = m_ScriptCaches.equal_range(cache->keyHash);
    for (auto it = range.first; it != range.second; ++it)
    {
        if (it->second != cache)
            continue;
        if (cache->referenceCount.load() > 1)
            return;
        m_ScriptCaches.erase(it);
        MonoScriptCache::Release(cache);
        return;
    }
}

void ScriptingManager::ReleaseAllScriptCaches()
{
    ScriptCacheMap caches;
    caches.swap(m_ScriptCaches);
    for (auto& entry : caches)
        MonoScriptCache::Release(entry.second);
}
