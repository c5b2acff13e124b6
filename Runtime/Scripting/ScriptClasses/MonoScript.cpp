#include "Runtime/Scripting/ScriptClasses/MonoScript.h"

#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/RuntimeScripts.h"
#include "Runtime/Mono/ScriptingClasses.h"

IMPLEMENT_OBJECT_SERIALIZE(MonoScript)

namespace
{
constexpr int32_t kPostLoadSkipsRebuild = 2;
} // namespace

MonoScript::~MonoScript()
{
    MonoScriptCache::Release(m_ScriptCache);
}

void MonoScript::PostLoad(int32_t mode)
{
    TextAsset::PostLoad(mode);
    if ((mode & kPostLoadSkipsRebuild) == 0)
        Rebuild();
}

void MonoScript::PostLoadOnLoadingThread()
{
    Rebuild();
}

void MonoScript::Init(const core::string& text, const core::string& className, const core::string& nameSpace,
                      const core::string& assemblyName, bool isEditorScript)
{
    SetScript(text);
    m_ClassName = className;
    m_Namespace = nameSpace;
    m_AssemblyName = assemblyName;
    m_PropertiesHash = 0;
    m_IsEditorScript = isEditorScript;
    RegisterRuntimeScript(this);
}

void MonoScript::InitFromClass(ScriptingClassPtr klass)
{
    Init(core::string(), ScriptingClassGetName(klass), ScriptingClassGetNamespace(klass),
         AppendPathNameExtension(ScriptingClassGetAssemblyName(klass), "dll"), false);
}

void MonoScript::Rebuild()
{
    MonoManager* manager = FindMonoManager();
    ScriptingClassPtr klass =
        manager != nullptr
            ? manager->FindScriptClass(m_ClassName.c_str(), m_Namespace.c_str(), m_AssemblyName.c_str())
            : nullptr;
    RebuildFromClass(klass);
}

void MonoScript::RebuildFromClass(ScriptingClassPtr klass)
{
    MonoScriptCache::Release(m_ScriptCache);
    m_ScriptCache = nullptr;
    if (FindMonoManager() == nullptr)
        return;
    MonoScriptCache* cache = MonoScriptCache::Build(klass, m_IsEditorScript, this);
    MonoScriptCache::Retain(cache);
    m_ScriptCache = cache;
}

ScriptingClassPtr MonoScript::GetScriptClass() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->klass : nullptr;
}

int32_t MonoScript::GetScriptType() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->scriptKind : kScriptKindNotInitialized;
}

core::string MonoScript::GetScriptFullClassName() const
{
    if (m_Namespace.empty())
        return m_ClassName;
    return m_Namespace + "." + m_ClassName;
}

MonoScript* CreateMonoScriptForClass(ScriptingClassPtr klass)
{
    Object* object = CreateObjectOfClass(ClassID::MonoScript, 0, kMemScriptManager, kCreateObjectDefault);
    if (object == nullptr)
        return nullptr;
    MonoScript* script = static_cast<MonoScript*>(object);
    script->Reset();
    script->InitFromClass(klass);
    script->PostLoad(kPostLoadCreatedAtRunTime);
    return script;
}

// A behaviour read on the loading thread resolves its script here: off the main thread only
// the loading thread's path may be taken, which leaves the instance-ID map to the main thread
// (whose lookups take no lock).
MonoScript* GetMonoScript(int32_t instanceID)
{
    Object* object = InstanceIDToObjectThreadSafe(instanceID);
    if (object == nullptr || !IsDerivedFromClassID(object->GetClassIDFromFlags(), ClassID::MonoScript))
        return nullptr;
    return static_cast<MonoScript*>(object);
}
