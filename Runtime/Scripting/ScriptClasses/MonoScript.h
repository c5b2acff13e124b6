#pragma once

// The asset that names one script class (class name, namespace, assembly) and holds a
// counted reference to the class's method cache once the class is found in the loaded
// assemblies. Run-time scripts are kept in the scripting manager's runtime script set.
// Main thread; a script read on the loading thread rebuilds its cache there.

#include "Runtime/Core/Objects/Named/TextAsset.h"
#include "Runtime/Mono/ScriptingTypes.h"

struct MonoScriptCache;

class MonoScript : public TextAsset
{
public:
    static constexpr int32_t kClassID = ClassID::MonoScript;

    explicit MonoScript(MemoryLabel label) : TextAsset(label) {}
    // Gives the cache reference back.
    ~MonoScript() override;
    DECLARE_OBJECT_SERIALIZE(MonoScript)

    int32_t GetClassID() const override { return kClassID; }
    bool ClassQuery10() const override { return true; }
    // Rebuilds the cache unless the mode carries the value-2 bit.
    void PostLoad(int32_t mode) override;
    void PostLoadOnLoadingThread() override;
    const core::string& GetScriptClassName() const override { return m_ClassName; }

    // Sets the text, the names and the editor flag, clears the properties hash and enters
    // the script into the runtime script set.
    void Init(const core::string& text, const core::string& className, const core::string& nameSpace,
              const core::string& assemblyName, bool isEditorScript);
    void InitFromClass(ScriptingClassPtr klass);
    // Finds the class by the script's names and rebuilds the cache from it.
    void Rebuild();
    // Gives the held reference back first, then builds (or finds) the class's cache.
    void RebuildFromClass(ScriptingClassPtr klass);

    ScriptingClassPtr GetScriptClass() const;
    // The cache's script kind; -1 without a cache.
    int32_t GetScriptType() const;
    MonoScriptCache* GetScriptCache() const { return m_ScriptCache; }
    uint32_t GetPropertiesHash() const { return m_PropertiesHash; }
    int32_t GetExecutionOrder() const { return m_ExecutionOrder; }
    void SetExecutionOrder(int32_t order) { m_ExecutionOrder = order; }
    // "Namespace.Class", or the class name alone in the global namespace.
    core::string GetScriptFullClassName() const;
    const core::string& GetNameSpace() const { return m_Namespace; }
    const core::string& GetAssemblyName() const { return m_AssemblyName; }
    bool IsEditorScript() const { return m_IsEditorScript; }

private:
    int32_t m_ExecutionOrder = 0;
    uint32_t m_PropertiesHash = 0;
    MonoScriptCache* m_ScriptCache = nullptr;
    core::string m_ClassName;
    core::string m_Namespace;
    core::string m_AssemblyName;
    bool m_IsEditorScript = false;
};

template <class TransferFunction> void MonoScript::Transfer(TransferFunction& transfer)
{
    // 16: shown but not edited by tools; the editor flag is a plain reference-part flag.
    constexpr TransferMetaFlags kNameMetaFlags = 16;
    constexpr TransferMetaFlags kEditorFlagMetaFlags = 1;
    NamedObject::Transfer(transfer);
    transfer.SetVersion(4);
    transfer.Transfer(m_ExecutionOrder, "m_ExecutionOrder", kNameMetaFlags);
    transfer.Transfer(m_PropertiesHash, "m_PropertiesHash", kNameMetaFlags);
    transfer.Transfer(m_ClassName, "m_ClassName", kNameMetaFlags);
    transfer.Transfer(m_Namespace, "m_Namespace", kNameMetaFlags);
    transfer.Transfer(m_AssemblyName, "m_AssemblyName", kNameMetaFlags);
    transfer.Transfer(m_IsEditorScript, "m_IsEditorScript", kEditorFlagMetaFlags);
}

// A new run-time script for the class: made, given a run-time instance ID, reset,
// initialised from the class and post-loaded (which builds its cache).
MonoScript* CreateMonoScriptForClass(ScriptingClassPtr klass);
// The script of an instance ID (class 115 or derived), or null.
MonoScript* GetMonoScript(int32_t instanceID);
