/*
 * Checks the queries over live game objects: searches by tag, the main camera, component searches
 * down and up the hierarchy, messages sent to active game objects, and the conversion of tag
 * names. Each scene is built so that inactive, disabled or merely derived candidates stand next to
 * the right answer and must be told apart from it. Results are compared as names or labels, which
 * makes their order part of the expectation. The last test replaces hooks within a scope and then
 * repeats a query with the hooks restored.
 */
#include <cstring>

#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Scene/AddComponent.h"
#include "Runtime/Core/Objects/Scene/GameObjectQueries.h"
#include "Runtime/Core/Objects/Scene/ScriptComponents.h"
#include "Runtime/Core/Objects/Scene/Tests/Components/ComponentTestSupport.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"

namespace
{
Strings Names(const dynamic_array<GameObject*>& gameObjects)
{
    Strings names;
    for (const GameObject* gameObject : gameObjects)
        names.push_back(gameObject->GetName());
    return names;
}

Strings Labels(const dynamic_array<Component*>& components)
{
    Strings labels;
    // The cast holds only for results that consist of test components, which is why the search for
    // ClassID::Component below is checked by count instead.
    for (Component* component : components)
        labels.push_back(static_cast<TestComponent*>(component)->label);
    return labels;
}
} // namespace

TEST_F(ComponentTest, TagSearchesSeeOnlyActiveTaggedGameObjects)
{
    CreateGameObject("Untagged");
    GameObject& first = CreateGameObject("First");
    GameObject& hidden = CreateGameObject("Hidden", nullptr, false);
    GameObject& second = CreateGameObject("Second");
    GameObject& other = CreateGameObject("Other");
    first.SetTag(7);
    hidden.SetTag(7);
    second.SetTag(7);
    other.SetTag(8);

    // Tag 0 finds nothing even though an active game object exists that was never given a tag.
    EXPECT_EQ(nullptr, FindGameObjectWithTag(0));
    EXPECT_EQ(&first, FindGameObjectWithTag(7));
    EXPECT_EQ(&other, FindGameObjectWithTag(8));
    dynamic_array<GameObject*> found(kMemTempAlloc);
    FindGameObjectsWithTag(7, found);
    // Hidden carries tag 7 as well but is inactive, so it is left out.
    EXPECT_EQ(Strings({"First", "Second"}), Names(found));
    // Emptied so that the next check reflects the search for tag 0 and not leftovers of the
    // previous one.
    found.clear();
    FindGameObjectsWithTag(0, found);
    EXPECT_TRUE(found.empty());
}

TEST_F(ComponentTest, MainCameraIsTheFirstEnabledOne)
{
    EXPECT_EQ(nullptr, FindMainCamera());
    GameObject& disabled = CreateGameObject("Disabled");
    GameObject& noCamera = CreateGameObject("NoCamera");
    GameObject& enabled = CreateGameObject("Enabled");
    // The three share the tag, so the tag alone cannot decide: the search has to pass over a
    // disabled camera and a game object without a camera to reach the enabled one.
    for (GameObject* gameObject : {&disabled, &noCamera, &enabled})
        gameObject->SetTag(5);
    // Behaviours start enabled: both cameras are switched off first.
    static_cast<Behaviour*>(AddComponentByName(disabled, "Camera", nullptr))->SetEnabled(false);
    auto* camera = static_cast<Behaviour*>(AddComponentByName(enabled, "Camera", nullptr));
    camera->SetEnabled(false);
    EXPECT_EQ(nullptr, FindMainCamera());
    camera->SetEnabled(true);
    EXPECT_EQ(camera, FindMainCamera());
}

TEST_F(ComponentTest, ObjectDescriptions)
{
    GameObject& root = CreateGameObject("Root");
    // A component is described by the name of its game object followed by its own class.
    EXPECT_EQ("Root (VexelEngine.Transform)", GetObjectDescription(root.GetTransform()));
    EXPECT_EQ("Root (VexelEngine.GameObject)", GetObjectDescription(&root));
    EXPECT_EQ("null", GetObjectDescription(nullptr));
}

// Ascending instance IDs: later run-time game objects have lower IDs and come first. A
// game object deactivated by an earlier receiver receives nothing.
TEST_F(ComponentTest, MessageToEveryActiveGameObject)
{
    GameObject& older = CreateGameObject("Older");
    GameObject& newer = CreateGameObject("Newer");
    GameObject& newest = CreateGameObject("Newest");
    CreateGameObject("Inactive", nullptr, false);
    for (GameObject* gameObject : {&older, &newer, &newest})
        scene.AddTestComponent(*gameObject);
    scene.AddTestComponent(older);
    // Newest receives the message first and deactivates Newer while the message is still being
    // delivered.
    static_cast<TestComponent*>(newest.QueryComponentExactClassID(kTestComponentClassID))->onMessage =
        [&newer](TestComponent&, const char*, int32_t) { newer.Deactivate(); };
    SceneEvents().clear();

    MessageData data;
    SendMessageToEveryActiveGameObject(kOnLayersChanged, data);
    // Newer's deactivation is recorded between the deliveries and its own message never follows.
    // Older appears twice, once for each of its test components.
    EXPECT_EQ(Strings({"OnLayersChanged Newest", "Deactivate Newer 0", "OnLayersChanged Older",
                       "OnLayersChanged Older"}),
              SceneEvents());
}

TEST_F(ComponentTest, ComponentsInChildren)
{
    GameObject& root = CreateGameObject("Root");
    GameObject& first = CreateGameObject("First", &root);
    GameObject& inactive = CreateGameObject("Inactive", &root, false);
    GameObject& below = CreateGameObject("Below", &inactive);
    // The label first2 is added last but to the same game object as first, which shows that
    // results follow the hierarchy and not the order of creation.
    const std::pair<GameObject*, const char*> labels[] = {
        {&root, "root"}, {&first, "first"}, {&inactive, "inactive"}, {&below, "below"}, {&first, "first2"}};
    for (const auto& [gameObject, label] : labels)
        scene.AddTestComponent(*gameObject).label = label;

    dynamic_array<Component*> found(kMemTempAlloc);
    GetComponentsInChildrenOfClass(root, false, kTestComponentClassID, found);
    // The search stops at the inactive game object, so below is missing together with its parent.
    EXPECT_EQ(Strings({"root", "first", "first2"}), Labels(found));
    found.clear();
    GetComponentsInChildrenIncludingInactive(root, kTestComponentClassID, found);
    EXPECT_EQ(Strings({"root", "first", "first2", "inactive", "below"}), Labels(found));
    found.clear();
    // The starting game object is subject to the same rule: if it is inactive, the result is
    // empty.
    GetComponentsInChildrenOfClass(inactive, false, kTestComponentClassID, found);
    EXPECT_TRUE(found.empty());
    found.clear();
    // The class matches derived classes too, so Transforms are found along with the test
    // components.
    GetComponentsInChildrenOfClass(root, false, ClassID::Component, found);
    // Both Transforms of the active game objects, and their three test components.
    EXPECT_EQ(5u, found.size());
}

TEST_F(ComponentTest, ComponentsInParents)
{
    GameObject& root = CreateGameObject("Root");
    GameObject& middle = CreateGameObject("Middle", &root);
    GameObject& leaf = CreateGameObject("Leaf", &middle);
    Component* camera = AddComponentByName(root, "Camera", nullptr);
    Component* rigidbody = AddComponentByName(middle, "Rigidbody", nullptr);

    EXPECT_EQ(rigidbody, FindComponentInParents(leaf, ClassID::Rigidbody));
    EXPECT_EQ(camera, FindComponentInParentsExact(leaf, ClassID::Camera));
    // The exact search compares class IDs, so a Camera does not answer for Behaviour; the next
    // line finds it because derived classes count there.
    EXPECT_EQ(nullptr, FindComponentInParentsExact(leaf, ClassID::Behaviour));
    EXPECT_EQ(camera, FindComponentInParents(leaf, ClassID::Behaviour));
    // The search begins at the game object itself, so the leaf's own Transform wins over anything
    // further up.
    EXPECT_EQ(leaf.GetTransform(), FindComponentInParents(leaf, ClassID::Component));
    // The search goes upwards only: the Rigidbody on the child is not seen from the root.
    EXPECT_EQ(nullptr, FindComponentInParents(root, ClassID::Rigidbody));
    EXPECT_EQ(rigidbody, FindComponentOfClassOrScript(middle, ClassID::Rigidbody, nullptr));
    EXPECT_EQ(nullptr, FindComponentOfClassOrScript(middle, ClassID::MonoBehaviour, nullptr));
}

TEST_F(ComponentTest, TagNames)
{
    // Static because the hook's lambda captures nothing and can still reach it. It is cleared at
    // the start since it keeps its contents if the test runs again in the same process.
    static std::vector<std::string> raised;
    raised.clear();
    {
        ScopedHookOverride tags(TagNameHooks{.tagNameToTag = [](const char* name)
                                             { return std::strcmp(name, "MainCamera") == 0 ? 5 : -1; }});
        ScopedHookOverride scripts(ScriptComponentHooks{.raiseEngineException = [](const char* message)
                                                        { raised.push_back(message); }});
        EXPECT_EQ(5, StringToTagOrRaise("MainCamera"));
        EXPECT_EQ(-1, StringToTagOrRaise("Enemy"));
        // Only the unknown name raises; the successful lookup before it leaves no message.
        EXPECT_EQ(Strings({"Tag: Enemy is not defined!"}), raised);
    }

    LogCapture capture;
    // The scope has ended and the hooks are restored. Without the test's lookup even MainCamera is
    // unknown, and the same message now goes to the log instead of being raised.
    EXPECT_EQ(-1, StringToTagOrRaise("MainCamera"));
    EXPECT_EQ(Strings({"Tag: MainCamera is not defined!"}), capture.Texts());
    capture.Clear();
    OpenConsoleFile();
    EXPECT_EQ(Strings({"Opening Console File is not supported on this platform."}), capture.Texts());
}
