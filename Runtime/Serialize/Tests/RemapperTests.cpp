/*
 * Drives a Remapper through assigning, looking up and removing instance IDs for pairs of path
 * index and local ID. The first test runs a table of steps against one Remapper, so each expected
 * ID depends on the rows above it and rows can't be reordered or dropped alone. The second test
 * starts afresh and checks that removal, by ID or by whole file, drops a mapping in both
 * directions.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Serialize/Remapper.h"

namespace
{
// One step against a Remapper shared by the rows of a table.
struct RemapperStep
{
    const char* what;
    enum Kind
    {
        kToInstanceID,
        kToFile,
        kRaiseCounter,
        kSetRange,
        kClearRange,
    } kind;
    // For kSetRange this is the file that owns the range.
    int32_t pathIndex;
    int32_t localID;
    // The expected result for kToInstanceID, the input for kToFile, the new highest ID for
    // kRaiseCounter and the first ID of the range for kSetRange.
    int32_t instanceID;
    // Only the kToFile rows compare this.
    bool found;
};
} // namespace

TEST(Remapper, EdgeCases)
{
    using S = RemapperStep;
    // New pairs get the highest ID plus 2: 2, 4, then 10002 after the raise to 10000. Inside a
    // range the ID is the first ID plus twice the local ID, so on file 3 local ID 4 gives 10004 +
    // 2 * 4 = 10012. Setting a range doesn't move the counter, which is why file 4 still gets
    // 10004. Twice 1929379840 doesn't fit in a signed 32-bit integer, so that row must be mapped
    // like any new pair.
    const RemapperStep steps[] = {
        {"first new pair", S::kToInstanceID, 1, 7, 2, true},
        {"next new pair", S::kToInstanceID, 1, 8, 4, true},
        {"same pair again", S::kToInstanceID, 1, 7, 2, true},
        {"path index -1", S::kToInstanceID, -1, 3, 0, true},
        {"mapped back", S::kToFile, 1, 8, 4, true},
        {"unknown ID", S::kToFile, -1, 0, 6, false},
        {"counter raised", S::kRaiseCounter, 0, 0, 10000, true},
        {"after the raise", S::kToInstanceID, 2, 1, 10002, true},
        {"range 10004..10012 on file 3", S::kSetRange, 3, 0, 10004, true},
        {"last ID of the range", S::kToInstanceID, 3, 4, 10012, true},
        {"inside the range", S::kToFile, 3, 2, 10008, true},
        {"another file is mapped", S::kToInstanceID, 4, 1, 10004, true},
        {"above the range is looked up", S::kToFile, -1, 0, 10013, false},
        {"range ended", S::kClearRange, 0, 0, 0, true},
        {"range IDs are unknown again", S::kToFile, -1, 0, 10008, false},
        // Local IDs outside a range come from the file's references; they must not wrap.
        {"range 20002..20010 on file 5", S::kSetRange, 5, 0, 20002, true},
        {"counter at the range's end", S::kRaiseCounter, 0, 0, 20010, true},
        {"local ID past the range is mapped", S::kToInstanceID, 5, 5, 20012, true},
        {"negative local ID is mapped", S::kToInstanceID, 5, -1, 20014, true},
        {"huge local ID is mapped", S::kToInstanceID, 5, 1929379840, 20016, true},
    };
    Remapper remapper;
    for (const RemapperStep& step : steps)
    {
        SCOPED_TRACE(step.what);
        switch (step.kind)
        {
        case S::kToInstanceID:
            EXPECT_EQ(step.instanceID, remapper.FileAndLocalIDToInstanceID({step.pathIndex, step.localID}));
            break;
        case S::kToFile:
        {
            // Starts with values no row expects: a failed lookup must still overwrite them with
            // path index -1 and local ID 0.
            SerializedObjectIdentifier identifier{99, 99};
            EXPECT_EQ(step.found, remapper.InstanceIDToFileAndLocalID(step.instanceID, identifier));
            EXPECT_EQ((SerializedObjectIdentifier{step.pathIndex, step.localID}), identifier);
            break;
        }
        case S::kRaiseCounter:
            remapper.SetHighestInstanceID(step.instanceID);
            break;
        case S::kSetRange:
            // Both ends belong to the range, so a span of 8 covers the five local IDs 0 to 4.
            remapper.SetPreallocatedRange(step.instanceID, step.instanceID + 8, step.pathIndex);
            break;
        case S::kClearRange:
            remapper.ClearPreallocatedRange();
            break;
        }
    }
    // The ranges' objects made no entries: 7 pairs in all.
    EXPECT_EQ(7u, remapper.GetMappedCount());
}

TEST(Remapper, RemovingForgetsBothDirections)
{
    Remapper remapper;
    // File 0 gets a negative and the largest local ID, with neighbours at path indices 1 and -2,
    // so removing file 0 has to take both extremes and nothing beside them.
    const int32_t a = remapper.FileAndLocalIDToInstanceID({0, -5});
    const int32_t b = remapper.FileAndLocalIDToInstanceID({0, 2147483647});
    const int32_t other = remapper.FileAndLocalIDToInstanceID({1, 1});
    const int32_t below = remapper.FileAndLocalIDToInstanceID({-2, 1});

    remapper.RemoveInstanceID(other);
    // Removing an ID twice, or one that was never assigned, has no effect.
    remapper.RemoveInstanceID(other);
    remapper.RemoveInstanceID(12345);
    SerializedObjectIdentifier identifier;
    EXPECT_FALSE(remapper.InstanceIDToFileAndLocalID(other, identifier));
    // A forgotten pair gets a new ID.
    EXPECT_NE(other, remapper.FileAndLocalIDToInstanceID({1, 1}));

    LogCapture log;
    dynamic_array<int32_t> removed(kMemTempAlloc);
    // A file without pairs leaves the output array empty.
    remapper.RemoveCompleteFile(5, removed);
    EXPECT_TRUE(removed.empty());
    remapper.RemoveCompleteFile(0, removed);
    ASSERT_EQ(2u, removed.size());
    // The removed IDs come in order of local ID, -5 before 2147483647, which here is also the
    // order of assignment.
    EXPECT_EQ(a, removed[0]);
    EXPECT_EQ(b, removed[1]);
    EXPECT_TRUE(log.Empty());
    EXPECT_FALSE(remapper.InstanceIDToFileAndLocalID(a, identifier));
    EXPECT_TRUE(remapper.InstanceIDToFileAndLocalID(below, identifier));
    // What is left is {-2, 1} and the pair {1, 1} that was mapped again.
    EXPECT_EQ(2u, remapper.GetMappedCount());
}
