/*
 * Checks that a cached reference holds either an instance ID or an object's address in one word,
 * and how resolving moves it from the first to the second or to null.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Objects/CachedObjectReference.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/PersistentManagerHooks.h"
#include "Runtime/Core/Objects/Testing/TestObject.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"

namespace
{
TEST(CachedObjectReference, IsOneAddressSizedWord)
{
    static_assert(sizeof(CachedObjectReference) == sizeof(void*));
    CachedObjectReference empty;
    EXPECT_TRUE(empty.IsNull());
    EXPECT_EQ(nullptr, empty.Resolve());
    EXPECT_EQ(0, empty.GetInstanceID());
}

TEST(CachedObjectReference, AnInstanceIDIsResolvedOnceAndTheAddressStoredBack)
{
    TestObject* object = TestObject::Create();
    const int32_t instanceID = object->GetInstanceID();
    // Run-time IDs are negative, so this object is found among the live ones, not loaded.
    ASSERT_LT(instanceID, 0);

    CachedObjectReference reference;
    reference.SetInstanceID(instanceID);
    EXPECT_FALSE(reference.IsResolved());
    EXPECT_EQ(instanceID, reference.GetInstanceID());
    EXPECT_EQ(object, reference.Resolve());
    EXPECT_TRUE(reference.IsResolved());
    // The ID now comes from the object, and must equal the one stored before.
    EXPECT_EQ(instanceID, reference.GetInstanceID());
    DeleteObject(object);
}

TEST(CachedObjectReference, ALoadableObjectIsLoadedAndAMissingOneBecomesNull)
{
    // Static, because the hook is a plain function pointer and its lambda cannot capture a local.
    static TestObject loaded(kMemBaseObject);
    ScopedHookOverride persistentManager(PersistentManagerHooks{
        .loadObject = [](int32_t instanceID) -> Object* { return instanceID == 60002 ? &loaded : nullptr; }});

    CachedObjectReference loadable;
    loadable.SetInstanceID(60002);
    EXPECT_EQ(&loaded, loadable.Resolve());
    CachedObjectReference missing;
    // The hook answers null for this ID, and the reference then forgets it.
    missing.SetInstanceID(60004);
    EXPECT_EQ(nullptr, missing.Resolve());
    EXPECT_TRUE(missing.IsNull());
}
} // namespace
