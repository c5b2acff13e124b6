// Skeleton setup records: their rest values, argument checks, text forms and the finders of
// the setup and the instance.

#include <gtest/gtest.h>

#include "Scripts/Rig/Tests/RigTesting.h"

namespace
{
// In the order of SetupFixtures.Defaults().
const FixtureCase kDefaultCases[] = {
    {"bone scaleX", 1},
    {"bone scaleY", 1},
    {"bone boneLength", 0},
    {"bone offsetX", 0},
    {"bone offsetY", 0},
    {"bone angle", 0},
    {"bone takesParentScale", 1},
    {"bone takesParentAngle", 1},
    {"bone mirrored", 0},
    {"bone parent is null", 1},
    {"slot tintR", 1},
    {"slot tintG", 1},
    {"slot tintB", 1},
    {"slot tintA", 1},
    {"slot shows nothing at rest", 1},
    {"slot additive", 0},
    {"reach bendSign", 1},
    {"reach mix", 1},
    {"reach bone count", 0},
    {"reach without target", 1},
    {"event intValue, not the setup's 7", 0},
    {"event floatValue, not the setup's 2.5", 0},
    {"event textValue null, not the setup's", 1},
    {"event of a null setup", 1},
    {"setup lists all empty", 0},
    {"setup unset values null", 1},
    {"setup width", 0},
    {"setup height", 0},
    {"text forms show the names", 1},
    {"nameless setup's text", 1},
    {"named setup's text", 1},
    {"SkelBoneSetup(null, bone) names name", 1},
    {"SkelSlotSetup(null, null) names name first", 1},
    {"SkelSlotSetup(name, null) names boneSetup", 1},
    {"EventSetup(null) names name", 1},
    {"ReachConstraintSetup(null) names name", 1},
    {"SkelInstance(null) names setup", 1},
    {"SkelBone(null, null, null) names setup first", 1},
    {"SkelBone(setup, null, null) names skeleton", 1},
    {"SkelSlot(null, null) names setup first", 1},
    {"SkelSlot(setup, null) names bone", 1},
    {"ReachConstraint(null, null) names setup first", 1},
    {"ReachConstraint(setup, null) names skeleton", 1},
    {"AttachmentSet(null) names name", 1},
    {"Animation(null, null, 0) names name first", 1},
    {"Animation(name, null, 0) names keyTracks", 1},
    {"QuadAttachment(null) names name", 1},
    {"MeshedAttachment(null) names name", 1},
    {"WeightedMeshAttachment(null) names name", 1},
    {"HitPolygonAttachment(null) names name", 1},
    {"instance of an empty setup has no bones", 0},
};

// In the order of SetupFixtures.Finders(): per finder, the first of two equal names, an
// absent name (by identity: 1; index finders: the index), and a null name on an empty list.
const FixtureCase kFinderCases[] = {
    {"BoneSetupNamed(a) first", 1},
    {"BoneSetupNamed(A) null", 1},
    {"BoneSetupNamed(null) raises", 1},
    {"BoneSetupIndexOf(a)", 0},
    {"BoneSetupIndexOf(A)", -1},
    {"BoneSetupIndexOf(null) raises", 1},
    {"SlotSetupNamed(s) first", 1},
    {"SlotSetupNamed(u) null", 1},
    {"SlotSetupNamed(null) raises", 1},
    {"SlotSetupIndexOf(s)", 0},
    {"SlotSetupIndexOf(u)", -1},
    {"SlotSetupIndexOf(null) raises", 1},
    {"AttachmentSetNamed(x) first", 1},
    {"AttachmentSetNamed(z) null", 1},
    {"AttachmentSetNamed(null) raises", 1},
    {"EventSetupNamed(e) first", 1},
    {"EventSetupNamed(f) null", 1},
    {"EventSetupNamed(null) raises", 1},
    {"AnimationNamed(walk) first", 1},
    {"AnimationNamed(run) null", 1},
    {"AnimationNamed(null) raises", 1},
    {"ReachSetupNamed(r) first", 1},
    {"ReachSetupNamed(q) null", 1},
    {"ReachSetupNamed(null) raises", 1},
    {"BoneNamed(a) first", 1},
    {"BoneNamed(A) null", 1},
    {"BoneNamed(null) raises", 1},
    {"BoneIndexOf(a)", 0},
    {"BoneIndexOf(A)", -1},
    {"BoneIndexOf(null) raises", 1},
    {"SlotNamed(s) first", 1},
    {"SlotNamed(u) null", 1},
    {"SlotNamed(null) raises", 1},
    {"SlotIndexOf(s)", 0},
    {"SlotIndexOf(u)", -1},
    {"SlotIndexOf(null) raises", 1},
    {"ReachConstraintNamed(r) first", 1},
    {"ReachConstraintNamed(q) null", 1},
    {"ReachConstraintNamed(null) raises", 1},
};
} // namespace

// Flags and yes-or-no checks are written as 1 or 0 beside real numbers. A new event is expected to
// hold its own 0, 0 and null although its setup carries 7, 2.5 and a text. The argument rows fix
// the order of the null checks: Animation(null, null, 0) must name name, and only Animation(name,
// null, 0) gets as far as keyTracks.
TEST(RigSetupData, DefaultsArgumentChecksAndTextForms)
{
    // Results carry no labels of their own, so a row belongs to a result by its place alone. A
    // result added to the fixture needs its row at the same place in the table. Swapping two rows
    // that both expect 1, such as tintR and tintG, changes no outcome but puts the wrong label on
    // a later failure.
    ExpectRigFixtureCases("SetupFixtures", "Defaults", kDefaultCases);
}

// Index finders show the first match directly: with two bones named a, BoneSetupIndexOf(a) must be
// 0, where a search from the end would give a higher index. Looking for A gives null or -1, so
// names are compared case-sensitively. A null name has to raise even when the list is empty, so
// the argument check cannot sit inside the search loop.
TEST(RigSetupData, FindersTakeTheFirstMatch)
{
    // Thirteen finders with three rows each make 39 results. Leaving out a row shifts all that
    // follow: without the row for BoneSetupNamed(null), its result 1 would meet the 0 expected of
    // BoneSetupIndexOf(a).
    ExpectRigFixtureCases("SetupFixtures", "Finders", kFinderCases);
}
