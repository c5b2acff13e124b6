/*
 * Tests the packer that writes and reads network values through the same Serialize calls, in a
 * plain form and in a delta form. In delta form each value is compared with the bytes at its place
 * in a previous state, and the packer builds the next state as it goes. The helpers build such
 * states by hand and run one delta write, so a test can check the bit count, the change flag and
 * the new state together. The last test chains messages, feeding each end's next state into its
 * following message, to show that sender and receiver stay in step.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Network/NetworkValuePacker.h"
#include "Runtime/Network/Peer/BitStream.h"
#include "Runtime/Network/Tests/EveryValueKind.h"
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

// Copies the value's raw bytes in host order with no padding between values, which is the layout
// the expected states are compared in. T must be trivially copyable.
template <typename T> void AppendState(Bytes& state, const T& value)
{
    const size_t at = state.size();
    state.resize(at + sizeof(T));
    std::memcpy(state.data() + at, &value, sizeof(T));
}

// A string literal lands here rather than in the template, since array-to-pointer conversion
// counts as an exact match and a non-template then wins. The state holds a 32-bit length and the
// characters without the NUL, so "ab" takes 6 bytes.
void AppendState(Bytes& state, const char* text)
{
    const uint32_t length = static_cast<uint32_t>(std::strlen(text));
    AppendState(state, length);
    state.insert(state.end(), text, text + length);
}

// The comma fold runs left to right, so the values lie in argument order, which must be the order
// of the Serialize calls.
template <typename... T> Bytes State(const T&... values)
{
    Bytes state;
    (AppendState(state, values), ...);
    return state;
}

Bytes ToBytes(const dynamic_array<uint8_t>& array)
{
    return Bytes(array.begin(), array.end());
}

// Counts whole bytes, so a stream that ends inside a byte includes that last partial byte.
Bytes Written(const BitStream& stream)
{
    return Bytes(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
}

struct DeltaWrite
{
    uint64_t bits;
    bool changed;
    Bytes nextState;
};

// Runs one delta write against the previous state, which it leaves alone; the packer fills a
// separate next state. Writing must not run out of room or hit a limit, so an incomplete packer
// fails the calling test.
DeltaWrite WriteDelta(const Bytes& previous, const std::function<void(NetworkValuePacker&)>& serialize)
{
    BitStream stream;
    dynamic_array<uint8_t> next(kMemTempAlloc);
    NetworkValuePacker packer(stream, &next, previous.data(), static_cast<uint32_t>(previous.size()), false);
    serialize(packer);
    EXPECT_TRUE(packer.IsComplete());
    return DeltaWrite{stream.GetNumberOfBitsUsed(), packer.HasChanged(), ToBytes(next)};
}
} // namespace

TEST(NetworkValuePacker, PlainValuesTakeTheirWireForms)
{
    BitStream stream;
    NetworkValuePacker packer(stream, false);
    int32_t i = 0x01020304;
    float f = 1.0f;
    int16_t s = 0x0102;
    char c = 'A';
    packer.SerializeInt(i);
    packer.SerializeFloat(f, 0.0f);
    packer.SerializeShort(s);
    packer.SerializeChar(c);
    // Numbers go out with the high byte first: 0x01020304 as 1 2 3 4, and 1.0f, which is
    // 0x3F800000, as 3F 80 0 0. There are no change bits in this form.
    EXPECT_EQ(Written(stream), (Bytes{1, 2, 3, 4, 0x3F, 0x80, 0, 0, 1, 2, 'A'}));
    EXPECT_TRUE(packer.HasChanged());

    struct Case
    {
        std::function<void(NetworkValuePacker&)> serialize;
        uint64_t bits;
    };
    const Case cases[] = {
        {[](NetworkValuePacker& p)
         {
             bool b = true;
             p.SerializeBool(b);
         },
         1},
        {[](NetworkValuePacker& p)
         {
             Vector3f v{1, 2, 3};
             p.SerializeVector3(v, 0.0f);
         },
         96},
        {[](NetworkValuePacker& p)
         {
             Quaternionf q;
             p.SerializeQuaternion(q, 0.0f);
         },
         128},
    };
    for (const Case& test : cases)
    {
        BitStream one;
        NetworkValuePacker writer(one, false);
        test.serialize(writer);
        // The counts are in bits: a bool takes 1, a vector 3 times 32 and a quaternion 4 times 32.
        EXPECT_EQ(one.GetNumberOfBitsUsed(), test.bits);
    }
}

TEST(NetworkValuePacker, PlainValuesReadBack)
{
    // The values stress the widths: -70000 does not fit in 16 bits, and the text is exactly as
    // long as the limit, so it must come back uncut.
    EveryValueKind sent{true,
                        'z',
                        -2,
                        -70000,
                        0.5f,
                        Vector3f{1.5f, -2.0f, 3.25f},
                        Quaternionf{0.5f, 0.5f, 0.5f, 0.5f},
                        NetworkViewID::Scene(12),
                        core::string(4096, 'q')};
    uint8_t blob[3] = {7, 8, 9};
    BitStream stream;
    NetworkValuePacker writer(stream, false);
    sent.Serialize(writer, 0.0f);
    writer.SerializeBytes(blob, 3);

    NetworkValuePacker reader(stream, true);
    EveryValueKind read;
    uint8_t readBlob[3] = {};
    read.Serialize(reader, 0.0f);
    reader.SerializeBytes(readBlob, 3);
    EXPECT_TRUE(reader.IsComplete());
    EXPECT_EQ(read.b, sent.b);
    EXPECT_EQ(read.c, sent.c);
    EXPECT_EQ(read.s, sent.s);
    EXPECT_EQ(read.i, sent.i);
    EXPECT_EQ(read.f, sent.f);
    EXPECT_EQ(read.v.z, sent.v.z);
    EXPECT_EQ(read.q.w, sent.q.w);
    EXPECT_EQ(read.id, sent.id);
    EXPECT_EQ(read.text, sent.text);
    EXPECT_EQ(readBlob[2], 9);
    // Nothing left over means the reader consumed exactly the bits the writer produced, which a
    // mismatch in any value's width would break.
    EXPECT_EQ(stream.GetNumberOfUnreadBits(), 0u);
}

TEST(NetworkValuePacker, LongStringsAreCutToTheLimit)
{
    BitStream stream;
    NetworkValuePacker writer(stream, false);
    // One character past the limit. The cut text must still read back cleanly as 4096 characters.
    core::string text(4097, 'q');
    writer.SerializeString(text);
    NetworkValuePacker reader(stream, true);
    core::string read;
    reader.SerializeString(read);
    EXPECT_EQ(read.size(), 4096u);
}

TEST(NetworkValuePacker, ReadsPastTheEndLeaveTheVariableAndMarkTheMessageIncomplete)
{
    BitStream stream;
    // Only 16 bits are there, while an int needs 32.
    stream.WriteBits(0x0102, 16);
    NetworkValuePacker reader(stream, true);
    int32_t value = 5;
    reader.SerializeInt(value);
    EXPECT_EQ(value, 5);
    EXPECT_FALSE(reader.IsComplete());
    core::string text = "kept";
    reader.SerializeString(text);
    // A string behaves differently from the int: a failed read empties it instead of keeping the
    // old text.
    EXPECT_EQ(text, "");
}

TEST(NetworkValuePacker, DeltaWritesSendOnlyWhatChanged)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const NetworkViewID id = NetworkViewID::Allocated(20000);
    struct Case
    {
        const char* name;
        Bytes previous;
        std::function<void(NetworkValuePacker&)> serialize;
        uint64_t bits;
        bool changed;
        Bytes nextState;
    };
    // Each value costs one change bit, and a changed one adds its payload, so an int takes 1 bit
    // or 1 + 32.
    const Case cases[] = {
        {"int 7 to 7", State(int32_t{7}),
         [](NetworkValuePacker& p)
         {
             int32_t v = 7;
             p.SerializeInt(v);
         },
         1, false, State(int32_t{7})},
        {"int 7 to 8", State(int32_t{7}),
         [](NetworkValuePacker& p)
         {
             int32_t v = 8;
             p.SerializeInt(v);
         },
         33, true, State(int32_t{8})},
        {"empty previous is 0",
         {},
         [](NetworkValuePacker& p)
         {
             // A missing previous value counts as zero, so a first message need not send zeros.
             int32_t v = 0;
             p.SerializeInt(v);
         },
         1,
         false,
         State(int32_t{0})},
        {"short past the state's end", State(uint8_t{1}),
         [](NetworkValuePacker& p)
         {
             // The one byte of previous state is too short for a short, so it too counts as 0,
             // while the next state gets the full two bytes.
             int16_t v = 0;
             p.SerializeShort(v);
         },
         1, false, State(int16_t{0})},
        {"float with maxDelta 0", State(1.0f),
         [](NetworkValuePacker& p)
         {
             // A maxDelta of 0 turns the comparison off: the float is sent even though it is
             // equal.
             float v = 1.0f;
             p.SerializeFloat(v, 0);
         },
         33, true, State(1.0f)},
        {"float by exactly maxDelta", State(1.0f),
         [](NetworkValuePacker& p)
         {
             // A difference of exactly 0.5 is sent; it must be below maxDelta to be held back.
             float v = 1.5f;
             p.SerializeFloat(v, 0.5f);
         },
         33, true, State(1.5f)},
        {"float within maxDelta", State(1.0f),
         [](NetworkValuePacker& p)
         {
             // A difference of 0.4 is held back, and the next state keeps 1.0, not 1.4, because
             // 1.0 is what the receiver still has.
             float v = 1.4f;
             p.SerializeFloat(v, 0.5f);
         },
         1, false, State(1.0f)},
        {"NaN to NaN", State(nan),
         [nan](NetworkValuePacker& p)
         {
             // Comparisons with NaN are false, so it never passes as within maxDelta and is sent
             // each time. The expected state is compared as bytes, so NaN matches there.
             float v = nan;
             p.SerializeFloat(v, 1.0f);
         },
         33, true, State(nan)},
        {"bool false to true", State(uint8_t{0}),
         [](NetworkValuePacker& p)
         {
             // The change bit alone carries a bool, because a changed one can only be the opposite
             // of the previous value. Changed or not, it costs 1 bit.
             bool v = true;
             p.SerializeBool(v);
         },
         1, true, State(uint8_t{1})},
        {"bool true to true", State(uint8_t{1}),
         [](NetworkValuePacker& p)
         {
             bool v = true;
             p.SerializeBool(v);
         },
         1, false, State(uint8_t{1})},
        {"view ID unchanged", State(id),
         [id](NetworkValuePacker& p)
         {
             NetworkViewID v = id;
             p.SerializeViewID(v);
         },
         1, false, State(id)},
        {"view ID short",
         {},
         [](NetworkValuePacker& p)
         {
             // A small number takes 16 bits after the change bit, while the 20000 of the next case
             // takes 32.
             NetworkViewID v = NetworkViewID::Allocated(3);
             p.SerializeViewID(v);
         },
         17,
         true,
         State(NetworkViewID::Allocated(3))},
        {"view ID long",
         {},
         [id](NetworkValuePacker& p)
         {
             NetworkViewID v = id;
             p.SerializeViewID(v);
         },
         33,
         true,
         State(id)},
        {"string unchanged", State("ab"),
         [](NetworkValuePacker& p)
         {
             core::string v = "ab";
             p.SerializeString(v);
         },
         1, false, State("ab")},
        {"string changed", State("ab"),
         [](NetworkValuePacker& p)
         {
             // The text is sent whole, not just the added letter: 1 change bit, 13 bits of length,
             // enough for the 4096 limit, and 3 characters of 8 bits.
             core::string v = "abc";
             p.SerializeString(v);
         },
         1 + 13 + 24, true, State("abc")},
        {"char changed", State('a'),
         [](NetworkValuePacker& p)
         {
             char v = 'b';
             p.SerializeChar(v);
         },
         9, true, State('b')},
    };
    for (const Case& c : cases)
    {
        const DeltaWrite written = WriteDelta(c.previous, c.serialize);
        EXPECT_EQ(written.bits, c.bits) << c.name;
        EXPECT_EQ(written.changed, c.changed) << c.name;
        EXPECT_EQ(written.nextState, c.nextState) << c.name;
    }
}

// Steps of 0.3 stay under the maxDelta of 0.5 on their own. The first leaves the state at 1.0, so
// 1.6 is then 0.6 away and is sent. Comparing with the latest local value of 1.3 would hold it
// back and let the receiver drift without limit.
TEST(NetworkValuePacker, CreepingFloatsAreComparedWithTheValueLastSent)
{
    Bytes state = State(1.0f);
    const float values[] = {1.3f, 1.6f};
    const uint64_t bits[] = {1, 33};
    for (int i = 0; i < 2; ++i)
    {
        const DeltaWrite written = WriteDelta(state,
                                              [&](NetworkValuePacker& p)
                                              {
                                                  float v = values[i];
                                                  p.SerializeFloat(v, 0.5f);
                                              });
        EXPECT_EQ(written.bits, bits[i]);
        state = written.nextState;
    }
    EXPECT_EQ(state, State(1.6f));
}

TEST(NetworkValuePacker, DeltaReadsOfAShortStreamGiveThePreviousValues)
{
    // The values differ from the zeros the variables start with, so a read that left them
    // untouched would be caught.
    const Bytes previous = State(int32_t{11}, 2.5f, uint8_t{1});
    BitStream stream;
    // The int's change bit and nothing more.
    stream.Write1();
    dynamic_array<uint8_t> next(kMemTempAlloc);
    NetworkValuePacker reader(stream, &next, previous.data(), static_cast<uint32_t>(previous.size()), true);
    int32_t i = 0;
    float f = 0.0f;
    bool b = false;
    reader.SerializeInt(i);
    reader.SerializeFloat(f, 0.0f);
    reader.SerializeBool(b);
    EXPECT_FALSE(reader.IsComplete());
    // The int's change bit promises a payload that is not there, and the float and bool lack even
    // their change bits. All three fall back to the previous state, and the next state equals it,
    // so a truncated message does not shift later values.
    EXPECT_EQ(i, 11);
    EXPECT_EQ(f, 2.5f);
    EXPECT_TRUE(b);
    EXPECT_EQ(ToBytes(next), previous);
}

TEST(NetworkValuePacker, ViewIDsPastTheLimitsMarkTheMessageIncomplete)
{
    LogCapture log;
    BitStream stream;
    NetworkValuePacker writer(stream, false);
    // 2 to the 29th. The ID is refused before a single bit is written, not even a partial form,
    // and the writer marks the whole message incomplete.
    NetworkViewID id = NetworkViewID::Allocated(536870912);
    writer.SerializeViewID(id);
    EXPECT_FALSE(writer.IsComplete());
    EXPECT_EQ(stream.GetNumberOfBitsUsed(), 0u);
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{
                  "AllocatedID: 536870912 is past the numbers a message can carry; the message is "
                  "dropped."}));
}

// One value of a seeded random kind, written by the sender's packer and read by the
// receiver's with the same previous state.
struct RandomValue
{
    int kind;
    int32_t i;
    float f;
    float maxDelta;
    bool b;
    core::string s;
    NetworkViewID id;
};

// One function serves both directions, because the Serialize calls take references: a writer reads
// the value and a reader overwrites it.
void SerializeRandom(NetworkValuePacker& packer, RandomValue& value)
{
    switch (value.kind)
    {
    case 0:
        packer.SerializeInt(value.i);
        break;
    case 1:
        packer.SerializeFloat(value.f, value.maxDelta);
        break;
    case 2:
        packer.SerializeBool(value.b);
        break;
    case 3:
        packer.SerializeString(value.s);
        break;
    default:
        packer.SerializeViewID(value.id);
        break;
    }
}

TEST(NetworkValuePacker, ChainedDeltaMessagesKeepBothEndsInStep)
{
    // The fixed seed makes a failing run repeatable.
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> small(0, 3);
    // The kinds are drawn once and kept for all messages. The state has no type tags, so both ends
    // must serialize the same kinds in the same order each time.
    std::vector<int> kinds(12);
    for (int& kind : kinds)
        kind = std::uniform_int_distribution<int>(0, 4)(random);
    Bytes senderState, receiverState;
    for (int message = 0; message < 20; ++message)
    {
        std::vector<RandomValue> sent;
        for (int kind : kinds)
        {
            // With four possible picks, values often repeat between messages, so both the
            // unchanged and the changed paths run. Strings vary from 0 to 3 characters, which
            // moves the place of later values in the state.
            const int pick = small(random);
            RandomValue v{kind,
                          pick,
                          0.25f * pick,
                          0.3f * small(random),
                          pick > 1,
                          core::string(pick, 'x'),
                          NetworkViewID::Allocated(static_cast<uint32_t>(pick * 9000))};
            sent.push_back(v);
        }
        BitStream stream;
        // Each end builds its next state from its own previous one; nothing is copied across, so a
        // disagreement stays visible.
        dynamic_array<uint8_t> senderNext(kMemTempAlloc), receiverNext(kMemTempAlloc);
        NetworkValuePacker writer(stream, &senderNext, senderState.data(),
                                  static_cast<uint32_t>(senderState.size()), false);
        for (RandomValue& v : sent)
            SerializeRandom(writer, v);
        NetworkValuePacker reader(stream, &receiverNext, receiverState.data(),
                                  static_cast<uint32_t>(receiverState.size()), true);
        for (size_t k = 0; k < sent.size(); ++k)
        {
            // Starts from values the sender does not use for ints, floats and strings, so an
            // untouched variable shows up. The float check is a strict less-than, so with a
            // maxDelta of 0 it needs the small 1e-6 floor to accept an exact match.
            RandomValue got{sent[k].kind, -1, -1.0f, sent[k].maxDelta, false, "junk", NetworkViewID{1, 1, 1}};
            SerializeRandom(reader, got);
            // A float within maxDelta of the value last sent arrives as that value.
            if (sent[k].kind == 0)
                EXPECT_EQ(got.i, sent[k].i);
            else if (sent[k].kind == 2)
                EXPECT_EQ(got.b, sent[k].b);
            else if (sent[k].kind == 3)
                EXPECT_EQ(got.s, sent[k].s);
            else if (sent[k].kind == 4)
                EXPECT_EQ(got.id, sent[k].id);
            else
                EXPECT_LT(std::fabs(got.f - sent[k].f), std::max(sent[k].maxDelta, 1e-6f));
        }
        EXPECT_TRUE(reader.IsComplete());
        // Stops at the first difference, because later messages would be decoded against states
        // that no longer match.
        ASSERT_EQ(ToBytes(senderNext), ToBytes(receiverNext)) << message;
        senderState = ToBytes(senderNext);
        receiverState = ToBytes(receiverNext);
    }
}
