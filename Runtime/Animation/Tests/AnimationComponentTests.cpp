/*
 * Runs the Animation component, its states and its clips against a live scene runtime and checks
 * the transforms, flags, logs and lists that result. A global environment starts the runtime once
 * and publishes a time manager, which the tests then share. The fixture gives each test a new
 * root, child and component, sets the clock to a fixed start and frees the listed clips at the
 * end. A typical test lists clips, starts states by name, then either moves the clock and updates
 * or samples at the current time, and reads the local position. Update hooks and the clock are
 * global, so whatever a test changes there must be put back.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClasses.h"
#include "Runtime/Animation/Tests/ClipTestHelpers.h"
#include "Runtime/Core/Interfaces/IAnimationStateNetworkProvider.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneTestClasses.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/MemoryCacher.h"
#include "Runtime/Serialize/TransferNameConversions.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
// A component with animatable float and bool fields that records each post-load it is told.
class FieldProbe : public Component
{
public:
    // Borrows an existing class ID. SetUp installs the implementation under this same constant,
    // and the float curves in the post-load test carry it as their classID, so all three must
    // agree.
    static constexpr int32_t kClassID = ClassID::Pipeline;
    explicit FieldProbe(MemoryLabel label) : Component(label) {}
    DECLARE_OBJECT_SERIALIZE(FieldProbe)
    int32_t GetClassID() const override { return kClassID; }
    // Keeps the mode as well as the call, so a test can compare both the number of post-loads and
    // the value passed to each.
    void PostLoad(int32_t mode) override { postLoads.push_back(mode); }

    float speed = 0.0f;
    bool flag = false;
    std::vector<int32_t> postLoads;
};

// The strings given here are the names that float curves use as their attribute, so renaming
// "speed" or "flag" would leave the curves in the post-load test without a target.
template <class TransferFunction> void FieldProbe::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    transfer.Transfer(speed, "speed");
    transfer.Transfer(flag, "flag");
    transfer.Align();
}

IMPLEMENT_OBJECT_SERIALIZE(FieldProbe)

constexpr const EngineSubsystem* kComponentTestRows[] = {&kAnimationSubsystem};

class ComponentTestEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // A stand-in renderer: the culling only needs a component derived from Renderer.
        StartSceneRuntime(kComponentTestRows,
                          []
                          {
                              InstallTestComponentClass<ClassID::MeshRenderer>(false);
                              // Must be installed before a test adds a FieldProbe to an object,
                              // because the component is created through its class ID.
                              InstallClassImplementation(FieldProbe::kClassID,
                                                         LabelConstructedClass<FieldProbe>());
                          });
        // The fixture's constructor sets the time on this manager, so it has to be reset and
        // placed in the context before the first test is built.
        Object* time = CreateObjectOfClass(ClassID::TimeManager, 0, kMemBaseObject, kCreateObjectDefault);
        time->Reset();
        SetManagerPtrInContext(kTimeManagerIndex, time);
    }
    void TearDown() override { StopSceneRuntime(); }
};

// The initializer registers the environment before main runs, which is early enough for googletest
// to call SetUp ahead of the tests. Googletest takes ownership of the object, so it must not be
// deleted here.
const testing::Environment* const g_Environment =
    testing::AddGlobalTestEnvironment(new ComponentTestEnvironment);

// Builds a position curve that varies only in x; y and z stay 0. An empty path addresses the
// object that carries the component, and "Child" addresses the child of that name.
Vector3Curve PositionRecord(const char* path, std::vector<std::pair<float, float>> keys)
{
    Vector3Curve record;
    record.path = path;
    for (const auto& [time, x] : keys)
    {
        KeyframeTpl<Vector3f> key;
        key.time = time;
        key.value = Vector3f(x, 0.0f, 0.0f);
        record.curve.AddKey(key);
    }
    return record;
}

// Member order matters: scene is declared first because root, child and animation are references
// initialized from it. Clips are not owned by the scene, so a test that creates or receives one
// must put it in clips to have it freed.
class AnimationComponentTest : public testing::Test
{
protected:
    AnimationComponentTest()
        : root(scene.CreateGameObject("Root")), child(scene.CreateGameObject("Child", root)),
          animation(scene.AddComponent<Animation>(root, ClassID::Animation))
    {
        GetTimeManager().SetTime(kStart);
    }
    ~AnimationComponentTest() override
    {
        // The hook is static and would otherwise stay installed for the next test, where its
        // lambda would act on pointers left over from this one.
        Animation::SetUpdateHook(nullptr);
        // The destructor body runs before the members are destroyed, so the clips go while the
        // scene and its components still exist.
        for (AnimationClip* clip : clips)
            DestroyAndFreeObject(clip);
    }

    // A clip over [0, length] holding the root's x at value (and the child's at childValue
    // when given); keys2 false gives the root curve a single key.
    AnimationClip& Clip(const char* name, float value, float length = 1.0f, bool twoKeys = true)
    {
        AnimationClip* clip = NewClip();
        clips.push_back(clip);
        clip->SetName(name);
        if (twoKeys)
            clip->GetPositionCurves().push_back(PositionRecord("", {{0.0f, value}, {length, value}}));
        else
            clip->GetPositionCurves().push_back(PositionRecord("", {{0.0f, value}}));
        // The curves were filled through a direct reference, so the clip has to be told about the
        // change once they are complete.
        clip->ClipWasModified(false);
        return *clip;
    }
    // Lists the clip and returns its state. For the first clip, counting the states is enough to
    // build them from the list. Once states exist, a new list entry alone gives no state, so
    // AddClip is called too; with the whole range and the clip's own name it does not list the
    // clip twice.
    AnimationState& Add(AnimationClip& clip)
    {
        PPtr<AnimationClip> entry;
        entry.SetInstanceID(clip.GetInstanceID());
        animation.GetClips().push_back(entry);
        if (animation.GetStates().empty())
            animation.GetStateCount();
        else
            animation.AddClip(&clip, clip.GetName(), Animation::kWholeFirstFrame, Animation::kWholeLastFrame,
                              false);
        return *animation.GetState(clip.GetName());
    }
    // Moves the shared clock and then updates this component directly, without going through the
    // manager lists, so it also works for a component that is not linked. Passing 0.0 runs an
    // update with no time elapsed.
    void Advance(double seconds)
    {
        GetTimeManager().SetTime(GetTimeManager().GetCurTime() + seconds);
        animation.UpdateAnimation(GetTimeManager().GetCurTime());
    }
    float RootX() const { return root.GetTransform()->GetLocalPosition().x; }

    // The clock starts here for each test, so absolute times are written as offsets: kStart + 2.5
    // means 7.5.
    static constexpr double kStart = 5.0;
    SceneBuilder scene;
    GameObject& root;
    GameObject& child;
    Animation& animation;
    std::vector<AnimationClip*> clips;
};

// Returns the component's binary form. CompleteWriting has to come before the bytes are copied
// out, since the cached writer may still hold the tail of the data.
std::vector<uint8_t> Write(Animation& animation)
{
    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer transfer(0);
    transfer.GetCachedWriter().InitWrite(sink);
    animation.VirtualTransferWrite(transfer);
    transfer.GetCachedWriter().CompleteWriting();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Loads a stored form into an existing component. The byte array and the reader over it are locals
// declared ahead of the transfer, so they outlive it.
void Read(Animation& animation, const std::vector<uint8_t>& stored)
{
    dynamic_array<uint8_t> bytes;
    bytes.assign(stored.begin(), stored.end());
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer(0);
    transfer.GetCachedReader().InitRead(source, 0, bytes.size());
    animation.VirtualTransferRead(transfer);
    transfer.GetCachedReader().End();
}

TEST_F(AnimationComponentTest, StoredFormRoundTripsReadsCullingThreeAsOneAndDeclaresItsTree)
{
    AnimationClip& walk = Clip("walk", 1.0f);
    animation.SetClip(walk.GetInstanceID());
    Add(walk);
    animation.SetWrapMode(kWrapLoop);
    animation.SetPlayAutomatically(false);
    animation.SetAnimatePhysics(true);

    GameObject& other = scene.CreateGameObject("Other");
    Animation& copy = scene.AddComponent<Animation>(other, ClassID::Animation);
    for (int32_t stored : {0, 1, 2, 3})
    {
        // The stream is written with type 0 and then patched, because the setter cannot deliver
        // each raw value: it turns 2 into 1, as the culling test shows. Patching lets the reader
        // meet 2 and 3 as stored data.
        animation.SetCullingType(0);
        std::vector<uint8_t> bytes = Write(animation);
        // The culling type is the last int of the stream.
        std::memcpy(bytes.data() + bytes.size() - 4, &stored, 4);
        // The same copy is read four times, so a clip count that stays at 1 also shows that
        // reading replaces the clip list instead of appending to it.
        Read(copy, bytes);
        EXPECT_EQ(copy.GetClip(), walk.GetInstanceID());
        ASSERT_EQ(copy.GetClipCount(), 1);
        EXPECT_EQ(copy.GetClips()[0].GetInstanceID(), walk.GetInstanceID());
        EXPECT_EQ(copy.GetWrapMode(), kWrapLoop);
        EXPECT_FALSE(copy.GetPlayAutomatically());
        EXPECT_TRUE(copy.GetAnimatePhysics());
        // Only 0 stays 0. A stored 1, 2 or 3 is read as 1.
        EXPECT_EQ(copy.GetCullingType(), stored == 0 ? 0 : 1) << stored;
    }

    TypeTreeNode tree;
    GenerateTypeTree(animation, tree, 0);
    EXPECT_EQ(tree.version, 3);
    struct Field
    {
        const char* name;
        int32_t metaFlags;
        int32_t byteSize;
    };
    // A size of -2 switches the size comparison off for that row, since only sizes above 0 are
    // compared below.
    const Field fields[] = {{"m_Animation", 2048, -2},  {"m_Animations", 2048, -2},
                            {"m_WrapMode", 0, 4},       {"m_PlayAutomatically", 2048, 1},
                            {"m_AnimatePhysics", 0, 1}, {"m_CullingType", 0, 4}};
    for (const Field& field : fields)
    {
        const TypeTreeNode* node = FindTypeTreeNodeByPath(tree, field.name);
        ASSERT_NE(node, nullptr) << field.name;
        // The mask keeps the low 14 bits: 0x7fff without 0x4000 is 0x3fff. The 0x4000 bit is left
        // out because it marks alignment, which is checked separately after the loop.
        EXPECT_EQ(node->metaFlags & 0x7fff & ~0x4000, field.metaFlags) << field.name;
        if (field.byteSize > 0)
        {
            EXPECT_EQ(node->byteSize, field.byteSize) << field.name;
        }
    }
    // Alignment follows the second bool.
    EXPECT_NE(FindTypeTreeNodeByPath(tree, "m_AnimatePhysics")->metaFlags & 0x4000, 0);

    // Old data under m_PlayFixedFrameRate fills m_AnimatePhysics; m_AnimateIfVisible maps onto
    // a name the field list no longer has, so it is dropped.
    const auto physics = GetRenamedFieldOldNames("Animation", "m_AnimatePhysics");
    ASSERT_EQ(physics.size(), 1u);
    EXPECT_EQ(std::string(physics[0].c_str()), "m_PlayFixedFrameRate");
    EXPECT_TRUE(GetRenamedFieldOldNames("Animation", "m_CullingType").empty());
}

// Each row triggers one failure and looks for its exact text, so a changed message has to be
// changed here as well. The rows run in order on one component, and none may leave a trace that
// disturbs the next.
TEST_F(AnimationComponentTest, EachFailureLogsItsMessage)
{
    AnimationClip& walk = Clip("walk", 1.0f);
    Add(walk);
    AnimationClip& other = Clip("other", 1.0f);
    // This type makes the clip count as not Legacy, which is what the last row needs for AddClip
    // to refuse it. The clip is also never listed, which the default-clip row relies on.
    other.SetAnimationType(2);
    AnimationState stranger;
    // The state uses a clip the component does have, but the state itself is not one of the
    // component's, so the refusal rests on the state and not on the clip.
    stranger.Init("stranger", &walk, 0.0, 0, false);
    struct Row
    {
        std::function<void()> action;
        const char* message;
    };
    // Play returns true even for the unknown name, so in the first row the log is the only sign of
    // failure. The other calls report theirs through a null state, a false result or the log
    // alone.
    const Row rows[] = {
        {[&] { EXPECT_TRUE(animation.Play("run", Animation::kStopSameLayer)); },
         "The animation state run could not be played because it couldn't be found!\nPlease attach an "
         "animation "
         "clip with the name 'run' or call this function only for existing animations."},
        {[&] { animation.CrossFade(stranger, 0.0f, 0, true); },
         "The animation state stranger could not be played because it is not attached to the animation "
         "component!\nYou have to provide an animation state that is attached to the same animation "
         "component."},
        {[&] { EXPECT_EQ(animation.QueueCrossFade(stranger, 0.0f, 0, 0), nullptr); },
         "The animation state stranger could not be played because it is not attached to the animation "
         "component!\nYou have to provide an animation state that is attached to the same animation "
         "component."},
        {[&]
         {
             animation.SetClip(other.GetInstanceID());
             EXPECT_FALSE(animation.PlayDefaultAnimation(0));
         },
         "Default clip could not be found in attached animations list."},
        {[&] {
             animation.AddClip(&other, "other", Animation::kWholeFirstFrame, Animation::kWholeLastFrame,
                               false);
         },
         "The AnimationClip 'other' used by the Animation component 'Root' must be marked as Legacy."},
    };
    for (const Row& row : rows)
    {
        // A new capture for each row keeps the counts apart. The second and third rows expect the
        // same text, so a shared capture would count it twice.
        LogCapture log;
        row.action();
        EXPECT_EQ(log.Count(row.message), 1) << row.message;
    }
    // The refused calls changed nothing: no state plays, and walk is still the only clip listed.
    EXPECT_FALSE(animation.IsPlaying());
    EXPECT_EQ(animation.GetClipCount(), 1);
}

// Follows a queued state through three cases: behind a looping state, in an idle layer, and with a
// fade that overlaps the end of the playing state.
TEST_F(AnimationComponentTest, QueuedPlaysStartWhenTheirLayerIsDone)
{
    AnimationClip& loop = Clip("loop", 1.0f);
    loop.SetWrapMode(kWrapLoop);
    AnimationClip& once = Clip("once", 2.0f, 2.0f);
    AnimationClip& next = Clip("next", 3.0f);
    Add(loop);
    AnimationState& onceState = Add(once);
    onceState.SetWrapMode(kWrapOnce);
    Add(next);

    // A looping state keeps a queued play waiting until it is stopped.
    animation.Play("loop", 0);
    AnimationState* clone = animation.QueueCrossFade("next", 0.0f, Animation::kCompleteOthers, 0);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetName(), "next - Queued Clone");
    // Three steps of 0.6 s make 1.8 s, well past the 1 s length of the clip, so the clone is seen
    // to wait for the loop to stop and not merely for the clip's length to pass.
    for (int i = 0; i < 3; ++i)
        Advance(0.6);
    EXPECT_FALSE(clone->GetEnabled());
    animation.Stop("loop");
    Advance(0.1);
    EXPECT_TRUE(clone->GetEnabled());
    // The value 3 belongs to the clip "next", so the clone has not only been enabled but has also
    // written its pose in the same update.
    EXPECT_FLOAT_EQ(RootX(), 3.0f);

    // With nothing enabled in the layer it starts on the next update.
    animation.Stop();
    // Stopping an enabled clone only marks it, and this update deletes it. The pointer clone must
    // not be used from here on.
    Advance(0.1);
    AnimationState* direct = animation.QueueCrossFade("once", 0.0f, Animation::kCompleteOthers, 0);
    Advance(0.1);
    EXPECT_TRUE(direct->GetEnabled());

    // A fade of 0.3 starts once the layer has 0.3 s or less left, then fades over 0.3 s.
    animation.Stop();
    Advance(0.1);
    animation.Play("once", 0);
    AnimationState* faded = animation.QueueCrossFade("next", 0.3f, Animation::kCompleteOthers, 0);
    // The clip "once" lasts 2 s. After 1.6 s it has 0.4 s left, more than the fade of 0.3, so the
    // clone still waits. Another 0.15 s leaves 0.25 s, and the clone starts with a weight below 1.
    // The last step of 0.35 s is longer than the fade, so the weight reaches 1.
    Advance(0.0);
    Advance(1.6);
    EXPECT_FALSE(faded->GetEnabled());
    Advance(0.15);
    EXPECT_TRUE(faded->GetEnabled());
    EXPECT_FLOAT_EQ(faded->GetFadeLength(), 0.3f);
    EXPECT_LT(faded->GetWeight(), 1.0f);
    Advance(0.35);
    EXPECT_FLOAT_EQ(faded->GetWeight(), 1.0f);
}

// Stop treats clones by whether they have started. A playing clone is deleted by the next update,
// while one still waiting is only taken out of the queue and stays as a disabled state.
TEST_F(AnimationComponentTest, StopAllDeletesPlayingClonesAndKeepsWaitingOnes)
{
    AnimationClip& walk = Clip("walk", 1.0f);
    Add(walk);
    // kPlayNow enables the clone inside the call, so no update is needed before the check.
    AnimationState* playing = animation.QueueCrossFade("walk", 0.0f, Animation::kPlayNow, 0);
    ASSERT_TRUE(playing->GetEnabled());
    animation.Stop();
    // The clone is only marked at this point and can still be read. After the next update the
    // count falls from 2 to 1 and the pointer is dead.
    EXPECT_TRUE(playing->IsDeleteOnNextUpdate());
    Advance(0.1);
    EXPECT_EQ(animation.GetStateCount(), 1);

    animation.Play("walk", 0);
    // Stays queued behind the playing state.
    animation.GetState("walk")->SetWrapMode(kWrapLoop);
    AnimationState* waiting = animation.QueueCrossFade("walk", 0.0f, Animation::kCompleteOthers, 0);
    animation.Stop();
    EXPECT_TRUE(animation.GetQueue().empty());
    Advance(0.1);
    // The two states are walk and the clone that never started, which remains at index 1 although
    // the queue is empty.
    EXPECT_EQ(animation.GetStateCount(), 2);
    EXPECT_FALSE(waiting->GetEnabled());
    EXPECT_EQ(animation.GetStateAtIndex(1), waiting);
}

TEST_F(AnimationComponentTest, AddClipOfTheWholeRangeUnderItsOwnNameAddsTheClipItself)
{
    AnimationClip& walk = Clip("walk", 1.0f);
    PPtr<AnimationClip> entry;
    entry.SetInstanceID(walk.GetInstanceID());
    animation.GetClips().push_back(entry);
    // Counting builds the states of a never-used component.
    EXPECT_EQ(animation.GetStateCount(), 1);

    // The clip is already listed, and with the full range and its own name no copy is needed, so
    // the list keeps its single entry.
    animation.AddClip(&walk, "walk", Animation::kWholeFirstFrame, Animation::kWholeLastFrame, false);
    ASSERT_EQ(animation.GetClipCount(), 1);
    EXPECT_EQ(animation.GetClips()[0].GetInstanceID(), walk.GetInstanceID());
    // Another name is enough to need a separate clip, even over the full range: the new entry has
    // a different instance ID, and the source clip is untouched.
    animation.AddClip(&walk, "walk2", Animation::kWholeFirstFrame, Animation::kWholeLastFrame, false);
    ASSERT_EQ(animation.GetClipCount(), 2);
    EXPECT_NE(animation.GetClips()[1].GetInstanceID(), walk.GetInstanceID());
    EXPECT_EQ(animation.GetStateCount(), 2);
    AnimationClip* copy = animation.GetState("walk2")->GetClip();
    ASSERT_NE(copy, nullptr);
    // AddClip created this copy, so it is handed to the fixture to be freed with the others.
    clips.push_back(copy);
}

// A rate of zero, a negative rate, NaN and infinity cannot turn frames into seconds, so 60 is used
// in their place. The source clip must still report the rate it was given.
TEST_F(AnimationComponentTest, AddClipCountsFramesAtTheClipsRateOrSixtyWhenItIsUnusable)
{
    struct Case
    {
        float storedRate;
        float usedRate;
    };
    const Case cases[] = {{30.0f, 30.0f},
                          {0.0f, 60.0f},
                          {-5.0f, 60.0f},
                          {std::numeric_limits<float>::quiet_NaN(), 60.0f},
                          {std::numeric_limits<float>::infinity(), 60.0f}};
    int copies = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.storedRate);
        AnimationClip& source = Clip("source", 1.0f, 4.0f);
        source.SetSampleRate(c.storedRate);
        const std::string name = "part" + std::to_string(copies++);
        // At 30 frames a second, frames 15 to 45 are 0.5 s to 1.5 s and give a clip of 1 s. At 60
        // they are 0.25 s to 0.75 s and give 0.5 s. Both ranges lie inside the 4 s source.
        animation.AddClip(&source, name.c_str(), 15, 45, false);
        AnimationState* state = animation.GetState(name.c_str());
        ASSERT_NE(state, nullptr);
        AnimationClip* copy = state->GetClip();
        ASSERT_NE(copy, nullptr);
        clips.push_back(copy);
        // Frames 15..45 become a clip of 30 frames starting at 0; the source keeps its rate.
        const std::pair<float, float> range = copy->GetRange();
        EXPECT_FLOAT_EQ(0.0f, range.first);
        EXPECT_FLOAT_EQ(30.0f / c.usedRate, range.second);
        // NaN does not compare equal to itself, so this case needs its own check.
        if (std::isnan(c.storedRate))
        {
            EXPECT_TRUE(std::isnan(source.GetSampleRate()));
        }
        else
        {
            EXPECT_EQ(c.storedRate, source.GetSampleRate());
        }
    }
}

// Describes one state of a blend case. With animates false the clip drives a path that does not
// exist, so the state is active but has nothing to give the root. A blendMode of 1 makes the state
// additive.
struct BlendState
{
    const char* name;
    int32_t layer;
    float weight;
    float value;
    bool animates;
    int32_t blendMode;
};

TEST_F(AnimationComponentTest, LayersAndWeightsBlendThePosition)
{
    struct Row
    {
        const char* what;
        std::vector<BlendState> states;
        float expected;
    };
    // Within a layer, weights are normalized: 2 and 4 at equal weight give 3, and a lone state at
    // 0.2 still gives its full 5. Across layers, the higher one takes its weight first: 0.7 * 10 +
    // 0.3 * 0 = 7. A layer without the property leaves the lower one in full. The additive clips
    // hold a constant 3, so their difference is 3 - 3 = 0 and the base value 1 remains.
    const Row rows[] = {
        {"two layer-0 states", {{"a", 0, 1.0f, 2.0f, true, 0}, {"b", 0, 1.0f, 4.0f, true, 0}}, 3.0f},
        {"layer 1 at 0.7 over layer 0",
         {{"a", 1, 0.7f, 10.0f, true, 0}, {"b", 0, 1.0f, 0.0f, true, 0}},
         7.0f},
        {"layer 1 lacks the property",
         {{"a", 1, 1.0f, 10.0f, false, 0}, {"b", 0, 1.0f, 2.0f, true, 0}},
         2.0f},
        {"one state at 0.2", {{"a", 0, 0.2f, 5.0f, true, 0}}, 5.0f},
        {"higher layer hides a lower one that sorts after a silent one",
         {{"a", 1, 1.0f, 6.0f, true, 0}, {"b", 0, 1.0f, 0.0f, false, 0}, {"c", 0, 1.0f, 2.0f, true, 0}},
         6.0f},
        {"additive at weight 2 adds the full difference",
         {{"a", 0, 1.0f, 1.0f, true, 0}, {"d", 0, 2.0f, 3.0f, true, 1}},
         1.0f + 3.0f - 3.0f},
        {"additive at weight -1 adds nothing",
         {{"a", 0, 1.0f, 1.0f, true, 0}, {"d", 0, -1.0f, 3.0f, true, 1}},
         1.0f},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        // Each row gets its own object and component, so states from earlier rows cannot join the
        // blend.
        GameObject& go = scene.CreateGameObject("Blend");
        Animation& blend = scene.AddComponent<Animation>(go, ClassID::Animation);
        for (const BlendState& spec : row.states)
        {
            AnimationClip* clip = NewClip();
            clips.push_back(clip);
            clip->SetName(spec.name);
            if (spec.animates)
                clip->GetPositionCurves().push_back(
                    PositionRecord("", {{0.0f, spec.value}, {1.0f, spec.value}}));
            else
                clip->GetPositionCurves().push_back(PositionRecord("Missing", {{0.0f, 0.0f}, {1.0f, 0.0f}}));
            clip->ClipWasModified(false);
            PPtr<AnimationClip> entry;
            entry.SetInstanceID(clip->GetInstanceID());
            blend.GetClips().push_back(entry);
        }
        for (const BlendState& spec : row.states)
        {
            // The first lookup builds the states from the clip list, which is why the loop above
            // lists all the clips before this one starts.
            AnimationState* state = blend.GetState(spec.name);
            state->SetLayer(spec.layer);
            state->SetBlendMode(spec.blendMode);
            // Blend switches the state on with no fade. The weight is then set directly, so that
            // Sample sees the row's value without an update having to run first.
            blend.Blend(*state, spec.weight, 0.0f);
            state->SetWeight(spec.weight);
        }
        blend.Sample();
        EXPECT_NEAR(go.GetTransform()->GetLocalPosition().x, row.expected, 1e-5f);
    }
}

// A quaternion and its negation describe the same rotation. Adding the two as they stand would
// give zero, so the blend has to bring them to the same sign first.
TEST_F(AnimationComponentTest, OppositeSignedEqualRotationsBlendToThatRotation)
{
    AnimationClip* clips2[2];
    const float sign[2] = {1.0f, -1.0f};
    const float s = std::sqrt(0.5f);
    for (int i = 0; i < 2; ++i)
    {
        clips2[i] = NewClip();
        clips.push_back(clips2[i]);
        clips2[i]->SetName(i == 0 ? "p" : "n");
        QuaternionCurve record;
        for (float time : {0.0f, 1.0f})
        {
            KeyframeTpl<Quaternionf> key;
            key.time = time;
            // With s = sqrt(0.5) this is a turn of 90 degrees about y, written once as (0, s, 0,
            // s) and once as (0, -s, 0, -s).
            key.value = Quaternionf(0.0f, sign[i] * s, 0.0f, sign[i] * s);
            record.curve.AddKey(key);
        }
        clips2[i]->GetRotationCurves().push_back(record);
        clips2[i]->ClipWasModified(false);
        PPtr<AnimationClip> entry;
        entry.SetInstanceID(clips2[i]->GetInstanceID());
        animation.GetClips().push_back(entry);
    }
    animation.Blend("p", 1.0f, 0.0f);
    animation.Blend("n", 1.0f, 0.0f);
    animation.GetState("p")->SetWeight(1.0f);
    animation.GetState("n")->SetWeight(1.0f);
    animation.Sample();
    const Quaternionf q = root.GetTransform()->GetLocalRotation();
    // Either sign of the result is the same rotation, so only the magnitudes are compared.
    EXPECT_NEAR(std::fabs(q.y), s, 1e-5f);
    EXPECT_NEAR(std::fabs(q.w), s, 1e-5f);
}

TEST_F(AnimationComponentTest, AZeroRotationKeyWritesTheIdentityAloneAndBlended)
{
    // A zero key has no direction: alone or blended with another zero, the rotation
    // written is the identity, never NaN.
    const char* names[2] = {"zero-a", "zero-b"};
    for (const char* name : names)
    {
        AnimationClip* clip = NewClip();
        clips.push_back(clip);
        clip->SetName(name);
        QuaternionCurve record;
        for (float time : {0.0f, 1.0f})
        {
            KeyframeTpl<Quaternionf> key;
            key.time = time;
            key.value = Quaternionf(0.0f, 0.0f, 0.0f, 0.0f);
            record.curve.AddKey(key);
        }
        clip->GetRotationCurves().push_back(record);
        clip->ClipWasModified(false);
        PPtr<AnimationClip> entry;
        entry.SetInstanceID(clip->GetInstanceID());
        animation.GetClips().push_back(entry);
    }
    // The states are switched on one at a time. The first pass samples zero-a alone, and the
    // second samples zero-a and zero-b together, which covers both the single and the blended
    // case.
    for (const char* name : names)
    {
        animation.Blend(name, 1.0f, 0.0f);
        animation.GetState(name)->SetWeight(1.0f);
        animation.Sample();
        const Quaternionf q = root.GetTransform()->GetLocalRotation();
        // Exact comparison is intended: the identity is written as such, and a NaN in a component
        // would fail here too.
        EXPECT_EQ(q.x, 0.0f) << name;
        EXPECT_EQ(q.y, 0.0f) << name;
        EXPECT_EQ(q.z, 0.0f) << name;
        EXPECT_EQ(q.w, 1.0f) << name;
    }
}

TEST_F(AnimationComponentTest, ThirtyThreeStatesTakeTheSlowPathAndMasksFollowWhenMostStop)
{
    std::vector<core::string> names;
    // Adding 100 gives each name three digits, s100 to s132, so the order of the names matches the
    // order of the values.
    for (int i = 0; i < 33; ++i)
        names.push_back(core::string(("s" + std::to_string(100 + i)).c_str()));
    for (int i = 0; i < 33; ++i)
        Add(Clip(names[i].c_str(), static_cast<float>(i)));
    for (const core::string& name : names)
        animation.Blend(name, 1.0f, 0.0f), animation.GetState(name)->SetWeight(1.0f);
    animation.Sample();
    // 0 + 1 + ... + 32 over 33 states.
    EXPECT_NEAR(RootX(), 16.0f, 1e-4f);
    // With 33 states taking part, the count reads -1 instead of a number. Once few enough remain,
    // it gives the real count again.
    EXPECT_EQ(animation.GetActiveStateCount(), -1);

    // All but three stop: the next sample rebuilds the masks before it blends.
    for (int i = 3; i < 33; ++i)
        animation.GetState(names[i])->Stop();
    // The states left are s100, s101 and s102 with values 0, 1 and 2, so the mean is 1. Masks kept
    // from the previous sample would still include the stopped states.
    animation.Sample();
    EXPECT_EQ(animation.GetActiveStateCount(), 3);
    EXPECT_NEAR(RootX(), 1.0f, 1e-5f);
}

TEST_F(AnimationComponentTest, SingleKeyCurvesAreIgnoredAndDestroyedTargetsRebind)
{
    AnimationState& single = Add(Clip("single", 9.0f, 1.0f, false));
    animation.Play("single", 0);
    // The position is set to a value the clip does not hold. If the single key were applied, x
    // would become 9; it stays 1 although the state is enabled.
    root.GetTransform()->SetLocalPosition(Vector3f(1.0f, 0.0f, 0.0f));
    animation.Sample();
    EXPECT_FLOAT_EQ(RootX(), 1.0f);
    EXPECT_TRUE(single.GetEnabled());

    // A clip driving the child; destroying the child makes the next sample rebind.
    AnimationClip* clip = NewClip();
    clips.push_back(clip);
    clip->SetName("child");
    clip->GetPositionCurves().push_back(PositionRecord("Child", {{0.0f, 4.0f}, {1.0f, 4.0f}}));
    clip->ClipWasModified(false);
    Add(*clip);
    animation.Play("child", 0);
    animation.Sample();
    EXPECT_FLOAT_EQ(child.GetTransform()->GetLocalPosition().x, 4.0f);
    // One entry belongs to the root's position and one to the child's. The child's is at index 1,
    // which the last check depends on.
    ASSERT_EQ(animation.GetBoundCurves().size(), 2u);
    // The fixture's child reference is dead after this call and must not be used in the rest of
    // the test.
    DestroyGameObjectHierarchy(child);
    animation.Sample();
    // The mask strips the other bits of targetType, so only the kind of binding is compared.
    EXPECT_EQ(animation.GetBoundCurves()[1].targetType & kBindKindMask, kUnbound);
}

// The ramp runs from 0 to 8 within 1 s, and a single step of 1.5 s jumps past its end. The update
// must write the final frame before it disables the state, or x would stay where it was.
TEST_F(AnimationComponentTest, AStoppedOnceStateKeepsItsLastFrame)
{
    AnimationClip* clip = NewClip();
    clips.push_back(clip);
    clip->SetName("ramp");
    clip->GetPositionCurves().push_back(PositionRecord("", {{0.0f, 0.0f}, {1.0f, 8.0f}}));
    clip->ClipWasModified(false);
    Add(*clip).SetWrapMode(kWrapOnce);
    animation.Play("ramp", 0);
    Advance(1.5);
    EXPECT_FALSE(animation.GetState("ramp")->GetEnabled());
    EXPECT_FLOAT_EQ(RootX(), 8.0f);
}

// List 0 is walked on frame updates and list 1 in fixed steps. A component is in one of them at a
// time, and SetAnimatePhysics moves it at once.
TEST_F(AnimationComponentTest, TheManagerUpdatesFrameAndFixedListsAndSurvivesUnlinking)
{
    Add(Clip("walk", 1.0f));
    ASSERT_TRUE(animation.IsInManagerList());
    AnimationList& frame = *Animation::GetManagerList(0);
    AnimationList& fixed = *Animation::GetManagerList(1);
    auto inList = [](AnimationList& list, Animation& component)
    {
        for (AnimationListNode* node = list.begin(); node != list.end(); node = node->GetNext())
            if (node->GetOwner() == &component)
                return true;
        return false;
    };
    EXPECT_TRUE(inList(frame, animation));
    animation.Play("walk", 0);
    animation.SetAnimatePhysics(true);
    EXPECT_TRUE(inList(fixed, animation));
    EXPECT_FALSE(inList(frame, animation));

    // A component that disables itself and another during the walk: each visited once at most.
    GameObject& otherObject = scene.CreateGameObject("Other");
    Animation& other = scene.AddComponent<Animation>(otherObject, ClassID::Animation);
    AnimationClip& run = Clip("run", 2.0f);
    PPtr<AnimationClip> entry;
    entry.SetInstanceID(run.GetInstanceID());
    other.GetClips().push_back(entry);
    // Counting builds the states from the clip listed by hand. The fixture's Add works only on its
    // own component, so the steps are repeated here for the second one.
    other.GetStateCount();
    other.SetAnimatePhysics(true);
    // The hook lambda captures nothing, so it reaches its data through statics. They outlive the
    // test and are therefore set again at the start of each run.
    static std::vector<Animation*> visited;
    static Animation* victim;
    visited.clear();
    victim = &other;
    Animation::SetUpdateHook(
        [](Animation& self)
        {
            visited.push_back(&self);
            // Disabling unlinks a component from the list that is being walked. The walk has to
            // survive losing both its current node and the one after it, and other must not be
            // visited once it has been unlinked.
            self.SetEnabled(false);
            victim->SetEnabled(false);
        });
    // Outside a fixed step only the frame list runs.
    Animation::UpdateManager();
    EXPECT_TRUE(visited.empty());
    ASSERT_TRUE(GetTimeManager().StepFixedTime());
    Animation::UpdateManager();
    EXPECT_EQ(visited, std::vector<Animation*>{&animation});
    EXPECT_FALSE(animation.IsInManagerList());
    EXPECT_FALSE(other.IsInManagerList());
    // Uses up the remaining fixed steps. The time manager is shared, so stopping halfway would
    // leave the next test inside a fixed step.
    while (GetTimeManager().StepFixedTime())
    {
    }
}

// Deactivating the object ends playback and drops the bound curves, but unlike disabling the
// component it does not unlink it. Activating again plays the default clip, which is why SetClip
// is called first.
TEST_F(AnimationComponentTest, DeactivationStopsAndReleasesButKeepsTheComponentListed)
{
    AnimationClip& walk = Clip("walk", 1.0f);
    animation.SetClip(walk.GetInstanceID());
    Add(walk);
    animation.Play("walk", 0);
    animation.Sample();
    ASSERT_FALSE(animation.GetBoundCurves().empty());
    root.Deactivate();
    EXPECT_FALSE(animation.IsPlaying());
    EXPECT_TRUE(animation.GetBoundCurves().empty());
    EXPECT_TRUE(animation.IsInManagerList());
    root.Activate();
    EXPECT_TRUE(animation.GetState("walk")->GetEnabled());
}

// The hook runs in the middle of an update and there removes one state and stops a clone. Both may
// still be in use by that update, so freeing them has to wait until it is over.
TEST_F(AnimationComponentTest, StatesDestroyedInsideAnUpdateAreFreedOnlyAfterIt)
{
    AnimationClip& walk = Clip("walk", 1.0f);
    AnimationClip& run = Clip("run", 2.0f);
    Add(walk);
    Add(run);
    animation.Play("walk", 0);
    static AnimationClip* removed;
    static AnimationState* queued;
    removed = &walk;
    // The clone starts inside this call and kStopAll stops walk, so the clone is a playing state
    // when the hook stops it.
    queued = animation.QueueCrossFade("run", 0.0f, Animation::kPlayNow, Animation::kStopAll);
    Animation::SetUpdateHook(
        [](Animation& self)
        {
            self.RemoveClip(removed);
            queued->Stop();
            // Still allocated and readable here.
            EXPECT_TRUE(queued->IsDeleteOnNextUpdate());
            EXPECT_EQ(queued->GetParentName(), "run");
        });
    Advance(0.1);
    // The hook must be gone before the next update, because queued is no longer valid by then and
    // the hook would read it again.
    Animation::SetUpdateHook(nullptr);
    Advance(0.1);
    // Of the three states only run is left: walk went with its clip, and the clone was deleted
    // after being stopped.
    EXPECT_EQ(animation.GetStateCount(), 1);
    EXPECT_EQ(animation.GetStateAtIndex(0)->GetName(), "run");
}

// A state without a clip has length 0. Reading a normalized value must not divide by that length,
// and setting one multiplies by it, so a normalized speed of 3 gives 3 * 0 = 0.
TEST(AnimationStateLength, ZeroLengthNormalisedValuesAreZero)
{
    AnimationState state;
    EXPECT_EQ(state.GetNormalizedTime(), 0.0f);
    EXPECT_EQ(state.GetNormalizedSpeed(), 0.0f);
    state.SetNormalizedSpeed(3.0f);
    EXPECT_EQ(state.GetSpeed(), 0.0f);
    state.SetNormalizedTime(0.5f);
    EXPECT_EQ(state.GetTime(), 0.0f);
}
} // namespace

namespace
{
TEST_F(AnimationComponentTest, TheModuleRegistersInItsOrderAndPublishesTheNetworkProvider)
{
    const std::vector<int32_t> order(GetAnimationModuleClassOrder().begin(),
                                     GetAnimationModuleClassOrder().end());
    EXPECT_EQ(order, (std::vector<int32_t>{111, 74, 93, 91, 95, 90, 207, 221}));

    IAnimationStateNetworkProvider* provider = GetIAnimationStateNetworkProvider();
    ASSERT_NE(provider, nullptr);
    // The provider is global, so it is created again right after the null check; later code
    // depends on it. The old pointer is fetched anew because its object is gone.
    DestroyAnimationStateNetworkProvider();
    EXPECT_EQ(GetIAnimationStateNetworkProvider(), nullptr);
    CreateAnimationStateNetworkProvider();
    provider = GetIAnimationStateNetworkProvider();
    ASSERT_NE(provider, nullptr);

    // Never-built states are built by the count.
    for (const char* name : {"a", "b"})
    {
        PPtr<AnimationClip> entry;
        entry.SetInstanceID(Clip(name, 1.0f).GetInstanceID());
        animation.GetClips().push_back(entry);
    }
    EXPECT_EQ(provider->GetNetworkStateCount(animation), 2);

    // A peer's count beyond the state count touches only the states there are.
    NetworkAnimationState records[4];
    // The fields are enabled, weight and time, in that order. The component has two states, so
    // records 2 and 3 have no counterpart, and their values of 9 must not show up anywhere.
    records[0] = {1, 0.5f, 0.25f};
    records[1] = {0, 1.0f, 0.0f};
    records[2] = records[3] = {1, 9.0f, 9.0f};
    // The clock is moved before the states are applied, because enabling a state records the
    // current time as the start of its next step.
    GetTimeManager().SetTime(kStart + 2.0);
    provider->SetNetworkStates(animation, records, 4);
    AnimationState& a = *animation.GetState("a");
    EXPECT_TRUE(a.GetEnabled());
    EXPECT_FLOAT_EQ(a.GetWeight(), 0.5f);
    EXPECT_FLOAT_EQ(a.GetTime(), 0.25f);
    // Enabling recorded the current time: advancing 0.5 s from it adds 0.5 s.
    GetTimeManager().SetTime(kStart + 2.5);
    animation.UpdateAnimation(kStart + 2.5);
    EXPECT_NEAR(a.GetTime(), 0.75f, 1e-5f);

    NetworkAnimationState out[4] = {};
    // A marker in a record beyond the two states: it must still be there after the call, which
    // shows that only existing states are written.
    out[2].weight = -7.0f;
    provider->GetNetworkStates(animation, out, 4);
    // The sample re-sorted the states (names descending within a layer), so "a" is now second.
    ASSERT_EQ(animation.GetStateAtIndex(1), &a);
    EXPECT_EQ(out[1].enabled, 1);
    EXPECT_NEAR(out[1].time, 0.75f, 1e-5f);
    EXPECT_EQ(out[0].enabled, 0);
    EXPECT_EQ(out[2].weight, -7.0f);

    // The stored record is 9 bytes, field by field.
    uint8_t bytes[kNetworkAnimationStateBytes];
    // The nine bytes are one for enabled and four each for weight and time. All three values can
    // be represented exactly, so they are compared without a tolerance.
    WriteNetworkAnimationState(records[0], bytes);
    const NetworkAnimationState back = ReadNetworkAnimationState(bytes);
    EXPECT_EQ(back.enabled, 1);
    EXPECT_EQ(back.weight, 0.5f);
    EXPECT_EQ(back.time, 0.25f);
}
} // namespace

namespace
{
// The visibility hook captures nothing, so it reads the answer from this variable. One flag serves
// all the renderers, so both test renderers change together.
bool g_RendererVisible = false;

TEST_F(AnimationComponentTest, CulledComponentsWaitForAVisibleRendererAndCatchUpAtOnce)
{
    ScopedHookOverride<AnimationRendererHooks> visibility(
        AnimationRendererHooks{.isRendererVisible = [](Object&) { return g_RendererVisible; }});
    g_RendererVisible = false;
    Component& renderer = scene.AddComponent(child, ClassID::MeshRenderer);
    GameObject& other = scene.CreateGameObject("Second", child);
    // This renderer sits two levels below the root, so a count of two listened renderers shows
    // that the search goes deeper than direct children.
    Component& second = scene.AddComponent(other, ClassID::MeshRenderer);
    Add(Clip("walk", 6.0f));
    animation.Play("walk", 0);
    animation.SetCullingType(2);
    EXPECT_EQ(animation.GetCullingType(), 1);
    ASSERT_EQ(animation.GetListenedRenderers().size(), 2u);
    EXPECT_EQ(animation.GetListenedRenderers()[0], &renderer);
    EXPECT_FALSE(animation.IsInManagerList());
    // No update or sample has run and the component is unlinked, so the pose of the playing clip
    // has not been written.
    EXPECT_FLOAT_EQ(RootX(), 0.0f);

    // Becoming visible links the component and brings it up to date at once.
    g_RendererVisible = true;
    renderer.InvokeEventCallbacks(kEventRendererBecameVisible);
    EXPECT_TRUE(animation.IsInManagerList());
    EXPECT_FLOAT_EQ(RootX(), 6.0f);

    // Invisible again: visibility is recomputed from every listened renderer.
    g_RendererVisible = false;
    // The event comes from one renderer, but the result depends on what the hook says for each
    // listened one. If another were still visible, the component would stay linked.
    renderer.InvokeEventCallbacks(kEventRendererBecameInvisible);
    EXPECT_FALSE(animation.GetVisible());
    EXPECT_FALSE(animation.IsInManagerList());

    // A destroyed renderer leaves the list.
    second.InvokeEventCallbacks(kEventWillDestroyObject);
    // Only the destruction event is sent by hand, and the renderer object itself still exists. The
    // list must react to the event alone.
    ASSERT_EQ(animation.GetListenedRenderers().size(), 1u);
    EXPECT_EQ(animation.GetListenedRenderers()[0], &renderer);

    // Type 0 needs no renderers, so the component drops its listeners and is linked again although
    // the flag still says invisible.
    animation.SetCullingType(0);
    EXPECT_TRUE(animation.GetListenedRenderers().empty());
    EXPECT_TRUE(animation.IsInManagerList());
}
} // namespace

namespace
{
// A state queued from another state shares that state's curve lookup without owning it. When the
// owner goes away, the borrower's pointer has to be cleared and a new binding requested.
TEST_F(AnimationComponentTest, ABorrowerOfAFreedLookupWaitsForTheRebind)
{
    Add(Clip("walk", 2.0f));
    AnimationState* lender = animation.QueueCrossFade("walk", 0.0f, Animation::kPlayNow, 0);
    // The sample builds the lookup, so it has to run before the second clone is queued; otherwise
    // there would be nothing to borrow.
    animation.Sample();
    ASSERT_TRUE(lender->OwnsCurveLookup());
    AnimationState* borrower = animation.QueueCrossFade(*lender, 0.0f, Animation::kCompleteOthers, 0);
    ASSERT_EQ(borrower->GetCurveLookup(), lender->GetCurveLookup());
    EXPECT_FALSE(borrower->OwnsCurveLookup());

    // The lender is deleted by the next update; its borrower loses the lookup and the
    // component asks for a rebind instead of reading freed memory.
    lender->Stop();
    Advance(0.1);
    EXPECT_EQ(borrower->GetCurveLookup(), nullptr);
    EXPECT_NE(animation.GetDirtyMask() & Animation::kRebindDirty, 0u);
    animation.Play(borrower->GetName(), 0);
    animation.Sample();
    // The rebind gives the former borrower a lookup of its own, so it no longer depends on the
    // life of another state.
    EXPECT_TRUE(borrower->OwnsCurveLookup());
    EXPECT_FLOAT_EQ(RootX(), 2.0f);
}
} // namespace

namespace
{
// Writing to fields ends in a post-load on the object written. Consecutive curves on one object
// share a single call, made when the writes move on to another object or when the sample ends.
TEST_F(AnimationComponentTest, FieldWritesPostLoadEachObjectOncePerRunAndOnceAtTheEnd)
{
    FieldProbe& onRoot = scene.AddComponent<FieldProbe>(root, FieldProbe::kClassID);
    FieldProbe& onChild = scene.AddComponent<FieldProbe>(child, FieldProbe::kClassID);
    struct Row
    {
        const char* name;
        std::vector<std::pair<const char*, const char*>> curves; // path, field
        size_t rootPostLoads;
        size_t childPostLoads;
    };
    // In the second row, speed and flag on the root form one run. Moving to the child ends it with
    // one post-load, and the child's own comes at the end of the sample, which gives 1 and 1.
    const Row rows[] = {
        {"one object, float and bool", {{"", "speed"}, {"", "flag"}}, 1, 0},
        {"two objects in turn", {{"", "speed"}, {"", "flag"}, {"Child", "speed"}}, 1, 1},
        {"only the other object", {{"Child", "flag"}}, 0, 1},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        AnimationClip* clip = NewClip();
        clips.push_back(clip);
        clip->SetName(row.name);
        for (const auto& [path, field] : row.curves)
        {
            FloatCurve record;
            record.path = path;
            record.attribute = field;
            record.classID = FieldProbe::kClassID;
            // Two equal keys hold the value at 1. A curve with one key would be ignored, as an
            // earlier test shows. For the bool field, 1 is read as true.
            record.curve.AddKey(Keyframe(0.0f, 1.0f));
            record.curve.AddKey(Keyframe(1.0f, 1.0f));
            clip->GetFloatCurves().push_back(record);
        }
        clip->ClipWasModified(false);
        Add(*clip);
        animation.Play(row.name, 0);
        // Cleared after Play and just before the sample, so calls from building the component,
        // from playing or from the previous row are not counted.
        onRoot.postLoads.clear();
        onChild.postLoads.clear();
        onRoot.speed = onChild.speed = 0.0f;
        onRoot.flag = onChild.flag = false;
        animation.Sample();

        // The expected vector holds as many zeros as there should be post-loads, so the comparison
        // covers both their number and the mode 0 passed to each.
        EXPECT_EQ(onRoot.postLoads, std::vector<int32_t>(row.rootPostLoads, 0));
        EXPECT_EQ(onChild.postLoads, std::vector<int32_t>(row.childPostLoads, 0));
        for (const auto& [path, field] : row.curves)
        {
            const FieldProbe& probe = std::string(path).empty() ? onRoot : onChild;
            if (std::string(field) == "speed")
                EXPECT_FLOAT_EQ(probe.speed, 1.0f) << path;
            else
                EXPECT_TRUE(probe.flag) << path;
        }
        // All the rows share one component. A clip left playing would write its fields again in
        // the next row and change the counts.
        animation.Stop();
    }
}
} // namespace
