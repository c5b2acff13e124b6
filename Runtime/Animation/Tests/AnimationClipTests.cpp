/*
 * Tests AnimationClip on a running scene runtime: its time range, curve editing, change notices,
 * events, stored form, statistics and reference remapping. A global environment starts the runtime
 * once and installs ClipUser, which stands in for a controller that uses clips. The clip's static
 * callback and event sender, and the message callback, write to three globals. The test fixture
 * clears these before each test, and tests clear them again just before the call they want to
 * measure. Tests create clips with NewClip and delete them with DeleteObject.
 */
#include <array>
#include <cmath>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Animation/AnimationClasses.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Testing/RecordingIDFunctor.h"
#include "Runtime/Animation/Tests/ClipTestHelpers.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Serialize/MemoryCacher.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TransferNameConversions.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
// The hooks that fill these are plain functions without a context pointer, so their results have
// to go through globals.
int g_MotionMessages = 0;
std::vector<AnimationClip*> g_CallbackClips;
std::vector<float> g_FiredTimes;

// A motion user under the controller's class ID that counts "OnDidModifyMotion".
class ClipUser : public Object
{
public:
    explicit ClipUser(MemoryLabel label) : Object(label) {}
    int32_t GetClassID() const override { return ClassID::AnimatorController; }
    BackReferenceList clips{this};
};

// Registered for the controller's class ID, so it runs once for each motion message that reaches a
// ClipUser.
void CountMotionMessage(Object*, int32_t, MessageData&)
{
    ++g_MotionMessages;
}

void InstallClipTestClasses()
{
    ClassImplementation user = LabelConstructedClass<ClipUser>();
    // The message callback is registered from the class's init hook, which therefore has to be set
    // before the class is installed.
    user.init = []
    { RegisterMessageCallback(ClassID::AnimatorController, kOnDidModifyMotion, &CountMotionMessage, 0); };
    InstallClassImplementation(ClassID::AnimatorController, user);
}

constexpr const EngineSubsystem* kClipTestRows[] = {&kAnimationSubsystem};

// GoogleTest runs SetUp once before the first test and TearDown after the last, so all tests share
// one runtime.
class ClipTestEnvironment : public testing::Environment
{
public:
    void SetUp() override { StartSceneRuntime(kClipTestRows, &InstallClipTestClasses); }
    void TearDown() override { StopSceneRuntime(); }
};

// Runs during static initialisation, ahead of RUN_ALL_TESTS. GoogleTest takes ownership of the
// environment and deletes it, so nothing here may do so.
const testing::Environment* const g_Environment = testing::AddGlobalTestEnvironment(new ClipTestEnvironment);

// The cast is unchecked: T has to be the class installed under classID.
template <class T> T* New(int32_t classID)
{
    return static_cast<T*>(CreateObjectOfClass(classID, 0, kMemDefault, kCreateObjectDefault));
}

// Returns the clip's binary stored form. The writer has to be completed before the bytes are
// copied out, and sink refers to the local buffer, hence the copy into a vector.
std::vector<uint8_t> WriteClip(AnimationClip& clip)
{
    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer transfer(0);
    transfer.GetCachedWriter().InitWrite(sink);
    clip.VirtualTransferWrite(transfer);
    transfer.GetCachedWriter().CompleteWriting();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// The counterpart of WriteClip, reading into an existing clip. The bytes are copied into a local
// array that stays alive until the reader has ended.
void ReadClip(AnimationClip& clip, const std::vector<uint8_t>& stored)
{
    dynamic_array<uint8_t> bytes;
    bytes.assign(stored.begin(), stored.end());
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer(0);
    transfer.GetCachedReader().InitRead(source, 0, bytes.size());
    clip.VirtualTransferRead(transfer);
    transfer.GetCachedReader().End();
}

// Every key is the identity rotation, so records differ only in path and key times.
QuaternionCurve RotationRecord(const char* path, const std::vector<float>& times)
{
    QuaternionCurve record;
    record.path = path;
    for (float time : times)
    {
        KeyframeTpl<Quaternionf> key;
        key.time = time;
        key.value = Quaternionf(0, 0, 0, 1);
        record.curve.GetKeys().push_back(key);
    }
    return record;
}

// Keeps the pointer as it comes, null included, because a clip's destruction is announced with a
// null clip.
void RecordCallback(AnimationClip* clip, AnimationClip::ListenerList&)
{
    g_CallbackClips.push_back(clip);
}

// Keeps only the time, in firing order, which is enough to tell a table's events apart.
void RecordEvent(const AnimationEvent& event, AnimationState*, Object*)
{
    g_FiredTimes.push_back(event.time);
}

AnimationEvent EventAt(float time, const char* function = "OnStep")
{
    AnimationEvent event;
    event.time = time;
    event.functionName = function;
    return event;
}

// The callback and the sender are static members of AnimationClip and so shared by all clips. They
// are set for each test and taken away after it, so that no later clip reports into this record.
class AnimationClipTest : public testing::Test
{
protected:
    void SetUp() override
    {
        g_MotionMessages = 0;
        g_CallbackClips.clear();
        g_FiredTimes.clear();
        AnimationClip::SetClipModifiedCallback(&RecordCallback);
        AnimationClip::SetEventSender(&RecordEvent);
    }
    void TearDown() override
    {
        AnimationClip::SetClipModifiedCallback(nullptr);
        AnimationClip::SetEventSender(nullptr);
    }
};
} // namespace

// Each case puts its keys straight into the clip's vectors and lets PostLoad bring the range up to
// date. An empty clip spans 0 to 1, and float keys span the first to the last key. A reference
// curve lasts one sample longer than its last key: at rate 30 a last key at 1.0 gives a stop of 1
// + 1/30, about 1.033.
TEST_F(AnimationClipTest, RangeCoversCurvesReferenceSamplesAndEvents)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* name;
        std::vector<std::pair<float, float>> floatKeys;
        std::vector<float> referenceKeys;
        float sampleRate;
        float start, stop;
    };
    const Case cases[] = {
        {"empty", {}, {}, 60.0f, 0.0f, 1.0f},
        {"float keys", {{0.5f, 1.0f}, {2.0f, 0.0f}}, {}, 60.0f, 0.5f, 2.0f},
        {"reference curve", {}, {0.25f, 1.0f}, 30.0f, 0.25f, 1.0f + 1.0f / 30.0f},
        // A stored rate that is not positive and finite counts as 60.
        {"reference curve, rate 0", {}, {0.0f, 1.0f}, 0.0f, 0.0f, 1.0f + 1.0f / 60.0f},
        {"reference curve, rate NaN", {}, {0.0f, 1.0f}, kNaN, 0.0f, 1.0f + 1.0f / 60.0f},
        {"reference curve, rate -5", {}, {0.0f, 1.0f}, -5.0f, 0.0f, 1.0f + 1.0f / 60.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AnimationClip* clip = NewClip();
        clip->Reset();
        clip->SetSampleRate(c.sampleRate);
        if (!c.floatKeys.empty())
        {
            FloatCurve record;
            record.curve = Curve(c.floatKeys);
            clip->GetFloatCurves().push_back(record);
        }
        if (!c.referenceKeys.empty())
        {
            PPtrCurve record;
            for (float time : c.referenceKeys)
                record.curve.push_back({time, PPtr<Object>()});
            clip->GetPPtrCurves().push_back(record);
        }
        // Pushing into the vectors tells the clip nothing; without this call the range would not
        // take the new keys into account.
        clip->PostLoad(0);
        EXPECT_FLOAT_EQ(c.start, clip->GetRange().first);
        EXPECT_FLOAT_EQ(c.stop, clip->GetRange().second);
        EXPECT_FLOAT_EQ(c.stop, clip->GetLength());
        // The stored rate stays as it was given.
        if (std::isnan(c.sampleRate))
            EXPECT_TRUE(std::isnan(clip->GetSampleRate()));
        else
            EXPECT_EQ(c.sampleRate, clip->GetSampleRate());
        DeleteObject(clip);
    }

    // An animator clip's length is its muscle clip's span; its range stays the curves'.
    AnimationClip* animator = NewClip();
    animator->SetAnimationType(2);
    FloatCurve record;
    record.curve = Curve({{0.0f, 0.0f}, {3.0f, 1.0f}});
    animator->GetFloatCurves().push_back(record);
    ClipMuscleConstant* muscle = animator->EnsureMuscleClip();
    ASSERT_NE(nullptr, muscle);
    EXPECT_EQ(-1, muscle->m_IndexArray[133]);
    EXPECT_TRUE(muscle->m_KeepOriginalPositionY);
    // Without a size the muscle clip is not usable by the animator.
    EXPECT_EQ(nullptr, animator->GetRuntimeAsset());
    animator->SetMuscleClipSize(sizeof(ClipMuscleConstant));
    EXPECT_EQ(muscle, animator->GetRuntimeAsset());
    // The span is 1.2 - 0.2 = 1.0, while the float curve reaches 3.0, so the two results cannot be
    // mistaken for each other.
    muscle->m_StartTime = 0.2f;
    muscle->m_StopTime = 1.2f;
    animator->PostLoad(0);
    EXPECT_FLOAT_EQ(1.0f, animator->GetLength());
    EXPECT_EQ((std::pair<float, float>(0.0f, 3.0f)), animator->GetRange());
    // Edits drop it for good.
    animator->ClearCurves();
    EXPECT_EQ(nullptr, animator->GetMuscleClip());
    EXPECT_EQ(0u, animator->GetMuscleClipSize());
    DeleteObject(animator);

    // A clip that never went through loading or a change keeps the constructor's range.
    AnimationClip* fresh = NewClip();
    EXPECT_EQ((std::pair<float, float>(0.0f, 0.0f)), fresh->GetRange());
    EXPECT_EQ(0.0f, fresh->GetLength());
    DeleteObject(fresh);
}

// Each refused call must log exactly its one message and leave the existing position record alone.
// The unknown rotation component is the odd one: it still creates a rotation record without keys
// and sends one notice. The last three cases pass no curve, which asks for a removal, and a single
// component cannot be removed.
TEST_F(AnimationClipTest, SetCurveRefusalsAreLoggedAndOnlyTheBadComponentStillNotifies)
{
    const AnimationCurve curve = Curve({{0.0f, 1.0f}, {1.0f, 2.0f}});
    struct Case
    {
        int32_t animationType;
        int32_t classID;
        const char* property;
        bool withCurve;
        const char* message;
        // Record counts expected after the call; the clip starts with no rotation record and one
        // position record.
        size_t rotationRecords, positionRecords;
        int notices;
    };
    const Case cases[] = {
        {2, ClassID::Transform, "localPosition.x", true,
         "Can't use AnimationClip::SetCurve at Runtime on non Legacy AnimationClips", 0, 1, 0},
        {1, -1, "m_Value", true, "Can't assign curve because the type does not inherit from Component.", 0, 1,
         0},
        {1, ClassID::Transform, "localRotation.q", true,
         "Can't assign curve because localRotation.q is not a valid Transform property.", 1, 1, 1},
        {1, ClassID::Transform, "m_LocalPosition.x", false,
         "Can't remove individual position animation curve m_LocalPosition.x you must remove the entire "
         "animation "
         "curve with m_LocalPosition.",
         0, 1, 0},
        {1, ClassID::Transform, "localRotation.x", false,
         "Can't remove individual animation rotation curve localRotation.x you must remove the entire "
         "animation "
         "curve with m_LocalRotation.",
         0, 1, 0},
        {1, ClassID::Transform, "m_LocalScale.z", false,
         "Can't remove individual scale animation curve m_LocalScale.z you must remove the entire animation "
         "curve "
         "with m_LocalScale.",
         0, 1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.property);
        AnimationClip* clip = NewClip();
        clip->GetPositionCurves().emplace_back();
        // Gives the removal cases a record at the same path to aim at; a count that stays 1 shows
        // that it was not removed.
        clip->GetPositionCurves().back().path = "Arm";
        clip->SetAnimationType(c.animationType);
        // Drops anything the preparation may have reported, so only SetCurve's notices are
        // counted.
        g_CallbackClips.clear();
        LogCapture log;
        clip->SetCurve("Arm", c.classID, PPtr<MonoScript>(), c.property, c.withCurve ? &curve : nullptr);
        EXPECT_EQ((std::vector<std::string>{c.message}), log.Texts());
        EXPECT_EQ(c.rotationRecords, clip->GetRotationCurves().size());
        EXPECT_EQ(c.positionRecords, clip->GetPositionCurves().size());
        EXPECT_EQ(c.notices, static_cast<int>(g_CallbackClips.size()));
        // Only the unknown component gets here; its record exists but holds no keys.
        if (c.rotationRecords == 1)
        {
            EXPECT_EQ(0, clip->GetRotationCurves()[0].curve.GetKeyCount());
        }
        DeleteObject(clip);
    }
}

// Setting one component of a transform property merges it into the record for that path, with keys
// at the union of all key times. Float curves have no components, so a second curve for the same
// path, class, script and property replaces the first.
TEST_F(AnimationClipTest, SetCurveMergesTransformComponentsAndReplacesOrRemovesFloatCurves)
{
    AnimationClip* clip = NewClip();
    const AnimationCurve x = Curve({{0.0f, 1.0f}, {1.0f, 3.0f}});
    const AnimationCurve y = Curve({{0.5f, 7.0f}});
    // The two calls use different spellings of the property, with and without the m_ prefix, and
    // must land in the same record. Keys at 0 and 1 together with the one at 0.5 make three.
    clip->SetCurve("Arm", ClassID::Transform, PPtr<MonoScript>(), "localPosition.x", &x);
    clip->SetCurve("Arm", ClassID::Transform, PPtr<MonoScript>(), "m_LocalPosition.y", &y);
    ASSERT_EQ(1u, clip->GetPositionCurves().size());
    // Refers into the clip's own vector, so it may be read only until the record is removed below.
    const AnimationCurveVector3& position = clip->GetPositionCurves()[0].curve;
    ASSERT_EQ(3, position.GetKeyCount());
    EXPECT_EQ(0.5f, position.GetKey(1).time);
    // x is interpolated at the new key, y holds its only key everywhere.
    EXPECT_NEAR(2.0f, position.GetKey(1).value.x, 1e-5f);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(7.0f, position.GetKey(i).value.y);

    // The value 3 comes back unchanged, so a rotation component is stored as given and not
    // normalised.
    clip->SetCurve("Arm", ClassID::Transform, PPtr<MonoScript>(), "localRotation.w", &x);
    ASSERT_EQ(1u, clip->GetRotationCurves().size());
    EXPECT_EQ(3.0f, clip->GetRotationCurves()[0].curve.GetKey(1).value.w);

    // With the whole property named, a null curve removes the record; naming a single component is
    // refused, as the test before this one shows.
    clip->SetCurve("Arm", ClassID::Transform, PPtr<MonoScript>(), "m_LocalPosition", nullptr);
    EXPECT_TRUE(clip->GetPositionCurves().empty());

    // Float curves: added, replaced by identity, removed; removing nothing tells nobody.
    constexpr int32_t kLight = 108;
    clip->SetCurve("Lamp", kLight, PPtr<MonoScript>(), "m_Intensity", &x);
    clip->SetCurve("Lamp", kLight, PPtr<MonoScript>(), "m_Intensity", &y);
    ASSERT_EQ(1u, clip->GetFloatCurves().size());
    EXPECT_EQ(std::vector<float>{0.5f}, Times(clip->GetFloatCurves()[0].curve));
    clip->SetCurve("Lamp", kLight, PPtr<MonoScript>(), "m_Intensity", nullptr);
    EXPECT_TRUE(clip->GetFloatCurves().empty());
    // The earlier calls did notify, so the record is emptied to isolate the removal that finds
    // nothing.
    g_CallbackClips.clear();
    clip->SetCurve("Lamp", kLight, PPtr<MonoScript>(), "m_Intensity", nullptr);
    EXPECT_TRUE(g_CallbackClips.empty());
    DeleteObject(clip);
}

// Runs one operation for each case on a prepared clip and checks four effects: whether the muscle
// clip's storage is dropped, how many motion messages the user gets, whether the range is computed
// again, and how often the modified callback runs. Every case then checks the notices sent on
// destruction.
TEST_F(AnimationClipTest, EachOperationNotifiesAsTabled)
{
    struct Case
    {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture and reach the curve
        // through a static instead.
        void (*operation)(AnimationClip&);
        bool dropsMuscleClip;
        int motionMessages;
        bool rangeInvalidated;
        int callbacks;
    };
    const AnimationCurve curve = Curve({{0.0f, 1.0f}, {2.0f, 3.0f}});
    static const AnimationCurve* s_Curve = &curve;
    const Case cases[] = {
        {"PostLoad", [](AnimationClip& c) { c.PostLoad(0); }, false, 1, true, 1},
        {"SetCurve", [](AnimationClip& c) { c.SetCurve("", 23, PPtr<MonoScript>(), "m_Value", s_Curve); },
         true, 1, true, 1},
        {"ClearCurves", [](AnimationClip& c) { c.ClearCurves(); }, true, 1, true, 1},
        {"AddRuntimeEvent", [](AnimationClip& c) { c.AddRuntimeEvent(EventAt(4.0f)); }, false, 1, true, 1},
        {"EnsureQuaternionContinuity", [](AnimationClip& c) { c.EnsureQuaternionContinuity(); }, false, 0,
         false, 1},
        {"CheckConsistency, type 7",
         [](AnimationClip& c)
         {
             // A type outside the accepted ones is set back to 1 and the muscle clip goes with it,
             // yet nobody is notified. Type 3 in the next case is accepted and changes nothing.
             c.SetAnimationType(7);
             c.CheckConsistency();
             EXPECT_EQ(1, c.GetAnimationType());
         },
         true, 0, false, 0},
        {"CheckConsistency, type 3",
         [](AnimationClip& c)
         {
             c.SetAnimationType(3);
             c.CheckConsistency();
             EXPECT_EQ(3, c.GetAnimationType());
         },
         false, 0, false, 0},
        {"SetSampleRate", [](AnimationClip& c) { c.SetSampleRate(24.0f); }, false, 0, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AnimationClip* clip = NewClip();
        ClipUser* user = New<ClipUser>(ClassID::AnimatorController);
        // Links the user to the clip; the motion messages counted below go to the clip's users.
        clip->AddUser(user->clips);
        // Leaves the clip with a known range of 0 to 1, already computed by the GetRange call that
        // follows.
        clip->PostLoad(0);
        EXPECT_EQ((std::pair<float, float>(0.0f, 1.0f)), clip->GetRange());
        // A block in the blob allocator stands for the muscle clip's storage.
        clip->GetBlobAllocator().Allocate(64, 16);
        // The preparation sends notices of its own, as the table's PostLoad row shows, so both
        // records start again here.
        g_MotionMessages = 0;
        g_CallbackClips.clear();

        c.operation(*clip);
        // One block means the storage is still there, none that the operation released it.
        EXPECT_EQ(c.dropsMuscleClip ? 0 : 1, clip->GetBlobAllocator().GetBlockCount());
        EXPECT_EQ(c.motionMessages, g_MotionMessages);
        // Builds a list of as many copies of the clip as callbacks are expected, so a wrong clip
        // fails as well as a wrong count.
        EXPECT_EQ(std::vector<AnimationClip*>(c.callbacks, clip), g_CallbackClips);
        // A curve slipped in behind the clip's back shows only in a range computed anew.
        FloatCurve late;
        // Its last key at 6 lies beyond all the other curves and events in the table. A range
        // computed anew therefore stops at 6, and one that was kept still stops at 1.
        late.curve = Curve({{5.0f, 0.0f}, {6.0f, 0.0f}});
        clip->GetFloatCurves().push_back(late);
        EXPECT_EQ(c.rangeInvalidated ? 6.0f : 1.0f, clip->GetRange().second);

        g_MotionMessages = 0;
        g_CallbackClips.clear();
        // The clip goes before its user, which must still be alive to receive the final message.
        DeleteObject(clip);
        // Destruction: the callback first with no clip, then the users.
        EXPECT_EQ(std::vector<AnimationClip*>{nullptr}, g_CallbackClips);
        // The user hears of the destruction exactly once, whatever the operation did before.
        EXPECT_EQ(1, g_MotionMessages);
        DeleteObject(user);
    }
}

// Each case plays from last to current and lists the events that must fire, in order. In the plain
// interval an event exactly at current fires, as 0.5 does, and one at 0 fires when playing starts
// from 0. When current is below last the clip has wrapped: 0.8 to 0.1 fires 0.9 first and then
// 0.05, while the event at 0.1 itself stays silent. No movement fires nothing, even with an event
// at that very time.
TEST_F(AnimationClipTest, EventsFireForThePlayedIntervalAndAfterAWrap)
{
    struct Case
    {
        std::vector<float> events;
        float last, current;
        std::vector<float> fired;
    };
    const Case cases[] = {
        {{0.0f, 0.5f}, 0.0f, 0.5f, {0.0f, 0.5f}},
        {{0.0f, 0.5f}, 0.2f, 0.5f, {0.5f}},
        {{0.05f, 0.1f, 0.9f}, 0.8f, 0.1f, {0.9f, 0.05f}},
        {{0.3f}, 0.3f, 0.3f, {}},
    };
    for (const Case& c : cases)
    {
        AnimationClip* clip = NewClip();
        for (float time : c.events)
            clip->AddRuntimeEvent(EventAt(time));
        // Cleared for each case, as the record would otherwise add up over the table.
        g_FiredTimes.clear();
        // The events are handed to RecordEvent, the sender installed in SetUp.
        clip->FireAnimationEvents(c.last, c.current, nullptr);
        EXPECT_EQ(c.fired, g_FiredTimes) << c.last << " -> " << c.current;
        DeleteObject(clip);
    }

    // An event at a time already taken goes before the earlier one.
    AnimationClip* clip = NewClip();
    // Both events share time 1.0, so only their function names can show which one was put in
    // front.
    clip->AddRuntimeEvent(EventAt(1.0f, "first"));
    clip->AddRuntimeEvent(EventAt(1.0f, "second"));
    EXPECT_EQ("second", std::string(clip->GetEvents()[0].functionName.c_str()));
    EXPECT_TRUE(clip->HasAnimationEvents());
    DeleteObject(clip);
}

// Writes a clip and reads it back with compression off and on, then checks a stored size that does
// not fit the data, the layout of the type tree, and the old field names. One written clip serves
// the first three parts, so changes to it carry over from one part to the next.
TEST_F(AnimationClipTest, StoredFormKeepsOnlyExpandedRotationsWhenCompressedAndListsBothInItsTree)
{
    AnimationClip* written = NewClip();
    written->SetName("walk");
    written->GetRotationCurves().push_back(RotationRecord("Hips", {0.0f, 0.5f, 1.0f}));
    written->AddRuntimeEvent(EventAt(0.25f, "Step"));
    written->SetSampleRate(30.0f);

    // Both forms must give the reader the same single record with its three keys; only the
    // compressed flag may differ.
    for (bool compressed : {false, true})
    {
        SCOPED_TRACE(compressed);
        written->SetCompressed(compressed);
        const std::vector<uint8_t> bytes = WriteClip(*written);
        AnimationClip* read = NewClip();
        // Rotations already on the clip give way to the stored ones.
        read->GetRotationCurves().push_back(RotationRecord("Old", {0.0f}));
        // Reads into a clip that already has data, which shows that loading replaces the rotation
        // records and does not append to them.
        ReadClip(*read, bytes);
        EXPECT_STREQ("walk", read->GetName());
        EXPECT_EQ(compressed, read->GetCompressed());
        ASSERT_EQ(1u, read->GetRotationCurves().size());
        EXPECT_EQ("Hips", std::string(read->GetRotationCurves()[0].path.c_str()));
        EXPECT_EQ(3, read->GetRotationCurves()[0].curve.GetKeyCount());
        EXPECT_EQ(30.0f, read->GetSampleRate());
        // A legacy clip stores a default muscle clip too, which the animator cannot use.
        EXPECT_NE(nullptr, read->GetMuscleClip());
        // The written clip never had a muscle clip size set, and without a size there is no
        // runtime asset.
        EXPECT_EQ(nullptr, read->GetRuntimeAsset());
        ASSERT_EQ(1u, read->GetEvents().size());
        EXPECT_EQ("Step", std::string(read->GetEvents()[0].functionName.c_str()));
        DeleteObject(read);
    }

    // A stored muscle clip size the stream cannot hold reserves nothing of that size.
    written->SetMuscleClipSize(0x40000000u);
    const std::vector<uint8_t> lying = WriteClip(*written);
    AnimationClip* guarded = NewClip();
    ReadClip(*guarded, lying);
    // Must hold before the block's capacity is read in the next check.
    ASSERT_NE(nullptr, guarded->GetBlobAllocator().GetFirstBlock());
    EXPECT_EQ(guarded->GetBlobAllocator().GetBlockSize(),
              guarded->GetBlobAllocator().GetFirstBlock()->capacity);
    EXPECT_EQ(1u, guarded->GetEvents().size());
    DeleteObject(guarded);
    // Undoes the false size before the clip is used again for the type tree.
    written->SetMuscleClipSize(0);

    TypeTreeNode tree;
    GenerateTypeTree(*written, tree, 0);
    EXPECT_EQ(4, tree.version);
    // The order matters, as the whole list is compared with the tree's children. Both rotation
    // fields are listed although the clip is written from a single state.
    const char* const names[] = {"m_Name",           "m_AnimationType",
                                 "m_Compressed",     "m_UseHighQualityCurve",
                                 "m_RotationCurves", "m_CompressedRotationCurves",
                                 "m_PositionCurves", "m_ScaleCurves",
                                 "m_FloatCurves",    "m_PPtrCurves",
                                 "m_SampleRate",     "m_WrapMode",
                                 "m_Bounds",         "m_MuscleClipSize",
                                 "m_MuscleClip",     "m_ClipBindingConstant",
                                 "m_Events"};
    std::vector<std::string> fields;
    for (const TypeTreeNode& child : tree.children)
        fields.push_back(child.fieldName.c_str());
    EXPECT_EQ(std::vector<std::string>(std::begin(names), std::end(names)), fields);
    // The mask picks out the one flag under test, so other flags on the field do not affect the
    // result.
    EXPECT_EQ(0x10, FindTypeTreeNodeByPath(tree, "m_Compressed")->metaFlags & 0x10);
    EXPECT_EQ(1, FindTypeTreeNodeByPath(tree, "m_Events")->metaFlags & 1);
    // The path goes through the array node to its element, whose children are the fields of one
    // event.
    const TypeTreeNode* data = FindTypeTreeNodeByPath(tree, "m_Events.Array.data");
    ASSERT_NE(nullptr, data);
    std::vector<std::string> eventFields;
    for (const TypeTreeNode& child : data->children)
        eventFields.push_back(child.fieldName.c_str());
    EXPECT_EQ((std::vector<std::string>{"time", "functionName", "data", "objectReferenceParameter",
                                        "floatParameter", "intParameter", "messageOptions"}),
              eventFields);
    DeleteObject(written);

    // Old files' names read into the fields that replaced them.
    for (const auto& [oldName, newName] :
         {std::pair<const char*, const char*>{"m_UseCompression", "m_Compressed"},
          {"m_MuscleClipInfo", "m_AnimationClipSettings"}})
    {
        // The lookup goes from the new name to the old ones and must find exactly one for each
        // pair.
        const auto oldNames = GetRenamedFieldOldNames("AnimationClip", newName);
        ASSERT_EQ(1u, oldNames.size()) << newName;
        EXPECT_EQ(oldName, std::string(oldNames[0].c_str()));
    }
}

namespace
{
// Sets only the four fields that the statistics tell bindings apart by; the rest keep their
// defaults.
GenericBinding Binding(uint16_t classID, uint32_t attribute, uint8_t customType, uint8_t isPPtrCurve)
{
    GenericBinding binding;
    binding.classID = classID;
    binding.attribute = attribute;
    binding.customType = customType;
    binding.isPPtrCurve = isPPtrCurve;
    return binding;
}

// Flattens the statistics into an array, so that a case is compared in one step and a failure
// prints all the numbers. The order here must match the columns of the table in the test below.
std::array<int32_t, 11> StatsOf(const AnimationClip& clip)
{
    AnimationClipStats stats;
    // Starts from a value no case expects, so a size that GetStats failed to write would show.
    stats.size = -5;
    clip.GetStats(stats);
    return {stats.size,           stats.positionCurves, stats.rotationCurves, stats.scaleCurves,
            stats.muscleCurves,   stats.genericCurves,  stats.pptrCurves,     stats.totalCurves,
            stats.constantCurves, stats.denseCurves,    stats.streamCurves};
}
} // namespace

// Nine bindings are sorted into kinds. Transform attributes 1 to 3 give one position, one rotation
// and one scale curve between them, and one binding passes the muscle test. Two are generic, two
// are references, and the transform with attribute 4 fits no kind. That makes 8 sorted bindings
// but a total of 9.
TEST_F(AnimationClipTest, StatsCountBindingsByKindAndCurvesBySampler)
{
    const uint16_t transform = ClassID::Transform;
    const uint16_t animator = ClassID::Animator;
    const uint16_t other = 114;
    const GenericBinding bindings[] = {
        Binding(transform, 1, 0, 0), Binding(transform, 2, 0, 0), Binding(transform, 3, 0, 0),
        // Another transform attribute counts only in the total, reference curve or not.
        Binding(transform, 4, 0, 1), Binding(animator, 7, 8, 0),
        // References win over the muscle test; the muscle needs both class and type.
        Binding(animator, 7, 8, 1), Binding(animator, 7, 0, 0), Binding(other, 7, 8, 0),
        Binding(other, 7, 0, 1)};

    struct Case
    {
        const char* name;
        bool muscleClip;
        uint32_t size;
        std::array<int32_t, 11> stats;
    };
    // The bindings are present in all three cases, yet they count only when there is a muscle clip
    // and its size is not zero. The size itself is reported even without a muscle clip.
    const Case cases[] = {
        // size, pos, rot, scale, muscle, generic, pptr, total, constant, dense, stream
        {"usable muscle clip", true, 77, {77, 1, 1, 1, 1, 2, 2, 9, 3, 1, 2}},
        {"muscle clip of size 0", true, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"size without a muscle clip", false, 77, {77, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AnimationClip* clip = NewClip();
        for (const GenericBinding& binding : bindings)
            clip->GetClipBindingConstant().genericBindings.push_back(binding);
        if (c.muscleClip)
        {
            ClipMuscleConstant* muscle = clip->EnsureMuscleClip();
            ASSERT_NE(nullptr, muscle);
            // The curves are placed in the clip's own blob allocator, so the test never deletes
            // them itself.
            void* memory = clip->GetBlobAllocator().Allocate(sizeof(Clip), alignof(Clip));
            ASSERT_NE(nullptr, memory);
            Clip* curves = new (memory) Clip();
            // Three different counts, so that a sampler reported in another's column would fail
            // the comparison.
            curves->m_StreamedClip.curveCount = 2;
            curves->m_DenseClip.m_CurveCount = 1;
            curves->m_ConstantClip.dataSize = 3;
            muscle->m_Clip.Set(curves);
        }
        // Set for every case, after the muscle clip, since the third case needs a size with no
        // muscle clip behind it.
        clip->SetMuscleClipSize(c.size);
        EXPECT_EQ(c.stats, StatsOf(*clip));
        DeleteObject(clip);
    }
}

// Gives every reference its own ID, with the tens digit standing for the field that holds it, so
// the recorded list shows directly which field was visited when.
TEST_F(AnimationClipTest, TheRemapperVisitsReferencesInStoredOrder)
{
    AnimationClip* clip = NewClip();
    FloatCurve floatCurve;
    floatCurve.script = PPtr<MonoScript>(11);
    clip->GetFloatCurves().push_back(floatCurve);
    PPtrCurve referenceCurve;
    referenceCurve.curve.push_back({0.0f, PPtr<Object>(21)});
    referenceCurve.curve.push_back({1.0f, PPtr<Object>(22)});
    // Set after the keys here and also visited after them: the expected list has 21 and 22 before
    // 23.
    referenceCurve.script = PPtr<MonoScript>(23);
    clip->GetPPtrCurves().push_back(referenceCurve);
    GenericBinding binding;
    binding.script = PPtr<Object>(31);
    clip->GetClipBindingConstant().genericBindings.push_back(binding);
    // The same local is changed and pushed again; the vector keeps its own copy, so the first
    // entry still holds 31.
    binding.script = PPtr<Object>(32);
    clip->GetClipBindingConstant().genericBindings.push_back(binding);
    clip->GetClipBindingConstant().pptrCurveMapping.push_back(PPtr<Object>(41));
    clip->GetClipBindingConstant().pptrCurveMapping.push_back(PPtr<Object>(42));
    AnimationEvent event = EventAt(0.5f);
    event.objectReferenceParameter = PPtr<Object>(51);
    clip->AddRuntimeEvent(event);
    // Rotation, position and scale records and the muscle clip hold no references.
    clip->GetRotationCurves().push_back(RotationRecord("Hips", {0.0f}));
    ASSERT_NE(nullptr, clip->EnsureMuscleClip());

    RecordingIDFunctor functor;
    PPtrRemapTransfer transfer(0, true);
    // The functor has to be in place before the clip is visited. It is declared ahead of the
    // transfer and so outlives it.
    transfer.SetGenerateIDFunctor(&functor);
    clip->VirtualTransferRemapPPtrs(transfer);
    // Compares the whole list, so an extra visit, a missing one or a changed order all fail. The
    // event's reference comes last because m_Events is the last stored field.
    EXPECT_EQ((std::vector<int32_t>{11, 21, 22, 23, 31, 32, 41, 42, 51}), functor.seen);
    DeleteObject(clip);
}
