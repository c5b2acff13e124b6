// The skeleton file loader: the file's structure, its defaults and scaling, the attachment
// entries of every kind, the mesh data that must stay inside its mesh, and files by path.

#include <gtest/gtest.h>

#include "Scripts/Rig/Tests/RigTesting.h"

namespace
{

// The alpha byte 80 of the colour text 00ff0080, about 0.50196. Stored narrows the quotient to a
// float, since the double quotient would differ from the float that a slot holds.
const float kHalfAlpha = Stored(128.0 / 255.0);

} // namespace

// Bones, slots, constraints, events and header are checked in one pass. Rows that expect 1 under a
// descriptive label are yes-or-no checks made in the fixture, while the other rows carry the
// loaded value itself.
TEST(RigLoader, ReadsBonesSlotsConstraintsAndEvents)
{
    // The load scale applies to distances alone. At scale 2 an offset of 3 loads as 6 and a length
    // of 5 as 10, while the angle 30, the bone scales 2 and 3 and the header's 50 by 60 stay as
    // written. Integers truncate toward zero, so -3.9 gives -3 where rounding down would give -4.
    // The closing rows deal with the bound on angles, a million degrees in either direction, for
    // bones, quads and turn keys.
    const FixtureCase cases[] = {
        {"an empty bone list loads nothing", 0},
        {"no header texts, no default set", 1},
        {"width", 0},
        {"height", 0},
        {"no bone list: missing key", 1},
        {"a top-level list: invalid file", 1},
        {"blank text: invalid file", 1},
        {"bone default length", 0},
        {"x", 0},
        {"y", 0},
        {"rotation", 0},
        {"scale x", 1},
        {"scale y", 1},
        {"no flips, inherits, no parent", 1},
        {"scale 2: offsetX", 6},
        {"offsetY", 8},
        {"boneLength", 10},
        {"angle unscaled", 30},
        {"scaleX unscaled", 2},
        {"scaleY unscaled", 3},
        {"parent, flip and inheritance read", 1},
        {"header width unscaled", 50},
        {"header height unscaled", 60},
        {"first header text to B, second to A", 1},
        {"a header without its second text: missing key", 1},
        {"a parent listed after its child", 1},
        {"plain slot r", 1},
        {"g", 1},
        {"b", 1},
        {"a", 1},
        {"00ff0080: r", 0},
        {"g", 1},
        {"b", 0},
        {"a", kHalfAlpha},
        {"rest attachment, additive, bone", 1},
        {"a slot on no bone", 1},
        {"two-bone constraint bend sign", 1},
        {"mix", 1},
        {"bendUp false", -1},
        {"mix read", 0.25},
        {"bones and target", 1},
        {"a constraint bone that is missing", 1},
        {"a constraint target that is missing", 1},
        {"an empty event map: 0, 0, null", 1},
        {"-3.9 truncates", -3},
        {"float value", 0.5},
        {"text value", 1},
        {"a text where a number stands: wrong kind", 1},
        {"a map where a list stands: wrong kind", 1},
        {"null where a boolean stands", 1},
        {"a million degrees is still an angle", 1},
        {"a bone turned past a million degrees", 1},
        {"a quad turned the other way past it", 1},
        {"a turn key at 1e10", 1},
    };
    ExpectRigFixtureCases("LoaderFixtures", "Structure", cases);
}

// Names fall back in steps: without a name the entry's key serves as both name and path, and
// without a path the name serves as the path. The path row near the tints covers an entry that
// gives its own.
TEST(RigLoader, ReadsAttachmentEntriesOfEveryKind)
{
    // Several rows depend on the order of operations. A mesh width of 3.7 is truncated to 3 and
    // then doubled to 6; scaling first would give 7.4 and so 7. A hull of 10 vertices is held as
    // 20 coordinates. The weighted run 1, 4, 10, 20, 0.5 reads as one bone, its index 4, the
    // position (10, 20) and the weight 0.5. It splits into refs 1, 4 and weights 20, 40, 0.5,
    // where the scale touches the position but not the weight.
    const FixtureCase cases[] = {
        {"quad without size, scale 2: width", 64},
        {"height", 64},
        {"scaleX", 1},
        {"scaleY", 1},
        {"key for name and path, white", 1},
        {"name for the path too", 1},
        {"localX", 2},
        {"localY", 4},
        {"angle", 90},
        {"scaleX", 3},
        {"scaleY", 4},
        {"width", 20},
        {"height", 40},
        {"tint r", 1},
        {"g", 0},
        {"a", 0},
        {"a path of its own", 1},
        {"mesh vertices scaled", 0},
        {"", 0},
        {"", 2},
        {"", 0},
        {"", 0},
        {"", 2},
        {"hull 10 counts 20", 20},
        {"width 3.7 truncates before scaling", 6},
        {"height", 4},
        {"edges", 2},
        {"mesh uvs refreshed", 6},
        {"no edges stays null", 1},
        {"weighted 1, 4, 10, 20, 0.5 at scale 2: refs", 2},
        {"ref 0: bone count", 1},
        {"ref 1: bone index", 4},
        {"weights", 20},
        {"", 40},
        {"", 0.5},
        {"a group cut off by the end", 1},
        {"hit polygon vertices scaled", 2},
        {"", 4},
        {"", 6},
        {"", 8},
        {"kind names are exact", 1},
        {"a number is no kind name", 1},
        {"a factory's null leaves the entry out", 1},
        {"a repeated set name keeps one place", 2},
        {"entry key, not name; unknown slot under -1", 1},
        {"the base set is the default", 1},
    };
    ExpectRigFixtureCases("LoaderFixtures", "Attachments", cases);
}

// These faults are caught while loading, not when the mesh is posed or drawn. The checks cover
// both ends of an index range as well as the number of texture coordinates, for plain and weighted
// meshes.
TEST(RigLoader, MeshDataOutsideItsMeshFailsTheLoad)
{
    // A triangle index equal to the vertex count is the smallest one too large: with three
    // vertices, 0 to 2 are valid and 3 fails. Texture coordinates must match the vertices in
    // number, so having too many fails just as having too few does.
    const FixtureCase cases[] = {
        {"weighted bone index past the bones", 1},        {"negative weighted bone index", 1},
        {"triangle index at the vertex count", 1},        {"negative triangle index", 1},
        {"weighted triangle index past its vertices", 1}, {"mesh uvs fewer than vertices", 1},
        {"weighted uvs more than vertices", 1},
    };
    ExpectRigFixtureCases("LoaderFixtures", "MeshFaults", cases);
}

TEST(RigLoader, LoadsByPathAndChecksArguments)
{
    // A file loaded by path takes its name from the path, so a path like folder/hero.json gives
    // the name hero. The byte-order mark in front of the text must not reach the parser as
    // content.
    const FixtureCase cases[] = {
        {"a byte-order mark, the name without folder and extension", 1},
        {"a bad file by path fails", 1},
        {"a missing file", 1},
        {"no factory", 1},
        {"no atlas", 1},
        {"no source", 1},
    };
    ExpectRigFixtureCases("LoaderFixtures", "Paths", cases);
}

// Damaged forms of one whole file, each value replaced by one of every kind or removed, go
// through the fuzz feed's readers: every refusal is one of the runtime's own errors.
TEST(RigLoader, DamagedTextsAreRefusedOnlyWithTheRuntimesOwnErrors)
{
    // The two minimum counts keep the final 0 meaningful: if the fixture produced no damaged
    // texts, or the loader accepted them all, no foreign exception could show up and the last row
    // would pass without testing anything.
    const FixtureCase cases[] = {
        {"the whole file: only the atlas reader refuses it", 1},
        {"400 damaged texts or more", 1},
        {"the loader refuses 100 or more", 1},
        {"none raises another kind of exception", 0},
    };
    ExpectRigFixtureCases("DamagedTextFixtures", "Refusals", cases);
}
