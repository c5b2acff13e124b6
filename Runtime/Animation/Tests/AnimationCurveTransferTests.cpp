/*
 * Checks how animation curves and the curve records that hold them pass through the transfer
 * classes. Several tests build a value in memory, turn it into bytes with WriteToBytes and compare
 * these with an ExpectedBytes spelled out by hand, or feed bytes to ReadFromBytes and look at the
 * resulting keys. Others print the type tree as text through TreeLines, read keys out of a
 * resource image, or run records through the ID remapper. The vector and quaternion key helpers
 * give each float of a key's value and slopes a different number, so a swapped or skipped field
 * changes the result.
 */
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Animation/AnimationCurveRecords.h"
#include "Runtime/Animation/Testing/LabelAllocationCounter.h"
#include "Runtime/Animation/Testing/RecordingIDFunctor.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Serialize/Testing/TransferTestSupport.h"
#include "Runtime/Serialize/TypeTreeBuilder.h"

namespace
{
// The type tree of a value, one line per node: depth, type, name and metaflags in hex.
template <class T> std::vector<std::string> TreeLines(T& value)
{
    // The builder fills root while Transfer runs, so the walk over root has to come after that
    // call.
    TypeTreeNode root;
    TypeTreeBuilder builder(0, root, &value, static_cast<int32_t>(sizeof(T)));
    builder.Transfer(value, "Base");
    std::vector<std::string> lines;
    struct Walk
    {
        // Visits a parent before its children and the children in order, so a line's index in the
        // result follows the transfer order and tests can pick out nodes by number.
        static void Run(const TypeTreeNode& node, int depth, std::vector<std::string>& out)
        {
            // With a 32-bit value %x prints at most eight digits, so sixteen chars also leave room
            // for the terminator.
            char flags[16];
            std::snprintf(flags, sizeof(flags), "%x", node.metaFlags);
            // Depth becomes one leading space per level, so an int named size at depth 3 starts
            // with three spaces. Tests tell the levels apart by these spaces.
            out.push_back(std::string(depth, ' ') + node.typeName.c_str() + " " + node.fieldName.c_str() +
                          " " + flags);
            for (const TypeTreeNode& child : node.children)
                Run(child, depth + 1, out);
        }
    };
    Walk::Run(root, 0, lines);
    return lines;
}

// Numbers the nine floats upwards from base in the order value, inSlope, outSlope. With base 10
// the value is 10 to 12, inSlope 13 to 15 and outSlope 16 to 18, so the expected bytes of a key
// are its time and one run from Floats.
KeyframeTpl<Vector3f> VectorKey(float time, float base)
{
    KeyframeTpl<Vector3f> key;
    key.time = time;
    key.value = Vector3f(base, base + 1, base + 2);
    key.inSlope = Vector3f(base + 3, base + 4, base + 5);
    key.outSlope = Vector3f(base + 6, base + 7, base + 8);
    return key;
}

// Same scheme with four components: twelve floats from base on, so base 20 ends with outSlope.w at
// 31.
KeyframeTpl<Quaternionf> QuaternionKey(float time, float base)
{
    KeyframeTpl<Quaternionf> key;
    key.time = time;
    key.value = Quaternionf(base, base + 1, base + 2, base + 3);
    key.inSlope = Quaternionf(base + 4, base + 5, base + 6, base + 7);
    key.outSlope = Quaternionf(base + 8, base + 9, base + 10, base + 11);
    return key;
}

// Floats from first on, count of them.
ExpectedBytes& Floats(ExpectedBytes& bytes, float first, int count)
{
    for (int i = 0; i < count; ++i)
        bytes.Float(first + static_cast<float>(i));
    // Handing back the same object lets a caller chain the wrap modes straight after the run of
    // floats.
    return bytes;
}

template <class Curve> Curve ReadBack(const std::vector<uint8_t>& bytes, size_t& consumed)
{
    // Starts from a default curve, so what the caller sees in the result came from the stream or
    // from the defaults. The byte count goes out through consumed, which lets a test check that
    // the read stopped at the end of the curve.
    Curve curve;
    consumed = ReadFromBytes(curve, bytes);
    return curve;
}
} // namespace

TEST(AnimationCurveTransfer, VectorAndQuaternionCurvesWriteTheirKeysFieldByField)
{
    AnimationCurveVector3 vectors;
    vectors.GetKeys().push_back(VectorKey(0.5f, 10.0f));
    // The two modes differ from each other and from the clamp default, so exchanging them or
    // dropping one would show.
    vectors.SetPreInfinity(kCurveWrapPingPong);
    vectors.SetPostInfinity(kCurveWrapRepeat);
    ExpectedBytes vectorBytes;
    vectorBytes.Int(1).Float(0.5f);
    Floats(vectorBytes, 10.0f, 9).Int(kCurveWrapPingPong).Int(kCurveWrapRepeat);
    // 4 bytes of key count, 4 of time, 9 floats making 36, and two wrap modes making 8 add up to
    // 52.
    EXPECT_EQ(52u, vectorBytes.bytes.size());
    EXPECT_EQ(vectorBytes.bytes, WriteToBytes(vectors));

    AnimationCurveQuaternion rotations;
    rotations.GetKeys().push_back(QuaternionKey(2.0f, 20.0f));
    ExpectedBytes rotationBytes;
    rotationBytes.Int(1).Float(2.0f);
    // The wrap modes of this curve were not set, so both are expected as the default, clamp.
    Floats(rotationBytes, 20.0f, 12).Int(kCurveWrapClamp).Int(kCurveWrapClamp);
    // Three more floats than the vector key, one w for the value and one for each slope: 52 + 12 =
    // 64.
    EXPECT_EQ(64u, rotationBytes.bytes.size());
    EXPECT_EQ(rotationBytes.bytes, WriteToBytes(rotations));

    size_t consumed = 0;
    const AnimationCurveVector3 vectorsRead = ReadBack<AnimationCurveVector3>(vectorBytes.bytes, consumed);
    EXPECT_EQ(52u, consumed);
    ASSERT_EQ(1, vectorsRead.GetKeyCount());
    // outSlope starts six floats into the run, so its x is 10 + 6 = 16.
    EXPECT_EQ(Vector3f(16.0f, 17.0f, 18.0f), vectorsRead.GetKey(0).outSlope);
    EXPECT_EQ(kCurveWrapRepeat, vectorsRead.GetPostInfinity());
    const AnimationCurveQuaternion rotationsRead =
        ReadBack<AnimationCurveQuaternion>(rotationBytes.bytes, consumed);
    EXPECT_EQ(64u, consumed);
    ASSERT_EQ(1, rotationsRead.GetKeyCount());
    EXPECT_EQ(31.0f, rotationsRead.GetKey(0).outSlope.w);
}

TEST(AnimationCurveTransfer, VectorAndQuaternionKeysAreCompactNodesOfTheSameCurveType)
{
    AnimationCurveVector3 vectors;
    const std::vector<std::string> vectorTree = TreeLines(vectors);
    // The compact mark of a value node reaches its components too.
    const std::vector<std::string> expectedVector = {
        "AnimationCurve Base 0",
        " vector m_Curve 0",
        "  Array Array 0",
        "   int size 0",
        "   Keyframe data 0",
        "    float time 0",
        "    Vector3f value 200000",
        "     float x 200000",
        "     float y 200000",
        "     float z 200000",
        "    Vector3f inSlope 200000",
        "     float x 200000",
        "     float y 200000",
        "     float z 200000",
        "    Vector3f outSlope 200000",
        "     float x 200000",
        "     float y 200000",
        "     float z 200000",
        " int m_PreInfinity 0",
        " int m_PostInfinity 0",
    };
    EXPECT_EQ(expectedVector, vectorTree);

    AnimationCurveQuaternion rotations;
    const std::vector<std::string> rotationTree = TreeLines(rotations);
    // The vector tree has 20 lines. A w line under value, inSlope and outSlope makes it 23, which
    // puts value at index 6, its w at 10 and outSlope at 16.
    ASSERT_EQ(23u, rotationTree.size());
    EXPECT_EQ("    Quaternionf value 200000", rotationTree[6]);
    EXPECT_EQ("     float w 200000", rotationTree[10]);
    EXPECT_EQ("    Quaternionf outSlope 200000", rotationTree[16]);
    // Both roots print the same line, so the type name alone does not tell a vector curve from a
    // quaternion curve.
    EXPECT_EQ(vectorTree.front(), rotationTree.front());
}

TEST(AnimationCurveTransfer, BadKeyCountsReadAnEmptyCurve)
{
    struct Case
    {
        const char* name;
        int32_t count;
    };
    // The counts cover both signs and both extremes. INT32_MAX times a 40-byte vector key does not
    // fit in 32 bits, so a size check has to hold up against overflow as well as against a short
    // stream.
    for (const Case& c : {Case{"negative", -1}, Case{"most negative", INT32_MIN},
                          Case{"beyond the stream", 3}, Case{"huge", INT32_MAX}})
    {
        SCOPED_TRACE(c.name);
        // Two keys' worth of bytes after the count: never enough for three.
        ExpectedBytes bytes;
        bytes.Int(c.count);
        // 26 floats are 104 bytes. A vector key takes 40 bytes and a quaternion key 52, so three
        // keys would need 120 or 156.
        Floats(bytes, 1.0f, 26);

        // Lives through all the reads of this case, so the check at the end sees their messages.
        const LogCapture log;
        AnimationCurveVector3 vectors;
        // The curve starts with one key, so a count of zero afterwards shows that a failed read
        // empties the target and does not just leave it alone.
        vectors.GetKeys().push_back(VectorKey(0.0f, 0.0f));
        ReadFromBytes(vectors, bytes.bytes);
        EXPECT_EQ(0, vectors.GetKeyCount());

        AnimationCurveQuaternion rotations;
        ReadFromBytes(rotations, bytes.bytes);
        EXPECT_EQ(0, rotations.GetKeyCount());

        PPtrCurve references;
        ExpectedBytes referenceBytes;
        // Only 8 bytes follow the count, while one reference key takes 12: a float time and a
        // reference of two ints.
        referenceBytes.Int(c.count).Float(0.0f).Int(0);
        ReadFromBytes(references, referenceBytes.bytes);
        EXPECT_EQ(0u, references.curve.size());

        // The same bytes are read as an array of whole records, so the count check is also tried
        // on elements that have a variable size.
        dynamic_array<FloatCurve> records;
        ReadFromBytes(records, referenceBytes.bytes);
        EXPECT_EQ(0u, records.size());
        // A rejected count must not go unnoticed: each case has to leave at least one message.
        EXPECT_FALSE(log.Texts().empty());
    }
}

TEST(AnimationCurveTransfer, VectorKeysFromAResourceImageAreNotOwned)
{
    // The image holds two vector keys.
    std::vector<uint8_t> keys;
    for (const KeyframeTpl<Vector3f>& key : {VectorKey(0.0f, 1.0f), VectorKey(1.0f, 2.0f)})
    {
        // The image gets the keys exactly as they lie in memory, not as a transfer would write
        // them, because the curve will point at these bytes directly.
        const uint8_t* first = reinterpret_cast<const uint8_t*>(&key);
        keys.insert(keys.end(), first, first + sizeof(key));
    }
    TemporaryFolder folder;
    const std::string path = folder.Child("keys.resS");
    // Binary mode keeps the bytes from being translated on platforms that treat text files
    // differently.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, file);
    std::fwrite(keys.data(), 1, keys.size(), file);
    // Closing flushes the buffered keys to disk, which must happen before the image opens the same
    // path.
    std::fclose(file);
    ResourceImage image(path.c_str(), false);
    ASSERT_EQ(keys.size(), image.GetSize());
    ResourceImageGroup group;
    group.images[ResourceImageGroup::kResourceImageLoaded] = &image;

    // The stream itself carries no key data: it holds the count 2, a zero and the two wrap modes.
    // The key values checked below can come only from the image.
    const int32_t stream[4] = {2, 0, kCurveWrapRepeat, kCurveWrapClamp};
    dynamic_array<uint8_t> bytes;
    bytes.assign(reinterpret_cast<const uint8_t*>(stream), reinterpret_cast<const uint8_t*>(stream) + 16);
    MemoryCacheReader source(bytes);
    // Declared outside the block so that it also sees what the curve's destructor does.
    const LabelAllocationCounter counter(kMemAnimation);
    {
        // The curve and the reader live in this inner block and the image outside it, so the
        // memory that the keys point to outlives them.
        AnimationCurveVector3 curve;
        BinaryReadTransfer transfer;
        transfer.GetCachedReader().InitRead(source, 0, bytes.size());
        transfer.GetCachedReader().SetResourceImageGroup(group);
        transfer.GetCachedReader().SetActiveResourceImage(ResourceImageGroup::kResourceImageLoaded);
        transfer.Transfer(curve, "Base");
        // The reader stops after the four ints, 16 bytes, so it did not look for keys in the
        // stream.
        EXPECT_EQ(16u, transfer.GetCachedReader().End());
        ASSERT_EQ(2, curve.GetKeyCount());
        // Capacity equals the key count and owns_data is false: the array is a view of the image
        // with no room to grow in place.
        EXPECT_EQ(2u, curve.GetKeys().capacity());
        EXPECT_FALSE(curve.GetKeys().owns_data());
        EXPECT_EQ(Vector3f(2.0f, 3.0f, 4.0f), curve.GetKey(1).value);
        EXPECT_EQ(kCurveWrapRepeat, curve.GetPreInfinity());
    }
    // Read after the curve is gone. A free here would mean that its destructor released memory it
    // only borrowed, and an allocation that the keys were copied.
    EXPECT_EQ(0, counter.GetFrees());
    EXPECT_EQ(0, counter.GetAllocations());
}

TEST(AnimationCurveTransfer, ReadingOverAnEvaluatedCurveDropsItsCache)
{
    AnimationCurveVector3 source;
    source.GetKeys().push_back(VectorKey(0.0f, 5.0f));
    source.GetKeys().push_back(VectorKey(2.0f, 5.0f));
    const std::vector<uint8_t> bytes = WriteToBytes(source);

    AnimationCurveVector3 target;
    target.GetKeys().push_back(VectorKey(0.0f, 100.0f));
    target.GetKeys().push_back(VectorKey(2.0f, 100.0f));
    target.ResetCaches();
    // This call matters beyond its check: evaluating before the read is what gives the curve a
    // chance to hold cached data from the old keys around 100.
    EXPECT_GT(target.EvaluateClamp(1.0f).x, 50.0f);
    ReadFromBytes(target, bytes);
    // Compared with the source curve and not with 5, because the keys have slopes that need not
    // cancel out between them.
    EXPECT_LT(std::abs(target.EvaluateClamp(1.0f).x - source.EvaluateClamp(1.0f).x), 1e-4f);

    AnimationCurve floats;
    // Both keys have the same value and zero slopes, so the curve is flat and the results can be
    // compared exactly.
    floats.GetKeys().push_back(Keyframe(0.0f, 7.0f));
    floats.GetKeys().push_back(Keyframe(1.0f, 7.0f));
    floats.ResetCaches();
    EXPECT_EQ(7.0f, floats.Evaluate(0.5f));
    AnimationCurve other;
    other.GetKeys().push_back(Keyframe(0.0f, -3.0f));
    other.GetKeys().push_back(Keyframe(1.0f, -3.0f));
    ReadFromBytes(floats, WriteToBytes(other));
    EXPECT_EQ(-3.0f, floats.Evaluate(0.5f));
}

TEST(AnimationCurveTransfer, NaNKeyTimesEvaluateWithoutHarm)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    AnimationCurve floats;
    // NaN compares false with everything, so these times have no valid sort order and a search by
    // time cannot rely on one. NaN stands both first and between ordinary keys.
    for (float time : {nan, 0.0f, nan, 1.0f})
        floats.GetKeys().push_back(Keyframe(time, 2.0f));
    // The bytes are complete before the read begins, so a curve can safely be read back over
    // itself.
    ReadFromBytes(floats, WriteToBytes(floats));
    AnimationCurveVector3 vectors;
    for (float time : {0.0f, nan, 1.0f})
        vectors.GetKeys().push_back(VectorKey(time, 1.0f));
    ReadFromBytes(vectors, WriteToBytes(vectors));
    AnimationCurveQuaternion rotations;
    // Here no key has a usable time at all.
    for (float time : {nan, nan})
        rotations.GetKeys().push_back(QuaternionKey(time, 1.0f));
    ReadFromBytes(rotations, WriteToBytes(rotations));
    // Covers times before, on, between and after the ordinary keys, and a NaN time.
    for (float t : {-1.0f, 0.0f, 0.5f, 1.0f, 3.0f, nan})
    {
        SCOPED_TRACE(t);
        const float value = floats.Evaluate(t);
        // NaN and finite results both pass, so infinity is the one value refused. The other point
        // is that each call returns at all.
        EXPECT_TRUE(std::isnan(value) || std::isfinite(value));
        const float clamped = floats.EvaluateClamp(t);
        EXPECT_TRUE(std::isnan(clamped) || std::isfinite(clamped));
        const Vector3f vector = vectors.EvaluateClamp(t);
        EXPECT_TRUE(std::isnan(vector.x) || std::isfinite(vector.x));
        const Quaternionf rotation = rotations.EvaluateClamp(t);
        EXPECT_TRUE(std::isnan(rotation.w) || std::isfinite(rotation.w));
    }
}

TEST(CurveRecords, RecordsWriteTheirFieldsInOrder)
{
    FloatCurve floatCurve;
    floatCurve.curve.GetKeys().push_back(Keyframe(1.0f, 2.0f));
    floatCurve.attribute = "m_Alpha";
    floatCurve.path = "a/bc";
    floatCurve.classID = 114;
    floatCurve.hash = 0xDEADBEEF;
    ExpectedBytes floatBytes;
    floatBytes.Int(1)
        .Float(1.0f)
        .Float(2.0f)
        .Float(0.0f)
        .Float(0.0f)
        .Int(kCurveWrapClamp)
        .Int(kCurveWrapClamp);
    // A string is its length, its characters and padding to four bytes: m_Alpha takes 7 and one
    // pad byte, a/bc needs none. After classID come the two ints of the null script. The hash has
    // no place in these bytes.
    floatBytes.Int(7).Text("m_Alpha").Align().Int(4).Text("a/bc").Align().Int(114).Int(0).Int(0);
    EXPECT_EQ(floatBytes.bytes, WriteToBytes(floatCurve));

    Vector3Curve vectorCurve;
    vectorCurve.path = "root";
    ExpectedBytes vectorBytes;
    // These records have no attribute, classID or script, so the path ends the stream.
    vectorBytes.Int(0).Int(kCurveWrapClamp).Int(kCurveWrapClamp).Int(4).Text("root");
    EXPECT_EQ(vectorBytes.bytes, WriteToBytes(vectorCurve));
    QuaternionCurve rotationCurve;
    rotationCurve.path = "root";
    // Without keys the component count leaves no trace, so the vector record's expected bytes fit
    // the quaternion record too.
    EXPECT_EQ(vectorBytes.bytes, WriteToBytes(rotationCurve));

    PPtrCurve referenceCurve;
    referenceCurve.curve.push_back({0.25f, PPtr<Object>(0)});
    referenceCurve.attribute = "m_Sprite";
    referenceCurve.path = "";
    referenceCurve.classID = 212;
    ExpectedBytes referenceBytes;
    // A reference key is its time and two ints. No wrap modes follow the keys, since the curve
    // here is a plain array.
    referenceBytes.Int(1).Float(0.25f).Int(0).Int(0);
    referenceBytes.Int(8).Text("m_Sprite").Align().Int(0).Int(212).Int(0).Int(0);
    EXPECT_EQ(referenceBytes.bytes, WriteToBytes(referenceCurve));

    // The hash is copied, never read back from a stream.
    FloatCurve read;
    // Preset to a value that the source record does not have, so a read that touched the hash
    // would be noticed.
    read.hash = 5;
    EXPECT_EQ(floatBytes.bytes.size(), ReadFromBytes(read, floatBytes.bytes));
    EXPECT_EQ("a/bc", std::string(read.path.c_str()));
    EXPECT_EQ(114, read.classID);
    EXPECT_EQ(5u, read.hash);
    const FloatCurve copy = floatCurve;
    EXPECT_EQ(0xDEADBEEFu, copy.hash);
    EXPECT_EQ(1, copy.curve.GetKeyCount());
}

TEST(CurveRecords, TypeTreesNameTheFieldsInTransferOrder)
{
    const auto children = [](const std::vector<std::string>& lines)
    {
        // Keeps the lines with exactly one leading space: the root has none and deeper nodes have
        // two or more. Cutting from index 1 to the last space also drops the flags, so " int
        // classID 0" becomes "int classID".
        std::vector<std::string> direct;
        for (const std::string& line : lines)
            if (line.size() > 1 && line[0] == ' ' && line[1] != ' ')
                direct.push_back(line.substr(1, line.rfind(' ') - 1));
        return direct;
    };
    FloatCurve floatCurve;
    EXPECT_EQ((std::vector<std::string>{"AnimationCurve curve", "string attribute", "string path",
                                        "int classID", "PPtr<MonoScript> script"}),
              children(TreeLines(floatCurve)));
    Vector3Curve vectorCurve;
    EXPECT_EQ((std::vector<std::string>{"AnimationCurve curve", "string path"}),
              children(TreeLines(vectorCurve)));
    QuaternionCurve rotationCurve;
    EXPECT_EQ((std::vector<std::string>{"AnimationCurve curve", "string path"}),
              children(TreeLines(rotationCurve)));
    PPtrCurve referenceCurve;
    const std::vector<std::string> referenceTree = TreeLines(referenceCurve);
    EXPECT_EQ((std::vector<std::string>{"vector curve", "string attribute", "string path", "int classID",
                                        "PPtr<MonoScript> script"}),
              children(referenceTree));
    // Indices 0 to 3 are the root, the vector, its Array and the size, so the element node comes
    // at 4 with its fields after it.
    EXPECT_EQ("   PPtrKeyframe data 0", referenceTree[4]);
    EXPECT_EQ("    float time 0", referenceTree[5]);
    EXPECT_EQ("    PPtr<Object> value 0", referenceTree[6]);
}

TEST(CurveRecords, TheRemapperSeesOnlyTheReferences)
{
    FloatCurve floatCurve;
    floatCurve.script = PPtr<MonoScript>(11);
    // A plain int that must not be taken for a reference: 99 may not turn up in the functor's
    // list.
    floatCurve.classID = 99;
    floatCurve.curve.GetKeys().push_back(Keyframe(0.0f, 1.0f));
    Vector3Curve vectorCurve;
    vectorCurve.curve.GetKeys().push_back(VectorKey(0.0f, 1.0f));
    PPtrCurve referenceCurve;
    referenceCurve.curve.push_back({0.0f, PPtr<Object>(21)});
    referenceCurve.curve.push_back({1.0f, PPtr<Object>(22)});
    referenceCurve.script = PPtr<MonoScript>(23);

    RecordingIDFunctor functor;
    PPtrRemapTransfer transfer(0, true);
    transfer.SetGenerateIDFunctor(&functor);
    transfer.Transfer(floatCurve, "Base");
    transfer.Transfer(vectorCurve, "Base");
    transfer.Transfer(referenceCurve, "Base");
    // The float record gives its script, 11, and the vector record gives nothing. The reference
    // record gives its keys before its script, because curve is transferred first.
    EXPECT_EQ((std::vector<int32_t>{11, 21, 22, 23}), functor.seen);
}
