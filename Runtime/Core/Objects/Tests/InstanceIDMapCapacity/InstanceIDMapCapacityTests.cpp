#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Internal/InstanceIDMapInternal.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Testing/TestObject.h"
#include "Runtime/Core/Testing/LogCapture.h"

namespace
{
TEST(InstanceIDMapCapacity, FitsHalfItsBucketsThenDoublesAndShrinksToNoLessThan32)
{
    ASSERT_EQ(131072u, GetInstanceIDMapBucketCount());
    ASSERT_EQ(0u, GetInstanceIDMapSize());

    std::vector<Object*> objects;
    for (int32_t i = 0; i < 65536; ++i)
    {
        objects.push_back(TestObject::Create());
        ASSERT_EQ(131072u, GetInstanceIDMapBucketCount()) << "rehashed at object " << i;
    }
    EXPECT_EQ(65536u, GetInstanceIDMapSize());

    objects.push_back(TestObject::Create());
    EXPECT_EQ(262144u, GetInstanceIDMapBucketCount());

    while (objects.size() > 10)
    {
        DeleteObject(objects.back());
        objects.pop_back();
    }
    // Deleting alone never rehashes; the next insertion shrinks.
    EXPECT_EQ(262144u, GetInstanceIDMapBucketCount());
    objects.push_back(TestObject::Create());
    EXPECT_EQ(32u, GetInstanceIDMapBucketCount());
    for (Object* object : objects)
        EXPECT_EQ(object, InstanceIDToObject(object->GetInstanceID()));

    for (Object* object : objects)
        DeleteObject(object);
    objects.clear();
    objects.push_back(TestObject::Create());
    EXPECT_EQ(32u, GetInstanceIDMapBucketCount());
    DeleteObject(objects.back());
}

// Creates count objects and reports whether any of their insertions built a table.
bool CreateBuildsATable(std::vector<Object*>& objects, int32_t count)
{
    const uint32_t builds = GetInstanceIDMapTableBuilds();
    for (int32_t i = 0; i < count; ++i)
        objects.push_back(TestObject::Create());
    return GetInstanceIDMapTableBuilds() != builds;
}

void DeleteAllBut(std::vector<Object*>& objects, size_t kept)
{
    while (objects.size() > kept)
    {
        DeleteObject(objects.back());
        objects.pop_back();
    }
}

TEST(InstanceIDMapCapacity, ReservedRoomTakesItsInsertionsWithoutBuildingATable)
{
    std::vector<Object*> objects;
    const size_t startBuckets = GetInstanceIDMapBucketCount();

    // Growth: the doubling happens in the reservation; room that is still there costs
    // nothing.
    const int32_t half = static_cast<int32_t>(startBuckets / 2);
    ReserveInstanceIDMap(startBuckets);
    EXPECT_EQ(startBuckets * 2, GetInstanceIDMapBucketCount());
    EXPECT_FALSE(CreateBuildsATable(objects, half));
    uint32_t builds = GetInstanceIDMapTableBuilds();
    ReserveInstanceIDMap(startBuckets / 2);
    EXPECT_EQ(builds, GetInstanceIDMapTableBuilds());
    EXPECT_FALSE(CreateBuildsATable(objects, half));

    // 60,000 live in 131,072 buckets, then 30,000 erased: the erased entries could fill the
    // room for 30,000 more, so the table is rebuilt now, at its size.
    DeleteAllBut(objects, 0);
    ReserveInstanceIDMap(60000);
    ASSERT_FALSE(CreateBuildsATable(objects, 60000));
    ASSERT_EQ(131072u, GetInstanceIDMapBucketCount());
    DeleteAllBut(objects, 30000);
    builds = GetInstanceIDMapTableBuilds();
    ReserveInstanceIDMap(30000);
    EXPECT_EQ(builds + 1, GetInstanceIDMapTableBuilds());
    EXPECT_EQ(131072u, GetInstanceIDMapBucketCount());
    EXPECT_FALSE(CreateBuildsATable(objects, 30000));

    // Erased down to 100 live: the next insertion would shrink the map and the insertions
    // would grow it again; the table is built once at the size they need.
    DeleteAllBut(objects, 100);
    ReserveInstanceIDMap(20000);
    EXPECT_EQ(65536u, GetInstanceIDMapBucketCount());
    EXPECT_FALSE(CreateBuildsATable(objects, 20000));

    for (Object* object : objects)
        ASSERT_EQ(object, InstanceIDToObject(object->GetInstanceID()));
    EXPECT_EQ(objects.size(), GetInstanceIDMapSize());
    DeleteAllBut(objects, 0);
}

TEST(InstanceIDMapCapacity, TheReservedKeysAreNeverEntered)
{
    LogCapture capture;
    for (int32_t reserved : {kInstanceIDMapEmptyKey, kInstanceIDMapDeletedKey})
    {
        TestObject* object = TestObject::MakeUnregistered();
        object->SetInstanceID(reserved);
        AddToInstanceIDMapLocked(object);
        EXPECT_EQ(nullptr, InstanceIDToObject(reserved));
        EXPECT_EQ(0u, GetInstanceIDMapSize());
        DeleteObject(object);
    }
    EXPECT_EQ(2u, capture.Texts().size());
}
} // namespace
