/*
 * Checks that live objects can be collected from the instance ID map by base class, either as a
 * plain count or into an array. Three objects take runtime IDs and one a fixed positive ID, which
 * makes the sorted order predictable. The totals hold only if no other test left objects in the
 * map.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Testing/TestObject.h"

namespace
{
TEST(DerivedObjects, CollectedByClassDerivationAndSortedOnRequest)
{
    TestObject* transform = TestObject::Create(ClassID::Transform);
    TestObject* camera = TestObject::Create(ClassID::Camera);
    TestObject* material = TestObject::Create(ClassID::Material);
    TestObject* loaded = TestObject::MakeUnregistered(ClassID::Light);
    // The ID comes first because the map files the object under it.
    loaded->SetInstanceID(50002);
    loaded->CacheClassID();
    AddToInstanceIDMapLocked(loaded);

    // Without an output array the call only counts. Material is not a Component, so 3 of the 4
    // match.
    EXPECT_EQ(3, FindAllDerivedObjectIDs(ClassID::Component, nullptr, false));
    EXPECT_EQ(2, FindAllDerivedObjects(ClassID::Behaviour, nullptr, false));

    dynamic_array<int32_t> ids(kMemTempAlloc);
    EXPECT_EQ(3, FindAllDerivedObjectIDs(ClassID::Component, &ids, true));
    // Runtime IDs count down, so the camera, made after the transform, sorts before it; the fixed
    // ID comes last.
    EXPECT_EQ((std::vector<int32_t>{camera->GetInstanceID(), transform->GetInstanceID(), 50002}),
              std::vector<int32_t>(ids.begin(), ids.end()));

    dynamic_array<Object*> objects(kMemTempAlloc);
    EXPECT_EQ(4, FindAllDerivedObjects(ClassID::Object, &objects, true));
    // Objects are sorted by instance ID too, not by address: the material was the last to take a
    // runtime ID and leads.
    EXPECT_EQ((std::vector<Object*>{material, camera, transform, loaded}),
              std::vector<Object*>(objects.begin(), objects.end()));

    for (Object* object : {static_cast<Object*>(transform), static_cast<Object*>(camera),
                           static_cast<Object*>(material), static_cast<Object*>(loaded)})
        DeleteObject(object);
}
} // namespace
