#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Internal/InstanceIDMapInternal.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Tests/Support/TestObject.h"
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
