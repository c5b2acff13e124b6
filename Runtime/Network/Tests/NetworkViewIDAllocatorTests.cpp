/*
 * Checks how an allocator hands out view IDs from numbered batches. Batch n of size s covers the
 * IDs n * s to n * s + s - 1; allocation uses up the added batches in turn, and the number of
 * batches to request follows from the IDs left and the requests under way. The same arithmetic, ID
 * / size, finds the owner of an allocated ID. Reset comes first in each test, with the batch size
 * and the wanted stock as its first two arguments.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Network/NetworkViewIDAllocator.h"

TEST(NetworkViewIDAllocator, TheServersFirstBatchSkipsZero)
{
    NetworkViewIDAllocator allocator;
    allocator.Reset(50, 100, 0, 0);
    ASSERT_TRUE(allocator.AddServerBatch(0));
    // Batch 0 covers 0 to 49 but 0 is skipped, so 49 are left; the 51 missing from 100 round up to
    // two batches of 50.
    EXPECT_EQ(allocator.BatchesToRequest(), 2u);
    EXPECT_EQ(allocator.AllocateViewID(), NetworkViewID::Allocated(1));
    EXPECT_EQ(allocator.AllocateViewID(), NetworkViewID::Allocated(2));
    // 47 left of the batch, 100 wanted: still two batches short.
    EXPECT_EQ(allocator.BatchesToRequest(), 2u);
    // A requested batch counts as if it were here: 47 + 50 is 3 short of 100, which takes one more
    // batch.
    allocator.AddRequestedBatches(1);
    EXPECT_EQ(allocator.BatchesToRequest(), 1u);
}

TEST(NetworkViewIDAllocator, EmptiedRangesGiveWayToTheNext)
{
    NetworkViewIDAllocator allocator;
    // With a batch size of 1 the batch number is the ID itself.
    allocator.Reset(1, 0, 0, 5);
    allocator.AddOwnBatch(7);
    allocator.AddOwnBatch(9);
    EXPECT_EQ(allocator.AllocateViewID(), NetworkViewID::Allocated(7));
    EXPECT_EQ(allocator.AllocateViewID(), NetworkViewID::Allocated(9));
    EXPECT_EQ(allocator.AllocateViewID(), NetworkViewID::Unassigned());
}

TEST(NetworkViewIDAllocator, RequestedBatchesCountDownToZeroOnly)
{
    NetworkViewIDAllocator allocator;
    allocator.Reset(50, 100, 0, 0);
    allocator.AddOwnBatch(1);
    // Nothing is outstanding, so the unsigned count has to stay at 0 and not wrap.
    allocator.ReceivedRequestedBatch();
    EXPECT_EQ(allocator.GetRequestedBatches(), 0u);
    allocator.AddRequestedBatches(1);
    EXPECT_EQ(allocator.BatchesToRequest(), 0u);
    // This lowers the outstanding count but adds no IDs: 50 of the 100 are left, so one batch is
    // wanted again.
    allocator.ReceivedRequestedBatch();
    EXPECT_EQ(allocator.BatchesToRequest(), 1u);
}

TEST(NetworkViewIDAllocator, OwnersOnTheServerAndOnAClient)
{
    NetworkViewIDAllocator server;
    server.Reset(50, 100, 0, 0);
    EXPECT_EQ(server.AddBatchOwner(0), 0);
    EXPECT_EQ(server.AddBatchOwner(1), 1);
    struct Case
    {
        NetworkViewID id;
        int32_t owner;
    };
    // 60 / 50 is batch 1, owned by player 1; 120 / 50 is batch 2, which has no owner yet. A scene
    // ID belongs to no batch, so its number is not divided.
    for (const Case& c : {Case{NetworkViewID::Allocated(60), 1}, Case{NetworkViewID::Allocated(120), -1},
                          Case{NetworkViewID::Scene(60), 0}})
        EXPECT_EQ(server.FindOwner(c.id), c.owner) << c.id.ToString().c_str();

    NetworkViewIDAllocator client;
    client.Reset(50, 100, 2, 4);
    client.AddOwnBatch(3);
    // A client knows its own batches only: 160 / 50 is batch 3, its own, giving 4. The others fall
    // back to the third argument of Reset.
    for (const Case& c : {Case{NetworkViewID::Allocated(160), 4}, Case{NetworkViewID::Allocated(10), 2},
                          Case{NetworkViewID::Scene(160), 2}})
        EXPECT_EQ(client.FindOwner(c.id), c.owner) << c.id.ToString().c_str();
}

TEST(NetworkViewIDAllocator, BatchesPastTheLargestViewIDAreRefused)
{
    LogCapture log;
    NetworkViewIDAllocator allocator;
    allocator.Reset(50, 100, 0, 0);
    // 10737418 * 50 + 49 = 536870949 passes 536870911; the batch before ends at 536870899.
    EXPECT_TRUE(allocator.AddOwnBatch(10737417));
    EXPECT_FALSE(allocator.AddOwnBatch(10737418));
    EXPECT_FALSE(allocator.AddServerBatch(0xFFFFFFFFu));
    EXPECT_EQ(log.Count("View ID batch 10737418 of size 50 passes the largest view ID 536870911."), 1);
    // The refused batches left no range behind: the first ID is 10737417 * 50.
    EXPECT_EQ(allocator.AllocateViewID(), NetworkViewID::Allocated(536870850));
}

TEST(NetworkViewIDAllocator, BatchSizeZeroAsksForNothing)
{
    LogCapture log;
    NetworkViewIDAllocator allocator;
    allocator.Reset(0, 100, 3, 1);
    // A size of 0 can't be divided by, so each query needs an answer that does without the batch
    // arithmetic.
    EXPECT_EQ(allocator.BatchesToRequest(), 0u);
    EXPECT_EQ(allocator.FindOwner(NetworkViewID::Allocated(10)), 3);
    EXPECT_FALSE(allocator.AddServerBatch(0));
    EXPECT_EQ(allocator.AddBatchOwner(1), -1);
    EXPECT_EQ(allocator.AllocateViewID(), NetworkViewID::Unassigned());
}
