/*
 * Reads script objects from serialized bytes through command lists and checks values, stream
 * positions, reuse of arrays, reference lookups, damaged counts and callbacks. Some tests get
 * their bytes by writing an object first, others spell them out by hand so that reading is checked
 * without the writer. The fixture builds a new command list for every read or write and runs it on
 * one instance. Its Runtime maps instance IDs to engine objects and records lookups and array
 * creation, so objects must be registered before a read and the records reset where one test reads
 * several times.
 */
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Serialize/Testing/FakeAllTypesScript.h"
#include "Runtime/Serialize/Testing/ScriptFieldStreams.h"
#include "Runtime/Serialize/Testing/TransferTestSupport.h"
#include "Runtime/Serialize/Tests/Support/ReferenceHooks.h"

using namespace fake_script;

namespace
{
// Write uses the all-types class, while Read takes any class, so a test can describe one or two
// fields of its own and feed them handmade bytes.
class ScriptFieldReadCommands : public testing::Test
{
protected:
    std::vector<uint8_t> Write(void* instance, TransferInstructionFlags flags = 0)
    {
        // The list is built on each call, so changes a test made to the class beforehand, such as
        // switching on callbacks, take effect.
        WriteCommandList commands(runtime);
        BuildScriptTransferCommands(classes.script, commands);
        const dynamic_array<uint8_t> bytes = WriteScriptFields(commands, instance, flags);
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    }
    // Reads the bytes with the list of the class; returns the bytes consumed.
    size_t Read(const IScriptFieldClass& scriptClass, void* instance, const std::vector<uint8_t>& stored,
                TransferInstructionFlags flags = 0, const ResourceImageGroup* images = nullptr)
    {
        ReadCommandList commands(runtime);
        BuildScriptTransferCommands(scriptClass, commands);
        dynamic_array<uint8_t> bytes;
        bytes.assign(stored.begin(), stored.end());
        return ReadScriptFields(commands, instance, bytes, flags, images);
    }

    AllTypesClasses classes;
    Runtime runtime;
};

// One field of each kind right after the header.
struct ReadSlot
{
    // Field offsets are counted from the start of the object, so the header has to be part of the
    // struct.
    ObjectHeader header;
    // Serves as the slot for whatever kind is tested: a string, an array, an object reference or
    // even a single bool.
    void* reference;
    // Marks the position: it gets the right value only if the field before it consumed exactly its
    // own bytes and padding.
    int32_t after;
};
} // namespace

TEST_F(ScriptFieldReadCommands, TheAllTypesFixtureRoundTripsByteForByte)
{
    AllTypes written = classes.Filled();
    // The references with IDs 42 and 44 can be resolved only if the runtime knows these objects
    // when the bytes are read.
    runtime.objects[42] = classes.heap.NewEngineObject(42);
    runtime.objects[44] = classes.heap.NewEngineObject(44);
    const std::vector<uint8_t> bytes = Write(&written);

    // Starts zeroed, so every object found in it later was put there by the read.
    AllTypes read{};
    EXPECT_EQ(bytes.size(), Read(classes.script, &read, bytes));
    // Writing the copy again compares all fields at once, including those without a check of their
    // own below.
    EXPECT_EQ(bytes, Write(&read));

    EXPECT_EQ(1, read.flag);
    EXPECT_EQ(200, read.small);
    EXPECT_EQ(-7, read.count);
    // An exact comparison is right here, since the double is stored with all its bits and not as
    // text.
    EXPECT_EQ(1.0 / 3.0, read.precise);
    EXPECT_EQ("abc", read.name->text);
    // Stored by columns, moved by rows: the matrix comes back in place.
    EXPECT_EQ(0, std::memcmp(&written.matrix, &read.matrix, sizeof(Matrix4x4f)));
    EXPECT_EQ(0x80000001u, read.mask.bits);
    EXPECT_EQ(2u, read.curve->value.GetKeys().size());
    EXPECT_EQ(40000, read.gradient->value.colorTimes[1]);
    EXPECT_EQ("button", read.style->value.name);
    EXPECT_EQ(100, read.style->value.normal.background);
    // A reference resolves to the registered object itself, not to a copy.
    EXPECT_EQ(runtime.objects[42], read.target);
    EXPECT_EQ("inner", read.node->label->text);
    EXPECT_EQ(8, read.point.x);
    // A list is checked by its size, which is separate from the length of the array behind it.
    ASSERT_EQ(3, read.list->size);
    EXPECT_EQ(6, reinterpret_cast<int32_t*>(read.list->items->bytes.data())[2]);
    ASSERT_EQ(2, read.targets->count);
    EXPECT_EQ(runtime.objects[44], reinterpret_cast<void**>(read.targets->bytes.data())[0]);
    // A null reference inside an array stays null, unlike a null nested class.
    EXPECT_EQ(nullptr, reinterpret_cast<void**>(read.targets->bytes.data())[1]);
    // Every element of an array of nested classes is an object afterwards.
    ASSERT_EQ(2, read.nodes->count);
    EXPECT_EQ(11, reinterpret_cast<Node**>(read.nodes->bytes.data())[0]->value);
    EXPECT_NE(nullptr, reinterpret_cast<Node**>(read.nodes->bytes.data())[1]);
}

TEST_F(ScriptFieldReadCommands, ValuesReadAtTheirStreamPositions)
{
    struct Case
    {
        const char* what;
        ScriptingElementType type;
        const IScriptFieldClass* fieldClass;
        ScriptFieldContainer container;
        ExpectedBytes stored;
    };
    // Each entry holds the full stored form of the field with its padding. For string[2] that is 4
    // for the count, 4 + 5 + 3 for "hello" and 4 + 1 + 3 for "x", 24 bytes in all.
    const std::vector<Case> cases = {
        // A bool is a byte and 3 bytes of padding; the int after it starts 4 bytes on.
        {"bool", kScriptingTypeBoolean, nullptr, kScriptFieldSingle, ExpectedBytes().Byte(1).Align()},
        {"string", kScriptingTypeString, nullptr, kScriptFieldSingle,
         ExpectedBytes().Int(3).Text("abc").Align()},
        {"bool[3]", kScriptingTypeBoolean, nullptr, kScriptFieldArray,
         ExpectedBytes().Int(3).Byte(1).Byte(0).Byte(1).Align()},
        {"int[3]", kScriptingTypeInt32, nullptr, kScriptFieldArray,
         ExpectedBytes().Int(3).Int(1).Int(2).Int(3)},
        // Each string element aligns on its own.
        {"string[2]", kScriptingTypeString, nullptr, kScriptFieldArray,
         ExpectedBytes().Int(2).Int(5).Text("hello").Align().Int(1).Text("x").Align()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Class script{"Script", kScriptClassOther, false};
        script.Field("m_Value", offsetof(ReadSlot, reference), c.type, c.fieldClass, c.container)
            .Field("m_After", offsetof(ReadSlot, after), kScriptingTypeInt32);
        std::vector<uint8_t> stored = c.stored.bytes;
        ExpectedBytes after;
        // The marker follows the field directly. After "abc" it sits at byte 8, so a read that
        // skipped the padding would start at byte 7 and get another value.
        after.Int(0x5eed);
        stored.insert(stored.end(), after.bytes.begin(), after.bytes.end());
        ReadSlot field{};
        EXPECT_EQ(stored.size(), Read(script, &field, stored));
        EXPECT_EQ(0x5eed, field.after);
    }
    // Checks the helper itself, so that the table above rests on known bytes: a little-endian
    // count, the text and one byte of padding.
    EXPECT_EQ((std::vector<uint8_t>{3, 0, 0, 0, 'a', 'b', 'c', 0}),
              ExpectedBytes().Int(3).Text("abc").Align().bytes);
}

TEST_F(ScriptFieldReadCommands, ArraysKeepTheirObjectOnlyAtTheSameLength)
{
    Class script{"Script", kScriptClassOther, false};
    script.Field("m_Ints", offsetof(ReadSlot, reference), kScriptingTypeInt32, nullptr, kScriptFieldArray);
    const std::vector<uint8_t> three = ExpectedBytes().Int(3).Int(7).Int(8).Int(9).bytes;

    ReadSlot field{};
    // Five elements can't take three, so the field must get a new array instead of a shortened
    // one.
    Array* five = classes.heap.NewArray<int32_t>({1, 2, 3, 4, 5});
    field.reference = five;
    Read(script, &field, three);
    Array* replaced = static_cast<Array*>(field.reference);
    ASSERT_NE(five, replaced);
    EXPECT_EQ(3, replaced->count);
    EXPECT_EQ(9, reinterpret_cast<int32_t*>(replaced->bytes.data())[2]);

    // The length now matches, so the same array object is filled in place and anyone else holding
    // it sees the new values.
    Read(script, &field, ExpectedBytes().Int(3).Int(4).Int(5).Int(6).bytes);
    EXPECT_EQ(replaced, field.reference);
    EXPECT_EQ(4, reinterpret_cast<int32_t*>(replaced->bytes.data())[0]);
}

TEST_F(ScriptFieldReadCommands, NullFieldsHoldObjectsAfterReading)
{
    // Every pointer is null, so the writer has to store each field in its default form.
    AllTypes written{};
    const std::vector<uint8_t> bytes = Write(&written);
    AllTypes read{};
    EXPECT_EQ(bytes.size(), Read(classes.script, &read, bytes));
    // Strings of length 0 are "", lists and arrays empty, records and nested classes default.
    ASSERT_NE(nullptr, read.name);
    EXPECT_EQ("", read.name->text);
    ASSERT_NE(nullptr, read.list);
    EXPECT_EQ(0, read.list->size);
    ASSERT_NE(nullptr, read.ints);
    EXPECT_EQ(0, read.ints->count);
    EXPECT_NE(nullptr, read.node);
    EXPECT_NE(nullptr, read.curve);
    EXPECT_NE(nullptr, read.gradient);
    EXPECT_NE(nullptr, read.offset);
    EXPECT_NE(nullptr, read.style);
    // An engine object reference is the exception: there is no default object for it, so it stays
    // null.
    EXPECT_EQ(nullptr, read.target);
}

TEST_F(ScriptFieldReadCommands, ObjectReferencesAreLookedUpByTheirStoredForm)
{
    ReferenceHooks hooks;
    Class script{"Script", kScriptClassOther, false};
    script.Field("m_Target", offsetof(ReadSlot, reference), kScriptingTypeClass, &classes.common.texture);
    EngineObject* known = classes.heap.NewEngineObject(10);
    // Only ID 10 is known to the runtime, so a lookup of 12 finds nothing.
    runtime.objects[10] = known;
    struct Case
    {
        const char* what;
        TransferInstructionFlags flags;
        ExpectedBytes stored;
        void* expected;
        // The ID the runtime must be asked for. An unknown file reference becomes 0 and is still
        // looked up.
        int32_t lookedUp;
    };
    const std::vector<Case> cases = {
        // In a file: (file 1, path 5) is instance 10.
        {"file form", kTransferFileReferences, ExpectedBytes().Int(1).Int(5), known, 10},
        {"unknown file reference", kTransferFileReferences, ExpectedBytes().Int(3).Int(5), nullptr, 0},
        // Outside a file the first value is the instance ID.
        {"instance ID", 0, ExpectedBytes().Int(10).Int(99), known, 10},
        {"missing object", 0, ExpectedBytes().Int(12).Int(0), nullptr, 12},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        runtime.lookups.clear();
        ReadSlot field{};
        // The slot starts with another object, so a null result proves that the read overwrote it.
        field.reference = classes.heap.NewEngineObject(77);
        Read(script, &field, c.stored.bytes, c.flags);
        EXPECT_EQ(c.expected, field.reference);
        ASSERT_EQ(1u, runtime.lookups.size());
        EXPECT_EQ(c.lookedUp, runtime.lookups[0].instanceID);
        EXPECT_FALSE(runtime.lookups[0].onLoadingThread);
    }
    runtime.lookups.clear();
    ReadSlot field{};
    // The flag must reach the lookup, because the runtime is told which thread it is called on.
    Read(script, &field, ExpectedBytes().Int(10).Int(0).bytes, kTransferLoadingThread);
    ASSERT_EQ(1u, runtime.lookups.size());
    EXPECT_TRUE(runtime.lookups[0].onLoadingThread);
}

TEST_F(ScriptFieldReadCommands, DamagedCountsReadAsNoElements)
{
    // One int array is enough: its stored count alone decides how many bytes the read asks for.
    Class script{"Script", kScriptClassOther, false};
    script.Field("m_Ints", offsetof(ReadSlot, reference), kScriptingTypeInt32, nullptr, kScriptFieldArray);
    // The bytes a count needs are computed in 64 bits: -1 is 2^32 - 1 elements.
    const std::vector<std::pair<int32_t, const char*>> cases = {
        {-1, "17179869184"}, {1 << 30, "4294967300"}, {5, "24"}};
    // The second value is the end position in the message, 4 bytes of count plus 4 per element: 4
    // + 4 * 5 = 24 for the count 5. In 32 bits, 4 * 2^30 would wrap to 0 and pass the check
    // against the 12 bytes present.
    for (const auto& [count, end] : cases)
    {
        SCOPED_TRACE(count);
        LogCapture log;
        ReadSlot field{};
        runtime.newArrayCount = 0;
        Read(script, &field, ExpectedBytes().Int(count).Int(1).Int(2).bytes);
        ASSERT_NE(nullptr, field.reference);
        EXPECT_EQ(0, static_cast<Array*>(field.reference)->count);
        // A single array is created, the empty one, so the damaged count never reaches an
        // allocation.
        EXPECT_EQ(1, runtime.newArrayCount);
        // Once by the count, once more by the end of the object's reading.
        const std::string corrupted =
            std::string("The file 'MemoryStream' is corrupted! Remove it and launch vexel again!\n"
                        "[Position out of bounds! ") +
            end + " > 12]";
        EXPECT_EQ((std::vector<std::string>{corrupted, corrupted}), log.Texts());
    }
}

TEST_F(ScriptFieldReadCommands, AResourceImageTurnsTheNextArrayOrStringIntoEightBytes)
{
    Class script{"Script", kScriptClassOther, false};
    // The array comes first and the string second, to show that the image serves one field and not
    // the next.
    struct Two
    {
        ObjectHeader header;
        Array* ints;
        String* text;
    };
    script.Field("m_Ints", offsetof(Two, ints), kScriptingTypeInt32, nullptr, kScriptFieldArray)
        .Field("m_Text", offsetof(Two, text), kScriptingTypeString);
    // For the array, 3 is the count and 16 the offset in the image, with no elements in the
    // stream. The string follows inline: its length 2, the text and two bytes of padding.
    const std::vector<uint8_t> stored = ExpectedBytes().Int(3).Int(16).Int(2).Text("ab").Align().bytes;

    // An image that cannot be loaded: its data are asked for and the message logged.
    ResourceImage streamed("missing.resS", true);
    ResourceImageGroup images;
    images.images[ResourceImageGroup::kResourceImageLoaded] = &streamed;
    LogCapture log;
    Two two{};
    // Starts with two elements, so a count of 0 afterwards shows that the failed read replaced
    // them.
    two.ints = classes.heap.NewArray<int32_t>({1, 2});
    // The array takes just its 8 bytes despite the failure, which leaves the string at the right
    // position.
    EXPECT_EQ(stored.size(), Read(script, &two, stored, 0, &images));
    EXPECT_EQ(0, two.ints->count);
    // The string after it is read from the stream again.
    EXPECT_EQ("ab", two.text->text);
    EXPECT_EQ((std::vector<std::string>{"Resource image for 'MemoryStream' couldn't be loaded!"}),
              log.Texts());
}

TEST_F(ScriptFieldReadCommands, OnAfterDeserializeRunsOnceAfterTheFields)
{
    // Callbacks have to be switched on before Write and Read, which build their command lists from
    // the classes.
    classes.script.ReceiveCallbacks();
    classes.node.ReceiveCallbacks();
    classes.point.ReceiveCallbacks();
    AllTypes written = classes.Filled();
    const std::vector<uint8_t> bytes = Write(&written);
    // The record grows over the whole test: writing adds the first entry and reading the second.
    ASSERT_EQ(1u, classes.script.Callbacks().size());
    EXPECT_EQ(kScriptBeforeSerialize, classes.script.Callbacks()[0].callback);
    AllTypes read{};
    Read(classes.script, &read, bytes);
    ASSERT_EQ(2u, classes.script.Callbacks().size());
    // The callback gets the object being read, not the one that was written.
    EXPECT_EQ(&read, classes.script.Callbacks()[1].instance);
    EXPECT_EQ(kScriptAfterDeserialize, classes.script.Callbacks()[1].callback);
    // Nested classes run their own; structs have none.
    EXPECT_FALSE(classes.node.Callbacks().empty());
    EXPECT_TRUE(classes.point.Callbacks().empty());
}
