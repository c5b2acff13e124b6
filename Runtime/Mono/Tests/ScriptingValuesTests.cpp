/*
 * Checks the conversions between engine values and Mono's strings, arrays, objects and class
 * metadata, mostly by doing a step through the engine's function and reading the result back
 * through Mono's own API. ManagedFromUTF16 and UnitsOf bypass the engine's string code for that
 * reason. Tests that need fixture classes load the assemblies first, while those using built-in
 * types need only a started runtime. Output variables often begin with a value the call must
 * overwrite or must leave alone, which shows whether it wrote at all.
 */
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingMethodRegistry.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingTypeRegistry.h"
#include "Runtime/Mono/ScriptingUTF16String.h"
#include "Runtime/Mono/Tests/MonoTestHarness.h"

using namespace monotest;

namespace
{
// The length is passed in UTF-16 units, so embedded NULs survive and a character outside the basic
// plane counts as two.
ScriptingStringPtr ManagedFromUTF16(const std::u16string& text)
{
    return mono_string_new_utf16(mono_domain_get(), reinterpret_cast<const mono_unichar2*>(text.data()),
                                 static_cast<int32_t>(text.size()));
}

// Copies by the stored length, not up to a terminator, so NULs remain visible to comparisons and
// the result no longer depends on the managed object.
std::u16string UnitsOf(ScriptingStringPtr string)
{
    return std::u16string(reinterpret_cast<const char16_t*>(mono_string_chars(string)),
                          static_cast<size_t>(mono_string_length(string)));
}

MonoClassField* Field(ScriptingClassPtr klass, const char* name)
{
    MonoClassField* field = mono_class_get_field_from_name(klass, name);
    // An ASSERT macro returns without a value and cannot be used in a function that returns one,
    // so a missing field is reported here and null still goes back to the caller.
    EXPECT_NE(field, nullptr) << name;
    return field;
}
} // namespace

TEST(ScriptingStrings, ManagedToEngineStrings)
{
    StartRuntime();
    const std::u16string ascii256(256, u'a');
    const std::u16string ascii257(257, u'b');
    struct Case
    {
        const char* what;
        std::u16string managed;
        std::string expected;
    };
    // Embedded NULs tell the two routes apart. Short ASCII text is copied by length and keeps all
    // five units of its case, while non-ASCII text or text over 256 units ends at the first NUL:
    // 300 characters with a NUL put at index 10 give ten. Literals containing a NUL need an
    // explicit length, as the constructor would otherwise stop there.
    const Case cases[] = {
        {"empty", u"", ""},
        {"short ASCII", u"Hello", "Hello"},
        {"256 ASCII characters take the copy", ascii256, std::string(256, 'a')},
        {"257 characters take the runtime", ascii257, std::string(257, 'b')},
        {"non-ASCII", u"caf\u00e9 \u20ac", "caf\xc3\xa9 \xe2\x82\xac"},
        {"short ASCII keeps a NUL", std::u16string(u"ab\0cd", 5), std::string("ab\0cd", 5)},
        {"non-ASCII ends at a NUL", std::u16string(u"\u00e9\0cd", 4), "\xc3\xa9"},
        {"long text ends at a NUL", std::u16string(300, u'x').replace(10, 1, 1, u'\0'), std::string(10, 'x')},
    };
    for (const Case& c : cases)
    {
        // The old content shows that the call replaces the string and does not append, and that
        // empty and null input clear it.
        core::string output = "previous";
        ScriptingStringToStdOut(output, ManagedFromUTF16(c.managed));
        EXPECT_EQ(std::string(output.data(), output.size()), c.expected) << c.what;
    }
    core::string output = "previous";
    ScriptingStringToStdOut(output, nullptr);
    EXPECT_TRUE(output.empty());
}

TEST(ScriptingStrings, StringMakersNeverGiveNull)
{
    // Has to precede the case table, whose initialisers already create managed strings.
    StartRuntime();
    struct Case
    {
        const char* what;
        ScriptingStringPtr made;
        std::u16string expected;
    };
    // The closing 0 is required: the function receives no length and has to find the end itself.
    const uint16_t utf16[] = {'o', 'k', 0x20ac, 0};
    // Null or invalid input gives an empty string object, not null. The byte 0xC3 must be followed
    // by one from 0x80 to 0xBF, and '(' is 0x28, so that text is rejected whole instead of keeping
    // the parenthesis. An engine string stops at a NUL although it knows its size; only the
    // variant with an explicit length keeps it.
    const Case cases[] = {
        {"null text", NewScriptingString(nullptr), u""},
        {"invalid UTF-8", NewScriptingString("\xff\xfe"), u""},
        {"empty text", NewScriptingString(""), u""},
        {"UTF-8", NewScriptingString("caf\xc3\xa9"), u"caf\u00e9"},
        {"engine string stops at a NUL", NewScriptingStringFromStd(core::string("ab\0cd", 5)), u"ab"},
        {"C string", NewScriptingStringCStr("plain"), u"plain"},
        {"length shorter than the text", NewScriptingStringWithLength("abcdef", 3), u"abc"},
        {"length keeps a NUL", NewScriptingStringWithLength("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"length of invalid UTF-8", NewScriptingStringWithLength("\xff", 1), u""},
        {"length of a lead byte without its continuation", NewScriptingStringWithLength("\xc3(", 2), u""},
        {"UTF-16", NewScriptingStringUTF16(utf16), u"ok\u20ac"},
        {"null UTF-16", NewScriptingStringUTF16(nullptr), u""},
    };
    for (const Case& c : cases)
    {
        // Stops the test on null, because UnitsOf would hand the pointer straight to Mono.
        ASSERT_NE(c.made, nullptr) << c.what;
        EXPECT_EQ(UnitsOf(c.made), c.expected) << c.what;
    }
}

TEST(ScriptingStrings, UTF16StringsToAndFromManagedStrings)
{
    StartRuntime();
    // Unlike the makers above, this conversion answers empty and invalid text with null, so its
    // callers have to expect a null string.
    EXPECT_EQ(UTF16StringToScriptingString(UTF16String("")), nullptr);
    EXPECT_EQ(UTF16StringToScriptingString(UTF16String("\xff\xfe")), nullptr);
    const ScriptingStringPtr accented = UTF16StringToScriptingString(UTF16String("\xc3\xa9"));
    ASSERT_NE(accented, nullptr);
    EXPECT_EQ(UnitsOf(accented), u"\u00e9");

    const ScriptingStringPtr managed = ManagedFromUTF16(u"abc");
    {
        // Starts out owning a buffer, so borrowing has to switch an owning string over to the
        // managed characters. Afterwards its data pointer is the managed string's own, valid only
        // as long as that object lives and stays in place.
        UTF16String borrowed("owned first");
        BorrowScriptingString(borrowed, managed);
        EXPECT_FALSE(borrowed.owns());
        EXPECT_EQ(borrowed.length(), 3);
        EXPECT_EQ(borrowed.data(), reinterpret_cast<const uint16_t*>(mono_string_chars(managed)));
        UTF16String none("x");
        BorrowScriptingString(none, nullptr);
        EXPECT_EQ(none.data(), nullptr);
        // Reuses the string that has just borrowed null, covering the step from no data to an
        // empty managed string.
        BorrowScriptingString(none, ManagedFromUTF16(u""));
        EXPECT_EQ(none.length(), 0);
    }
    // The borrowers have been destroyed by now; the managed text must be intact, which it would
    // not be if one of them had freed or changed the characters.
    EXPECT_EQ(UnitsOf(managed), u"abc");
}

TEST(ScriptingStrings, AsciiHelpers)
{
    // The 200 at index 2 is above 127, the last ASCII code, so the first two units pass and all
    // four do not. A length of 0 counts as ASCII.
    const uint16_t mixed[] = {'a', 'b', 200, 'c'};
    EXPECT_TRUE(IsUTF16Ascii(mixed, 0));
    EXPECT_TRUE(IsUTF16Ascii(mixed, 2));
    EXPECT_FALSE(IsUTF16Ascii(mixed, 4));
    char bytes[4] = {'-', '-', '-', '-'};
    EXPECT_FALSE(UTF16ToAscii(bytes, mixed, 4));
    // A false return can leave partial output: 'a' and 'b' were written before the 200 stopped the
    // loop, and the remaining bytes are untouched.
    EXPECT_EQ(std::string(bytes, 4), "ab--");
    EXPECT_TRUE(UTF16ToAscii(bytes, mixed, 2));
}

TEST(ScriptingArrays, LengthsElementsAndMultiDimensionalArrays)
{
    StartRuntime();
    EXPECT_EQ(GetScriptingArrayLength(nullptr), 0u);
    ScriptingArrayPtr ints = NewScriptingArray(mono_get_int32_class(), 5);
    EXPECT_EQ(GetScriptingArrayLength(ints), 5u);
    EXPECT_EQ(GetScriptingArrayLengthUnchecked(ints), static_cast<size_t>(mono_array_length(ints)));
    // Written through the engine's element address and read back by Mono: index 3 holds 3 * 11 =
    // 33.
    for (int i = 0; i < 5; ++i)
        *ScriptingArrayElementAddress<int32_t>(ints, static_cast<size_t>(i)) = i * 11;
    EXPECT_EQ(mono_array_get(ints, int32_t, 3), 33);
    EXPECT_EQ(ScriptingArrayElementAddress(ints, 2, sizeof(int32_t)),
              mono_array_addr_with_size(ints, sizeof(int32_t), 2));

    ScriptingArrayPtr objects = NewScriptingArray(mono_get_object_class(), 2);
    ScriptingObjectPtr text = reinterpret_cast<ScriptingObjectPtr>(NewScriptingString("x"));
    SetScriptingArrayObjectElement(objects, 1, text);
    EXPECT_EQ(ScriptingArrayGetObjectElement(objects, 1), text);
    // Never assigned, so it shows that Mono clears a new array's elements to null.
    EXPECT_EQ(ScriptingArrayGetObjectElement(objects, 0), nullptr);

    ScriptingArrayPtr pointers = NewScriptingArray(mono_get_intptr_class(), 1);
    // The address of a local serves merely as a recognisable native pointer; nothing reads through
    // it.
    SetScriptingArrayElement(pointers, 0, &objects);
    EXPECT_EQ(ScriptingArrayGetPtrElement(pointers, 0), &objects);

    ScriptingArrayPtr grid = NewScriptingArray2D(2, 3, mono_get_single_class());
    EXPECT_EQ(mono_class_get_rank(mono_object_get_class(reinterpret_cast<MonoObject*>(grid))), 2);
    // The length counts the elements of all dimensions, 2 * 3 = 6 here and 2 * 3 * 4 = 24 below.
    // The rank checks are what distinguish these from flat arrays of the same size.
    EXPECT_EQ(GetScriptingArrayLength(grid), 6u);
    ScriptingArrayPtr cube = NewScriptingArray3D(2, 3, 4, mono_get_single_class());
    EXPECT_EQ(mono_class_get_rank(mono_object_get_class(reinterpret_cast<MonoObject*>(cube))), 3);
    EXPECT_EQ(GetScriptingArrayLength(cube), 24u);
}

TEST(ScriptingObjects, WrapperFieldsSitRightAfterTheHeader)
{
    StartRuntimeAndLoadAssemblies();
    // A Mono object begins with two pointers, its vtable and its synchronisation data, which makes
    // 16 bytes on a 64-bit platform.
    EXPECT_EQ(g_ScriptingLayout.objectHeaderSize, 2 * sizeof(void*));
    ScriptingClassPtr objectClass = EngineClass("Object");
    // For classes, Mono's field offsets include the header, so equality means m_InstanceID is the
    // first field. Adding a managed field ahead of it would break the engine's direct access.
    EXPECT_EQ(mono_field_get_offset(Field(objectClass, "m_InstanceID")), g_ScriptingLayout.objectHeaderSize);
    ScriptingObjectPtr wrapper = NewScriptingObject(EngineClass("GameObject"));
    EXPECT_EQ(ScriptingObjectGetInstanceID(wrapper), 0);
    EXPECT_EQ(ScriptingObjectGetCachedPtr(wrapper), nullptr);
    int native = 0;
    ScriptingObjectSetInstanceID(wrapper, -1234);
    ScriptingObjectSetCachedPointer(wrapper, &native);
    int32_t managedID = 0;
    // The values were stored by the engine's setters and are fetched by field name through Mono,
    // so a wrong offset on the engine's side cannot go unnoticed.
    mono_field_get_value(wrapper, Field(objectClass, "m_InstanceID"), &managedID);
    void* managedPtr = nullptr;
    mono_field_get_value(wrapper, Field(objectClass, "m_CachedPtr"), &managedPtr);
    EXPECT_EQ(managedID, -1234);
    EXPECT_EQ(managedPtr, &native);
    // Null wrappers are valid input for both getters and read as ID 0 and a null pointer.
    EXPECT_EQ(ScriptingObjectGetInstanceID(nullptr), 0);
    EXPECT_EQ(ScriptingObjectGetCachedPtr(nullptr), nullptr);
    EXPECT_EQ(ReturnNullScriptingObject(), nullptr);
}

TEST(ScriptingObjects, TheDefaultConstructorIsTheClassesOwn)
{
    StartRuntimeAndLoadAssemblies();
    LogCapture capture;
    struct Case
    {
        const char* className;
        int expectedValue;
    };
    // A constructor with parameters and a base class's parameterless one do not run.
    const Case cases[] = {{"WithConstructor", 42}, {"OnlyBaseDefault", 0}};
    for (const Case& c : cases)
    {
        ScriptingClassPtr klass = TestClass(c.className);
        ScriptingObjectPtr object = NewScriptingObject(klass);
        // Any non-null value would do: the call must clear it when nothing is thrown, even if no
        // constructor was found to run.
        ScriptingExceptionPtr exception = reinterpret_cast<ScriptingExceptionPtr>(object);
        InvokeDefaultConstructor(object, &exception);
        EXPECT_EQ(exception, nullptr) << c.className;
        // Neither expected result is -1, so the field really has to be read. A 0 means the object
        // kept its zeroed memory because no constructor ran.
        int value = -1;
        mono_field_get_value(object, Field(klass, "value"), &value);
        EXPECT_EQ(value, c.expectedValue) << c.className;
    }
    ScriptingObjectPtr throwing = NewScriptingObject(TestClass("ThrowingConstructor"));
    ScriptingExceptionPtr exception = nullptr;
    InvokeDefaultConstructor(throwing, &exception);
    ASSERT_NE(exception, nullptr);
    EXPECT_STREQ(mono_class_get_name(mono_object_get_class(exception)), "NotSupportedException");
    // InvokeDefaultConstructor hands the exception to its caller and logs nothing, whereas
    // CallDefaultConstructor below has nowhere to return it and logs its type and message.
    EXPECT_TRUE(capture.Empty());
    // Null is accepted silently; the single message expected below comes from the throwing object.
    CallDefaultConstructor(nullptr);
    CallDefaultConstructor(throwing);
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{"NotSupportedException: no"});
}

TEST(ScriptingObjects, ConstructorsAreNotRunOnUnattachedThreads)
{
    StartRuntimeAndLoadAssemblies();
    ScriptingClassPtr klass = TestClass("WithConstructor");
    ScriptingObjectPtr object = NewScriptingObject(klass);
    LogCapture capture;
    // The object stands in for an exception so that an untouched variable can be told from a
    // cleared one. On an unattached thread the call returns before writing to it.
    ScriptingExceptionPtr exception = object;
    std::thread([&] { InvokeDefaultConstructor(object, &exception); }).join();
    EXPECT_EQ(exception, object);
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Thread is not attached to scripting runtime"});
    int value = -1;
    mono_field_get_value(object, Field(klass, "value"), &value);
    // A constructor that had run would have left 42, as the previous test shows for this class.
    EXPECT_EQ(value, 0);
}

TEST(ScriptingObjects, FieldObjectsAreCreatedAndStoredOnRequest)
{
    StartRuntimeAndLoadAssemblies();
    ScriptingClassPtr holderClass = TestClass("Holder");
    MonoClassField* field = Field(holderClass, "field");
    ScriptingObjectPtr holder = NewScriptingObject(holderClass);
    // The flag says whether the pointer is a whole object, header included, or bare instance data.
    const ScriptingFieldHolder inObject{true, holder};

    // Without an object to hold the field there is nothing to create, even when storing is
    // requested.
    EXPECT_EQ(GetOrCreateFieldObject(field, ScriptingFieldHolder{true, nullptr}, true), nullptr);
    // With storing off, the holder's field stays null, so each call creates another object.
    ScriptingObjectPtr unstoredA = GetOrCreateFieldObject(field, inObject, false);
    ScriptingObjectPtr unstoredB = GetOrCreateFieldObject(field, inObject, false);
    EXPECT_NE(unstoredA, unstoredB);
    int value = 0;
    mono_field_get_value(unstoredA, Field(TestClass("Inner"), "value"), &value);
    // Memory that was only allocated would read 0, so the 7 shows that the new object was also
    // initialised.
    EXPECT_EQ(value, 7);

    ScriptingObjectPtr stored = GetOrCreateFieldObject(field, inObject, true);
    // The second call finds the field filled and returns that object instead of replacing it.
    EXPECT_EQ(GetOrCreateFieldObject(field, inObject, true), stored);
    ScriptingObjectPtr managed = nullptr;
    mono_field_get_value(holder, field, &managed);
    EXPECT_EQ(managed, stored);

    // Bare instance data of a value: the offsets count without the header.
    ScriptingClassPtr valueClass = TestClass("ValueHolder");
    MonoClassField* valueField = Field(valueClass, "field");
    ScriptingObjectPtr boxed = NewScriptingObject(valueClass);
    // Unboxing gives the address just past the header while Mono's offsets include it, so the
    // header size has to be subtracted. With a 16-byte header, a field at offset 16 lies at byte 0
    // of this data; without the subtraction the store would land beyond it.
    const ScriptingFieldHolder bare{false, mono_object_unbox(boxed)};
    ScriptingObjectPtr inValue = GetOrCreateFieldObject(valueField, bare, true);
    // Reading through the boxed object proves that the reference went into the field's real slot.
    mono_field_get_value(boxed, valueField, &managed);
    EXPECT_EQ(managed, inValue);
}

TEST(ScriptingObjects, BooleanObjects)
{
    StartRuntime();
    MonoDomain* domain = mono_domain_get();
    mono_bool yes = 1, no = 0;
    int32_t one = 1;
    EXPECT_TRUE(ScriptingBooleanObjectIsTrue(mono_value_box(domain, mono_get_boolean_class(), &yes)));
    EXPECT_FALSE(ScriptingBooleanObjectIsTrue(mono_value_box(domain, mono_get_boolean_class(), &no)));
    // A boxed integer 1 is not true: the object's class has to be Boolean, whatever its bytes
    // hold.
    EXPECT_FALSE(ScriptingBooleanObjectIsTrue(mono_value_box(domain, mono_get_int32_class(), &one)));
    EXPECT_FALSE(ScriptingBooleanObjectIsTrue(nullptr));
}

// A generational collector does not scan the old generation in a minor collection, so it has to be
// told when an old object receives a reference to a young one. If the engine's two setters wrote
// the pointer without Mono's write barrier, the new strings could be freed or moved while the old
// slots kept stale addresses.
TEST(ScriptingObjects, YoungObjectsStoredIntoOldOnesSurviveCollections)
{
    StartRuntimeAndLoadAssemblies();
    ScriptingClassPtr storeClass = TestClass("OldStore");
    ScriptingObjectPtr store = NewScriptingObject(storeClass);
    // Pinning keeps the store alive and at one address, so the raw pointer stays usable across the
    // collections and can be compared with the handle's target afterwards.
    const ScriptingGCHandle storeHandle = NewScriptingGCHandlePinned(store);
    constexpr size_t kCount = 64;
    ScriptingArrayPtr items = NewScriptingArray(mono_get_object_class(), kCount);
    mono_field_set_value(store, Field(storeClass, "items"), items);
    // Promote the store and its array to the old generation.
    CallStatic("Garbage", "Collect");
    items = nullptr;
    // The array has no handle of its own and may have moved during the collection, so its address
    // is fetched again from the store.
    mono_field_get_value(store, Field(storeClass, "items"), &items);

    for (size_t i = 0; i < kCount; ++i)
        SetScriptingArrayObjectElement(
            items, i,
            reinterpret_cast<ScriptingObjectPtr>(NewScriptingString(("item " + std::to_string(i)).c_str())));
    SetScriptingFieldObject(Field(storeClass, "field"), ScriptingFieldHolder{true, store},
                            reinterpret_cast<ScriptingObjectPtr>(NewScriptingString("field value")));
    int churn = 200000;
    void* arguments[] = {&churn};
    // Allocates between the stores and the checks, so that memory wrongly taken for free is likely
    // to be reused and the texts below would differ.
    CallStatic("Garbage", "Churn", arguments);
    CallStatic("Garbage", "Collect");

    EXPECT_EQ(ScriptingGCHandleGetTarget(storeHandle), store);
    for (size_t i = 0; i < kCount; ++i)
        EXPECT_EQ(ToStd(ScriptingArrayGetObjectElement(items, i)), "item " + std::to_string(i));
    ScriptingObjectPtr field = nullptr;
    mono_field_get_value(store, Field(storeClass, "field"), &field);
    EXPECT_EQ(ToStd(field), "field value");
    FreeScriptingGCHandle(storeHandle);
    // A freed handle resolves to null and no longer gives the old target, although the store may
    // still exist.
    EXPECT_EQ(ScriptingGCHandleGetTarget(storeHandle), nullptr);
}

TEST(ScriptingClasses, QueriesOfClassesFieldsAndMethods)
{
    MonoManager& manager = StartRuntimeAndLoadAssemblies();
    ScriptingClassPtr derived = TestClass("Derived");
    ScriptingClassPtr base = TestClass("Base");
    EXPECT_STREQ(ScriptingClassGetName(derived), "Derived");
    EXPECT_STREQ(ScriptingClassGetNamespace(derived), "VexelTests");
    EXPECT_STREQ(ScriptingClassGetAssemblyName(derived), "GameScripts");
    EXPECT_EQ(ScriptingClassGetParent(derived), base);
    EXPECT_TRUE(ScriptingClassIsSubclassOf(derived, base));
    EXPECT_FALSE(ScriptingClassIsSubclassOf(base, derived));
    // Interfaces count too: string does not derive from IEnumerable, it implements it.
    EXPECT_TRUE(ScriptingClassIsSubclassOf(mono_get_string_class(),
                                           manager.FindClass("System.Collections", "IEnumerable")));
    EXPECT_TRUE(ScriptingClassIsEnum(manager.FindClass("System", "DayOfWeek")));
    EXPECT_FALSE(ScriptingClassIsEnum(base));
    EXPECT_EQ(ScriptingFieldGetClass(Field(TestClass("Holder"), "field")), TestClass("Inner"));

    EXPECT_EQ(ScriptingClassToSystemType(nullptr), nullptr);
    ScriptingSystemTypeObjectPtr systemType = ScriptingClassToSystemType(derived);
    ASSERT_NE(systemType, nullptr);
    // Converting to a System.Type object and back must end at the same class pointer.
    EXPECT_EQ(ScriptingTypeFromSystemType(systemType, manager.GetTypeRegistry()), derived);
    EXPECT_EQ(ScriptingTypeFromSystemType(nullptr, manager.GetTypeRegistry()), nullptr);

    ScriptingClassPtr coreList =
        mono_class_from_name(mono_get_corlib(), "System.Collections.Generic", "List`1");
    EXPECT_TRUE(IsGenericListClass(coreList));
    // The name alone is not enough: a fixture class also called List`1 is refused.
    EXPECT_FALSE(IsGenericListClass(TestClass("List`1")));
    ScriptingFieldPtr items = GetGenericListItemsField(coreList);
    ASSERT_NE(items, nullptr);
    EXPECT_STREQ(mono_field_get_name(items), "_items");
    EXPECT_EQ(GetGenericListItemsField(base), nullptr);
    // The low three bits of the field attributes hold the access level, and 6 means public. 0x16
    // is 0x10 for static plus 6, so masking with 7 still gives 6, while 1 is private.
    EXPECT_TRUE(FieldAttrsArePublic(6));
    EXPECT_TRUE(FieldAttrsArePublic(0x16));
    EXPECT_FALSE(FieldAttrsArePublic(1));

    ScriptingMethodRegistry& methods = manager.GetMethodRegistry();
    ScriptingMethodPtr virtualMethod = methods.GetMethod(base, "Virtual");
    ASSERT_NE(virtualMethod, nullptr);
    EXPECT_STREQ(ScriptingMethodGetName(virtualMethod), "Virtual");
    EXPECT_EQ(ScriptingMethodGetArgumentCount(virtualMethod), 0);
    EXPECT_TRUE(ScriptingMethodIsInstance(virtualMethod));
    EXPECT_EQ(ScriptingMethodGetReturnClass(virtualMethod), mono_get_int32_class());
    EXPECT_EQ(ScriptingMethodGetFirstArgumentType(virtualMethod, manager.GetTypeRegistry()), nullptr);
    // Looks up by the object's actual class: the method comes from Base, the instance is a
    // Derived, and the result has to belong to Derived.
    ScriptingMethodPtr override =
        ScriptingObjectGetVirtualMethod(NewScriptingObject(derived), virtualMethod, methods);
    ASSERT_NE(override, nullptr);
    EXPECT_EQ(mono_method_get_class(override->monoMethod), derived);
    // The flag confines the search to Derived, so the overload found must be its own, with an
    // integer parameter.
    ScriptingMethodPtr withInt =
        methods.GetMethod(derived, "Overloaded", kScriptingMethodDontSearchBaseClasses);
    ASSERT_NE(withInt, nullptr);
    EXPECT_EQ(ScriptingMethodGetFirstArgumentType(withInt, manager.GetTypeRegistry()),
              mono_get_int32_class());

    dynamic_array<ScriptingMethodPtr> own(kMemTempAlloc);
    ScriptingClassGetMethods(derived, methods, own);
    std::vector<std::string> names;
    for (ScriptingMethodPtr method : own)
        names.push_back(ScriptingMethodGetName(method));
    // The comparison is exact in content and order. Methods that are only inherited are absent,
    // while the constructor is listed like any other method.
    EXPECT_EQ(names, (std::vector<std::string>{".ctor", "Overloaded", "Virtual"}));

    ScriptingClassPtr serializeField = EngineClass("SerializeField");
    EXPECT_FALSE(ScriptingClassHasAttribute(derived, serializeField));
}
