/*
 * Checks the registry of script objects that the manager keeps as a set of instance IDs: searching
 * by names or by class, dropping destroyed scripts, and registering with no manager present. Fake
 * script objects take the place of real ones, and a hook table tells the registry how to read
 * their names and class. The hooks must be installed before the first fake is created and stay
 * until the last search, because the registry reads a script only through them.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/RuntimeScripts.h"
#include "Runtime/Mono/Tests/MonoTestHarness.h"

using namespace monotest;

namespace
{
// Stands for a script asset: the three names and the managed class.
class FakeScript : public Object
{
public:
    // Keeps the name pointers without copying the text, so callers pass string literals or text
    // that outlives the script.
    FakeScript(const char* className, const char* nameSpace, const char* assembly, ScriptingClassPtr klass)
        : Object(kMemBaseObject), m_ClassName(className), m_NameSpace(nameSpace), m_Assembly(assembly),
          m_Class(klass)
    {
    }
    int32_t GetClassID() const override { return ClassID::MonoScript; }

    static FakeScript* Create(const char* className, const char* nameSpace, const char* assembly,
                              ScriptingClassPtr klass = nullptr)
    {
        FakeScript* script = VEXEL_NEW(FakeScript, kMemBaseObject, className, nameSpace, assembly, klass);
        // The ID has to exist before registration, because the registry stores the ID and not the
        // pointer.
        script->AllocateAndRegisterInstanceID();
        RegisterRuntimeScript(script);
        return script;
    }

    const char* m_ClassName;
    const char* m_NameSpace;
    const char* m_Assembly;
    ScriptingClassPtr m_Class;
};

// An unchecked cast: while these hooks are installed, every registered object must be a
// FakeScript.
FakeScript* AsScript(Object* object)
{
    return static_cast<FakeScript*>(object);
}

// Stands in for the script classes' table.
constexpr RuntimeScriptHooks kFakeScriptHooks{
    .className = [](Object* script) { return AsScript(script)->m_ClassName; },
    .nameSpace = [](Object* script) { return AsScript(script)->m_NameSpace; },
    .assemblyName = [](Object* script) { return AsScript(script)->m_Assembly; },
    .scriptClass = [](Object* script) { return AsScript(script)->m_Class; },
};
} // namespace

TEST(RuntimeScripts, SearchesByNamesAndByClass)
{
    MonoManager& manager = StartRuntimeAndLoadAssemblies();
    ScopedHookOverride scripts(kFakeScriptHooks);
    FakeScript* first = FakeScript::Create("Player", "Game", "GameScripts.dll", TestClass("Target"));
    FakeScript* second = FakeScript::Create("Player", "Other", "GameScripts.dll");
    FakeScript* third = FakeScript::Create("Enemy", "", "GamePlugins.dll", TestClass("Base"));

    // Run-time IDs count down: the walk is in ascending instance-ID order.
    EXPECT_EQ(FindRuntimeScriptByName("Player"), second);
    EXPECT_EQ(FindRuntimeScript("Player", "Game", "GameScripts.dll"), first);
    // Names are compared case-sensitively, and the assembly has to match too, as the "Enemy"
    // searches below show.
    EXPECT_EQ(FindRuntimeScript("Player", "game", "GameScripts.dll"), nullptr);
    EXPECT_EQ(FindRuntimeScript("Enemy", "", "GamePlugins.dll"), third);
    EXPECT_EQ(FindRuntimeScript("Enemy", "", "GameScripts.dll"), nullptr);
    EXPECT_EQ(FindMonoScriptForClass(TestClass("Base")), third);
    // The second script has a null class, yet a search for null does not return it: null means no
    // result and is not compared.
    EXPECT_EQ(FindMonoScriptForClass(nullptr), nullptr);
    EXPECT_EQ(FindRuntimeScriptByName("Nobody"), nullptr);

    // A destroyed script stays in the set until a search passes over it.
    const int32_t destroyedID = second->GetInstanceID();
    DeleteObject(second);
    EXPECT_EQ(manager.GetRuntimeScripts().count(destroyedID), 1u);
    // The walk meets the destroyed script's ID first, finds no object for it, removes it and goes
    // on to the first script. That takes the set from three entries to two.
    EXPECT_EQ(FindRuntimeScriptByName("Player"), first);
    EXPECT_EQ(manager.GetRuntimeScripts().count(destroyedID), 0u);
    EXPECT_EQ(manager.GetRuntimeScripts().size(), 2u);
    DeleteObject(first);
    DeleteObject(third);
}

TEST(RuntimeScripts, ARegistrationWithoutAScriptingHostIsAnError)
{
    MonoManager& manager = StartRuntimeAndLoadAssemblies();
    ScopedHookOverride scripts(kFakeScriptHooks);
    // The manager is taken out of the context only while the script is created. It must be put
    // back, since later code looks it up there.
    SetManagerPtrInContext(kMonoManagerIndex, nullptr);
    LogCapture capture;
    FakeScript* orphan = FakeScript::Create("Orphan", "", "GameScripts.dll");
    SetManagerPtrInContext(kMonoManagerIndex, &manager);
    EXPECT_EQ(
        (std::vector<std::string>{"The script 'Orphan' cannot be registered: there is no scripting host"}),
        capture.Texts());
    // The failed registration leaves the set untouched, but the object itself was created and
    // still has to be deleted.
    EXPECT_EQ(manager.GetRuntimeScripts().count(orphan->GetInstanceID()), 0u);
    DeleteObject(orphan);
}
