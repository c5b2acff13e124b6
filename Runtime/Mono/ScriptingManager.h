#pragma once

// The runtime-neutral half of the scripting host, a global game manager at manager-context
// index 5: the class and method registries with the provider and factory behind them, the
// common classes, the two-way mapping between engine class IDs and managed classes, and the
// runtime script set. Only MonoManager derives from it; it is no registered class of its
// own. Main thread only.

#include <map>
#include <utility>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/Managers/GameManager.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingTypes.h"

class IScriptingMethodFactory;
struct MonoScriptCache;
class IScriptingTypeProvider;
class ScriptingMethodRegistry;
class ScriptingTypeRegistry;

class ScriptingManager : public GlobalGameManager
{
public:
    // Takes ownership of the factory; the provider is not owned. Publishes the manager at
    // its context index.
    ScriptingManager(MemoryLabel label, IScriptingTypeProvider& provider, IScriptingMethodFactory* factory);
    ~ScriptingManager() override;
    ScriptingManager(const ScriptingManager&) = delete;
    ScriptingManager& operator=(const ScriptingManager&) = delete;

    // Rebuilds both class tables after the assemblies are loaded.
    virtual void RebuildClassIDToScriptingClass();
    virtual bool ReservedFlagQuery() const { return false; }

    ScriptingTypeRegistry& GetTypeRegistry() { return *m_TypeRegistry; }
    ScriptingMethodRegistry& GetMethodRegistry() { return *m_MethodRegistry; }
    CommonScriptingClasses& GetCommonClasses() { return m_CommonClasses; }

    // The managed class of the class ID, or of its nearest ancestor that has one; null for
    // an ID outside the table.
    ScriptingClassPtr ClassIDToScriptingClass(int32_t classID) const;
    // The class ID whose own managed class this is; -1 when none.
    int32_t ClassIDForScriptingClass(ScriptingClassPtr klass) const;
    // The engine assembly's class named like the class ID, when it derives from the managed
    // Object class; else null.
    ScriptingClassPtr EngineScriptingClassForClassID(int32_t classID, ScriptingClassPtr objectClass);
    // A new object of the class, no constructor run; null for null.
    ScriptingObjectPtr InstantiateClass(ScriptingClassPtr klass) const;

    // The runtime script set: instance IDs of MonoScript objects.
    core::set<int32_t, kMemMono>& GetRuntimeScripts() { return m_Scripts; }

    // The registered method caches, by key hash. A cache found under the hash counts only
    // when it is the cache of the same class: keys that collide are told apart, never
    // confused. The map itself is not locked.
    MonoScriptCache* FindScriptCache(uint32_t keyHash, ScriptingClassPtr klass) const;
    // Registers the cache unless one of its class is registered; the registration holds
    // one reference, which the caller has already added.
    bool RegisterScriptCache(MonoScriptCache* cache);
    // Called when a holder gave its reference back: a registered cache that only the
    // registration still holds is removed and released.
    void ReleaseScriptCache(MonoScriptCache* cache);
    // Releases every registration (assembly reload and shutdown).
    void ReleaseAllScriptCaches();

protected:
    core::set<int32_t, kMemMono> m_Scripts;
    // Indexed by class ID.
    dynamic_array<ScriptingClassPtr> m_ClassIDToScriptingClass{kMemMono};

private:
    using ClassAndID = std::pair<ScriptingClassPtr, int32_t>;

    void MapClassToClassID(ScriptingClassPtr klass, int32_t classID);

    CommonScriptingClasses m_CommonClasses{};
    // Sorted by class address.
    dynamic_array<ClassAndID> m_ScriptingClassToClassID{kMemMono};
    using ScriptCacheMap =
        std::multimap<uint32_t, MonoScriptCache*, std::less<uint32_t>,
                      stl_allocator<std::pair<const uint32_t, MonoScriptCache*>, kMemMono>>;
    ScriptCacheMap m_ScriptCaches;
    IScriptingMethodFactory* m_MethodFactory;
    ScriptingTypeRegistry* m_TypeRegistry;
    ScriptingMethodRegistry* m_MethodRegistry;
};
