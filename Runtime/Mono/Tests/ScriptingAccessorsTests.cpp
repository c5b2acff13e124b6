// The internal-call rows and the accessor templates, called from scripts: the registered
// name joins the row's class and method, getters and setters go through the member or
// setter pointer, value types cross by reference.

#include <type_traits>

#include <gtest/gtest.h>

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Mono/ScriptingAccessors.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingLayout.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/Tests/MonoTestHarness.h"

using namespace monotest;

namespace
{
// Each member stands for one kind of binding: a plain field, a bool, a struct, a getter and setter
// pair, and member calls with and without a struct result.
struct NativeRecord
{
    int32_t count = 0;
    bool enabled = false;
    float weight = 0.0f;
    Vector3f position;
    // Backs the doubled property. Integer division drops the odd unit, so setting 7 stores 3 and
    // reads back 6.
    int32_t half = 0;

    int32_t GetDoubled() const { return half * 2; }
    void SetDoubled(int32_t value) { half = value / 2; }
    // Takes a struct and a bool and returns a struct, so one binding of it covers three
    // conversions at once. It is const: the record's own position stays as it was.
    Vector3f Moved(const Vector3f& by, bool twice) const
    {
        const float times = twice ? 2.0f : 1.0f;
        return {position.x + by.x * times, position.y + by.y * times, position.z + by.z * times};
    }
    bool IsAbove(float height) const { return position.y > height; }
};

// Two records, so that the same method name registered under two classes can be told apart by the
// value it returns.
NativeRecord g_Record;
NativeRecord g_OtherRecord;

NativeRecord& StaticRecord()
{
    return g_Record;
}

NativeRecord& OtherStaticRecord()
{
    return g_OtherRecord;
}

// The managed object keeps the native address directly behind its header. StartWithRecord writes
// that slot, so self must come from there before an instance accessor is called.
NativeRecord* RecordOf(ScriptingObjectPtr self)
{
    return *reinterpret_cast<NativeRecord**>(reinterpret_cast<char*>(self) +
                                             g_ScriptingLayout.objectHeaderSize);
}

// Gives the function pointer type of an accessor without its const, so that the assertions below
// can fix the exact signature that scripts call.
template <auto Function> using FormOf = std::remove_const_t<decltype(Function)>;

// A C++ bool crosses as MonoBoolean, and a static accessor has no self parameter.
static_assert(
    std::is_same_v<FormOf<ScriptingGetter<&StaticRecord, &NativeRecord::enabled>>, MonoBoolean (*)()>);
static_assert(
    std::is_same_v<FormOf<ScriptingSetter<&StaticRecord, &NativeRecord::SetDoubled>>, void (*)(int32_t)>);
// A struct is not returned: the getter becomes void and writes through a trailing pointer, while
// the setter below takes a const reference.
static_assert(std::is_same_v<FormOf<ScriptingGetter<&RecordOf, &NativeRecord::position>>,
                             void (*)(ScriptingObjectPtr, Vector3f*)>);
static_assert(std::is_same_v<FormOf<ScriptingSetter<&RecordOf, &NativeRecord::position>>,
                             void (*)(ScriptingObjectPtr, const Vector3f&)>);
// The same rules applied to a whole call: self first, the arguments in order with bool as
// MonoBoolean, and the result pointer last.
static_assert(std::is_same_v<FormOf<ScriptingMemberCall<&RecordOf, &NativeRecord::Moved>>,
                             void (*)(ScriptingObjectPtr, const Vector3f&, MonoBoolean, Vector3f*)>);

// Defined before the table because its rows use these objects while being initialised, and
// initialisation in one file follows the order of definition.
const ScriptingClassCalls kRecord("VexelTests.Record");
const ScriptingClassCalls kOtherRecord("VexelTests.OtherRecord");

// The count, enabled and doubled rows work on the global record and take no self; weight, position
// and the member calls find their record through self.
const ScriptingInternalCall kAccessorCalls[] = {
    kRecord.Call("get_count", ScriptingGetter<&StaticRecord, &NativeRecord::count>),
    kRecord.Call("set_count", ScriptingSetter<&StaticRecord, &NativeRecord::count>),
    kRecord.Call("get_enabled", ScriptingGetter<&StaticRecord, &NativeRecord::enabled>),
    kRecord.Call("set_enabled", ScriptingSetter<&StaticRecord, &NativeRecord::enabled>),
    kRecord.Call("get_doubled", ScriptingGetter<&StaticRecord, &NativeRecord::GetDoubled>),
    kRecord.Call("set_doubled", ScriptingSetter<&StaticRecord, &NativeRecord::SetDoubled>),
    kRecord.Call("get_weight", ScriptingGetter<&RecordOf, &NativeRecord::weight>),
    kRecord.Call("set_weight", ScriptingSetter<&RecordOf, &NativeRecord::weight>),
    kRecord.Call("INTERNAL_get_position", ScriptingGetter<&RecordOf, &NativeRecord::position>),
    kRecord.Call("INTERNAL_set_position", ScriptingSetter<&RecordOf, &NativeRecord::position>),
    kRecord.Call("INTERNAL_CALL_Moved", ScriptingMemberCall<&RecordOf, &NativeRecord::Moved>),
    kRecord.Call("IsAbove", ScriptingMemberCall<&RecordOf, &NativeRecord::IsAbove>),
    kOtherRecord.Call("get_count", ScriptingGetter<&OtherStaticRecord, &NativeRecord::count>),
};

// A managed record whose instance members work on the native one.
ScriptingObjectPtr StartWithRecord(NativeRecord& native)
{
    // The rows are added before the runtime starts, and TestClass can find Record only once the
    // assemblies are loaded.
    AddScriptingInternalCalls(kAccessorCalls);
    StartRuntimeAndLoadAssemblies();
    // The object stores just the raw address, so the caller owns the native record and must keep
    // it alive while scripts use the wrapper.
    ScriptingObjectPtr record = NewScriptingObject(TestClass("Record"));
    *reinterpret_cast<NativeRecord**>(reinterpret_cast<char*>(record) + g_ScriptingLayout.objectHeaderSize) =
        &native;
    return record;
}
} // namespace

// Both rows are named get_count. If the class were not part of the registered name, the two reads
// could not give 7 and 42.
TEST(ScriptingAccessors, TheRegisteredNameJoinsTheClassAndTheMethod)
{
    NativeRecord instance;
    StartWithRecord(instance);
    g_Record.count = 7;
    g_OtherRecord.count = 42;
    EXPECT_EQ(ToStd(CallStatic("Accessors", "Counts")), "7 42");
}

TEST(ScriptingAccessors, GettersAndSettersGoThroughTheMemberOrSetterPointer)
{
    NativeRecord instance;
    ScriptingObjectPtr record = StartWithRecord(instance);
    int32_t count = 12;
    MonoBoolean enabled = 1;
    int32_t doubled = 9;
    float weight = 2.5f;
    // Objects are passed as the pointer itself, value types as the address of a variable.
    void* arguments[] = {record, &count, &enabled, &doubled, &weight};
    // 9 is stored as half 4 by the setter and read back doubled.
    EXPECT_EQ(ToStd(CallStatic("Accessors", "WriteAndRead", arguments)), "12 True 8 2.5");
    EXPECT_EQ(g_Record.count, 12);
    EXPECT_TRUE(g_Record.enabled);
    EXPECT_EQ(g_Record.half, 4);
    EXPECT_EQ(instance.weight, 2.5f);
    // The weight went to the record behind self, so the global one keeps its initial 0.
    EXPECT_EQ(g_Record.weight, 0.0f);

    // The argument array holds the address of this variable, so the next call sees the new value
    // without rebuilding the array.
    enabled = 0;
    EXPECT_EQ(ToStd(CallStatic("Accessors", "WriteAndRead", arguments)), "12 False 8 2.5");
    EXPECT_FALSE(g_Record.enabled);
}

TEST(ScriptingAccessors, ValueTypesCrossByReference)
{
    NativeRecord instance;
    instance.position = {1.0f, 2.0f, 3.0f};
    ScriptingObjectPtr record = StartWithRecord(instance);
    void* arguments[] = {record};
    // The first two triples are the position before and after the set. The last two fit a move by
    // 1,1,-1 from 4,5,6: doubled it gives 4 + 2 = 6, single 4 + 1 = 5.
    EXPECT_EQ(ToStd(CallStatic("Accessors", "MoveAndRead", arguments)), "1,2,3 4,5,6 6,7,4 5,6,5 True False");
    EXPECT_EQ(instance.position.x, 4.0f);
    EXPECT_EQ(instance.position.y, 5.0f);
    EXPECT_EQ(instance.position.z, 6.0f);
}
