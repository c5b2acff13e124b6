/*
 * Answers class lookups from two maps, one keyed by name and assembly, the other by runtime type,
 * and asks the provider only on a miss. A lookup by name that finds a type fills both maps. A
 * remembered null lasts until Clear, so a class that becomes available later is not seen before
 * then.
 */
#include "Runtime/Mono/ScriptingTypeRegistry.h"

#include <mono/metadata/class.h>

#include "Runtime/Mono/IScriptingTypeProvider.h"

ScriptingTypeRegistry::ScriptingTypeRegistry(IScriptingTypeProvider& provider) : m_Provider(provider) {}

ScriptingClassPtr ScriptingTypeRegistry::GetClass(const char* assemblyName, const char* nameSpace,
                                                  const char* name)
{
    ClassKey key;
    if (nameSpace != nullptr && nameSpace[0] != '\0')
    {
        // "VexelEngine" and "Object" give "VexelEngine.Object"; a null or empty namespace gives
        // just "Object".
        key.first = nameSpace;
        key.first += '.';
    }
    key.first += name;
    key.second = assemblyName != nullptr ? assemblyName : "";

    auto found = m_ClassesByName.find(key);
    if (found != m_ClassesByName.end())
        return found->second;

    ScriptingClassPtr type = m_Provider.FindType(assemblyName, nameSpace, name);
    ScriptingClassPtr klass = type != nullptr ? m_Provider.ClassForType(type) : nullptr;
    m_ClassesByName.emplace(std::move(key), klass);
    // Keyed by the type that was found, not by klass, because ClassForType may answer with another
    // class or null.
    if (type != nullptr)
        m_ClassesByType.emplace(mono_class_get_type(type), klass);
    return klass;
}

ScriptingClassPtr ScriptingTypeRegistry::GetClassForType(ScriptingTypePtr type)
{
    if (type == nullptr)
        return nullptr;
    auto found = m_ClassesByType.find(type);
    if (found != m_ClassesByType.end())
        return found->second;
    MonoClass* runtimeClass = mono_class_from_mono_type(type);
    ScriptingClassPtr klass = runtimeClass != nullptr ? m_Provider.ClassForType(runtimeClass) : nullptr;
    m_ClassesByType.emplace(type, klass);
    return klass;
}

void ScriptingTypeRegistry::Clear()
{
    m_ClassesByName.clear();
    m_ClassesByType.clear();
}
