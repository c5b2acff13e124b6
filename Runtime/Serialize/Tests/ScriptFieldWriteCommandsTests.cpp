/*
 * Checks the exact bytes written for script fields. A test describes fields on a fake class,
 * builds a WriteCommandList from them, lays out a C++ struct or raw memory at the same offsets as
 * the managed object, and compares the output with a stream spelled out through ExpectedBytes. The
 * fixture holds the runtime, the common classes and the heap that the building and the writing
 * share. A derived fixture adds nested types, where writing also changes the object: a null
 * reference is replaced by a new instance. Lists built for references only go through the same
 * steps with fewer commands.
 */
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Gradient.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Serialize/GUIStyleTransfer.h"
#include "Runtime/Serialize/ScriptFieldWriteCommands.h"
#include "Runtime/Serialize/Testing/FakeScriptFields.h"
#include "Runtime/Serialize/Testing/ScriptFieldStreams.h"
#include "Runtime/Serialize/Testing/TransferTestSupport.h"
#include "Runtime/Serialize/Tests/Support/ReferenceHooks.h"

using namespace fake_script;

namespace
{
// The instance is not const because a write may store new objects into its null nested references.
// Flags of 0 give the plain form, in which references are written as instance IDs.
std::vector<uint8_t> Written(const WriteCommandList& commands, void* instance,
                             TransferInstructionFlags flags = 0)
{
    // The result is copied into a std::vector so that it can be compared directly with the bytes
    // of an ExpectedBytes.
    const dynamic_array<uint8_t> bytes = WriteScriptFields(commands, instance, flags);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Gives the bytes a value would have inside an object. For a pointer these are the bytes of the
// pointer itself, which is what a reference field holds, not those of the string or object behind
// it. An array binds by reference without decaying, so six floats give 24 bytes. The type must be
// trivially copyable.
template <class T> std::vector<uint8_t> Memory(const T& value)
{
    std::vector<uint8_t> bytes(sizeof(T));
    std::memcpy(bytes.data(), &value, sizeof(T));
    return bytes;
}

// Lists the top level only, in command order; the names of a nested list need a call of their own
// on that list.
std::vector<std::string> Names(const WriteCommandList& commands)
{
    std::vector<std::string> names;
    for (const WriteCommand& command : commands)
        names.push_back(command.field.name);
    return names;
}

// A script object with one field right after its header, wide enough for any single value.
struct OneField
{
    ObjectHeader header;
    // 64 bytes hold the largest value used, a matrix of 16 floats. The alignment puts the value on
    // a 16-byte boundary, which the offset check below relies on.
    alignas(16) uint8_t value[64];
};
constexpr size_t kValueOffset = offsetof(OneField, value);
static_assert(kValueOffset == 16, "the header of a managed object on a 64-bit runtime");

// A matrix stored by columns, element (r, c) = 10r + c, and its stream: row by row.
std::vector<float> ColumnMajorMatrix()
{
    // Element (0, 1) is 1 and lies at index 0 + 4 * 1 = 4, while index 1 holds element (1, 0),
    // which is 10.
    std::vector<float> data(16);
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
            data[row + 4 * column] = 10.0f * row + column;
    }
    return data;
}
ExpectedBytes MatrixRows()
{
    // Begins 0, 1, 2, 3, 10, whereas a plain copy of the column-ordered memory would begin 0, 10,
    // 20, 30. The two differ from the second value on, so a missing transpose is noticed.
    ExpectedBytes rows;
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
            rows.Float(10.0f * row + column);
    }
    return rows;
}

AnimationCurve TwoKeyCurve()
{
    AnimationCurve curve;
    // The keys are given only a time and a value; their two slopes are the zeros in the expected
    // stream.
    curve.GetKeys().push_back(Keyframe(0.0f, 1.0f));
    curve.GetKeys().push_back(Keyframe(2.0f, 3.0f));
    curve.SetPreInfinity(kCurveWrapRepeat);
    curve.SetPostInfinity(kCurveWrapPingPong);
    return curve;
}
ExpectedBytes TwoKeyCurveBytes()
{
    // The key count comes first, then time, value, in slope and out slope for each key, then the
    // two wrap modes: 4 + 2 * 16 + 8 = 44 bytes. The modes differ from each other, so swapping
    // them would show.
    return ExpectedBytes()
        .Int(2)
        .Float(0)
        .Float(1)
        .Float(0)
        .Float(0)
        .Float(2)
        .Float(3)
        .Float(0)
        .Float(0)
        .Int(kCurveWrapRepeat)
        .Int(kCurveWrapPingPong);
}

Gradient TwoKeyGradient()
{
    Gradient gradient;
    gradient.keys[0].rgba = 0xFF0000FFu;
    gradient.keys[1].rgba = 0xFF00FF00u;
    // 65535 uses all 16 bits of a time, so a narrower or clamped write would change it.
    gradient.colorTimes[1] = 65535;
    // Slot 1 gets a time although only one alpha key is counted below. The expected stream still
    // contains it, so all eight slots are written whatever the counts say.
    gradient.alphaTimes[1] = 1000;
    gradient.numColorKeys = 2;
    gradient.numAlphaKeys = 1;
    return gradient;
}
ExpectedBytes TwoKeyGradientBytes()
{
    // The stream has a fixed size: 8 keys of 4 bytes, 8 colour times and 8 alpha times of 2 bytes,
    // and 2 count bytes, 66 in all, which the final align brings to 68.
    ExpectedBytes bytes;
    bytes.Int(int32_t(0xFF0000FFu)).Int(int32_t(0xFF00FF00u));
    // Slots 0 and 1 are written above; the unused ones follow as zeros rather than being left out.
    for (int i = 2; i < 8; ++i)
        bytes.Int(0);
    bytes.Short(0).Short(65535);
    for (int i = 2; i < 8; ++i)
        bytes.Short(0);
    bytes.Short(0).Short(1000);
    for (int i = 2; i < 8; ++i)
        bytes.Short(0);
    return bytes.Byte(2).Byte(1).Align();
}

GUIStyle SmallStyle()
{
    GUIStyle style;
    // Three characters take 4 bytes of length, 3 of text and 1 of padding. That puts the first
    // state at byte 8, where the style test looks for the background.
    style.name = "box";
    // The instance IDs here and for the font are even, because the file form checked below turns
    // an ID 2n into path n.
    style.normal.background = 100;
    style.normal.textColor = ColorRGBAf{1, 2, 3, 4};
    style.border = RectOffset{1, 2, 3, 4};
    style.font = 200;
    style.fontSize = 12;
    style.wordWrap = true;
    return style;
}

// Common ground for the write tests. A new fixture is made for each test, so fields added to the
// behaviour and counts kept by the runtime do not carry over; within one test they do add up. Both
// Build overloads return a list ready for Written, one from a single field and one from a whole
// class.
class ScriptFieldWriteCommands : public testing::Test
{
protected:
    // The commands of one field declared by `behaviour`.
    WriteCommandList Build(const ScriptFieldInfo& field, bool referencesOnly = false)
    {
        // Whether only references are kept is a property of the list, set here, and not an
        // argument of the call that adds the field. The list comes back empty if the field is not
        // serialized.
        WriteCommandList commands(runtime, referencesOnly);
        AddScriptFieldCommand(field, commands);
        return commands;
    }
    // Takes the fields of the class in the order they were declared, which becomes the order in
    // the stream.
    WriteCommandList Build(const IScriptFieldClass& scriptClass, bool referencesOnly = false)
    {
        WriteCommandList commands(runtime, referencesOnly);
        BuildScriptTransferCommands(scriptClass, commands);
        return commands;
    }

    // Written passes no runtime, yet the runtime's store count grows while a list runs. The lists
    // therefore depend on this object and must not outlive it.
    Runtime runtime;
    CommonClasses common;
    Heap heap;
    Class behaviour{"Behaviour", kScriptClassOther, false};
    Class intEnum = Class::Enum("Mode", kScriptingTypeInt32, "System.Int32", 4);
    Class byteEnum = Class::Enum("Flags", kScriptingTypeUInt8, "System.Byte", 1);
    // An enumeration over an element type that is not serialized, for the test that expects a
    // report about it.
    Class longEnum = Class::Enum("Big", ScriptingElementType(0x0A), "System.Int64", 8);
};
} // namespace

TEST_F(ScriptFieldWriteCommands, SingleFieldsAreWrittenByTheirType)
{
    // Read as one little-endian integer these bytes are 0x04030201, so the expected Int puts the
    // same four bytes out in the same order.
    const uint8_t color32[4] = {1, 2, 3, 4};
    Vector2f vector2(1, 2);
    Vector3f vector3(1, 2, 3);
    const float four[4] = {1, 2, 3, 4};
    const float six[6] = {1, 2, 3, 4, 5, 6};
    const std::vector<float> matrix = ColumnMajorMatrix();
    std::vector<uint8_t> matrixMemory(64);
    std::memcpy(matrixMemory.data(), matrix.data(), 64);
    // Vector4, Rect, Quaternion and Color are each four floats in memory, so one 16-byte image
    // serves them all.
    auto fourBytes = [&]
    {
        return std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(four),
                                    reinterpret_cast<const uint8_t*>(four) + 16);
    };
    auto floats = [](std::initializer_list<float> values)
    {
        ExpectedBytes bytes;
        for (float value : values)
            bytes.Float(value);
        return bytes;
    };

    struct Case
    {
        const char* what;
        ScriptingElementType type;
        const IScriptFieldClass* fieldClass;
        // What the field itself holds: the value for a value type, or the pointer for a string or
        // class. It must fit the 64 bytes of OneField.
        std::vector<uint8_t> memory;
        ExpectedBytes expected;
    };
    // The null rows show that a null reference is written as an empty value, not skipped: a string
    // of length 0, a curve without keys and with both wrap modes clamped, an object of ID 0.
    // "abcde" takes 4 + 5 bytes and is padded to 12.
    const std::vector<Case> cases = {
        // A lone bool takes 4 bytes: the value byte and 3 zero bytes.
        {"bool", kScriptingTypeBoolean, nullptr, {1}, ExpectedBytes().Byte(1).Byte(0).Byte(0).Byte(0)},
        {"byte", kScriptingTypeUInt8, nullptr, {200}, ExpectedBytes().Byte(200).Align()},
        {"int", kScriptingTypeInt32, nullptr, Memory(int32_t(-5)), ExpectedBytes().Int(-5)},
        {"float", kScriptingTypeSingle, nullptr, Memory(1.5f), ExpectedBytes().Float(1.5f)},
        {"double", kScriptingTypeDouble, nullptr, Memory(2.25), ExpectedBytes().Double(2.25)},
        {"string", kScriptingTypeString, nullptr, Memory(heap.NewString("abcde")),
         ExpectedBytes().Int(5).Text("abcde").Align()},
        {"null string", kScriptingTypeString, nullptr, Memory<void*>(nullptr), ExpectedBytes().Int(0)},
        {"Vector2", kScriptingTypeValueType, &common.vector2, Memory(vector2), floats({1, 2})},
        {"Vector3", kScriptingTypeValueType, &common.vector3, Memory(vector3), floats({1, 2, 3})},
        {"Vector4", kScriptingTypeValueType, &common.vector4, fourBytes(), floats({1, 2, 3, 4})},
        {"Rect", kScriptingTypeValueType, &common.rect, fourBytes(), floats({1, 2, 3, 4})},
        {"Quaternion", kScriptingTypeValueType, &common.quaternion, fourBytes(), floats({1, 2, 3, 4})},
        {"Color", kScriptingTypeValueType, &common.color, fourBytes(), floats({1, 2, 3, 4})},
        {"Bounds", kScriptingTypeValueType, &common.bounds, Memory(six), floats({1, 2, 3, 4, 5, 6})},
        // Stored by columns, written by rows: the second value is row 0, column 1.
        {"Matrix4x4", kScriptingTypeValueType, &common.matrix4x4, matrixMemory, MatrixRows()},
        {"Color32", kScriptingTypeValueType, &common.color32, Memory(color32),
         ExpectedBytes().Int(0x04030201)},
        {"LayerMask", kScriptingTypeValueType, &common.layerMask, Memory(0x80000001u),
         ExpectedBytes().Int(int32_t(0x80000001u))},
        {"AnimationCurve", kScriptingTypeClass, &common.animationCurve, Memory(heap.NewBoxed(TwoKeyCurve())),
         TwoKeyCurveBytes()},
        {"null AnimationCurve", kScriptingTypeClass, &common.animationCurve, Memory<void*>(nullptr),
         ExpectedBytes().Int(0).Int(kCurveWrapClamp).Int(kCurveWrapClamp)},
        {"Gradient", kScriptingTypeClass, &common.gradient, Memory(heap.NewBoxed(TwoKeyGradient())),
         TwoKeyGradientBytes()},
        {"RectOffset", kScriptingTypeClass, &common.rectOffset,
         Memory(heap.NewBoxed(RectOffset{1, -2, 3, -4})), ExpectedBytes().Int(1).Int(-2).Int(3).Int(-4)},
        {"Object", kScriptingTypeClass, &common.texture, Memory(heap.NewEngineObject(42)),
         ExpectedBytes().Int(42).Int(0)},
        {"null Object", kScriptingTypeClass, &common.texture, Memory<void*>(nullptr),
         ExpectedBytes().Int(0).Int(0)},
        {"int enum", kScriptingTypeValueType, &intEnum, Memory(int32_t(7)), ExpectedBytes().Int(7)},
        {"byte enum", kScriptingTypeValueType, &byteEnum, {3}, ExpectedBytes().Byte(3).Align()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Zeroed for each case, so bytes beyond a short value are known and no value is left from
        // the case before.
        OneField instance{};
        std::memcpy(instance.value, c.memory.data(), c.memory.size());
        const WriteCommandList commands =
            Build(behaviour.Describe("m_Field", kValueOffset, c.type, c.fieldClass));
        // A built-in type is one command however many numbers it holds; Matrix4x4 still counts as
        // one.
        ASSERT_EQ(1u, commands.size());
        EXPECT_EQ(c.expected.bytes, Written(commands, &instance));
    }
}

TEST_F(ScriptFieldWriteCommands, ABuiltListRunsInFieldOrderOverEveryInstance)
{
    // The offsets are taken from this struct, so the padding the compiler puts after the bool is
    // accounted for and does not reach the stream.
    struct Behaviour
    {
        ObjectHeader header;
        bool enabled;
        int32_t count;
        String* name;
        EngineObject* target;
    };
    behaviour.Field("m_Enabled", offsetof(Behaviour, enabled), kScriptingTypeBoolean)
        .Field("m_Count", offsetof(Behaviour, count), kScriptingTypeInt32)
        .Field("m_Name", offsetof(Behaviour, name), kScriptingTypeString)
        .Field("m_Target", offsetof(Behaviour, target), kScriptingTypeClass, &common.texture);
    // The list describes fields by offset and keeps no instance, so it is built once and run on
    // both objects below.
    const WriteCommandList commands = Build(behaviour);
    ASSERT_EQ((std::vector<std::string>{"m_Enabled", "m_Count", "m_Name", "m_Target"}), Names(commands));
    // Bool fields are marked as integers holding a truth value; others keep their flags.
    EXPECT_EQ(kMetaIntegerAsBool, commands[0].field.metaFlags);
    // A plain int next to the bool shows that the flag is set per field and not for the whole
    // class.
    EXPECT_EQ(kNoMetaFlags, commands[1].field.metaFlags);

    // Writes 4 bytes for the bool, 4 for the count, 8 for the aligned name and 8 for the
    // reference, 24 in all.
    Behaviour first{{}, true, 7, heap.NewString("ab"), heap.NewEngineObject(12)};
    Behaviour second{{}, false, -1, nullptr, nullptr};
    EXPECT_EQ(ExpectedBytes().Byte(1).Align().Int(7).Int(2).Text("ab").Align().Int(12).Int(0).bytes,
              Written(commands, &first));
    // With a null name and target the same list writes 20 bytes: the name shrinks to its zero
    // length, but the reference keeps both its ints.
    EXPECT_EQ(ExpectedBytes().Byte(0).Align().Int(-1).Int(0).Int(0).Int(0).bytes, Written(commands, &second));
}

TEST_F(ScriptFieldWriteCommands, ArraysAndListsAreACountAndTheirElements)
{
    const std::vector<float> matrix = ColumnMajorMatrix();
    const uint8_t color32[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    struct Case
    {
        const char* what;
        ScriptingElementType type;
        const IScriptFieldClass* fieldClass;
        // The reference stored in the field; null stands for an array or list that was never made.
        void* array;
        ExpectedBytes expected;
        // Placed last with a default, so only the list rows have to name their container.
        ScriptFieldContainer container = kScriptFieldArray;
    };
    // A number after the data of NewArray is the element count, so four floats and 2 are two
    // Vector2 values. For NewList it is the used size: the list with storage 1, 2, 3, 0 and size 3
    // writes three elements and leaves out the 0. Null elements are written as they would be in a
    // single field, such as a string of length 0.
    const std::vector<Case> cases = {
        // Byte-sized elements get one align after the whole array.
        {"bools", kScriptingTypeBoolean, nullptr, heap.NewArray<uint8_t>({1, 0, 1}),
         ExpectedBytes().Int(3).Byte(1).Byte(0).Byte(1).Byte(0)},
        {"three bytes", kScriptingTypeUInt8, nullptr, heap.NewArray<uint8_t>({1, 2, 3}),
         ExpectedBytes().Int(3).Byte(1).Byte(2).Byte(3).Byte(0)},
        {"byte enums", kScriptingTypeValueType, &byteEnum, heap.NewArray<uint8_t>({4, 5}),
         ExpectedBytes().Int(2).Byte(4).Byte(5).Align()},
        {"no bools", kScriptingTypeBoolean, nullptr, heap.NewArray<uint8_t>({}), ExpectedBytes().Int(0)},
        {"ints", kScriptingTypeInt32, nullptr, heap.NewArray<int32_t>({-1, 2}),
         ExpectedBytes().Int(2).Int(-1).Int(2)},
        {"int enums", kScriptingTypeValueType, &intEnum, heap.NewArray<int32_t>({7, 8}),
         ExpectedBytes().Int(2).Int(7).Int(8)},
        {"floats", kScriptingTypeSingle, nullptr, heap.NewArray<float>({0.5f}),
         ExpectedBytes().Int(1).Float(0.5f)},
        {"doubles", kScriptingTypeDouble, nullptr, heap.NewArray<double>({1.0, -2.0}),
         ExpectedBytes().Int(2).Double(1.0).Double(-2.0)},
        // Each string is followed by its own align.
        {"strings", kScriptingTypeString, nullptr,
         heap.NewArray<void*>({heap.NewString("ab"), heap.NewString("c"), nullptr}),
         ExpectedBytes().Int(3).Int(2).Text("ab").Align().Int(1).Text("c").Align().Int(0)},
        {"Vector2s", kScriptingTypeValueType, &common.vector2, heap.NewArray<float>({1, 2, 3, 4}, 2),
         ExpectedBytes().Int(2).Float(1).Float(2).Float(3).Float(4)},
        {"Vector3s", kScriptingTypeValueType, &common.vector3, heap.NewArray<float>({1, 2, 3, 4, 5, 6}, 2),
         ExpectedBytes().Int(2).Float(1).Float(2).Float(3).Float(4).Float(5).Float(6)},
        {"Vector4s", kScriptingTypeValueType, &common.vector4, heap.NewArray<float>({1, 2, 3, 4}, 1),
         ExpectedBytes().Int(1).Float(1).Float(2).Float(3).Float(4)},
        {"Rects", kScriptingTypeValueType, &common.rect, heap.NewArray<float>({1, 2, 3, 4}, 1),
         ExpectedBytes().Int(1).Float(1).Float(2).Float(3).Float(4)},
        {"Quaternions", kScriptingTypeValueType, &common.quaternion, heap.NewArray<float>({1, 2, 3, 4}, 1),
         ExpectedBytes().Int(1).Float(1).Float(2).Float(3).Float(4)},
        {"Bounds", kScriptingTypeValueType, &common.bounds, heap.NewArray<float>({1, 2, 3, 4, 5, 6}, 1),
         ExpectedBytes().Int(1).Float(1).Float(2).Float(3).Float(4).Float(5).Float(6)},
        {"Colors", kScriptingTypeValueType, &common.color, heap.NewArray<float>({1, 2, 3, 4}, 1),
         ExpectedBytes().Int(1).Float(1).Float(2).Float(3).Float(4)},
        {"Matrix4x4s", kScriptingTypeValueType, &common.matrix4x4, heap.NewArray<float>(matrix, 1),
         ExpectedBytes().Int(1).Append(MatrixRows())},
        {"Color32s", kScriptingTypeValueType, &common.color32,
         heap.NewArray<uint8_t>(std::vector<uint8_t>(color32, color32 + 8), 2),
         ExpectedBytes().Int(2).Int(0x04030201).Int(0x08070605)},
        {"LayerMasks", kScriptingTypeValueType, &common.layerMask, heap.NewArray<uint32_t>({1, 0x100}),
         ExpectedBytes().Int(2).Int(1).Int(0x100)},
        {"AnimationCurves", kScriptingTypeClass, &common.animationCurve,
         heap.NewArray<void*>({heap.NewBoxed(TwoKeyCurve()), nullptr}),
         ExpectedBytes().Int(2).Append(TwoKeyCurveBytes()).Int(0).Int(kCurveWrapClamp).Int(kCurveWrapClamp)},
        {"Gradients", kScriptingTypeClass, &common.gradient,
         heap.NewArray<void*>({heap.NewBoxed(TwoKeyGradient())}),
         ExpectedBytes().Int(1).Append(TwoKeyGradientBytes())},
        {"RectOffsets", kScriptingTypeClass, &common.rectOffset,
         heap.NewArray<void*>({heap.NewBoxed(RectOffset{1, 2, 3, 4}), heap.NewBoxed(RectOffset{5, 6, 7, 8})}),
         ExpectedBytes().Int(2).Int(1).Int(2).Int(3).Int(4).Int(5).Int(6).Int(7).Int(8)},
        {"Objects", kScriptingTypeClass, &common.texture,
         heap.NewArray<void*>({heap.NewEngineObject(4), nullptr, heap.NewEngineObject(-6)}),
         ExpectedBytes().Int(3).Int(4).Int(0).Int(0).Int(0).Int(-6).Int(0)},
        // A null array is written as an empty one.
        {"null ints", kScriptingTypeInt32, nullptr, nullptr, ExpectedBytes().Int(0)},
        {"null strings", kScriptingTypeString, nullptr, nullptr, ExpectedBytes().Int(0)},
        // A list writes its size, not its storage's length.
        {"int list", kScriptingTypeInt32, nullptr, heap.NewList<int32_t>({1, 2, 3, 0}, 3),
         ExpectedBytes().Int(3).Int(1).Int(2).Int(3), kScriptFieldList},
        {"string list", kScriptingTypeString, nullptr,
         heap.NewList<void*>({heap.NewString("xyz"), nullptr}, 1),
         ExpectedBytes().Int(1).Int(3).Text("xyz").Align(), kScriptFieldList},
        {"null list", kScriptingTypeInt32, nullptr, nullptr, ExpectedBytes().Int(0), kScriptFieldList},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        OneField instance{};
        // The field holds a pointer to the array and not its elements, so only that pointer is
        // copied in.
        std::memcpy(instance.value, &c.array, sizeof(void*));
        const WriteCommandList commands =
            Build(behaviour.Describe("m_Array", kValueOffset, c.type, c.fieldClass, c.container));
        ASSERT_EQ(1u, commands.size());
        EXPECT_EQ(c.expected.bytes, Written(commands, &instance));
        // Writing must leave the reference as it was. A null array in particular stays null,
        // although null references to nested classes are filled in during a write.
        void* after = nullptr;
        std::memcpy(&after, instance.value, sizeof(void*));
        EXPECT_EQ(c.array, after);
    }
}

TEST_F(ScriptFieldWriteCommands, FieldsOfOtherElementTypesAreNotSerialized)
{
    // Such a field adds no command at all, alone or as an array. This differs from the unsupported
    // enumeration in the next test, which keeps a command with an empty nested list.
    for (uint8_t type : {0x03 /* char */, 0x0A /* long */, 0x07 /* ushort */, 0x1C /* object */})
    {
        EXPECT_TRUE(Build(behaviour.Describe("m_Other", kValueOffset, ScriptingElementType(type))).empty());
        EXPECT_TRUE(Build(behaviour.Describe("m_Others", kValueOffset, ScriptingElementType(type), nullptr,
                                             kScriptFieldArray))
                        .empty());
    }
}

TEST_F(ScriptFieldWriteCommands, EnumsOfOtherUnderlyingTypesAreReportedAndWrittenAsNestedTypes)
{
    struct Holder
    {
        ObjectHeader header;
        int64_t big;
        int32_t after;
    };
    behaviour.Field("m_Big", offsetof(Holder, big), kScriptingTypeValueType, &longEnum)
        .Field("m_After", offsetof(Holder, after), kScriptingTypeInt32);
    // Must exist before the list is built, because the report is made while building and not while
    // writing.
    LogCapture log;
    const WriteCommandList commands = Build(behaviour);
    EXPECT_EQ(
        (std::vector<std::string>{"Unsupported enum type 'System.Int64' used for field 'm_Big' in class "
                                  "'Behaviour'"}),
        log.Texts());
    // The enumeration's serialized fields (none) are its nested list; the field writes nothing.
    ASSERT_EQ((std::vector<std::string>{"m_Big", "m_After"}), Names(commands));
    // An assertion rather than an expectation, since the next line dereferences the nested list.
    ASSERT_NE(nullptr, commands[0].nested);
    EXPECT_TRUE(commands[0].nested->empty());
    // The enumeration's value is not zero and needs more than 32 bits, so any part of it that got
    // written would show next to the 4 bytes of the 9.
    Holder holder{{}, 1LL << 40, 9};
    EXPECT_EQ(ExpectedBytes().Int(9).bytes, Written(commands, &holder));

    // Drops the report of the first build, so that the count of one below belongs to the second.
    log.Clear();
    // An empty nested list holds no reference and an int cannot be one, so both fields go. The
    // enumeration is still reported, because its type is looked at before the field is dropped.
    const WriteCommandList references = Build(behaviour, true);
    EXPECT_TRUE(references.empty());
    EXPECT_EQ(1,
              log.Count("Unsupported enum type 'System.Int64' used for field 'm_Big' in class 'Behaviour'"));
}

namespace
{
// A serializable value type and a serializable class, as nested field types.
struct Point
{
    // Point has no object header because a value type lies directly inside its holder or array.
    // Node is reached through a reference and starts with one.
    float x;
    int32_t weight;
};
struct Node
{
    ObjectHeader header;
    int32_t value;
    EngineObject* target;
};
struct Holder
{
    // Covers a nested type in each position: a value in place, a set reference, a null one, an
    // array of values and an array of references. The count at the end shows whether the stream is
    // still in step after them.
    ObjectHeader header;
    Point point;
    Node* node;
    Node* missing;
    Array* points;
    Array* nodes;
    int32_t count;
};

// Adds a value type and a class as field types of the behaviour. Tests may still change the node's
// factory or the holder before they build and write, since the constructor only declares fields.
class NestedTypes : public ScriptFieldWriteCommands
{
protected:
    // The point and node classes are members and so already exist when this body runs, which lets
    // the behaviour's fields refer to them by address.
    NestedTypes()
    {
        // The runtime's offsets of a value type's fields count the object header too.
        point.Field("x", kHeaderSize + offsetof(Point, x), kScriptingTypeSingle)
            .Field("weight", kHeaderSize + offsetof(Point, weight), kScriptingTypeInt32);
        node.Field("value", offsetof(Node, value), kScriptingTypeInt32)
            .Field("target", offsetof(Node, target), kScriptingTypeClass, &common.texture);
        // Runs when a null Node has to be written. The value 5 appears nowhere else in the holder,
        // so it marks the made instances in the stream.
        node.SetFactory(
            [this]
            {
                Node* made = heap.New<Node>();
                made->value = 5;
                return made;
            });
        behaviour.Field("m_Point", offsetof(Holder, point), kScriptingTypeValueType, &point)
            .Field("m_Node", offsetof(Holder, node), kScriptingTypeClass, &node)
            .Field("m_Missing", offsetof(Holder, missing), kScriptingTypeClass, &node)
            .Field("m_Points", offsetof(Holder, points), kScriptingTypeValueType, &point, kScriptFieldArray)
            .Field("m_Nodes", offsetof(Holder, nodes), kScriptingTypeClass, &node, kScriptFieldArray)
            .Field("m_Count", offsetof(Holder, count), kScriptingTypeInt32);
    }
    Holder MakeHolder()
    {
        // The holder leaves two references null, the missing field and the second slot of the node
        // array, so both ways of storing a new instance are used.
        Node* first = heap.New<Node>();
        *first = Node{{}, 11, heap.NewEngineObject(77)};
        Node* element = heap.New<Node>();
        *element = Node{{}, 12, nullptr};
        return Holder{{},
                      Point{0.5f, 9},
                      first,
                      nullptr,
                      heap.NewArray<Point>({Point{1.5f, 2}, Point{3.5f, 4}}),
                      heap.NewArray<void*>({element, nullptr}),
                      3};
    }
    // Reads the reference from the array's raw storage at index * sizeof(void*). The array must
    // not be null and the index must lie within it; neither is checked.
    Node* NodeElement(const Holder& holder, int index)
    {
        Node* element = nullptr;
        std::memcpy(&element, holder.nodes->bytes.data() + index * sizeof(void*), sizeof(void*));
        return element;
    }

    // Point values lie end to end in an array, 8 bytes apart, so the class is given its size. The
    // elements of a Node array are pointers.
    Class point{"Point", kScriptClassOther, true, sizeof(Point)};
    Class node{"Node", kScriptClassOther, false};
};
} // namespace

TEST_F(NestedTypes, AreWrittenThroughTheirOwnFieldsAndNullReferencesBecomeDefaultInstances)
{
    const WriteCommandList commands = Build(behaviour);
    // One command for each field of the behaviour; the fields of nested types live in the nested
    // lists and are not counted here.
    ASSERT_EQ(6u, commands.size());
    // The value type's list reads its fields from the unboxed data, without a header.
    EXPECT_EQ(0u, commands[0].nested->begin()[0].dataOffset);
    // The weight was declared at kHeaderSize + 4; with the header taken off, 4 is left.
    EXPECT_EQ(4u, commands[0].nested->begin()[1].dataOffset);

    // Not const, because the write below fills in its null references.
    Holder holder = MakeHolder();
    // Nested values carry no header, length or null mark of their own: a Point is 8 bytes, and a
    // Node is 12, its value followed by the two ints of its target. A reader therefore cannot tell
    // a made instance from one that was there before.
    const ExpectedBytes expected = ExpectedBytes()
                                       .Float(0.5f)
                                       .Int(9)
                                       .Int(11)
                                       .Int(77)
                                       .Int(0)
                                       // The null reference: a new default instance.
                                       .Int(5)
                                       .Int(0)
                                       .Int(0)
                                       .Int(2)
                                       .Float(1.5f)
                                       .Int(2)
                                       .Float(3.5f)
                                       .Int(4)
                                       .Int(2)
                                       .Int(12)
                                       .Int(0)
                                       .Int(0)
                                       .Int(5)
                                       .Int(0)
                                       .Int(0)
                                       .Int(3);
    EXPECT_EQ(expected.bytes, Written(commands, &holder));
    // The new instances are stored into the field and the array slot.
    ASSERT_NE(nullptr, holder.missing);
    // A pointer that is merely non-null would not be enough: the value shows that the stored
    // object is the one from the factory.
    EXPECT_EQ(5, holder.missing->value);
    ASSERT_NE(nullptr, NodeElement(holder, 1));
    // One instance for the missing field and one for slot 1 of the node array.
    EXPECT_EQ(2, node.CreatedCount());
    // The matching count shows that each new reference was stored through the runtime and not by a
    // plain write to memory.
    EXPECT_EQ(2, runtime.storeCount);

    // A second run writes the stored instances and makes no more.
    EXPECT_EQ(expected.bytes, Written(commands, &holder));
    EXPECT_EQ(2, node.CreatedCount());
}

TEST_F(NestedTypes, ForReferencesOnlyDropNestedTypesWithoutReferences)
{
    const WriteCommandList commands = Build(behaviour, true);
    // Point holds only a float and an int, so the value and the array of it both go, as does the
    // count. The missing field stays, since the choice depends on the class and not on the
    // instance.
    EXPECT_EQ((std::vector<std::string>{"m_Node", "m_Missing", "m_Nodes"}), Names(commands));
    // The filter reaches into nested lists as well: the node's value is gone and only its target
    // is left.
    EXPECT_EQ((std::vector<std::string>{"target"}), Names(*commands[0].nested));

    Holder holder = MakeHolder();
    // In order: the target 77, the new instance's null target, the array count 2, and one null
    // target for each element. The count is written although it is no reference.
    EXPECT_EQ(ExpectedBytes().Int(77).Int(0).Int(0).Int(0).Int(2).Int(0).Int(0).Int(0).Int(0).bytes,
              Written(commands, &holder));
    // A run for references only still makes and stores the missing instance.
    EXPECT_NE(nullptr, holder.missing);
}

TEST_F(NestedTypes, AnInstanceThatCannotBeMadeIsReported)
{
    // With no factory, an instance of Node cannot be made; existing nodes are not affected.
    node.SetFactory(nullptr);
    Holder holder = MakeHolder();
    // The array's second slot is null and would need an instance too. Without the array the
    // missing field is the only failure, so exactly one report is expected.
    holder.nodes = nullptr;
    LogCapture log;
    // The list is built in the same expression, so the captured log covers both the building and
    // the writing.
    const std::vector<uint8_t> bytes = Written(Build(behaviour), &holder);
    EXPECT_EQ(
        (std::vector<std::string>{"Could not create an instance of class 'Node' for field 'm_Missing'; its "
                                  "value is not transferred"}),
        log.Texts());
    EXPECT_EQ(nullptr, holder.missing);
    // The failed field adds no bytes at all: the target 77, 0 is followed directly by the count 2
    // of the points. The null node array is written as a count of 0.
    EXPECT_EQ(ExpectedBytes()
                  .Float(0.5f)
                  .Int(9)
                  .Int(11)
                  .Int(77)
                  .Int(0)
                  .Int(2)
                  .Float(1.5f)
                  .Int(2)
                  .Float(3.5f)
                  .Int(4)
                  .Int(0)
                  .Int(3)
                  .bytes,
              bytes);
}

TEST_F(NestedTypes, AClassThatContainsItselfEndsAtTheNestingLimit)
{
    // Refers to itself in two ways, by a single reference and by an array, so the limit has to
    // hold for both.
    struct Chain
    {
        ObjectHeader header;
        int32_t value;
        Chain* next;
        Array* children;
    };
    Class chain{"Chain", kScriptClassOther, false};
    chain.Field("value", offsetof(Chain, value), kScriptingTypeInt32)
        .Field("next", offsetof(Chain, next), kScriptingTypeClass, &chain)
        .Field("children", offsetof(Chain, children), kScriptingTypeClass, &chain, kScriptFieldArray);
    // The factory leaves the next reference null, so each new instance calls for another one. Only
    // the nesting limit ends the chain.
    chain.SetFactory(
        [this]
        {
            Chain* made = heap.New<Chain>();
            made->value = 1;
            return made;
        });

    LogCapture log;
    // The recursion is over the class and not over objects, so it has to end here, before any
    // instance exists.
    const WriteCommandList commands = Build(chain);
    // Each depth's list is built once, so the deepest one reports each of its two fields once.
    EXPECT_EQ(
        (std::vector<std::string>{
            "Field 'next' in class 'Chain' nests serializable types more than 8 levels deep and is not "
            "serialized",
            "Field 'children' in class 'Chain' nests serializable types more than 8 levels deep and is not "
            "serialized"}),
        log.Texts());
    int depth = 0;
    // Follows the "next" command, which is at index 1. At the deepest level both nested fields are
    // dropped and only "value" is left, so a list of size 1 ends the walk; index 1 would not exist
    // there.
    for (const WriteCommandList* list = &commands; list->size() > 1; list = list->begin()[1].nested.get())
        ++depth;
    EXPECT_EQ(kMaxScriptFieldNestingDepth, depth);

    // Writing a chain of nulls makes one instance per level below the script class; an empty
    // child array is a count at every level but the last.
    Chain root{{}, 0, nullptr, nullptr};
    ExpectedBytes expected;
    // The root's own value, which was set to 0 and did not come from the factory.
    expected.Int(0);
    for (int level = 1; level <= kMaxScriptFieldNestingDepth; ++level)
        expected.Int(1);
    // The counts come after all the values because "children" follows "next" in field order: each
    // level writes its count only once the whole chain below it is done. Altogether 1 + 8 + 8 ints
    // are written.
    for (int level = 0; level < kMaxScriptFieldNestingDepth; ++level)
        expected.Int(0);
    EXPECT_EQ(expected.bytes, Written(commands, &root));
    EXPECT_EQ(kMaxScriptFieldNestingDepth, chain.CreatedCount());
}

TEST_F(ScriptFieldWriteCommands, ForReferencesOnlyKeepOnlyFieldsThatCanHoldReferences)
{
    struct Every
    {
        ObjectHeader header;
        // Used only for its offsets. The lists built from it are never run, so a matrix may be
        // placed in a slot of 8 bytes without being read. The 22 kinds below need 22 of the 40
        // slots.
        void* slots[40];
    };
    const std::vector<std::pair<ScriptingElementType, const IScriptFieldClass*>> kinds = {
        {kScriptingTypeBoolean, nullptr},
        {kScriptingTypeUInt8, nullptr},
        {kScriptingTypeInt32, nullptr},
        {kScriptingTypeSingle, nullptr},
        {kScriptingTypeDouble, nullptr},
        {kScriptingTypeString, nullptr},
        {kScriptingTypeValueType, &intEnum},
        {kScriptingTypeValueType, &common.vector2},
        {kScriptingTypeValueType, &common.vector3},
        {kScriptingTypeValueType, &common.vector4},
        {kScriptingTypeValueType, &common.rect},
        {kScriptingTypeValueType, &common.quaternion},
        {kScriptingTypeValueType, &common.matrix4x4},
        {kScriptingTypeValueType, &common.bounds},
        {kScriptingTypeValueType, &common.color},
        {kScriptingTypeValueType, &common.color32},
        {kScriptingTypeValueType, &common.layerMask},
        {kScriptingTypeClass, &common.animationCurve},
        {kScriptingTypeClass, &common.gradient},
        {kScriptingTypeClass, &common.rectOffset},
        {kScriptingTypeClass, &common.guiStyle},
        {kScriptingTypeClass, &common.texture},
    };
    for (ScriptFieldContainer container : {kScriptFieldSingle, kScriptFieldArray})
    {
        // A new class for each container, because fields added to a class stay there and the
        // second round would otherwise find both sets.
        Class every{"Every", kScriptClassOther, false};
        std::vector<std::string> names;
        for (size_t i = 0; i < kinds.size(); ++i)
        {
            const IScriptFieldClass* fieldClass = kinds[i].second;
            // Kinds without a class are named by the number of their element type, which keeps
            // each name in the list distinct.
            names.push_back(fieldClass != nullptr ? fieldClass->GetName() : std::to_string(kinds[i].first));
        }
        // A second loop, so that the vector of names no longer grows when pointers to its strings
        // are handed out; growth could move the strings and leave those pointers dangling.
        for (size_t i = 0; i < kinds.size(); ++i)
            every.Field(names[i].c_str(), offsetof(Every, slots) + i * sizeof(void*), kinds[i].first,
                        kinds[i].second, container);
        // Without the filter each kind gives one command, so whatever is absent from the lists
        // below was removed by the filter and not for lack of support.
        EXPECT_EQ(kinds.size(), Build(every).size());
        // The filter depends on the container: curves, gradients and offsets pass it as single
        // fields but not as arrays, while styles and textures pass it both ways.
        const std::vector<std::string> single = {"AnimationCurve", "Gradient", "RectOffset", "GUIStyle",
                                                 "Texture"};
        const std::vector<std::string> array = {"GUIStyle", "Texture"};
        EXPECT_EQ(container == kScriptFieldSingle ? single : array, Names(Build(every, true)));
    }
}

TEST_F(ScriptFieldWriteCommands, GUIStylesWriteReferencesInFileFormOnlyWithFileReferences)
{
    // Declared first so that it lives through every write in this test.
    ReferenceHooks hooks;
    struct Styled
    {
        ObjectHeader header;
        Boxed<GUIStyle>* style;
        Array* styles;
        EngineObject* target;
    };
    behaviour.Field("m_Style", offsetof(Styled, style), kScriptingTypeClass, &common.guiStyle)
        .Field("m_Styles", offsetof(Styled, styles), kScriptingTypeClass, &common.guiStyle, kScriptFieldArray)
        .Field("m_Target", offsetof(Styled, target), kScriptingTypeClass, &common.texture);
    const WriteCommandList commands = Build(behaviour);
    GUIStyle style = SmallStyle();
    // The same boxed style serves as the single field and as the array element, so both must give
    // identical bytes.
    Boxed<GUIStyle>* boxed = heap.NewBoxed(style);
    Styled styled{{}, boxed, heap.NewArray<void*>({boxed}), heap.NewEngineObject(30)};

    for (TransferInstructionFlags flags : {kNoTransferInstructionFlags, kTransferFileReferences})
    {
        SCOPED_TRACE(flags);
        // The style is also written directly, without script fields, with the same flags. Those
        // bytes serve as the expected ones, so the two routes have to agree.
        const std::vector<uint8_t> styleBytes = WriteToBytes(style, flags);
        // The size must hold before the fixed positions below mean anything. The name takes 8
        // bytes, the eight states 24 each for a reference and a colour, and the offsets 64, which
        // puts the font at 8 + 192 + 64 = 264.
        ASSERT_EQ(316u, styleBytes.size());
        const std::vector<uint8_t> bytes = Written(commands, &styled, flags);
        ExpectedBytes expected;
        expected.bytes = styleBytes;
        // The element count of the style array, between the two copies of the style.
        expected.Int(1);
        expected.bytes.insert(expected.bytes.end(), styleBytes.begin(), styleBytes.end());
        const bool inFileForm = flags == kTransferFileReferences;
        // With file references ID 30 becomes file 1, path 15; without them the ID is written with
        // a 0 after it. Both forms take 8 bytes, so the flag does not move what follows.
        expected.Int(inFileForm ? 1 : 30).Int(inFileForm ? 15 : 0);
        EXPECT_EQ(expected.bytes, bytes);

        // The first state's background follows the aligned name, the font the states and
        // the offsets: instance ID 2n is (file 1, path n) in file form.
        EXPECT_EQ(ExpectedBytes().Int(inFileForm ? 1 : 100).Int(inFileForm ? 50 : 0).bytes,
                  std::vector<uint8_t>(bytes.begin() + 8, bytes.begin() + 16));
        EXPECT_EQ(ExpectedBytes().Int(inFileForm ? 1 : 200).Int(inFileForm ? 100 : 0).bytes,
                  std::vector<uint8_t>(bytes.begin() + 264, bytes.begin() + 272));
    }
}

TEST_F(ScriptFieldWriteCommands, CopyReplacesAListByARange)
{
    // The offsets are those of three ints right behind the 16-byte header, as in the struct at the
    // end of this test.
    behaviour.Field("a", 16, kScriptingTypeInt32)
        .Field("b", 20, kScriptingTypeInt32)
        .Field("c", 24, kScriptingTypeInt32);
    const WriteCommandList all = Build(behaviour);
    WriteCommandList copy(runtime);
    // Takes a range from another list, leaving out its first command.
    copy.Assign(all.begin() + 1, all.end());
    EXPECT_EQ((std::vector<std::string>{"b", "c"}), Names(copy));
    // Here the range lies inside the list being assigned to, so the old commands must not be
    // destroyed before the new ones have been taken from them.
    copy.Assign(copy.begin() + 1, copy.end());
    EXPECT_EQ((std::vector<std::string>{"c"}), Names(copy));
    struct Three
    {
        ObjectHeader header;
        int32_t a, b, c;
    };
    Three three{{}, 1, 2, 3};
    // Only the third int is written, which shows that the copied command kept its offset through
    // both assignments.
    EXPECT_EQ(ExpectedBytes().Int(3).bytes, Written(copy, &three));
}
