/*
 * Tests adding components by class name: which requirements come along and in what order, which
 * requests are refused and with what text, and what happens when a callback destroys the component
 * or its game object during the add. Most tests compare the component names on the game object
 * with an expected list, so a refusal must also leave the object as it was. Failures reach the
 * caller through the error string or, where none is returned, through the log, which a capture
 * object collects. The last tests cover the functions that create game objects together with their
 * components.
 */
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/AddComponent.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/ScriptGameObjectUtility.h"
#include "Runtime/Core/Objects/Scene/Tests/Components/ComponentTestSupport.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Testing/LogCapture.h"

// Requirements come first, deepest first; the asked-for component is last and returned.
TEST_F(ComponentTest, RequirementsAreAddedFirstDeepestFirst)
{
    struct Case
    {
        const char* name;
        Strings components;
    };
    // The expected lists include what is pulled in: FlareLayer needs a Camera, so asking for
    // FlareLayer alone gives three components on a game object that started with none.
    const Case cases[] = {
        {"FlareLayer", {"Transform", "Camera", "FlareLayer"}},
        {"HingeJoint2D", {"Transform", "Rigidbody2D", "HingeJoint2D"}},
        {"TextMesh", {"Transform", "MeshRenderer", "TextMesh"}},
        {"Rigidbody", {"Transform", "Rigidbody"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The bare game object has no Transform, so the Transform at the head of each list was
        // added by the call under test.
        GameObject& gameObject = CreateBareGameObject("Bare");
        LogCapture capture;
        Component* added = AddComponentByName(gameObject, c.name, nullptr);
        ASSERT_NE(nullptr, added);
        EXPECT_EQ(StringToClassID(c.name), added->GetClassID());
        EXPECT_EQ(c.components, ComponentNames(gameObject));
        EXPECT_TRUE(capture.Empty());
    }
}

// A requirement that is already present, or derived from the required class, is not added.
TEST_F(ComponentTest, PresentRequirementsAreNotAddedAgain)
{
    GameObject& gameObject = CreateGameObject("A");
    ASSERT_NE(nullptr, AddComponentByName(gameObject, "AudioSource", nullptr));
    // The filter's requirement is an abstract class, which the AudioSource already satisfies;
    // without it this add would fail.
    ASSERT_NE(nullptr, AddComponentByName(gameObject, "AudioEchoFilter", nullptr));
    EXPECT_EQ(Strings({"Transform", "AudioSource", "AudioEchoFilter"}), ComponentNames(gameObject));
}

TEST_F(ComponentTest, EngineNamespacePrefixIsIgnored)
{
    GameObject& gameObject = CreateBareGameObject("Bare");
    core::string error;
    // This add succeeds because a bare game object has no Transform yet.
    Component* transform = AddComponentByName(gameObject, "VexelEngine.Transform", &error);
    ASSERT_NE(nullptr, transform);
    EXPECT_EQ(ClassID::Transform, transform->GetClassID());
    // The same request now fails, and the message gives the class name without its namespace
    // prefix.
    EXPECT_EQ(nullptr, AddComponentByName(gameObject, "VexelEngine.Transform", &error));
    EXPECT_EQ("Can't add component 'Transform' to Bare because such a component is already added to the game "
              "object!",
              error);
    EXPECT_EQ(Strings({"Transform"}), ComponentNames(gameObject));
}

TEST_F(ComponentTest, SecondComponentOnlyForClassesThatAllowSeveral)
{
    GameObject& gameObject = CreateGameObject("A");
    core::string error;
    ASSERT_NE(nullptr, AddComponentByName(gameObject, "Rigidbody", &error));
    EXPECT_EQ(nullptr, AddComponentByName(gameObject, "Rigidbody", &error));
    EXPECT_EQ(
        "Can't add component 'Rigidbody' to A because such a component is already added to the game object!",
        error);
    // AudioSource allows several on one game object, so both adds succeed, while the second
    // Rigidbody above was refused and left no trace in the list below.
    ASSERT_NE(nullptr, AddComponentByName(gameObject, "AudioSource", &error));
    ASSERT_NE(nullptr, AddComponentByName(gameObject, "AudioSource", &error));
    EXPECT_EQ(Strings({"Transform", "Rigidbody", "AudioSource", "AudioSource"}), ComponentNames(gameObject));
}

TEST_F(ComponentTest, AbstractRequirementNamesItsConcreteClasses)
{
    GameObject& gameObject = CreateGameObject("A");
    core::string error;
    // The required class is abstract and cannot be created on the caller's behalf, so the whole
    // add fails and the message lists the classes to choose from.
    EXPECT_EQ(nullptr, AddComponentByName(gameObject, "AudioEchoFilter", &error));
    EXPECT_EQ("Adding component failed. Add required component of type 'AudioListener' or 'AudioSource' to "
              "the game "
              "object 'A' first.",
              error);
    EXPECT_EQ(Strings({"Transform"}), ComponentNames(gameObject));
}

// 3D physics components refuse every 2D physics component, whichever class derives from
// the conflicting one; the first conflicting component in list order is named (a 2D joint
// brings its 2D rigid body first).
TEST_F(ComponentTest, ConflictingComponentsAreRefused)
{
    // The third pair differs because adding HingeJoint2D gives Transform, Rigidbody2D,
    // HingeJoint2D; the search meets Rigidbody2D first and names that one.
    const std::pair<const char*, const char*> cases[] = {{"Rigidbody2D", "Rigidbody2D"},
                                                         {"CircleCollider2D", "CircleCollider2D"},
                                                         {"HingeJoint2D", "Rigidbody2D"}};
    for (const auto& [existing, named] : cases)
    {
        SCOPED_TRACE(existing);
        GameObject& gameObject = CreateGameObject("A");
        ASSERT_NE(nullptr, AddComponentByName(gameObject, existing, nullptr));
        // Taken after the 2D component and its requirements are in place, to show that the refused
        // BoxCollider brings in nothing, not even a requirement of its own.
        const Strings before = ComponentNames(gameObject);
        core::string error;
        EXPECT_EQ(nullptr, AddComponentByName(gameObject, "BoxCollider", &error));
        EXPECT_EQ(
            std::string("Can't add component 'BoxCollider' to A because it conflicts with the existing '") +
                named + "' derived component!",
            error.c_str());
        EXPECT_EQ(before, ComponentNames(gameObject));
    }
    // The conflict rule is not limited to physics: a SpriteRenderer keeps a MeshFilter out in the
    // same way.
    GameObject& renderer = CreateGameObject("R");
    ASSERT_NE(nullptr, AddComponentByName(renderer, "SpriteRenderer", nullptr));
    core::string error;
    EXPECT_EQ(nullptr, AddComponentByName(renderer, "MeshFilter", &error));
    EXPECT_EQ("Can't add component 'MeshFilter' to R because it conflicts with the existing 'SpriteRenderer' "
              "derived component!",
              error);
}

TEST_F(ComponentTest, RefusalsOfTheClassItself)
{
    struct Case
    {
        const char* name;
        const char* error;
    };
    // One row for each reason to refuse: an unknown name, a class that is no component (with and
    // without the namespace prefix), an abstract component class, and a known component class of
    // which this program can make no object.
    const Case cases[] = {
        {"NoSuchClass", "Can't add component because class 'NoSuchClass' doesn't exist!"},
        {"Material", "Can't add component because 'Material' is not derived from Component."},
        {"VexelEngine.Material", "Can't add component because 'Material' is not derived from Component."},
        {"Collider",
         "Cannot add component of type 'Collider' because it is abstract. Add component of type that is "
         "derived from 'Collider' instead."},
        {"Light", "Can't add component because the component 'Light' can't be produced."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject& gameObject = CreateGameObject("A");
        core::string error;
        LogCapture capture;
        EXPECT_EQ(nullptr, AddComponentByName(gameObject, c.name, &error));
        EXPECT_EQ(c.error, error);
        EXPECT_EQ(Strings({"Transform"}), ComponentNames(gameObject));
        // The reason goes to the error string alone; with a string supplied, nothing may be logged
        // as well.
        EXPECT_TRUE(capture.Empty());
    }
}

TEST_F(ComponentTest, GeneratedPrefabsCannotBeChanged)
{
    GameObject& gameObject = CreateGameObject("Prefab");
    // The refusal needs these hide flags together with persistence. Further down, clearing
    // persistence alone is enough to let the same add succeed.
    gameObject.SetHideFlags(8);
    gameObject.SetIsPersistent(true);
    core::string error;
    EXPECT_EQ(nullptr, AddComponentByName(gameObject, "Rigidbody", &error));
    EXPECT_EQ("Can't add component 'Rigidbody' to Prefab because the game object is a generated prefab and "
              "can only "
              "be modified through an AssetPostprocessor.",
              error);
    gameObject.SetIsPersistent(false);
    EXPECT_NE(nullptr, AddComponentByName(gameObject, "Rigidbody", &error));
}

// A requirement that cannot be made is logged; the requested component is still added.
TEST_F(ComponentTest, FailedRequirementIsLoggedAndTheRestGoesOn)
{
    GameObject& gameObject = CreateGameObject("A");
    LogCapture capture;
    core::string error;
    // ClothRenderer requires InteractiveCloth, which cannot be made here. Unlike an unmet abstract
    // requirement, this does not stop the add, so the list ends up without InteractiveCloth.
    Component* added = AddComponentByName(gameObject, "ClothRenderer", &error);
    ASSERT_NE(nullptr, added);
    EXPECT_EQ(Strings({"Can't add component because the component 'InteractiveCloth' can't be produced."}),
              capture.Texts());
    EXPECT_EQ(Strings({"Transform", "ClothRenderer"}), ComponentNames(gameObject));
}

// A component destroyed by its own post-load is not handed back.
TEST_F(ComponentTest, ComponentDestroyedWhileBeingAddedGivesNull)
{
    GameObject& gameObject = CreateGameObject("A");
    TestComponent& watcher = scene.AddTestComponent(gameObject);
    // Set after the watcher itself was added, so the hook first acts on the add of the Rigidbody.
    watcher.onMessage = [&gameObject](TestComponent&, const char* message, int32_t)
    {
        // The watcher also handles other messages, and those must not set off the removal.
        if (std::string(message) != "OnDidAddComponent")
            return;
        for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            if (gameObject.GetComponentClassIDAtIndex(i) == ClassID::Rigidbody)
            {
                Component* rigidbody = gameObject.GetComponentPtrAtIndex(i);
                // Detached before it is deleted, so the game object's component list keeps no
                // pointer to a freed object.
                gameObject.RemoveComponentAtIndex(i);
                DeleteObject(rigidbody);
            }
        }
    };
    // The Rigidbody is gone by the time the add finishes, so the caller must get null and not a
    // dangling pointer. The watcher, listed under its class ID's name OcclusionArea, stays.
    EXPECT_EQ(nullptr, AddComponentByName(gameObject, "Rigidbody", nullptr));
    EXPECT_EQ(Strings({"Transform", "OcclusionArea"}), ComponentNames(gameObject));
}

// A post-load (a script's Awake) that destroys the whole game object ends the add: nothing
// touches the freed game object or component afterwards (the sanitizer build checks it).
TEST_F(ComponentTest, GameObjectDestroyedByTheNewComponentsPostLoadIsLeftAlone)
{
    GameObject& gameObject = CreateGameObject("Doomed");
    // Both IDs are read in advance because the two references dangle once the add has run; a
    // lookup by ID needs no access to the freed objects.
    const int32_t gameObjectID = gameObject.GetInstanceID();
    // Created by hand because the builder's add post-loads the component before returning it,
    // which would be too late to set the hook.
    Object* object = CreateObjectOfClass(kTestComponentClassID, 0, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(nullptr, object);
    TestComponent& component = static_cast<TestComponent&>(*object);
    const int32_t componentID = component.GetInstanceID();
    component.onPostLoad = [&gameObject](TestComponent&, int32_t) { DestroyObjectChecked(&gameObject); };
    // Runs the post-load and with it the hook, which destroys the game object while this call is
    // still working on it.
    gameObject.AddComponentInternal(component);
    EXPECT_EQ(nullptr, FindObjectInInstanceIDMap(gameObjectID));
    EXPECT_EQ(nullptr, FindObjectInInstanceIDMap(componentID));
}

TEST_F(ComponentTest, CreatedGameObjectsAreActiveAndHoldTheirComponents)
{
    LogCapture capture;
    // The leading :: picks the engine's free function over the fixture's method of the same name.
    // The class names end with a null pointer, and the unknown "Nope" is logged and skipped while
    // the Camera after it is still added.
    GameObject& made = ::CreateGameObject("Made", "Transform", "Nope", "Camera", nullptr);
    scene.Adopt(made);
    EXPECT_TRUE(made.IsActive());
    EXPECT_STREQ("Made", made.GetName());
    EXPECT_EQ(Strings({"Transform", "Camera"}), ComponentNames(made));
    EXPECT_EQ(Strings({"Can't add component because class 'Nope' doesn't exist!"}), capture.Texts());
    // The engine function made these objects without the builder, so each component is handed over
    // as well as the game object.
    for (int32_t i = 0; i < made.GetComponentCount(); ++i)
        scene.Adopt(*made.GetComponentPtrAtIndex(i));

    // Just the value 1 activates the game object; 0 and 2 both leave it inactive, so the argument
    // is not a plain true or false.
    for (int32_t activate : {0, 1, 2})
    {
        SCOPED_TRACE(activate);
        GameObject& hidden = CreateGameObjectWithHideFlags("Hidden", activate, 2, "Transform", nullptr);
        scene.Adopt(hidden);
        scene.Adopt(*hidden.GetTransform());
        EXPECT_EQ(activate == 1, hidden.IsActive());
        EXPECT_EQ(2u, hidden.GetHideFlags());
        // The hide flags apply to the components made in the same call, not just to the game
        // object.
        EXPECT_EQ(2u, hidden.GetTransform()->GetHideFlags());
    }
}

TEST_F(ComponentTest, ScriptFacingGameObjectHasATransform)
{
    // The cast gives both list elements the type const char*, without which the braced list has no
    // common type. A null name stands for the default "New Game Object".
    for (const char* name : {static_cast<const char*>(nullptr), "Named"})
    {
        GameObject& gameObject = CreateGameObjectWithTransform(name);
        scene.Adopt(gameObject);
        scene.Adopt(*gameObject.GetTransform());
        EXPECT_STREQ(name != nullptr ? name : "New Game Object", gameObject.GetName());
        EXPECT_EQ(Strings({"Transform"}), ComponentNames(gameObject));
        EXPECT_TRUE(gameObject.IsActive());
    }
}

// Failures are plain log messages; without the scripting bridge there is no wrapper.
TEST_F(ComponentTest, ScriptFacingAddLogsItsFailure)
{
    GameObject& gameObject = CreateGameObject("A");
    LogCapture capture;
    EXPECT_EQ(nullptr, AddComponentByNameForScript(gameObject, "Rigidbody2"));
    // Copied before the second add, so the checks below see the failure's message alone.
    const std::vector<CapturedMessage> messages = capture.Messages();
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ("Can't add component because class 'Rigidbody2' doesn't exist!", messages[0].message);
    EXPECT_EQ(LogType_Log, messages[0].logType);
    // Null here does not mean failure: the Rigidbody is added, as the list below shows, but there
    // is no script wrapper to return for it.
    EXPECT_EQ(nullptr, AddComponentByNameForScript(gameObject, "Rigidbody"));
    EXPECT_EQ(Strings({"Transform", "Rigidbody"}), ComponentNames(gameObject));
}
