#include "Runtime/Mono/ScriptingManager.h"

#include <algorithm>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Mono/ScriptingMethodFactory.h"
#include "Runtime/Mono/ScriptingMethodRegistry.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingTypeRegistry.h"

ScriptingManager::ScriptingManager(IScriptingTypeProvider& provider, IScriptingMethodFactory* factory)
    : m_MethodFactory(factory)
{
    m_TypeRegistry = VEXEL_NEW(ScriptingTypeRegistry, kMemMono, provider);
    m_MethodRegistry = VEXEL_NEW(ScriptingMethodRegistry, kMemMono, *m_MethodFactory);
}

ScriptingManager::~ScriptingManager()
{
    VEXEL_DELETE(m_TypeRegistry, kMemMono);
    VEXEL_DELETE(m_MethodRegistry, kMemMono);
    VEXEL_DELETE(m_MethodFactory, kMemMono);
}

void ScriptingManager::RebuildClassIDToScriptingClass()
{
    m_ClassIDToScriptingClass.clear();
    m_ScriptingClassToClassID.clear();
}

ScriptingClassPtr ScriptingManager::ClassIDToScriptingClass(int32_t classID) const
{
    if (classID < 0 || static_cast<size_t>(classID) >= m_ClassIDToScriptingClass.size())
        return nullptr;
    return m_ClassIDToScriptingClass[static_cast<size_t>(classID)];
}

int32_t ScriptingManager::ClassIDForScriptingClass(ScriptingClassPtr klass) const
{
    auto found = std::lower_bound(m_ScriptingClassToClassID.begin(), m_ScriptingClassToClassID.end(), klass,
                                  [](const ClassAndID& entry, ScriptingClassPtr key) { return entry.first < key; });
    if (found == m_ScriptingClassToClassID.end() || found->first != klass)
        return -1;
    return found->second;
}

ScriptingObjectPtr ScriptingManager::InstantiateClass(ScriptingClassPtr klass) const
{
    return klass != nullptr ? NewScriptingObject(klass) : nullptr;
}
