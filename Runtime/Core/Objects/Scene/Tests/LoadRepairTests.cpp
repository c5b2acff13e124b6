// What game objects and transforms repair after loading. A loaded state is made by
// writing objects to memory and reading them back, so that every reference is an
// unresolved instance ID, as after a load.

#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Tests/SceneTestSupport.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"

using Strings = std::vector<std::string>;

namespace
{
// Writes the object out and reads it back into itself. Its identity is kept, but its references
// become instance IDs that have to be resolved again.
void Reload(Object& object)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToMemory(object, bytes, kNoTransferInstructionFlags);
    ReadObjectFromMemory(object, bytes, kNoTransferInstructionFlags);
}

// The serialized form of a transform, written field by field.
struct TransformData
{
    // References are kept as instance IDs, with zero for none.
    int32_t gameObject = 0;
    // Rotation x, y, z, w, then position x, y, z, then scale x, y, z. The defaults are the
    // identity rotation, the origin and a scale of one.
    float values[10] = {0, 0, 0, 1, 0, 0, 0, 1, 1, 1};
    std::vector<int32_t> children;
    int32_t father = 0;

    // Lays the fields out in the order the transform reads them: owner, values, child count,
    // children, father. Each reference takes 8 bytes, the ID and a zero. With two children that is
    // 8 + 40 + 4 + 16 + 8 = 76 bytes.
    dynamic_array<uint8_t> Bytes() const
    {
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        // Copies the bytes as they lie in memory, so the data is in the byte order of the machine
        // running the test.
        auto put = [&bytes](const void* data, size_t size)
        {
            const uint8_t* begin = static_cast<const uint8_t*>(data);
            for (size_t i = 0; i < size; ++i)
                bytes.push_back(begin[i]);
        };
        const int32_t zero = 0;
        const int32_t count = static_cast<int32_t>(children.size());
        put(&gameObject, 4);
        put(&zero, 4);
        put(values, sizeof(values));
        put(&count, 4);
        for (int32_t child : children)
        {
            put(&child, 4);
            put(&zero, 4);
        }
        put(&father, 4);
        put(&zero, 4);
        return bytes;
    }

    // Overwrites the live transform without checking anything, which is how a test brings in
    // broken links or values. Repair is left to the calls that follow.
    void LoadInto(Transform& transform) const
    {
        ReadObjectFromMemory(transform, Bytes(), kNoTransferInstructionFlags);
    }
};

// Takes over the links of a live transform but not its values, which stay at their defaults.
// Loading the result back therefore resets position, rotation and scale. The transform must have a
// game object.
TransformData DataOf(const Transform& transform)
{
    TransformData data;
    data.gameObject = transform.GetGameObject().GetInstanceID();
    for (int32_t i = 0; i < transform.GetChildrenCount(); ++i)
        data.children.push_back(transform.GetChildren()[i].GetInstanceID());
    data.father = transform.GetParent() != nullptr ? transform.GetParent()->GetInstanceID() : 0;
    return data;
}

Component& CreateComponent(SceneBuilder& scene, int32_t classID)
{
    auto& component =
        *static_cast<Component*>(CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault));
    scene.Adopt(component);
    return component;
}
} // namespace

TEST_F(SceneTest, RepeatedComponentEntriesAreDroppedBeforeAnyOtherRepair)
{
    // The name shows up in the messages expected below.
    GameObject& gameObject = scene.CreateGameObject("Twice");
    Component& component = scene.AddTestComponent(gameObject);
    Transform& transform = TransformOf(gameObject);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToMemory(gameObject, bytes, kNoTransferInstructionFlags);
    // The list is a count, then (class ID, instance ID, 0) per entry; it is stored again as
    // Transform, component, Transform, component.
    constexpr size_t kEntriesSize = 2 * 12;
    // The count of four replaces the old one, then the 24 bytes of entries are copied twice, then
    // everything behind them follows unchanged. The result is 24 bytes longer than the original.
    dynamic_array<uint8_t> twice(kMemTempAlloc);
    const int32_t count = 4;
    twice.resize_uninitialized(4);
    std::memcpy(twice.data(), &count, 4);
    // Starts at byte 4, just past the count, and ends at byte 28, where the entries stop.
    for (int copy = 0; copy < 2; ++copy)
        for (size_t i = 4; i < 4 + kEntriesSize; ++i)
            twice.push_back(bytes[i]);
    for (size_t i = 4 + kEntriesSize; i < bytes.size(); ++i)
        twice.push_back(bytes[i]);
    ReadObjectFromMemory(gameObject, twice, kNoTransferInstructionFlags);
    LogCapture capture;

    gameObject.CheckConsistency();

    // One message per component that is listed twice, without further messages from other repairs.
    // Handled later, the second Transform entry could be taken for an additional transform.
    EXPECT_EQ(Strings({"The game object 'Twice' lists its component Transform more than once. Removing the "
                       "repeated entry!",
                       "The game object 'Twice' lists its component OcclusionArea more than once. Removing "
                       "the repeated entry!"}),
              capture.Texts());
    ASSERT_EQ(2, gameObject.GetComponentCount());
    // The first entry of each pair is kept, so the order of the list does not change.
    EXPECT_EQ(&transform, gameObject.GetComponentPtrAtIndex(0));
    EXPECT_EQ(&component, gameObject.GetComponentPtrAtIndex(1));
    EXPECT_EQ(&gameObject, transform.GetGameObjectOrNull());
    // The scene's teardown destroys the game object with each component once.
}

TEST_F(SceneTest, ComponentThatCannotBeLoadedIsCleanedUp)
{
    GameObject& gameObject = scene.CreateGameObject("A");
    Component& lost = scene.AddTestComponent(gameObject);
    scene.AddTestComponent(gameObject, kQuietComponentClassID);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToMemory(gameObject, bytes, kNoTransferInstructionFlags);
    // Deleted between writing and reading, so the stored ID no longer leads to an object. The
    // bytes must be written first, while the component is still listed.
    DeleteObject(&lost);
    ReadObjectFromMemory(gameObject, bytes, kNoTransferInstructionFlags);
    LogCapture capture;

    gameObject.CheckConsistency();

    EXPECT_EQ(Strings({"Component OcclusionArea could not be loaded when loading game object. Cleaning up!"}),
              capture.Texts());
    // The entry is gone and the one behind it has moved up from index 2 to 1.
    ASSERT_EQ(2, gameObject.GetComponentCount());
    EXPECT_EQ(kQuietComponentClassID, gameObject.GetComponentClassIDAtIndex(1));
}

// An entry can resolve to a live object that is not a component. The message then names the class
// stored in the entry, as the object found is only a game object.
TEST_F(SceneTest, ReferenceToAnObjectThatIsNoComponentIsRemoved)
{
    GameObject& gameObject = scene.CreateGameObject("A");
    GameObject& other = scene.CreateGameObject("B");
    Component& component = scene.AddTestComponent(gameObject);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToMemory(gameObject, bytes, kNoTransferInstructionFlags);
    // The second entry's reference: count, then (class ID, instance ID, 0) per entry.
    const int32_t otherID = other.GetInstanceID();
    int32_t storedID = 0;
    // Byte 20 is the instance ID of the second entry: 4 for the count, 12 for the first entry and
    // 4 for the class ID. The assertion proves the offset before anything is overwritten.
    std::memcpy(&storedID, bytes.data() + 20, 4);
    ASSERT_EQ(component.GetInstanceID(), storedID);
    std::memcpy(bytes.data() + 20, &otherID, 4);
    ReadObjectFromMemory(gameObject, bytes, kNoTransferInstructionFlags);
    LogCapture capture;

    gameObject.CheckConsistency();

    EXPECT_EQ(Strings({"Failed to load component (OcclusionArea)! Removing it!"}), capture.Texts());
    EXPECT_EQ(1, gameObject.GetComponentCount());
    EXPECT_EQ(nullptr, gameObject.QueryComponentExactClassID(kTestComponentClassID));
}

TEST_F(SceneTest, BrokenBackReferenceIsFixed)
{
    GameObject& gameObject = scene.CreateGameObject("A");
    Component& component = scene.AddTestComponent(gameObject);
    Reload(gameObject);
    // Only the back reference is cut; the game object still lists the component. With no other
    // owner claiming it, the link is restored and the component stays.
    component.SetGameObjectInternal(nullptr);
    LogCapture capture;

    gameObject.CheckConsistency();

    EXPECT_EQ(Strings({"Component (OcclusionArea) has a broken GameObject reference. Fixing!"}),
              capture.Texts());
    EXPECT_EQ(&gameObject, component.GetGameObjectOrNull());
    EXPECT_EQ(2, gameObject.GetComponentCount());
}

TEST_F(SceneTest, ComponentOfAnotherGameObjectIsRemoved)
{
    GameObject& gameObject = scene.CreateGameObject("A");
    GameObject& other = scene.CreateGameObject("B");
    Component& component = scene.AddTestComponent(gameObject);
    Reload(gameObject);
    // Here the component names a different, live owner. That owner is believed over the list, so
    // the entry is removed instead of the reference being changed.
    component.SetGameObjectInternal(&other);
    LogCapture capture;

    gameObject.CheckConsistency();

    EXPECT_EQ(Strings({"Failed to load component (OcclusionArea)! Removing it!"}), capture.Texts());
    EXPECT_EQ(13u, component.GetHideFlags());
    // The component still exists; only its entry in this game object is gone.
    EXPECT_EQ(-1, gameObject.GetComponentIndex(&component));
}

TEST_F(SceneTest, SecondTransformMovesToAnOrphanGameObject)
{
    GameObject& gameObject = scene.CreateGameObject("A");
    GameObject& parent = scene.CreateGameObject("P");
    // A position away from the origin makes it visible whether the extra transform keeps its place
    // in the world when it loses its parent.
    TransformOf(parent).SetLocalPosition(Vector3f(1, 2, 3));
    Transform& extra = static_cast<Transform&>(CreateComponent(scene, ClassID::Transform));
    // Starts the bare transform from neutral local values, so below the parent its world position
    // equals the parent's, (1, 2, 3).
    extra.Reset();
    extra.SetParent(&TransformOf(parent), kNoSetParentOption);
    // Puts a second Transform into the list without the usual notifications, so the faulty state
    // is still there when the check runs.
    gameObject.AddComponentInternalNoNotify(extra);
    Reload(gameObject);
    LogCapture capture;

    gameObject.CheckConsistency();

    EXPECT_EQ(Strings({"Object has multiple transform components. Created dummy GameObject and added "
                       "transform to it!"}),
              capture.Texts());
    EXPECT_EQ(1, gameObject.GetComponentCount());
    GameObject* orphan = extra.GetGameObjectOrNull();
    ASSERT_NE(nullptr, orphan);
    // The repair created this game object, so the scene has to be told about it for the teardown.
    scene.Adopt(*orphan);
    EXPECT_STREQ("!! ORPHAN TRANSFORM !!", orphan->GetName());
    EXPECT_EQ(&extra, orphan->GetTransform());
    // The link is removed on both sides: the transform has no parent, and the parent's list is
    // empty. The world position is the same as before.
    EXPECT_EQ(nullptr, extra.GetParent());
    EXPECT_EQ(Vector3f(1, 2, 3), extra.GetPosition());
    EXPECT_EQ(0, TransformOf(parent).GetChildrenCount());
}

// On a persistent object the extra transform is only reported, with a shorter message, and no
// orphan is created.
TEST_F(SceneTest, PersistentGameObjectKeepsASecondTransform)
{
    GameObject& gameObject = scene.CreateGameObject("A");
    Transform& extra = static_cast<Transform&>(CreateComponent(scene, ClassID::Transform));
    gameObject.AddComponentInternalNoNotify(extra);
    gameObject.SetIsPersistent(true);
    LogCapture capture;

    gameObject.CheckConsistency();
    // Turned back before the teardown, so that the scene deals with an ordinary object again.
    gameObject.SetIsPersistent(false);

    EXPECT_EQ(Strings({"Object has multiple transform components!"}), capture.Texts());
    EXPECT_EQ(2, gameObject.CountDerivedComponents(ClassID::Transform));
}

TEST_F(SceneTest, MissingTransformIsAdded)
{
    // Created directly rather than through the scene's helper, since that one would come with a
    // Transform.
    GameObject& gameObject = static_cast<GameObject&>(
        *CreateObjectOfClass(ClassID::GameObject, 0, kMemBaseObject, kCreateObjectDefault));
    scene.Adopt(gameObject);
    LogCapture capture;

    gameObject.CheckConsistency();

    EXPECT_EQ(Strings({"Transform component could not be found on game object. Adding one!"}),
              capture.Texts());
    ASSERT_NE(nullptr, gameObject.GetTransform());
    scene.Adopt(*gameObject.GetTransform());
    // The added Transform has been reset: its scale is one rather than whatever a bare object
    // holds.
    EXPECT_EQ(Vector3f::one, gameObject.GetTransform()->GetLocalScale());
}

// An entry stores a class ID next to the reference, and the two can disagree. The three values
// cover a valid but wrong class, a number past the known ones and a negative number.
TEST_F(SceneTest, StoredClassIDIsCheckedAgainstTheComponent)
{
    GameObject& gameObject = scene.CreateGameObject("A");
    Component& component = scene.AddTestComponent(gameObject);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToMemory(gameObject, bytes, kNoTransferInstructionFlags);
    for (int32_t storedClassID : {static_cast<int32_t>(ClassID::Transform), 9999, -3})
    {
        // Byte 16 is the class ID of the second entry, behind the count and the first entry of 12
        // bytes. The rest of the data is the same in each round.
        std::memcpy(bytes.data() + 16, &storedClassID, 4);
        ReadObjectFromMemory(gameObject, bytes, kNoTransferInstructionFlags);
        LogCapture capture;

        MessageData data;
        // Messages and lookups come before the consistency check, so they have to cope with the
        // wrong ID themselves. In the first round two entries claim to be a Transform, and the
        // real one must be found.
        gameObject.SendMessageAny(kOnLayersChanged, data);
        EXPECT_EQ(gameObject.GetTransform(), gameObject.QueryComponentExactClassID(ClassID::Transform));
        gameObject.CheckConsistency();

        EXPECT_EQ(kTestComponentClassID, gameObject.GetComponentClassIDAtIndex(1));
        EXPECT_EQ(&component, gameObject.QueryComponentExactClassID(kTestComponentClassID));
        // Reported once per load, however many calls have come across the entry.
        EXPECT_EQ(1, capture.Count("Component of class OcclusionArea is stored as class " +
                                   std::to_string(storedClassID) + ". Using the component's class."))
            << storedClassID;
    }
}

TEST_F(SceneTest, ComponentNotListedByItsGameObjectIsAdded)
{
    GameObject& gameObject = scene.CreateGameObject("A");
    Component& component = CreateComponent(scene, kTestComponentClassID);
    // Sets just the component's side of the link, so the game object knows nothing of it yet.
    component.SetGameObjectInternal(&gameObject);
    LogCapture capture;

    component.CheckConsistency();
    // The second check finds the component listed: it neither adds it again nor repeats the
    // message.
    component.CheckConsistency();

    EXPECT_EQ(Strings({"CheckConsistency: GameObject does not reference component OcclusionArea. Fixing."}),
              capture.Texts());
    EXPECT_EQ(1, gameObject.GetComponentIndex(&component));
}

TEST_F(SceneTest, TransformRepairsNonFiniteValues)
{
    Transform& transform = TransformOf(scene.CreateGameObject("A"));
    TransformData data = DataOf(transform);
    const float infinity = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The rotation holds one bad number, the position two and the scale one, each next to finite
    // values.
    const float values[10] = {nan, 0, 0, 2, infinity, 5, -infinity, 2, nan, 2};
    std::memcpy(data.values, values, sizeof(values));
    data.LoadInto(transform);

    transform.CheckConsistency();

    // One bad number discards the entire rotation, as replacing a single part would give a
    // different rotation. Position and scale lose only the bad parts, which become zero.
    EXPECT_EQ(Quaternionf::identity, transform.GetLocalRotation());
    EXPECT_EQ(Vector3f(0, 5, 0), transform.GetLocalPosition());
    EXPECT_EQ(Vector3f(2, 0, 2), transform.GetLocalScale());
    // The kind of scale is worked out from the repaired values: (2, 0, 2) is not uniform.
    EXPECT_EQ(kNonUniformScaleTransform, transform.GetLocalScaleKind());
}

TEST_F(SceneTest, TransformRepairsItsLinks)
{
    Transform& parent = TransformOf(scene.CreateGameObject("P"));
    Transform& child = TransformOf(scene.CreateGameObject("C", &parent));
    Transform& foreign = TransformOf(scene.CreateGameObject("F"));
    Transform& lost = TransformOf(scene.CreateGameObject("L", &parent));
    // The ID has to be read while the transform still exists.
    const int32_t lostID = lost.GetInstanceID();
    TransformData data = DataOf(parent);
    DeleteObject(&lost);

    // The stored list is C, L, C, F, C. The two repeats of C share one message, L no longer
    // exists, and F does not name P as its father, so a single C remains.
    data.children = {child.GetInstanceID(), lostID, child.GetInstanceID(), foreign.GetInstanceID(),
                     child.GetInstanceID()};
    data.LoadInto(parent);
    LogCapture capture;

    parent.CheckConsistency();

    EXPECT_EQ(
        Strings({"CheckConsistency: Transform child is linked multiple times to parent; removed extraneous "
                 "links from parent",
                 "CheckConsistency: Transform child can't be loaded",
                 "CheckConsistency: Transform child has another parent"}),
        capture.Texts());
    // The console text also carries a source line for each message, and these are part of the
    // expected output.
    const std::string console = capture.Console();
    for (const char* line : {"Line: 1704)", "Line: 1728)", "Line: 1747)"})
        EXPECT_NE(std::string::npos, console.find(line)) << line;
    ASSERT_EQ(1, parent.GetChildrenCount());
    EXPECT_EQ(&child, parent.GetChild(0));

    // A transform whose parent does not list it is appended to the parent's list.
    TransformData orphaned = DataOf(foreign);
    // Now the child names the parent, but the parent's list has only C. The child's own reference
    // counts, so it is added behind C.
    orphaned.father = parent.GetInstanceID();
    orphaned.LoadInto(foreign);
    foreign.CheckConsistency();
    EXPECT_EQ(2, parent.GetChildrenCount());
    EXPECT_EQ(&foreign, parent.GetChild(1));
}

// A parent cycle in loaded data is cut where the walk up meets it, so that every query
// that walks up ends.
TEST_F(SceneTest, ParentCycleInLoadedDataIsCut)
{
    // Builds A above B above C. Making C the father of A then closes the ring.
    Transform& a = TransformOf(scene.CreateGameObject("A"));
    Transform& b = TransformOf(scene.CreateGameObject("B", &a));
    Transform& c = TransformOf(scene.CreateGameObject("C", &b));
    // The only position off the origin, so the world position of C shows whether the chain above
    // it is intact.
    c.SetLocalPosition(Vector3f(1, 0, 0));
    TransformData data = DataOf(a);
    data.father = c.GetInstanceID();
    // Loading does not look for cycles; the ring stays until something walks up the parents.
    data.LoadInto(a);
    LogCapture capture;

    // The activation pass asks whether the parent's game object is active.
    a.GetGameObject().Deactivate();
    a.GetGameObject().Activate();

    // Cut and reported a single time, although the queries below walk up again.
    EXPECT_EQ(Strings({"Transform is its own ancestor. Removing the link to its parent."}), capture.Texts());
    EXPECT_TRUE(c.GetGameObject().IsActive());
    EXPECT_EQ(nullptr, a.GetParent());
    EXPECT_EQ(Vector3f(1, 0, 0), c.GetPosition());
    // The cut was made at A, where the false link was loaded, so A is the root and the genuine
    // links of B and C survive. The depth of C is 2.
    EXPECT_EQ(&a, &c.GetRoot());
    EXPECT_EQ(2, c.GetDepth());
    EXPECT_TRUE(IsChildOrSameTransform(c, a));
}

TEST_F(SceneTest, TransformThatIsItsOwnParentIsCut)
{
    Transform& a = TransformOf(scene.CreateGameObject("A"));
    Transform& b = TransformOf(scene.CreateGameObject("B", &a));
    TransformData data = DataOf(b);
    // The shortest possible ring: the first step up already leads back to the start.
    data.father = b.GetInstanceID();
    data.LoadInto(b);
    LogCapture capture;

    // Asking for the parent is enough to cut the link, so this line has to come before the
    // captured text is compared.
    EXPECT_EQ(nullptr, b.GetParent());
    EXPECT_EQ(Strings({"Transform is its own ancestor. Removing the link to its parent."}), capture.Texts());
    EXPECT_EQ(&b, &b.GetRoot());
    b.CheckConsistency();
    // A still lists B as its child; the repair of B changed only B's own link.
    EXPECT_EQ(1, a.GetChildrenCount());
}
