// Script behaviours through a small stand-in for the scripting bridge: script classes with
// a name, a namespace, a base class, their required types and their disallow-multiple
// base; scripts (stand-in objects) registered for some of them.

#include <map>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/AddComponent.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObjectQueries.h"
#include "Runtime/Core/Objects/Scene/ScriptComponents.h"
#include "Runtime/Core/Objects/Scene/ScriptGameObjectUtility.h"
#include "Runtime/Core/Objects/Scene/Tests/Components/ComponentTestSupport.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"

namespace
{
// The bridge sees only the address of such a class, cast to ScriptingClass*, so identity is the
// address: two classes with equal names would still be different classes.
struct FakeClass
{
    std::string name;
    std::string nameSpace;
    // Null ends the walk in isSubclassOf. Rigidbody has no base, so the bridge does not count it
    // as a MonoBehaviour.
    FakeClass* base = nullptr;
    // May hold null entries; getRequiredComponents passes them on unchanged.
    std::vector<FakeClass*> required{};
    // Null places no limit. A class may point to itself, as Unique does, to refuse a second
    // component of its own kind.
    FakeClass* disallowMultiple = nullptr;
    // The script registered for the class: its type check result and editor flag.
    bool hasScript = false;
    // Zero is the value of the scripts that can be attached. The negative values set in the tests
    // each lead to a refusal, -4 to one of two depending on editorScript.
    int32_t check = 0;
    bool editorScript = false;
};

// Holds the classes by value and links them by address, so a copy would still point into the
// original. The two script maps mirror each other: RegisterScript fills both, and hooks look up in
// either direction.
struct FakeScripting
{
    FakeClass behaviourBase{"MonoBehaviour", "VexelEngine"};
    FakeClass rigidbody{"Rigidbody", "VexelEngine"};
    FakeClass health{"Health", "Game", &behaviourBase};
    FakeClass mover{"Mover", "Game", &behaviourBase};
    FakeClass unique{"Unique", "", &behaviourBase};
    FakeClass broken{"Broken", "Game", &behaviourBase};
    FakeClass noScript{"NoScript", "Game", &behaviourBase};
    // Sits in the engine's namespace, yet getEngineClass never returns it, so no engine component
    // can match.
    FakeClass unknownEngine{"Nope", "VexelEngine"};
    // The stand-in object of each script, keyed by class.
    std::map<FakeClass*, Object*> scripts;
    // Looked up with operator[], so an object that was never registered gives a null class and
    // leaves an empty entry behind.
    std::map<Object*, FakeClass*> scriptClasses;
    // Keyed by instance ID of the behaviour. A behaviour that never had a script set reads as
    // null, which is how one without a script class looks to the bridge.
    std::map<int32_t, FakeClass*> behaviourClasses;
};

// The hook lambdas capture nothing, so they reach the data of the running test through this
// pointer. It must be set before any hook is called.
FakeScripting* g_Fake = nullptr;

// Reverses Real. The pointer must stem from a FakeClass, as no ScriptingClass object exists behind
// it; null stays null.
FakeClass* Fake(ScriptingClass* scriptClass)
{
    return reinterpret_cast<FakeClass*>(scriptClass);
}

ScriptingClass* Real(FakeClass* fakeClass)
{
    return reinterpret_cast<ScriptingClass*>(fakeClass);
}

// Builds the whole bridge out of lambdas that read g_Fake when they are called, not when they are
// installed. A test can therefore change a class after the hooks are in place and the next call
// sees the new value.
ScriptComponentHooks FakeHooks()
{
    ScriptComponentHooks hooks;
    hooks.findScriptForClass = [](ScriptingClass* scriptClass) -> Object*
    {
        auto found = g_Fake->scripts.find(Fake(scriptClass));
        return found != g_Fake->scripts.end() ? found->second : nullptr;
    };
    hooks.findScriptByClassName = [](const char* name) -> Object*
    {
        // Compares the plain name without the namespace. Only registered classes are searched, so
        // NoScript is not found by name.
        for (const auto& [fakeClass, script] : g_Fake->scripts)
        {
            if (fakeClass->name == name)
                return script;
        }
        return nullptr;
    };
    hooks.getScriptClass = [](Object* script) { return Real(g_Fake->scriptClasses[script]); };
    // Reads through the looked-up class without a null check, as the editor query below does, so
    // the object passed must be one that RegisterScript has stored.
    hooks.checkScriptType = [](Object* script) { return g_Fake->scriptClasses[script]->check; };
    hooks.isEditorScript = [](Object* script) { return g_Fake->scriptClasses[script]->editorScript; };
    hooks.getRequiredComponents = [](ScriptingClass* scriptClass, dynamic_array<ScriptingClass*>& result)
    {
        for (FakeClass* required : Fake(scriptClass)->required)
            result.push_back(Real(required));
    };
    hooks.getDisallowMultipleBase = [](ScriptingClass* scriptClass)
    { return Real(Fake(scriptClass)->disallowMultiple); };
    // Rigidbody is the single engine class the bridge knows; any other class ID gives null.
    hooks.getEngineClass = [](int32_t classID)
    { return classID == ClassID::Rigidbody ? Real(&g_Fake->rigidbody) : nullptr; };
    hooks.isSubclassOf = [](ScriptingClass* scriptClass, ScriptingClass* baseClass)
    {
        // Starts at the class itself, so a class counts as a subclass of itself. For Health and
        // MonoBehaviour the walk takes two steps; a null class on either side gives false.
        for (FakeClass* current = Fake(scriptClass); current != nullptr; current = current->base)
        {
            if (current == Fake(baseClass))
                return true;
        }
        return false;
    };
    // The returned text belongs to the FakeClass and stays valid as long as its name is left
    // alone.
    hooks.getClassName = [](ScriptingClass* scriptClass) { return Fake(scriptClass)->name.c_str(); };
    hooks.getClassNamespace = [](ScriptingClass* scriptClass)
    { return Fake(scriptClass)->nameSpace.c_str(); };
    hooks.getBehaviourScriptClass = [](Component& behaviour)
    { return Real(g_Fake->behaviourClasses[behaviour.GetInstanceID()]); };
    // Script class and instance class are the same here, so this hook shares the lookup above.
    hooks.getBehaviourInstanceClass = hooks.getBehaviourScriptClass;
    // The script's class wins over the class passed along. With a null script the given class is
    // stored, so a class without a script object can still be tied to a behaviour.
    hooks.setBehaviourScript = [](Component& behaviour, Object* script, ScriptingClass* scriptClass)
    {
        g_Fake->behaviourClasses[behaviour.GetInstanceID()] =
            script != nullptr ? g_Fake->scriptClasses[script] : Fake(scriptClass);
    };
    // The wrapper is just the object's own address in another type: it can be compared or tested
    // for null, never used as a managed object.
    hooks.getManagedWrapper = [](Object* object) { return reinterpret_cast<ScriptingObject*>(object); };
    // A system type is the address of a FakeClass as well, so tests pass a class where a script
    // would pass its type, and a null type becomes a null class.
    hooks.classFromSystemType = [](ScriptingObject* type) { return reinterpret_cast<ScriptingClass*>(type); };
    hooks.getBehaviourBaseClass = [] { return Real(&g_Fake->behaviourBase); };
    // Only sets the flag, leaving the script maps untouched, so a test can tell from the flag that
    // the bridge was asked.
    hooks.ensureScriptForClass = [](ScriptingClass* scriptClass) { Fake(scriptClass)->hasScript = true; };
    return hooks;
}

class ScriptComponentTest : public ComponentTest
{
protected:
    ScriptComponentTest()
    {
        // Comes first because the registration below creates objects while the hooks are already
        // installed.
        g_Fake = &fake;
        // One entry of each kind: an engine class, a class with a script, a null entry and a class
        // without a script. Only the first two can lead to added components.
        fake.mover.required = {&fake.rigidbody, &fake.health, nullptr, &fake.noScript};
        fake.unique.disallowMultiple = &fake.unique;
        // NoScript is left out on purpose of the list, so findScriptForClass returns null for it.
        for (FakeClass* scriptClass : {&fake.health, &fake.mover, &fake.unique, &fake.broken})
            RegisterScript(*scriptClass);
    }

    // Runs before the members are destroyed, so g_Fake is null while the override still stands; no
    // hook may be called in that span.
    ~ScriptComponentTest() override { g_Fake = nullptr; }

    // Makes the class findable by class, by name and by script object. Both maps must be written,
    // since the check hooks dereference the class they find for a script.
    void RegisterScript(FakeClass& scriptClass)
    {
        // A game object stands in for the script: it keeps a name.
        Object* script = CreateObjectOfClass(ClassID::GameObject, 0, kMemBaseObject, kCreateObjectDefault);
        scene.Adopt(*script);
        script->SetName(scriptClass.name.c_str());
        fake.scripts[&scriptClass] = script;
        fake.scriptClasses[script] = &scriptClass;
    }

    // Class names, with the script class of each script behaviour.
    Strings ComponentKinds(const GameObject& gameObject)
    {
        Strings kinds;
        for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            Component* component = gameObject.GetComponentPtrAtIndex(i);
            kinds.push_back(GetComponentDisplayName(*component).c_str());
        }
        return kinds;
    }

    // Declared before the override, and so destroyed after it: the hooks never outlive the classes
    // they point to.
    FakeScripting fake;
    ScopedHookOverride<ScriptComponentHooks> scripting{FakeHooks()};
};
} // namespace

// Engine types of the engine's namespace and script types with a script are added first,
// in the order the script lists them; a null entry and a type without script are skipped.
TEST_F(ScriptComponentTest, ScriptRequirementsAreAddedFirst)
{
    GameObject& gameObject = CreateGameObject("A");
    LogCapture capture;
    Component* mover = AddComponentByName(gameObject, "Mover", nullptr);
    ASSERT_NE(nullptr, mover);
    // The null entry and NoScript were passed over without a message.
    EXPECT_TRUE(capture.Empty());
    EXPECT_EQ(Strings({"Transform", "Rigidbody", "Health (Script)", "Mover (Script)"}),
              ComponentKinds(gameObject));
    EXPECT_EQ("A (Game.Mover)", GetObjectDescription(mover));
    // Looks the behaviour up by its script object, since all script behaviours share the class ID
    // MonoBehaviour.
    EXPECT_EQ(mover,
              FindComponentOfClassOrScript(gameObject, ClassID::MonoBehaviour, fake.scripts[&fake.mover]));

    // Present requirements are met: a second Mover adds nothing else.
    ASSERT_NE(nullptr, AddComponentByName(gameObject, "Mover", nullptr));
    EXPECT_EQ(Strings({"Transform", "Rigidbody", "Health (Script)", "Mover (Script)", "Mover (Script)"}),
              ComponentKinds(gameObject));
}

TEST_F(ScriptComponentTest, ScriptsThatCannotBeAttached)
{
    struct Case
    {
        int32_t check;
        bool editorScript;
        const char* error;
    };
    // The value -4 appears twice: the editor flag alone decides between the editor text and the
    // abstract class text. With -3 the flag is set too, yet the file name text is expected.
    const Case cases[] = {
        {-3, true,
         "Can't add script behaviour Broken. The scripts file name does not match the name of the class "
         "defined in the script!"},
        {-4, true,
         "Can't add script behaviour Broken because it is an editor script. To attach a script it needs "
         "to be outside the 'Editor' folder."},
        {-5, false, "Can't add script behaviour Broken. The script can't be an interface!"},
        {-4, false, "Can't add script behaviour Broken. The script class can't be abstract!"},
        {-1, false,
         "Script Broken has not finished compilation yet. Please wait until compilation of the script has "
         "finished and try again."},
        {-6, false, "Can't add script behaviour Broken. Generic MonoBehaviours are not supported!"},
        {-2, false, "Can't add script behaviour Broken. The script needs to derive from MonoBehaviour!"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.error);
        // Changing the fields is enough, as the hooks read them at each call.
        fake.broken.check = c.check;
        fake.broken.editorScript = c.editorScript;
        GameObject& gameObject = CreateGameObject("A");
        core::string error;
        EXPECT_EQ(nullptr, AddComponentWithRequirements(gameObject, ClassID::MonoBehaviour,
                                                        Real(&fake.broken), &error));
        EXPECT_STREQ(c.error, error.c_str());
        // A refused add leaves nothing behind on the game object.
        EXPECT_EQ(Strings({"Transform"}), ComponentKinds(gameObject));
    }
}

TEST_F(ScriptComponentTest, DisallowMultipleInclusion)
{
    GameObject& gameObject = CreateGameObject("A");
    ASSERT_NE(nullptr, AddComponentByName(gameObject, "Unique", nullptr));
    core::string error;
    // The bridge names Unique as its own disallow-multiple base, so the component already present
    // blocks this add.
    EXPECT_EQ(nullptr, AddComponentByName(gameObject, "Unique", &error));
    EXPECT_EQ("Can't add 'Unique' to A because a 'Unique' is already added to the game object!", error);
}

TEST_F(ScriptComponentTest, ComponentsAScriptRequiresCannotBeRemoved)
{
    GameObject& gameObject = CreateGameObject("A");
    ASSERT_NE(nullptr, AddComponentByName(gameObject, "Mover", nullptr));
    Component* rigidbody = gameObject.QueryComponentExactClassID(ClassID::Rigidbody);
    // Transform is at 0, Rigidbody at 1, Health at 2 and Mover at 3, because requirements are
    // added ahead of the script that needs them.
    Component* health = gameObject.GetComponentPtrAtIndex(2);
    core::string error;
    // The -1 stands for no replacement class, in contrast to the Rigidbody passed further down.
    EXPECT_FALSE(CanRemoveComponent(*rigidbody, -1, &error));
    EXPECT_EQ("Can't remove Rigidbody because Mover (Script) depends on it", error);
    EXPECT_FALSE(CanRemoveComponent(*health, -1, &error));
    EXPECT_EQ("Can't remove Health (Script) because Mover (Script) depends on it", error);
    // A replacement of the required class meets the requirement.
    EXPECT_TRUE(CanRemoveComponent(*rigidbody, ClassID::Rigidbody, &error));

    LogCapture capture;
    // The refusal is logged and the object survives, so the pointer may still be used below.
    DestroyObjectChecked(health);
    EXPECT_EQ(Strings({"Can't remove Health (Script) because Mover (Script) depends on it"}),
              capture.Texts());
    // A second Health meets the requirement on its own.
    ASSERT_NE(nullptr, AddComponentByName(gameObject, "Health", nullptr));
    EXPECT_TRUE(CanRemoveComponent(*health, -1, &error));
}

TEST_F(ScriptComponentTest, ScriptFacingAddByType)
{
    GameObject& gameObject = CreateGameObject("A");
    ScriptingObject* wrapper =
        AddComponentByTypeForScript(gameObject, reinterpret_cast<ScriptingObject*>(&fake.noScript));
    // NoScript has no script object, yet adding by type works: the flag shows that the bridge was
    // asked to provide a script for the class first.
    ASSERT_NE(nullptr, wrapper);
    EXPECT_TRUE(fake.noScript.hasScript);
    EXPECT_EQ(Strings({"Transform", "NoScript (Script)"}), ComponentKinds(gameObject));
    EXPECT_NE(nullptr,
              AddComponentByTypeForScript(gameObject, reinterpret_cast<ScriptingObject*>(&fake.rigidbody)));
    // A null type gives null and adds nothing, as the final component list confirms.
    EXPECT_EQ(nullptr, AddComponentByTypeForScript(gameObject, nullptr));

    LogCapture capture;
    EXPECT_EQ(nullptr, AddComponentByTypeForScript(gameObject,
                                                   reinterpret_cast<ScriptingObject*>(&fake.unknownEngine)));
    EXPECT_EQ(Strings({"Can't add component because '' is not derived from Component."}), capture.Texts());
    EXPECT_EQ(Strings({"Transform", "NoScript (Script)", "Rigidbody"}), ComponentKinds(gameObject));
}

// A behaviour without a script class asks the bridge nothing about requirements.
TEST_F(ScriptComponentTest, BehaviourWithoutScriptClass)
{
    // Nothing sets a script here, so getBehaviourScriptClass gives null for these behaviours and
    // the display name is the bare class name.
    GameObject& gameObject = CreateGameObject("A");
    ASSERT_NE(nullptr, AddComponentByName(gameObject, "MonoBehaviour", nullptr));
    // Now a behaviour without a class is already present when the checks run. The hooks for
    // requirements and for the disallow-multiple base read through their class pointer, so calling
    // either with null would crash the test.
    ASSERT_NE(nullptr, AddComponentByName(gameObject, "MonoBehaviour", nullptr));
    EXPECT_EQ(Strings({"Transform", "MonoBehaviour", "MonoBehaviour"}), ComponentKinds(gameObject));
}
