/*
 * Checks which fields of a managed class are serialized, the bytes they become, and how they are
 * read back. Command lists are built from a class first, one for reading and one for writing, and
 * are then run against instances made by the fixture scripts. Building needs the loaded
 * assemblies, because it uses the manager's common classes. The last test covers the cached form
 * of these lists, when two threads ask for it at the same moment.
 */
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/reflection.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptFieldRuntime.h"
#include "Runtime/Mono/ScriptTransferCache.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingThreads.h"
#include "Runtime/Mono/Tests/MonoTestHarness.h"
#include "Runtime/Serialize/Testing/ScriptFieldStreams.h"

using namespace monotest;

namespace
{
// The lists of one class, built over the bridge's classes as a class's cache builds them.
struct Lists
{
    // Both lists are built from the same class description, so they cover the same fields.
    // Building twice also means that a message logged while building appears twice.
    explicit Lists(ScriptingClassPtr klass)
        : classes(GetMonoManager().GetCommonClasses()), read(GetScriptFieldRuntime()),
          write(GetScriptFieldRuntime())
    {
        ScriptFieldClass& scriptClass = classes.Get(klass);
        BuildScriptTransferCommands(scriptClass, read);
        BuildScriptTransferCommands(scriptClass, write);
    }
    ScriptFieldClassSet classes;
    ReadCommandList read;
    WriteCommandList write;
};

std::vector<std::string> Names(const WriteCommandList& commands)
{
    std::vector<std::string> names;
    for (const WriteCommand& command : commands)
        names.push_back(command.field.name);
    return names;
}

std::vector<uint8_t> Write(const WriteCommandList& commands, ScriptingObjectPtr instance)
{
    const dynamic_array<uint8_t> bytes = WriteScriptFields(commands, instance);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// The bytes consumed.
size_t Read(const ReadCommandList& commands, ScriptingObjectPtr instance, const std::vector<uint8_t>& stored)
{
    dynamic_array<uint8_t> bytes;
    bytes.assign(stored.begin(), stored.end());
    return ReadScriptFields(commands, instance, bytes);
}

// Allocating a managed object does not run its constructor, so that is called separately; without
// it, the field initialisers would not take effect.
ScriptingObjectPtr NewInstance(const char* className)
{
    ScriptingObjectPtr instance = NewScriptingObject(TestClass(className));
    CallDefaultConstructor(instance);
    return instance;
}

std::string Describe(ScriptingObjectPtr all)
{
    // An object argument goes into the array as the reference itself, whereas a value type is
    // passed by its address, as the bool in the callback test is.
    void* arguments[] = {all};
    return ToStd(CallStatic("AllTypes", "Describe", arguments));
}

// Copies the bytes instead of casting the pointer, because the offset need not be aligned for T.
// The caller keeps offset + sizeof(T) within the buffer.
template <class T> T At(const std::vector<uint8_t>& bytes, size_t offset)
{
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}
} // namespace

TEST(ScriptFieldSelection, ChoosesTheSerializedFieldsOfEachClass)
{
    StartRuntimeAndLoadAssemblies();
    struct Case
    {
        const char* className;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        // Base fields first; private ones only with SerializeField; static, read-only,
        // not-serialized, constant, delegate, event, own-type, long, short, uint, object,
        // non-serializable and jagged fields left out.
        {"Selection", {"inherited", "visible", "kept", "inner", "pair", "names"}},
        {"PrivateSelection", {"first", "second"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.className);
        // Starts before the lists are built, so that leaving a field out is shown to be silent.
        LogCapture log;
        Lists lists(TestClass(c.className));
        EXPECT_EQ(c.names, Names(lists.write));
        EXPECT_TRUE(log.Texts().empty());
    }
}

TEST(ScriptFieldSelection, AFieldNameWithADotIsLeftOut)
{
    StartRuntimeAndLoadAssemblies();
    ScriptingObjectPtr type = CallStatic("DottedFields", "Make");
    ASSERT_NE(nullptr, type);
    // The fixture returns a System.Type object. It is unwrapped to the runtime's type and then to
    // the class, since this class is not looked up by name like the others.
    ScriptingClassPtr dotted =
        mono_class_from_mono_type(mono_reflection_type_get_type(reinterpret_cast<MonoReflectionType*>(type)));
    LogCapture log;
    Lists lists(dotted);
    EXPECT_EQ((std::vector<std::string>{"before", "after"}), Names(lists.write));
    EXPECT_TRUE(log.Texts().empty());
}

TEST(ScriptFieldSelection, AnEnumOverLongIsReportedWhileBuildingAndMovesNoData)
{
    StartRuntimeAndLoadAssemblies();
    LogCapture log;
    Lists lists(TestClass("WithBigEnum"));
    // Once per list built.
    const std::string message =
        "Unsupported enum type 'System.Int64' used for field 'big' in class 'WithBigEnum'";
    EXPECT_EQ((std::vector<std::string>{message, message}), log.Texts());
    ScriptingObjectPtr instance = NewInstance("WithBigEnum");
    // The enum field adds nothing to the stream: the 4 bytes come from the rest of the class.
    EXPECT_EQ(4u, Write(lists.write, instance).size());
}

TEST(ScriptFieldSelection, AChainOfClassesEndsAtTheNestingLimit)
{
    StartRuntimeAndLoadAssemblies();
    LogCapture log;
    WriteCommandList commands(GetScriptFieldRuntime());
    ScriptFieldClassSet classes(GetMonoManager().GetCommonClasses());
    BuildScriptTransferCommands(classes.Get(TestClass("ChainA")), commands);
    int depth = 0;
    const WriteCommandList* list = &commands;
    // A list of two commands holds a value and the nested next object, so the loop follows the
    // second command down. The list at the limit has lost its nested command and has size 1, which
    // ends the loop after 8 steps.
    while (list->size() == 2)
    {
        list = (*list)[1].nested.get();
        ++depth;
    }
    EXPECT_EQ(8, depth);
    EXPECT_EQ(1u, list->size());
    // Reported once here, because only a write list is built.
    EXPECT_EQ((std::vector<std::string>{"Field 'next' in class 'ChainA' nests serializable types more than 8 "
                                        "levels deep and is not serialized"}),
              log.Texts());
}

TEST(ScriptFieldSerialization, EveryValueOfTheAllTypesClassRoundTrips)
{
    StartRuntimeAndLoadAssemblies();
    Lists lists(TestClass("AllTypes"));
    ScriptingObjectPtr written = CallStatic("AllTypes", "Make");
    const std::vector<uint8_t> bytes = Write(lists.write, written);

    // A bool is 1 byte and 3 of padding; "abc" is its length, its bytes and one of padding.
    EXPECT_EQ((std::vector<uint8_t>{1, 0, 0, 0, 200, 0, 0, 0}),
              std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8));
    EXPECT_EQ((std::vector<uint8_t>{3, 0, 0, 0, 'a', 'b', 'c', 0}),
              std::vector<uint8_t>(bytes.begin() + 24, bytes.begin() + 32));
    // The matrix moves row by row: e01 (the fifth float in memory) comes second, e10 fifth.
    const size_t matrix = 32 + 8 + 12 + 16 + 16 + 16;
    EXPECT_EQ(5.0f, At<float>(bytes, matrix + 4));
    EXPECT_EQ(2.0f, At<float>(bytes, matrix + 16));

    ScriptingObjectPtr read = NewInstance("AllTypes");
    // Reading consumes exactly what was written, so both lists agree on the length of every field.
    EXPECT_EQ(bytes.size(), Read(lists.read, read, bytes));
    // A null string element is written as "" and reads back as "".
    std::string expected = Describe(written);
    const size_t nullString = expected.find("hello,,null,");
    ASSERT_NE(std::string::npos, nullString);
    // The 12 characters replaced are the whole of "hello,,null,". Only the expected text changes,
    // as the null element is the one permitted difference.
    expected.replace(nullString, 12, "hello,,,");
    EXPECT_EQ(expected, Describe(read));
    // Writing the copy gives the same bytes again, even though its null string has become an empty
    // one.
    EXPECT_EQ(bytes, Write(lists.write, read));
}

TEST(ScriptFieldSerialization, NullFieldsHoldObjectsAndBadTextReadsEmpty)
{
    StartRuntimeAndLoadAssemblies();
    Lists lists(TestClass("AllTypes"));
    ScriptingObjectPtr empty = NewInstance("AllTypes");
    // Fields that are null in the instance are still written, as an empty object or an empty list,
    // because the stream has no mark for null.
    const std::vector<uint8_t> bytes = Write(lists.write, empty);
    ScriptingObjectPtr read = NewInstance("AllTypes");
    EXPECT_EQ(bytes.size(), Read(lists.read, read, bytes));
    const std::string described = Describe(read);
    // The nested class and both lists exist, empty.
    EXPECT_NE(std::string::npos, described.find(" 0 0"));
    EXPECT_NE(std::string::npos, described.find("list 0: nesteds 0"));

    Lists nested(TestClass("Nested"));
    ScriptingObjectPtr label = NewInstance("Nested");
    // The number 7, then a string of length 2 whose bytes are not valid UTF-8: 0xC3 opens a
    // two-byte sequence, but 0x28 cannot continue it. Two bytes of padding make 12.
    const std::vector<uint8_t> invalid = {7, 0, 0, 0, 2, 0, 0, 0, 0xC3, 0x28, 0, 0};
    EXPECT_EQ(invalid.size(), Read(nested.read, label, invalid));
    // The bad text is consumed in full, so the position in the stream stays right, but the field
    // ends up empty. Written again, it leaves the 7 and a zero length, 8 bytes.
    EXPECT_EQ((std::vector<uint8_t>{7, 0, 0, 0, 0, 0, 0, 0}), Write(nested.write, label));
}

TEST(ScriptFieldSerialization, OnlyTheMostDerivedCallbacksRunOnceAroundTheFields)
{
    StartRuntimeAndLoadAssemblies();
    Lists lists(TestClass("DerivedCallbacks"));
    void* notThrowing[] = {nullptr};
    bool throwing = false;
    // The array holds the address of the bool, not its value. Setting throwing to true further
    // down therefore changes what the same array passes to the second Reset.
    notThrowing[0] = &throwing;
    CallStatic("Callbacks", "Reset", notThrowing);
    ScriptingObjectPtr instance = NewInstance("DerivedCallbacks");
    const std::vector<uint8_t> bytes = Write(lists.write, instance);
    EXPECT_EQ("1 0 1", ToStd(CallStatic("Callbacks", "Counts")));
    // The read raises only the middle count; the other two keep the values they had after the
    // write.
    Read(lists.read, instance, bytes);
    EXPECT_EQ("1 1 1", ToStd(CallStatic("Callbacks", "Counts")));

    // A throwing callback is logged; the fields are written all the same.
    throwing = true;
    CallStatic("Callbacks", "Reset", notThrowing);
    LogCapture log;
    EXPECT_EQ(bytes, Write(lists.write, instance));
    ASSERT_EQ(1u, log.Texts().size());
    // Only the start of the message is compared, since what follows the exception's text is not
    // fixed by the test.
    EXPECT_EQ(0u, log.Texts()[0].rfind("InvalidOperationException: before", 0));
}

TEST(ScriptFieldSerialization, TwoFirstTransfersAtOnceEndWithOneCache)
{
    StartRuntimeAndLoadAssemblies();
    MonoScriptCache* cache = MonoScriptCache::Build(TestClass("AllTypes"), false, nullptr);
    std::atomic<int> ready{0};
    const ScriptTransferCache* seen[2] = {};
    auto first = [&](int index)
    {
        // A native thread has to be attached before it touches managed classes, and it detaches
        // again before it ends.
        AttachScriptingThreadRef(mono_get_root_domain());
        ++ready;
        // Each thread waits until both have arrived, so that the two first requests overlap as
        // closely as possible.
        while (ready.load() < 2)
            std::this_thread::yield();
        // Each thread writes only its own element, and the array is read after both joins, so it
        // needs no lock.
        seen[index] = GetScriptTransferCache(cache);
        DetachScriptingThreadRef();
    };
    std::thread a(first, 0);
    std::thread b(first, 1);
    a.join();
    b.join();
    ASSERT_NE(nullptr, seen[0]);
    // Both callers get the same pointer, the one stored in the script cache, whichever thread
    // finished first.
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(seen[0], cache->transferCache.load());
    // Every list is built on the first transfer.
    EXPECT_FALSE(seen[0]->read.empty());
    EXPECT_FALSE(seen[0]->write.empty());
    EXPECT_FALSE(seen[0]->typeTree.empty());
    // AllTypes holds no references: the remapper has nothing to do.
    EXPECT_TRUE(seen[0]->remap.empty());
    // Released only after the last look at the lists, which are reached through this cache.
    MonoScriptCache::Release(cache);
}
