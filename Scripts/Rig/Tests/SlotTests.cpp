// Slots, attachment sets and the lookup of attachments through the active and the default
// set, with the skin-change rule.

#include <gtest/gtest.h>

#include "Scripts/Rig/Tests/RigTesting.h"

// The hash is the slot index alone: (3, A), (3, B) and (3, null) all give 3. Keys of one slot
// therefore collide and are told apart by equality, which compares the index and the name,
// case-sensitively. A null name is a valid key, so neither hashing nor comparing may dereference
// it.
TEST(RigSlots, AttachmentSetKeysAndEntryOrder)
{
    // Collecting appends and does not clear the list: one element already there plus two names
    // gives 3. Entry order is part of the contract, so putting an existing key again replaces the
    // attachment in its old place.
    const FixtureCase cases[] = {
        {"(3, A) equals (3, A) of another string", 1},
        {"(3, A) differs from (4, A)", 0},
        {"(3, null) equals (3, null)", 1},
        {"(3, null) differs from (3, A)", 0},
        {"names compare case-sensitively", 0},
        {"hash of (3, A)", 3},
        {"hash of (3, null)", 3},
        {"hash of (3, B)", 3},
        {"one shared comparer", 1},
        {"CollectNamesForSlot appends", 3},
        {"kept element, then the names in entry order", 1},
        {"attachments of slot 0", 2},
        {"a second Put keeps the first place with the later attachment", 1},
        {"Lookup after the second Put", 1},
        {"a null name is a key", 1},
        {"Lookup of an absent key", 1},
        {"Put of null names attachment", 1},
        {"CollectNamesForSlot into null names names", 1},
        {"CollectAttachmentsForSlot into null names attachments", 1},
        {"text form", 1},
    };
    ExpectRigFixtureCases("SlotFixtures", "Sets", cases);
}

// With no set active, a change goes by each slot's rest name. Between two sets it goes by what is
// shown: a slot swaps only if its attachment came from the old set and the new set has that name.
// So on the way from O to N, s2 keeps the default set's C although N has a C too, because the
// shown one is not O's.
TEST(RigSlots, SkinChangesFollowRestNamesThenShownAttachments)
{
    // The rows follow one continuous scenario, so each state builds on the steps before it, and
    // the failed calls must leave the active set and the slots as they were. LookupAttachment
    // checks for a null name before it looks at the index: (-1, null) raises, while (-1, A) finds
    // nothing even though the default set holds an entry under -1.
    const FixtureCase cases[] = {
        {"rest s0 from the default set", 1},
        {"rest s1 empty", 1},
        {"rest s2 from the default set", 1},
        {"first change: s0 follows its rest name", 1},
        {"first change: s1 with a null rest name keeps nothing", 1},
        {"first change: s2 keeps the default B, N has none", 1},
        {"N active", 1},
        {"shown s0", 1},
        {"ShowAttachment s1 X through N", 1},
        {"ShowAttachment s2 C through N", 1},
        {"N to O: s0 swaps", 1},
        {"N to O: s1 kept, O has no X", 1},
        {"N to O: s2 kept, O has no C", 1},
        {"s0", 1},
        {"s1", 1},
        {"s2 shows the default C", 1},
        {"O to N: s0 swaps", 1},
        {"O to N: s1", 1},
        {"O to N: s2 keeps the default C", 1},
        {"UseAttachmentSet(null) clears the active set", 1},
        {"and no slot: s0", 1},
        {"s1", 1},
        {"s2", 1},
        {"UseAttachmentSet(missing) raises the argument error", 1},
        {"the active set stays", 1},
        {"s0 stays", 1},
        {"s1 stays", 1},
        {"s2 stays", 1},
        {"UseAttachmentSet(null name) names name", 1},
        {"ShowAttachment on an unknown slot", 1},
        {"ShowAttachment of an unknown attachment", 1},
        {"ShowAttachment(null, A) names slotName", 1},
        {"s0 unchanged by the errors", 1},
        {"ShowAttachment(s0, null) hides", 1},
        {"LookupAttachment falls back to the default set", 1},
        {"LookupAttachment takes the active set first", 1},
        {"LookupAttachment by slot name", 1},
        {"LookupAttachment(-1, A) finds nothing", 1},
        {"the default set holds the entry under -1", 1},
        {"LookupAttachment by an unknown slot name", 1},
        {"LookupAttachment(0, null) names attachmentName", 1},
        {"LookupAttachment(null, A) names slotName", 1},
        {"LookupAttachment(-1, null) still raises", 1},
        {"ResetSlotsToSetup: s0 under N", 1},
        {"s1 empty", 1},
        {"s2 from the default set", 1},
        {"draw order restored", 1},
        {"rest colour restored", 1},
    };
    ExpectRigFixtureCases("SlotFixtures", "SkinChanges", cases);
}

// The times follow one clock. At 5 s the same attachment is written again, which brings the
// elapsed time back to 0 and clears deformCount; 1.5 s later it reads 1.5. Writing 0.25 to
// TimeSinceAttached changes the elapsed time only: the clock still reads 5 + 1.5 = 6.5.
TEST(RigSlots, EveryWriteOfTheShownAttachmentRestampsIt)
{
    const FixtureCase cases[] = {
        {"TimeSinceAttached at construction", 0},
        {"after 5 s", 5},
        {"the same attachment written again", 0},
        {"deformCount cleared", 0},
        {"after 1.5 s more", 1.5},
        {"TimeSinceAttached written", 0.25},
        {"the clock", 6.5},
        {"OwnerSkeleton and text form", 1},
        {"deformVertices starts empty", 0},
        {"a slot finds its rest attachment by its setup's index", 1},
    };
    ExpectRigFixtureCases("SlotFixtures", "AttachmentTime", cases);
}
