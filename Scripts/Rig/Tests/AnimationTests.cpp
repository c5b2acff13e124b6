// Animations and their key tracks: curves, the key search, looping, the bone, slot, deform,
// reach, draw-order and event tracks.

#include <gtest/gtest.h>

#include "Scripts/Rig/Tests/RigTesting.h"

namespace
{
// Zero tolerance is for counts, kinds and values that must come through unchanged; the other one
// allows for rounding in computed curve points.
constexpr double kExactly = 0;
constexpr double kSample = 1e-6;
} // namespace

// A record takes 19 values, so three keys with two gaps between them need 38; the last key has no
// record, which is why MakeBezier on it fails. The nine points fit control points (0.5, 0) and
// (0.5, 1) at steps of a tenth: at 0.1, x is 0.243 * 0.5 + 0.027 * 0.5 + 0.001 = 0.136. The ends
// (0, 0) and (1, 1) aren't stored but implied, so 0.05 is read off the straight line from 0 to the
// first point.
TEST(RigAnimation, CurvesSampleAndEase)
{
    const NearCase cases[] = {
        {"one key: no records", 0, kExactly},
        {"KeyCount 1", 1, kExactly},
        {"three keys: two records", 38, kExactly},
        {"KeyCount 3", 3, kExactly},
        {"a new array is all linear", 1, kExactly},
        {"bezier kind", 2, kExactly},
        {"x1", 0.136, kSample},
        {"y1", 0.028, kSample},
        {"x2", 0.248, kSample},
        {"y2", 0.104, kSample},
        {"x3", 0.342, kSample},
        {"y3", 0.216, kSample},
        {"x4", 0.424, kSample},
        {"y4", 0.352, kSample},
        {"x5", 0.5, kSample},
        {"y5", 0.5, kSample},
        {"x6", 0.576, kSample},
        {"y6", 0.648, kSample},
        {"x7", 0.658, kSample},
        {"y7", 0.784, kSample},
        {"x8", 0.752, kSample},
        {"y8", 0.896, kSample},
        {"x9", 0.864, kSample},
        {"y9", 0.972, kSample},
        {"CurvePercent 0.5", 0.5, kSample},
        {"CurvePercent 0.05, from the implied start", 0.028 * 0.05 / 0.136, kSample},
        {"CurvePercent 0.95, toward the implied end", 0.972 + 0.028 * 0.086 / 0.136, kSample},
        {"the next record untouched", 1, kExactly},
        {"diagonal 0.3", 0.3, kSample},
        {"diagonal 0.75", 0.75, kSample},
        {"diagonal 0.95", 0.95, kSample},
        {"stepped 0.3", 0, kExactly},
        {"stepped 1", 0, kExactly},
        {"linear 1.5 unchanged", 1.5, kExactly},
        {"linear -0.5 unchanged", -0.5, kExactly},
        {"MakeBezier on the last key: index out of range", 1, kExactly},
    };
    ExpectRigFixtureNearCases("KeyTrackFixtures", "Curves", cases);
}

// The search gives the first key later than the time, so a time equal to a key moves on to the
// next. With a stride the result is an offset into the array: the second of two keys starts at 2
// or 3. ScanKey is the plain reference; the random arrays count disagreements, and the last case
// makes sure that enough were tried.
TEST(RigAnimation, KeySearchBisectsLikeTheScan)
{
    const FixtureCase cases[] = {
        {"SeekKey 0.5", 1},
        {"SeekKey 1: a key time selects the key after it", 2},
        {"SeekKey 1.5", 2},
        {"SeekKey 2.5", 3},
        {"two keys, stride 2: the stride", 2},
        {"two keys, stride 3: the stride", 3},
        {"ScanKey past every key", -1},
        {"random arrays: SeekKey and SeekKeyStride differ from ScanKey", 0},
        {"enough targets checked", 1},
    };
    ExpectRigFixtureCases("KeyTrackFixtures", "KeySearch", cases);
}

// With duration 2, 4.5 becomes 0.5 and 5 becomes 1. The remainder keeps the dividend's sign, so a
// lastTime of -1 stays before the first key and a key at 0 can still fire. A duration of 0 skips
// the wrap, since a remainder by zero is not a number.
TEST(RigAnimation, LoopingWrapsBothTimesByTheDividendsSign)
{
    const FixtureCase cases[] = {
        {"loop, duration 2: lastTime 4.5", 0.5},
        {"time 5", 1},
        {"-1 stays -1", -1},
        {"0.3", Stored(0.3)},
        {"no loop: lastTime", 4.5},
        {"time", 5},
        {"duration 0: lastTime", 4.5},
        {"time", 5},
        {"null skeleton", 1},
        {"no track ran for it", 8},
    };
    ExpectRigFixtureCases("KeyTrackFixtures", "Looping", cases);
}

// The difference is wrapped into -180 to 180, then added. From 170 to -170 it is -340, wrapped to
// 20, and half of that gives 180; from 350 to 10 it is also 20, and the angle ends at 370. At 1e10
// subtracting 360 no longer changes a float, so a loop taking off single turns would never end;
// the remainder is 280, wrapped to -80.
TEST(RigAnimation, BoneTracksBlendRelativeToTheSetupPose)
{
    const FixtureCase cases[] = {
        {"170 to -170 at the middle: 180, the short way", 180},
        {"at 350 keyed to 10: the difference wraps, not the angle", 370},
        {"alpha 0.5 from 0 toward 90", 45},
        {"keyed to 540: the upper bound kept", 180},
        {"keyed to -540: the lower bound kept", -180},
        {"keyed to 1e10, past where one turn changes the float: the remainder", -80},
        {"keyed to -3.4e38", 136},
        {"translate adds to the setup x", 7},
        {"y", 4},
        {"between keys", 5.5},
        {"y", 1},
        {"scale multiplies the setup x", 1},
        {"a key of 0 collapses y", 0},
        {"before the first key: rotation untouched", 7},
        {"offset untouched", 7},
        {"scale untouched", 7},
    };
    ExpectRigFixtureCases("KeyTrackFixtures", "BoneValues", cases);
}

// A key applies when it lies after the window's start and no later than its end, so consecutive
// frames neither repeat nor miss one. When the start is later than the end the animation has
// looped: the keys left at the end run first, which is how (1.2, 0.1) reaches the key at 1.5.
TEST(RigAnimation, FlipKeysApplyOncePerWindow)
{
    // 1 set, 0 cleared, 2 nothing written.
    const FixtureCase cases[] = {
        {"(-1, 0.5) sets", 1},
        {"(0.5, 0.8) writes nothing", 2},
        {"(0.8, 1.2) clears", 0},
        {"(1.9, 0.1) wraps and sets from the 0 s key", 1},
        {"a window starting at a key time does not apply it again", 0},
        {"keys 0.5, 1.5: (1.2, 0.1) clears through the end of the keys", 0},
        {"(1.9, 0.1) writes nothing", 1},
        {"the vertical track leaves mirrorX", 0},
        {"and sets mirrorY", 1},
        {"KeyCount", 1},
    };
    ExpectRigFixtureCases("KeyTrackFixtures", "Flips", cases);
}

// Alpha of 1, 3 and NaN all replace the value; NaN fits because it compares false with everything,
// including "below 1". A deform buffer of another length has nothing to blend with, so its first
// pose takes 2, 4, 6, 8 whole even at alpha 0.5, and only the next one blends, 2 moving to 3. A
// wrapped window fires e1 at the end before e0 at the start. Reach mix is interpolated, while the
// bend sign has no values in between and holds the previous key's.
TEST(RigAnimation, SlotDeformReachDrawOrderAndEventTracks)
{
    const FixtureCase cases[] = {
        {"tint alpha 0.5: red halves toward the key", 0.5},
        {"alpha", 0.5},
        {"alpha 1 replaces", 0},
        {"", 0},
        {"alpha 3 replaces", 0},
        {"", 0},
        {"alpha NaN replaces", 0},
        {"", 0},
        {"attachment (-1, 0.5) shows a (1)", 1},
        {"(0.5, 0.7) writes nothing (2)", 2},
        {"(0.7, 1) hides (0)", 0},
        {"a name no set has: nothing shown", 1},
        {"events (0, 0.5): both 0.5 s events in key order", 1},
        {"wrapped (0.9, 0.1): e1 then e0", 1},
        {"behind every key, or no list: nothing", 0},
        {"draw order (2, 0, 1)", 1},
        {"a null order: the setup order", 1},
        {"deform on another attachment: the count untouched", 3},
        {"and the buffer", 0},
        {"first pose into another length: the count", 4},
        {"replaced at alpha 0.5", 2},
        {"", 4},
        {"", 6},
        {"", 8},
        {"then blended", 3},
        {"", 6},
        {"", 9},
        {"", 12},
        {"before the first key: count 0", 0},
        {"reach at the last key, alpha 0.5: mix", 0.5},
        {"bend sign jumps to the key", -1},
        {"between keys: mix", 0.5},
        {"bend sign of the previous key", 1},
    };
    ExpectRigFixtureCases("KeyTrackFixtures", "SlotTracks", cases);
}
