/*
 * Checks the type trees that script classes produce. A command list is built from a fake class and
 * then run against a TypeTreeBuilder instead of a byte stream, so each field becomes a node under
 * a root that the test opens and closes itself. One test runs without an instance and compares a
 * whole tree row by row, then looks at versions, a gradient and a style. The other passes an
 * instance and checks which nodes point straight into its bytes. The order is the same in both:
 * build the commands, open the root, run, close the root.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Serialize/ScriptFieldTypeTreeCommands.h"
#include "Runtime/Serialize/Testing/FakeScriptFields.h"
#include "Runtime/Serialize/Testing/TransferTestSupport.h"
#include "Runtime/Serialize/TypeTreeBuilder.h"

using namespace fake_script;

namespace
{
// The tree of the class's script fields under a behaviour's root.
void DescribeClass(const IScriptFieldClass& scriptClass, IScriptFieldRuntime& runtime, TypeTreeNode& tree)
{
    // The list is given the runtime when it is made and is filled from the class before the
    // builder exists; the same list could be run again with an instance, as the second test does.
    TypeTreeCommandList commands(runtime);
    BuildScriptTransferCommands(scriptClass, commands);
    TypeTreeBuilder builder(kNoTransferInstructionFlags, tree, nullptr, 0);
    // The commands add their nodes under whatever node is open, so the root has to be opened
    // before they run and closed after. It becomes row 0 of the expected tree.
    builder.BeginTransfer("Base", "MonoBehaviour", nullptr, kNoMetaFlags);
    // Null means there is no instance: the tree comes from the field descriptions alone, so no
    // field memory is needed behind the offsets.
    RunScriptTransferCommands(commands, nullptr, builder);
    builder.EndTransfer();
}

// Looks at the root's direct children only, not at deeper nodes, and returns the first match.
int32_t VersionOf(const TypeTreeNode& tree, const char* fieldName)
{
    for (const TypeTreeNode& child : tree.children)
    {
        if (child.fieldName == fieldName)
            return child.version;
    }
    // A missing field gives -1, which equals neither of the versions expected below, so a misspelt
    // or dropped field fails the check too.
    return -1;
}
} // namespace

TEST(ScriptFieldTypeTreeCommands, DescribeEveryKindOfField)
{
    Runtime runtime;
    CommonClasses common;
    // An engine object class turns its field into a reference of two ints, while the plain class
    // Item is described through its own fields.
    Class spawner{"Spawner", kScriptClassEngineObject, false};
    Class item{"Item", kScriptClassOther, false};
    item.SetFieldMetaFlags(kMetaSimpleEditor);
    item.Field("count", 16, kScriptingTypeInt32);
    Class script{"Script", kScriptClassOther, false};
    // This flag shows up as the 0x800 bit in each expected row below the root, also inside
    // built-in types, such as the x, y and z of a vector.
    script.SetFieldMetaFlags(kMetaSimpleEditor);
    script.Field("flag", 16, kScriptingTypeBoolean)
        .Field("small", 17, kScriptingTypeUInt8)
        .Field("text", 24, kScriptingTypeString)
        .Field("position", 32, kScriptingTypeValueType, &common.vector3)
        .Field("area", 48, kScriptingTypeValueType, &common.rect)
        .Field("tint", 64, kScriptingTypeValueType, &common.color)
        .Field("tint32", 80, kScriptingTypeValueType, &common.color32)
        .Field("layers", 84, kScriptingTypeValueType, &common.layerMask)
        .Field("bounds", 88, kScriptingTypeValueType, &common.bounds)
        .Field("spawner", 112, kScriptingTypeClass, &spawner)
        .Field("values", 120, kScriptingTypeInt32, nullptr, kScriptFieldArray)
        .Field("switches", 128, kScriptingTypeBoolean, nullptr, kScriptFieldList)
        .Field("items", 136, kScriptingTypeClass, &item, kScriptFieldArray)
        .Field("curve", 144, kScriptingTypeClass, &common.animationCurve);
    TypeTreeNode tree;
    // A row reads depth, type, name, byte size, index, meta flags and array mark. Size -1 means a
    // varying length and spreads upwards: the characters of "text" make its array, the string and
    // the root -1. Flags add up: "flag" has 0x4900, which is 0x4000 for its align, 0x800 from the
    // class and 0x100 for the bool. 0x8000 marks a node with an aligning node below it, such as
    // "text", "switches" and the root.
    DescribeClass(script, runtime, tree);
    // Bools carry kMetaIntegerAsBool and, like bytes, align after the field (or the array);
    // the vectors are compact; the object reference names its class.
    ExpectTree(tree, {
                         {0, "MonoBehaviour", "Base", -1, 0, 0x8000, 0},
                         {1, "UInt8", "flag", 1, 1, 0x4900, 0},
                         {1, "UInt8", "small", 1, 2, 0x4800, 0},
                         {1, "string", "text", -1, 3, 0x8800, 0},
                         {2, "Array", "Array", -1, 4, 0x4800, 1},
                         {3, "int", "size", 4, 5, 0x800, 0},
                         {3, "char", "data", 1, 6, 0x800, 0},
                         {1, "Vector3f", "position", 12, 7, 0x200800, 0},
                         {2, "float", "x", 4, 8, 0x200800, 0},
                         {2, "float", "y", 4, 9, 0x200800, 0},
                         {2, "float", "z", 4, 10, 0x200800, 0},
                         {1, "Rectf", "area", 16, 11, 0x800, 0},
                         {2, "float", "x", 4, 12, 0x800, 0},
                         {2, "float", "y", 4, 13, 0x800, 0},
                         {2, "float", "width", 4, 14, 0x800, 0},
                         {2, "float", "height", 4, 15, 0x800, 0},
                         {1, "ColorRGBA", "tint", 16, 16, 0x200800, 0},
                         {2, "float", "r", 4, 17, 0x200800, 0},
                         {2, "float", "g", 4, 18, 0x200800, 0},
                         {2, "float", "b", 4, 19, 0x200800, 0},
                         {2, "float", "a", 4, 20, 0x200800, 0},
                         {1, "ColorRGBA", "tint32", 4, 21, 0x800, 0},
                         {2, "unsigned int", "rgba", 4, 22, 0x801, 0},
                         {1, "BitField", "layers", 4, 23, 0x800, 0},
                         {2, "unsigned int", "m_Bits", 4, 24, 0x400801, 0},
                         {1, "AABB", "bounds", 24, 25, 0x800, 0},
                         {2, "Vector3f", "m_Center", 12, 26, 0x200800, 0},
                         {3, "float", "x", 4, 27, 0x200800, 0},
                         {3, "float", "y", 4, 28, 0x200800, 0},
                         {3, "float", "z", 4, 29, 0x200800, 0},
                         {2, "Vector3f", "m_Extent", 12, 30, 0x200800, 0},
                         {3, "float", "x", 4, 31, 0x200800, 0},
                         {3, "float", "y", 4, 32, 0x200800, 0},
                         {3, "float", "z", 4, 33, 0x200800, 0},
                         {1, "PPtr<$Spawner>", "spawner", 8, 34, 0x800, 0},
                         {2, "int", "m_FileID", 4, 35, 0x801, 0},
                         {2, "int", "m_PathID", 4, 36, 0x801, 0},
                         {1, "vector", "values", -1, 37, 0x800, 0},
                         {2, "Array", "Array", -1, 38, 0x800, 1},
                         {3, "int", "size", 4, 39, 0x800, 0},
                         {3, "int", "data", 4, 40, 0x800, 0},
                         {1, "vector", "switches", -1, 41, 0x8900, 0},
                         {2, "Array", "Array", -1, 42, 0x4900, 1},
                         {3, "int", "size", 4, 43, 0x900, 0},
                         {3, "UInt8", "data", 1, 44, 0x900, 0},
                         {1, "Item", "items", -1, 45, 0x800, 0},
                         {2, "Array", "Array", -1, 46, 0x800, 1},
                         {3, "int", "size", 4, 47, 0x800, 0},
                         {3, "Generic Mono", "data", 4, 48, 0x800, 0},
                         {4, "int", "count", 4, 49, 0x800, 0},
                         {1, "AnimationCurve", "curve", -1, 50, 0x800, 0},
                         {2, "vector", "m_Curve", -1, 51, 0x800, 0},
                         {3, "Array", "Array", -1, 52, 0x800, 1},
                         {4, "int", "size", 4, 53, 0x800, 0},
                         {4, "Keyframe", "data", 16, 54, 0x800, 0},
                         {5, "float", "time", 4, 55, 0x800, 0},
                         {5, "float", "value", 4, 56, 0x800, 0},
                         {5, "float", "inSlope", 4, 57, 0x800, 0},
                         {5, "float", "outSlope", 4, 58, 0x800, 0},
                         {2, "int", "m_PreInfinity", 4, 59, 0x800, 0},
                         {2, "int", "m_PostInfinity", 4, 60, 0x800, 0},
                     });
    // Version 2 for Rectf, the 32-bit colour, BitField and AnimationCurve.
    for (const char* name : {"area", "tint32", "layers", "curve"})
        EXPECT_EQ(2, VersionOf(tree, name)) << name;
    // Both "tint" and "tint32" are called ColorRGBA, so the version and the children are what
    // separate four floats from one packed integer.
    for (const char* name : {"position", "tint", "bounds"})
        EXPECT_EQ(1, VersionOf(tree, name)) << name;

    // A gradient is "GradientNEW", every node below it with metaflag 1; a style holds all
    // eight states.
    Class records{"Records", kScriptClassOther, false};
    // Needed for the mask check on the gradient's children, which expects this flag next to
    // metaflag 1.
    records.SetFieldMetaFlags(kMetaSimpleEditor);
    records.Field("ramp", 16, kScriptingTypeClass, &common.gradient)
        .Field("look", 24, kScriptingTypeClass, &common.guiStyle);
    TypeTreeNode recordTree;
    DescribeClass(records, runtime, recordTree);
    // Children keep the order of the fields, so the front is "ramp" and the back is "look".
    const TypeTreeNode& ramp = recordTree.children.front();
    EXPECT_EQ("GradientNEW", ramp.typeName);
    // 66 bytes of fields; the stream pads them to 68.
    EXPECT_EQ(66, ramp.byteSize);
    // 8 colour keys, 8 colour times, 8 alpha times and 2 key counts make 26 nodes; in bytes that
    // is 8 * 4 + 16 * 2 + 2 = 66.
    ASSERT_EQ(26u, ramp.children.size());
    // Masking leaves only the two bits in question, so a child may carry further flags without
    // failing.
    for (const TypeTreeNode& child : ramp.children)
        EXPECT_EQ(kMetaSimpleEditor | 1u, child.metaFlags & (kMetaSimpleEditor | 1u)) << child.fieldName;
    const TypeTreeNode& look = recordTree.children.back();
    EXPECT_EQ("GUIStyle", look.typeName);
    int states = 0;
    // States are counted by type name, so the check does not depend on what each state field is
    // called.
    for (const TypeTreeNode& child : look.children)
        states += child.typeName == "GUIStyleState" ? 1 : 0;
    EXPECT_EQ(8, states);
}

TEST(ScriptFieldTypeTreeCommands, FixedLayoutFieldsOfAnInstanceAreDescribedInPlace)
{
    Runtime runtime;
    CommonClasses common;
    Class script{"Script", kScriptClassOther, false};
    // Offsets start at 16, past the object header, and end with the 8-byte string reference at 40,
    // which fills the 48 bytes of the instance exactly.
    script.Field("speed", 16, kScriptingTypeSingle)
        .Field("flag", 20, kScriptingTypeBoolean)
        .Field("position", 24, kScriptingTypeValueType, &common.vector3)
        .Field("text", 40, kScriptingTypeString);
    // The alignment suits the pointer-sized slot at offset 40, and the zero fill makes that string
    // reference null.
    alignas(8) uint8_t instance[48] = {};
    TypeTreeCommandList commands(runtime);
    BuildScriptTransferCommands(script, commands);
    TypeTreeNode tree;
    TypeTreeBuilder builder(kNoTransferInstructionFlags, tree, nullptr, 0);
    builder.BeginTransfer("Base", "MonoBehaviour", nullptr, kNoMetaFlags);
    RunScriptTransferCommands(commands, instance, builder);
    builder.EndTransfer();

    // A value whose managed layout is the native one is the instance's own bytes; a string
    // is described from a stand-in, which is never inside the instance.
    struct Row
    {
        const char* path;
        const void* address;
    };
    // The parts of a compact value point into the instance as well: "position" is at 24, so its y
    // is one float further, at 28.
    const Row rows[] = {
        {"speed", instance + 16},
        {"flag", instance + 20},
        {"position", instance + 24},
        {"position.y", instance + 28},
    };
    for (const Row& row : rows)
    {
        // Paths begin below the root, so "Base" is not part of them.
        const TypeTreeNode* node = FindTypeTreeNodeByPath(tree, row.path);
        ASSERT_NE(node, nullptr) << row.path;
        EXPECT_EQ(node->directData, row.address) << row.path;
    }
    const TypeTreeNode* text = FindTypeTreeNodeByPath(tree, "text");
    ASSERT_NE(text, nullptr);
    const auto* address = static_cast<const uint8_t*>(text->directData);
    // The instance covers the half-open range from its first byte up to, but not including, byte
    // 48. A null address passes too, since it points at no instance data.
    EXPECT_TRUE(address == nullptr || address < instance || address >= instance + sizeof(instance));
}
