// The serialized layouts of game objects, components, behaviours and transforms.

#include <cstring>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Scene/Tests/SceneTestSupport.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/ObjectTransfer.h"

using Strings = std::vector<std::string>;

namespace
{
// An owned copy of one child node's names and flags, so a list of these stays valid when the tree
// it came from is generated again.
struct Field
{
    std::string name;
    std::string type;
    uint32_t metaFlags;
};

// Lists the direct children only, in layout order, so an index into the result is the field's
// position: in the transform's tree, 0 is the game object reference and 5 the father.
std::vector<Field> Fields(const TypeTreeNode& node)
{
    std::vector<Field> fields;
    for (const TypeTreeNode& child : node.children)
        fields.push_back({child.fieldName.c_str(), child.typeName.c_str(), child.metaFlags});
    return fields;
}

// Joins type and name with a space, as in "Vector3f m_LocalScale", so one list comparison checks
// types, names and order together. Nested nodes are not followed; pass the inner node to see them.
Strings FieldNames(const TypeTreeNode& node)
{
    Strings names;
    for (const TypeTreeNode& child : node.children)
        names.push_back(std::string(child.typeName.c_str()) + " " + child.fieldName.c_str());
    return names;
}

// Reads 32-bit words and floats from a serialized byte array in order.
class ByteCursor
{
public:
    // Keeps a reference to the array, which must outlive the cursor and stay unchanged while it is
    // being read.
    explicit ByteCursor(const dynamic_array<uint8_t>& bytes) : m_Bytes(bytes) {}
    template <class T> T Next()
    {
        T value;
        // Copying the bytes out avoids any alignment need at the read position. The end of the
        // array is not checked here: callers ask only for what the expected layout holds, and no
        // padding is skipped between values.
        std::memcpy(&value, m_Bytes.data() + m_Position, sizeof(T));
        m_Position += sizeof(T);
        return value;
    }
    size_t Position() const { return m_Position; }

private:
    const dynamic_array<uint8_t>& m_Bytes;
    size_t m_Position = 0;
};

// Makes an empty object to read serialized data into and hands it to the scene builder. Callers
// cast the result statically, so the class ID must match the type they cast to.
Object& Create(SceneBuilder& scene, int32_t classID)
{
    Object& object = *CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
    scene.Adopt(object);
    return object;
}
} // namespace

// Compares the layout in two modes: the full one with references, and the memory copy, which keeps
// just the local rotation, position and scale.
TEST_F(SceneTest, TransformTypeTree)
{
    Transform& transform = *scene.CreateGameObject("A").GetTransform();
    TypeTreeNode tree;
    GenerateTypeTree(transform, tree, kNoTransferInstructionFlags);

    EXPECT_STREQ("Transform", tree.typeName.c_str());
    EXPECT_EQ(
        Strings({"PPtr<GameObject> m_GameObject", "Quaternionf m_LocalRotation", "Vector3f m_LocalPosition",
                 "Vector3f m_LocalScale", "vector m_Children", "PPtr<Transform> m_Father"}),
        FieldNames(tree));
    const std::vector<Field> fields = Fields(tree);
    EXPECT_EQ(0x10041u, fields[0].metaFlags);
    // Fields 1 to 3 are the rotation, position and scale, which share one set of flags; the name
    // is printed to tell them apart on failure.
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(0x200800u, fields[i].metaFlags) << fields[i].name;
    EXPECT_EQ(0x10041u, fields[4].metaFlags);
    EXPECT_EQ(0x10001u, fields[5].metaFlags);

    const TypeTreeNode* rotation = FindTypeTreeNodeByPath(tree, "m_LocalRotation");
    EXPECT_EQ(Strings({"float x", "float y", "float z", "float w"}), FieldNames(*rotation));
    // Four floats of 4 bytes each.
    EXPECT_EQ(16, rotation->byteSize);
    // A vector field holds its size and element type in an inner Array node, hence the longer
    // path. The result is dereferenced below, so a missing node must end the test.
    const TypeTreeNode* array = FindTypeTreeNodeByPath(tree, "m_Children.Array");
    ASSERT_NE(nullptr, array);
    EXPECT_EQ(Strings({"int size", "PPtr<Transform> data"}), FieldNames(*array));
    const TypeTreeNode* father = FindTypeTreeNodeByPath(tree, "m_Father");
    EXPECT_EQ(Strings({"int m_FileID", "int m_PathID"}), FieldNames(*father));
    // The parts of a reference carry the flags of the reference itself: the same value as the
    // father field above.
    EXPECT_EQ(0x10001u, father->children.front().metaFlags);

    // Reuses the filled tree; the shorter list expected next also shows that generating replaces
    // the old nodes instead of adding to them.
    GenerateTypeTree(transform, tree, kTransferMemoryCopy);
    EXPECT_EQ(Strings({"Quaternionf m_LocalRotation", "Vector3f m_LocalPosition", "Vector3f m_LocalScale"}),
              FieldNames(tree));
}

// Walks the written bytes word by word, then reads them into a second transform. The chain G, P, C
// gives the middle transform both a father and a child to write.
TEST_F(SceneTest, TransformStreamOrder)
{
    GameObject& parent = scene.CreateGameObject("P");
    GameObject& child = scene.CreateGameObject("C", parent);
    Transform& transform = *parent.GetTransform();
    // Position and scale use six different numbers, so two swapped fields or components cannot
    // pass unnoticed.
    transform.SetLocalTRS(Vector3f(4, 5, 6), Quaternionf(0, 0, 0, 1), Vector3f(7, 8, 9));
    Transform& parentOfParent = *scene.CreateGameObject("G").GetTransform();
    transform.SetParent(&parentOfParent, kNoSetParentOption);

    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToMemory(transform, bytes, kNoTransferInstructionFlags);

    ByteCursor cursor(bytes);
    // A reference takes two words here, the instance ID and then 0. The child count precedes the
    // child references, and the father comes last: 8 + 40 + 4 + 8 + 8 = 68 bytes.
    EXPECT_EQ(parent.GetInstanceID(), cursor.Next<int32_t>());
    EXPECT_EQ(0, cursor.Next<int32_t>());
    for (float expected : {0.0f, 0.0f, 0.0f, 1.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f})
        EXPECT_EQ(expected, cursor.Next<float>());
    EXPECT_EQ(1, cursor.Next<int32_t>());
    EXPECT_EQ(child.GetTransform()->GetInstanceID(), cursor.Next<int32_t>());
    EXPECT_EQ(0, cursor.Next<int32_t>());
    EXPECT_EQ(parentOfParent.GetInstanceID(), cursor.Next<int32_t>());
    EXPECT_EQ(0, cursor.Next<int32_t>());
    // Nothing may follow the father, so a field added at the end is caught too.
    EXPECT_EQ(bytes.size(), cursor.Position());

    // Read back into a new transform: references stay unresolved until used and the scale
    // kind follows the scale read.
    Transform& copy = static_cast<Transform&>(Create(scene, ClassID::Transform));
    ReadObjectFromMemory(copy, bytes, kNoTransferInstructionFlags);
    // Has to come before GetChild(0) below, which uses the reference and so may resolve it.
    EXPECT_FALSE(copy.GetChildren()[0].IsResolved());
    // The scale read is (7, 8, 9), whose components differ.
    EXPECT_EQ(kNonUniformScaleTransform, copy.GetLocalScaleKind());
    EXPECT_EQ(child.GetTransform(), copy.GetChild(0));
    EXPECT_EQ(&parentOfParent, copy.GetParent());
    EXPECT_EQ(&parent, copy.GetGameObjectOrNull());

    // A memory copy moves the values only.
    WriteObjectToMemory(transform, bytes, kTransferMemoryCopy);
    // Ten floats of 4 bytes: 16 for the rotation, 12 for the position and 12 for the scale.
    EXPECT_EQ(40u, bytes.size());
}

// Checks the layout, the bytes and the values read back for a game object with two components, its
// transform first and the added one second.
TEST_F(SceneTest, GameObjectLayoutAndRoundTrip)
{
    GameObject& gameObject = scene.CreateGameObject("Hero");
    Component& component = scene.AddTestComponent(gameObject);
    gameObject.SetLayer(9);
    gameObject.SetTag(5);

    TypeTreeNode tree;
    GenerateTypeTree(gameObject, tree, kNoTransferInstructionFlags);
    EXPECT_EQ(4, tree.version);
    EXPECT_EQ(Strings({"vector m_Component", "unsigned int m_Layer", "string m_Name", "UInt16 m_Tag",
                       "bool m_IsActive"}),
              FieldNames(tree));
    EXPECT_EQ(0x10041u, Fields(tree)[0].metaFlags);
    // Each list entry pairs the component's class ID with its reference, so it takes 4 + 8 = 12
    // bytes in the stream.
    EXPECT_EQ(Strings({"int first", "PPtr<Component> second"}),
              FieldNames(*FindTypeTreeNodeByPath(tree, "m_Component.Array.data")));
    // The component list is left out of a memory copy, which makes the layer the first field.
    GenerateTypeTree(gameObject, tree, kTransferMemoryCopy);
    EXPECT_EQ("unsigned int m_Layer", FieldNames(tree).front());

    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToMemory(gameObject, bytes, kNoTransferInstructionFlags);
    ByteCursor cursor(bytes);
    EXPECT_EQ(2, cursor.Next<int32_t>());
    EXPECT_EQ(ClassID::Transform, cursor.Next<int32_t>());
    EXPECT_EQ(gameObject.GetTransform()->GetInstanceID(), cursor.Next<int32_t>());
    // Steps over the second word of the component reference.
    cursor.Next<int32_t>();
    EXPECT_EQ(kTestComponentClassID, cursor.Next<int32_t>());
    EXPECT_EQ(component.GetInstanceID(), cursor.Next<int32_t>());
    cursor.Next<int32_t>();
    EXPECT_EQ(9u, cursor.Next<uint32_t>());
    // The name is stored as its length followed by the characters, with no terminator.
    EXPECT_EQ(4, cursor.Next<int32_t>());
    // Compared in place without moving the cursor, which stands at 36. The size check below
    // therefore adds the 4 characters itself: 36 + 4 + 2 + 1 = 43, with no padding.
    EXPECT_EQ(0, std::memcmp("Hero", bytes.data() + cursor.Position(), 4));
    // Name characters, then the tag and the active flag.
    EXPECT_EQ(cursor.Position() + 4 + 2 + 1, bytes.size());

    GameObject& copy = static_cast<GameObject&>(Create(scene, ClassID::GameObject));
    ReadObjectFromMemory(copy, bytes, kNoTransferInstructionFlags);
    EXPECT_STREQ("Hero", copy.GetName());
    EXPECT_EQ(9u, copy.GetLayer());
    EXPECT_EQ(5, copy.GetTag());
    EXPECT_TRUE(copy.IsSelfActive());
    // Entry 1 is accessed next, so a wrong count must stop the test here.
    ASSERT_EQ(2, copy.GetComponentCount());
    EXPECT_FALSE(copy.GetComponentList()[1].component.IsResolved());
    // Reading restores references and does not clone: the copy's list leads to the original's
    // component.
    EXPECT_EQ(&component, copy.GetComponentPtrAtIndex(1));
}

// A behaviour adds a one-byte enabled field after the game object reference, aligned afterwards.
TEST_F(SceneTest, BehaviourLayout)
{
    GameObject& gameObject = scene.CreateGameObject("A");
    TestBehaviour& behaviour = scene.AddTestBehaviour(gameObject);

    TypeTreeNode tree;
    GenerateTypeTree(behaviour, tree, kNoTransferInstructionFlags);
    EXPECT_EQ(Strings({"PPtr<GameObject> m_GameObject", "UInt8 m_Enabled"}), FieldNames(tree));
    EXPECT_EQ(0x101u | kMetaAlignAfter, Fields(tree)[1].metaFlags);

    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToMemory(behaviour, bytes, kNoTransferInstructionFlags);
    // 8 bytes of reference, 1 byte of flag and 3 bytes of padding make 12. Byte 8 is then the
    // flag, which is 1 for a newly added behaviour.
    ASSERT_EQ(12u, bytes.size());
    EXPECT_EQ(1, bytes[8]);
}
