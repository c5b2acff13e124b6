#pragma once

// The managed classes as the script-field commands see them (ScriptFieldInfo.h), and
// the one place that decides which fields of a class are serialized:
//
// - the fields of the base classes first, the most basic class first, stopping at
//   MonoBehaviour, ScriptableObject and System.Object, whose own fields never take part;
// - static, read-only and [NonSerialized] fields (constants included) are left out, as are
//   delegates and events, a field of the declaring class's own type (unless an engine
//   object), and names containing ".";
// - public fields are taken, private ones only with [SerializeField] or when the declaring
//   class carries [SerializePrivateVariables];
// - a nested class or struct must be [Serializable], concrete, neither interface nor generic
//   parameter, and come from a loaded script assembly (not the core library); enums pass
//   to the commands, which take those over int and byte and report the others.
//
// Single-dimension arrays and the core library's List`1 become array and list fields of
// their element class. Every field carries kMetaSimpleEditor. A class that implements
// ISerializationCallbackReceiver runs its methods (found on the class's own override); base
// classes have no list of their own, so only the most derived class's methods run, once.
//
// A set owns the classes met while one script class's lists are built; the classes live as
// long as those lists. Built on the thread of the first transfer; read-only afterwards.

#include <memory>

#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Serialize/ScriptFieldInfo.h"

struct CommonScriptingClasses;
class ScriptFieldClassSet;

class ScriptFieldClass : public IScriptFieldClass
{
public:
    ScriptFieldClass(ScriptingClassPtr klass, ScriptFieldClassSet& set);

    ScriptingClassPtr GetScriptingClass() const { return m_Class; }

    const char* GetName() const override;
    ScriptCommonClass GetCommonClass() const override { return m_CommonClass; }
    bool IsValueType() const override { return m_IsValueType; }
    bool IsEnum() const override { return m_IsEnum; }
    ScriptingElementType GetEnumUnderlyingType() const override { return m_EnumUnderlyingType; }
    const char* GetEnumUnderlyingTypeName() const override { return m_EnumUnderlyingTypeName.c_str(); }
    size_t GetValueSize() const override { return m_ValueSize; }
    size_t GetFieldCount() const override;
    const ScriptFieldInfo& GetField(size_t index) const override;
    void* CreateDefaultInstance() const override;
    void InvokeSerializationCallback(void* instance, ScriptSerializationCallback callback) const override;

private:
    friend class ScriptFieldClassSet;
    // Selects the fields on first use, so that a class only met as a field's type costs
    // nothing more.
    void SelectFields() const;
    void SelectDeclaredFields(ScriptingClassPtr klass, const ScriptFieldClass& declaring) const;
    void FindSerializationCallbacks();

    ScriptingClassPtr m_Class;
    ScriptFieldClassSet* m_Set;
    ScriptCommonClass m_CommonClass = kScriptClassOther;
    bool m_IsValueType = false;
    bool m_IsEnum = false;
    ScriptingElementType m_EnumUnderlyingType = kScriptingTypeInt32;
    core::string m_EnumUnderlyingTypeName;
    size_t m_ValueSize = 0;
    mutable bool m_FieldsSelected = false;
    mutable core::vector<ScriptFieldInfo, kMemMono> m_Fields;
    ScriptingMethodPtr m_Callbacks[2] = {};
};

class ScriptFieldClassSet
{
public:
    explicit ScriptFieldClassSet(const CommonScriptingClasses& common);
    ~ScriptFieldClassSet();
    ScriptFieldClassSet(const ScriptFieldClassSet&) = delete;
    ScriptFieldClassSet& operator=(const ScriptFieldClassSet&) = delete;

    // The class's description, made on first request.
    ScriptFieldClass& Get(ScriptingClassPtr klass);
    const CommonScriptingClasses& GetCommonClasses() const { return *m_Common; }

private:
    const CommonScriptingClasses* m_Common;
    core::map<ScriptingClassPtr, ScriptFieldClass*, kMemMono> m_Classes;
};
