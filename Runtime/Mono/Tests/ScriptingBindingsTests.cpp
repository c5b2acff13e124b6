/*
 * Checks the conversions between managed wrappers and native objects, between class arrays and
 * native vectors, and from tagged reference words to objects. The fixtures create native objects
 * with a chosen class ID, stand in for loading from disk, and build wrappers whose instance ID and
 * cached pointer are set independently. StartWithFiles must run first in a test, as it registers
 * the internal calls, starts the runtime and then installs the loading hook. Conversions that
 * raise are driven from script, where the managed side catches the exception and returns it as
 * text.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/PersistentManagerHooks.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/Tests/MonoTestHarness.h"

using namespace monotest;

namespace
{
// A native object of any class ID.
class NativeObject : public Object
{
public:
    NativeObject(MemoryLabel label, int32_t classID) : Object(label), m_ClassID(classID) {}
    int32_t GetClassID() const override { return m_ClassID; }

    // Memory comes from the engine's allocator and the object is registered under a fresh instance
    // ID, so lookups by ID can find it. The test that creates it must end it with DeleteObject.
    template <class T = NativeObject> static T* Create(int32_t classID)
    {
        T* object = VEXEL_NEW(T, kMemBaseObject, kMemBaseObject, classID);
        object->AllocateAndRegisterInstanceID();
        return object;
    }

private:
    // Held per object rather than per C++ type, which lets a test build a Texture that reports
    // itself as a Material.
    int32_t m_ClassID;
};

// The native class that the bindings convert texture wrappers to.
class Texture : public NativeObject
{
public:
    using NativeObject::NativeObject;
};

// What a file would hold: object 2000 is a Texture2D, 2002 a Material.
Object* LoadFromFile(int32_t instanceID)
{
    // An ID other than these two ends as -1 and then as null, which is how 2004 comes to be an
    // object that does not exist.
    const int32_t classID = instanceID == 2000   ? ClassID::Texture2D
                            : instanceID == 2002 ? ClassID::Material
                                                 : -1;
    if (classID < 0)
        return nullptr;
    // The C++ type has to agree with the class ID, because a conversion that passes the class test
    // hands the object out as a Texture.
    NativeObject* object = classID == ClassID::Texture2D
                               ? VEXEL_NEW(Texture, kMemBaseObject, kMemBaseObject, classID)
                               : VEXEL_NEW(NativeObject, kMemBaseObject, kMemBaseObject, classID);
    // The object takes the requested ID instead of a newly allocated one, and it must have it
    // before it goes into the map, which is keyed by that ID. The insertion is made under the
    // map's lock.
    object->SetInstanceID(instanceID);
    LockInstanceIDMap();
    object->InsertIntoInstanceIDMap();
    UnlockInstanceIDMap();
    return object;
}

// Fills in only the managed side; the native object is not told of the wrapper. That allows
// combinations such as ID 0 with a valid pointer.
ScriptingObjectPtr Wrapper(const char* className, int32_t instanceID, void* cachedPtr)
{
    ScriptingObjectPtr wrapper = NewScriptingObject(EngineClass(className));
    ScriptingObjectSetInstanceID(wrapper, instanceID);
    ScriptingObjectSetCachedPointer(wrapper, cachedPtr);
    return wrapper;
}

// The result is used without a null test because the raising form leaves with a managed exception
// instead of returning null.
int ConvertOrRaise(ScriptingObjectPtr wrapper)
{
    return ScriptingObjectToNativeOrRaise<Object>(wrapper)->GetInstanceID();
}

// The defaults make the conversion visible: -1 would remain in a field that was not filled, and
// extra has no managed counterpart, so it stays 5.
struct NativeElement
{
    int number = -1;
    float weight = -1.0f;
    int extra = 5;
};

// Overlaid on the raw fields of a managed Element, so the order and types here must match that
// class.
struct ManagedElement
{
    int32_t number;
    float weight;
};

// Counts runs of the element callback in the latest conversion, so a test can tell whether a
// failure came before or after elements were converted.
int g_ConvertedElements = 0;

int ArrayToVector(ScriptingArrayPtr elements)
{
    // Static because a raise does not run destructors: a local vector would not be released when a
    // null element raises. It therefore survives between calls, and the conversion has to replace
    // the old contents.
    static dynamic_array<NativeElement> vector(kMemTempAlloc);
    g_ConvertedElements = 0;
    ScriptingClassArrayToVector<NativeElement>(elements, vector,
                                               [](const void* fields, NativeElement& native)
                                               {
                                                   const ManagedElement& managed =
                                                       *static_cast<const ManagedElement*>(fields);
                                                   native.number = managed.number;
                                                   native.weight = managed.weight;
                                                   ++g_ConvertedElements;
                                               });
    int sum = 0;
    for (const NativeElement& element : vector)
        sum += element.number + element.extra;
    return sum;
}

const ScriptingClassCalls kBindings("VexelTests.Bindings");

const ScriptingInternalCall kBindingCalls[] = {
    kBindings.Call("ConvertOrRaise", &ConvertOrRaise),
    kBindings.Call("ArrayToVector", &ArrayToVector),
};

// The hook override is static so that it stays in place after this function returns, for the rest
// of the test.
void StartWithFiles()
{
    AddScriptingInternalCalls(kBindingCalls);
    StartRuntimeAndLoadAssemblies();
    // For the process's one test.
    static ScopedHookOverride persistentManager(PersistentManagerHooks{.loadObject = &LoadFromFile});
}
} // namespace

// Names the class that the class test compares against. Texture2D objects pass as textures and
// Materials do not. The specialisation has to stand outside the unnamed namespace and before the
// first conversion to Texture.
template <> struct ScriptingNativeClassID<Texture> : ScriptingNativeClassIDValue<ClassID::Texture>
{
};

TEST(ScriptingBindings, WrappersToNativeObjects)
{
    StartWithFiles();
    Texture* texture = NativeObject::Create<Texture>(ClassID::Texture2D);
    NativeObject* material = NativeObject::Create(ClassID::Material);
    // A texture object whose class ID fails the class test.
    Texture* mislabelled = NativeObject::Create<Texture>(ClassID::Material);

    // A null wrapper converts to null in both forms; neither raises.
    EXPECT_EQ(ScriptingObjectToNative<Object>(nullptr), nullptr);
    EXPECT_EQ(ScriptingObjectToNativeCachedFirst<Object>(nullptr), nullptr);
    // Instance ID 0: no object, unless the cached-first form finds a pointer.
    EXPECT_EQ(ScriptingObjectToNative<Object>(Wrapper("Texture", 0, nullptr)), nullptr);
    EXPECT_EQ(ScriptingObjectToNativeCachedFirst<Object>(Wrapper("Texture", 0, nullptr)), nullptr);
    // The plain form looks at the ID first and stops at 0 even though a pointer is present; the
    // cached-first form below returns that pointer.
    EXPECT_EQ(ScriptingObjectToNative<Object>(Wrapper("Texture", 0, texture)), nullptr);
    EXPECT_EQ(ScriptingObjectToNativeCachedFirst<Object>(Wrapper("Texture", 0, texture)), texture);
    // The cached pointer is trusted without a class test.
    EXPECT_EQ(ScriptingObjectToNative<Texture>(Wrapper("Texture", mislabelled->GetInstanceID(), mislabelled)),
              mislabelled);
    // The same object without the pointer is reached through its ID, and there its Material class
    // ID fails the test for Texture.
    EXPECT_EQ(ScriptingObjectToNative<Texture>(Wrapper("Texture", mislabelled->GetInstanceID(), nullptr)),
              nullptr);
    // Through the instance ID with the class test.
    EXPECT_EQ(ScriptingObjectToNative<Texture>(Wrapper("Texture", texture->GetInstanceID(), nullptr)),
              texture);
    EXPECT_EQ(ScriptingObjectToNative<Texture>(Wrapper("Texture", material->GetInstanceID(), nullptr)),
              nullptr);
    EXPECT_EQ(
        ScriptingObjectToNativeCachedFirst<Texture>(Wrapper("Texture", material->GetInstanceID(), nullptr)),
        nullptr);
    // The test is against the requested native type, not the wrapper's managed class, so a Texture
    // wrapper can yield a Material when Object is asked for.
    EXPECT_EQ(ScriptingObjectToNative<Object>(Wrapper("Texture", material->GetInstanceID(), nullptr)),
              material);

    // Objects on disk are loaded by their ID and class-tested.
    Object* loaded = ScriptingObjectToNative<Texture>(Wrapper("Texture", 2000, nullptr));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetInstanceID(), 2000);
    // The loaded object is registered under its ID, so a later lookup finds this same object.
    EXPECT_EQ(FindObjectInInstanceIDMap(2000), loaded);
    // 2002 does load, but as a Material, so the class test turns it down. 2004 has nothing to
    // load.
    EXPECT_EQ(ScriptingObjectToNative<Texture>(Wrapper("Texture", 2002, nullptr)), nullptr);
    EXPECT_EQ(ScriptingObjectToNative<Object>(Wrapper("Texture", 2004, nullptr)), nullptr);

    // A destroyed object: its wrapper keeps the ID but lost the pointer.
    const int32_t destroyedID = texture->GetInstanceID();
    // The ID was read beforehand because the object cannot be asked for it after this call.
    DeleteObject(texture);
    EXPECT_EQ(ScriptingObjectToNative<Texture>(Wrapper("Texture", destroyedID, nullptr)), nullptr);

    // 99 is neither of the expected results, so both writes show: a wrapper stores its ID and a
    // null wrapper stores 0.
    int32_t reference = 99;
    ScriptingObjectToPPtr<Texture>(reference, Wrapper("Texture", 2000, nullptr));
    EXPECT_EQ(reference, 2000);
    ScriptingObjectToPPtr<Texture>(reference, nullptr);
    EXPECT_EQ(reference, 0);
    EXPECT_EQ(DereferencePPtr<Object>(0), nullptr);
    EXPECT_EQ(DereferencePPtr<Object>(material->GetInstanceID()), material);
    DeleteObject(material);
    DeleteObject(mislabelled);
    DeleteObject(loaded);
}

TEST(ScriptingBindings, BoundWrappersLoseTheirPointerWithTheObject)
{
    StartWithFiles();
    NativeObject* object = NativeObject::Create(ClassID::GameObject);
    ScriptingObjectPtr wrapper = Wrapper("GameObject", object->GetInstanceID(), nullptr);
    // The two directions are set separately: the object reaches its wrapper through a GC handle,
    // and the wrapper reaches the object through the cached pointer.
    object->SetCachedScriptingObject(reinterpret_cast<ScriptingObject*>(wrapper));
    ScriptingObjectSetCachedPointer(wrapper, object);
    EXPECT_NE(object->GetScriptingGCHandle(), 0u);
    EXPECT_EQ(ScriptingGCHandleGetTarget(object->GetScriptingGCHandle()), wrapper);
    EXPECT_EQ(ScriptingObjectToNative<Object>(wrapper), object);
    const int32_t instanceID = object->GetInstanceID();
    DeleteObject(object);
    // Deleting the object clears the pointer in its wrapper, which would otherwise dangle. The ID
    // stays, so the next conversion searches by ID and finds nothing.
    EXPECT_EQ(ScriptingObjectGetCachedPtr(wrapper), nullptr);
    EXPECT_EQ(ScriptingObjectGetInstanceID(wrapper), instanceID);
    EXPECT_EQ(ScriptingObjectToNative<Object>(wrapper), nullptr);
}

TEST(ScriptingBindings, TheRaisingFormRaisesAnEmptyNullReference)
{
    StartWithFiles();
    NativeObject* object = NativeObject::Create(ClassID::GameObject);
    struct Case
    {
        ScriptingObjectPtr wrapper;
        std::string expected;
    };
    // An ID that resolves to no object and a null wrapper raise the same exception, with nothing
    // after the bar where the message would be.
    const Case cases[] = {
        {Wrapper("GameObject", object->GetInstanceID(), nullptr),
         "converted " + std::to_string(object->GetInstanceID())},
        {Wrapper("GameObject", -424242, nullptr), "NullReferenceException|"},
        {nullptr, "NullReferenceException|"},
    };
    for (const Case& c : cases)
    {
        void* arguments[] = {c.wrapper};
        EXPECT_EQ(ToStd(CallStatic("Bindings", "CatchConvert", arguments)), c.expected);
    }
    DeleteObject(object);
}

TEST(ScriptingBindings, ClassArraysToVectorsAndBack)
{
    StartWithFiles();
    ScriptingClassPtr elementClass = TestClass("Element");
    dynamic_array<NativeElement> natives(kMemTempAlloc);
    // Gives the pairs 10 and 0.5, 20 and 1.0, 30 and 1.5. The halves are exact in a float, so they
    // can be compared for equality.
    for (int i = 1; i <= 3; ++i)
    {
        NativeElement element;
        element.number = i * 10;
        element.weight = static_cast<float>(i) / 2.0f;
        natives.push_back(element);
    }
    // The extra field is not copied, so an element that makes the round trip comes back with the
    // default 5.
    auto toManaged = [](const NativeElement& native, void* fields)
    {
        ManagedElement& managed = *static_cast<ManagedElement*>(fields);
        managed.number = native.number;
        managed.weight = native.weight;
    };
    ScriptingArrayPtr array = VectorToScriptingClassArray<NativeElement>(natives, elementClass, toManaged);
    ASSERT_EQ(GetScriptingArrayLength(array), 3u);
    MonoClassField* weight = mono_class_get_field_from_name(elementClass, "weight");
    float managedWeight = 0.0f;
    // Reads the third element through Mono's own field access, which checks the copy independently
    // of the ManagedElement layout: 3 / 2 = 1.5.
    mono_field_get_value(ScriptingArrayGetObjectElement(array, 2), weight, &managedWeight);
    EXPECT_EQ(managedWeight, 1.5f);

    void* arguments[] = {array};
    // 10 + 20 + 30 and the default of the native-only field.
    EXPECT_EQ(ToStd(CallStatic("Bindings", "CatchArrayToVector", arguments)), "converted 75");
    EXPECT_EQ(g_ConvertedElements, 3);
    // A null array counts as empty rather than raising, and the three elements of the call before
    // do not linger in the static vector.
    void* none[] = {nullptr};
    EXPECT_EQ(ToStd(CallStatic("Bindings", "CatchArrayToVector", none)), "converted 0");

    // Two valid elements come before the null one, yet no callback runs: the null is noticed
    // before any element is converted.
    SetScriptingArrayObjectElement(array, 2, nullptr);
    EXPECT_EQ(ToStd(CallStatic("Bindings", "CatchArrayToVector", arguments)),
              "NullReferenceException|(null)");
    EXPECT_EQ(g_ConvertedElements, 0);

    dynamic_array<NativeElement> empty(kMemTempAlloc);
    // An empty vector becomes an array of length 0, not a null reference.
    ScriptingArrayPtr emptyArray = VectorToScriptingClassArray<NativeElement>(empty, elementClass, toManaged);
    ASSERT_NE(emptyArray, nullptr);
    EXPECT_EQ(GetScriptingArrayLength(emptyArray), 0u);
}

TEST(ScriptingBindings, TaggedReferencesResolveOnce)
{
    StartWithFiles();
    NativeObject* object = NativeObject::Create(ClassID::GameObject);
    // The word first carries a tagged instance ID. Resolving replaces it in place with the plain
    // object pointer, so the second call starts from a pointer and returns the same object.
    uintptr_t word = MakeTaggedReference(object->GetInstanceID());
    EXPECT_EQ(ResolveTaggedReference<Object>(word), object);
    EXPECT_EQ(word, reinterpret_cast<uintptr_t>(object));
    EXPECT_EQ(ResolveTaggedReference<Object>(word), object);
    // A reference that cannot be resolved is overwritten with 0, so the word then reads as a plain
    // null.
    uintptr_t missing = MakeTaggedReference(-777776);
    EXPECT_EQ(ResolveTaggedReference<Object>(missing), nullptr);
    EXPECT_EQ(missing, 0u);
    // Resolving can also load: 2000 is not in memory yet and comes from LoadFromFile.
    uintptr_t onDisk = MakeTaggedReference(2000);
    Object* loaded = ResolveTaggedReference<Object>(onDisk);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetInstanceID(), 2000);
    DeleteObject(object);
    DeleteObject(loaded);
}
