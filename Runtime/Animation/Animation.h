#pragma once

// The legacy animation component (class ID 111): a list of clips with one AnimationState
// each, played, cross-faded, blended and queued on layers, advanced once per frame (or per
// fixed step) by the animation manager and blended into the hierarchy's properties.
// Main thread only.

#include <cstdint>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/CurveBinding.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/Scene/Behaviour.h"
#include "Runtime/Core/Objects/Scene/IntrusiveList.h"
#include "Runtime/Serialize/PPtr.h"

class Animation;
using AnimationListNode = ListNode<Animation>;
using AnimationList = IntrusiveList<Animation>;

// What animation asks of renderers. The meshes subsystem, which owns renderers, installs the
// table (InstallMeshClasses). Without it, or with an empty entry: every listened renderer
// counts as invisible until its visibility event says otherwise, and no exposed transform of
// an animator follows a mesh's root bone.
struct AnimationRendererHooks
{
    // Whether a renderer the culling listens to is visible now.
    bool (*isRendererVisible)(Object& renderer) = nullptr;
    // The root-bone name hash of the mesh of the game object's skinned mesh renderer; 0
    // without one.
    uint32_t (*getSkinnedMeshRootBoneNameHash)(GameObject& gameObject) = nullptr;
};

class Animation : public Behaviour
{
public:
    static constexpr int32_t kClassID = ClassID::Animation;

    // Play modes; 4 tested as a bit widens "the same layer" to every layer.
    static constexpr int32_t kStopSameLayer = 0;
    static constexpr int32_t kPlayQueued = 1;
    static constexpr int32_t kStopAll = 4;
    // Queue modes.
    static constexpr int32_t kCompleteOthers = 0;
    static constexpr int32_t kPlayNow = 2;
    // Culling types.
    static constexpr int32_t kAlwaysAnimate = 0;
    static constexpr int32_t kBasedOnRenderers = 1;
    // Component dirty bits.
    static constexpr uint32_t kRebindDirty = 1;
    static constexpr uint32_t kLayersDirty = 2;
    // The whole frame range of AddClip.
    static constexpr int32_t kWholeFirstFrame = INT32_MIN;
    static constexpr int32_t kWholeLastFrame = INT32_MAX;
    // A weight above this takes part in sampling.
    static constexpr float kWeightEpsilon = 0.0001f;
    // Slots of the fast blend.
    static constexpr int32_t kMaxActiveStates = 32;

    using Clips = dynamic_array<PPtr<AnimationClip>>;
    using States = dynamic_array<AnimationState*>;

    // A play waiting in the queue. Field order is the stored record's.
    struct QueuedAnimation
    {
        int32_t playMode = 0;
        int32_t reserved = 0;
        float fadeLength = 0.0f;
        AnimationState* state = nullptr;
    };

    explicit Animation(MemoryLabel label);
    ~Animation() override;
    DECLARE_OBJECT_SERIALIZE(Animation)
    int32_t GetClassID() const override { return kClassID; }

    void PostLoad(int32_t mode) override;
    void Deactivate(int32_t operation) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // Playing. Names missing from the list log an error; Play still answers true.
    bool Play(const core::string& name, int32_t playMode);
    bool PlayDefaultAnimation(int32_t playMode);
    void CrossFade(const core::string& name, float fadeLength, int32_t playMode);
    void CrossFade(AnimationState& state, float fadeLength, int32_t playMode, bool stopQueued);
    void Blend(const core::string& name, float targetWeight, float fadeLength);
    void Blend(AnimationState& state, float targetWeight, float fadeLength);
    AnimationState* QueueCrossFade(const core::string& name, float fadeLength, int32_t queueMode,
                                   int32_t playMode);
    AnimationState* QueueCrossFade(AnimationState& state, float fadeLength, int32_t queueMode,
                                   int32_t playMode);
    void Stop();
    void Stop(const core::string& name);
    void Rewind();
    void Rewind(const core::string& name);
    void Sample();
    void SyncLayer(int32_t layer);
    bool IsPlaying() const;
    bool IsPlaying(const core::string& name);

    AnimationState* GetState(const core::string& name);
    AnimationState* GetStateAtIndex(int32_t index);
    int32_t GetStateCount();
    const States& GetStates() const { return m_States; }
    const dynamic_array<QueuedAnimation>& GetQueue() const { return m_Queue; }

    void AddClip(AnimationClip* clip, const core::string& newName, int32_t firstFrame, int32_t lastFrame,
                 bool addLoopFrame);
    void RemoveClip(AnimationClip* clip);
    void RemoveClip(const core::string& name);
    int32_t GetClipCount() const { return static_cast<int32_t>(m_Animations.size()); }
    const Clips& GetClips() const { return m_Animations; }
    Clips& GetClips() { return m_Animations; }

    int32_t GetClip() const { return m_Animation.GetInstanceID(); }
    void SetClip(int32_t clip) { m_Animation.SetInstanceID(clip); }
    bool GetPlayAutomatically() const { return m_PlayAutomatically; }
    void SetPlayAutomatically(bool value) { m_PlayAutomatically = value; }
    int32_t GetWrapMode() const { return m_WrapMode; }
    void SetWrapMode(int32_t mode);
    bool GetAnimatePhysics() const { return m_AnimatePhysics; }
    void SetAnimatePhysics(bool value);
    int32_t GetCullingType() const { return m_CullingType; }
    void SetCullingType(int32_t type);
    bool GetVisible() const { return m_Visible; }
    void SetVisible(bool visible);
    bool IsInManagerList() const { return m_ManagerNode.IsInList(); }
    const dynamic_array<Object*>& GetListenedRenderers() const { return m_Renderers; }

    // One step at the game time now (seconds).
    void UpdateAnimation(double now);
    uint32_t GetDirtyMask() const { return m_DirtyMask; }
    const BoundCurves& GetBoundCurves() const { return m_BoundCurves; }
    int32_t GetActiveStateCount() const { return m_ActiveStateCount; }
    // Runs inside every UpdateAnimation after the states advanced; tests use it to change the
    // component from the middle of an update.
    using UpdateHook = void (*)(Animation& animation);
    static void SetUpdateHook(UpdateHook hook);

    // The animation manager: list 0 updates in the frame, list 1 in the fixed step.
    static void CreateManager();
    static void DestroyManager();
    static AnimationList* GetManagerList(int32_t index);
    // The player loop's entry: the fixed-step list during a fixed step, else the frame list.
    static void UpdateManager();

    static void InitializeClass();
    static void CleanupClass();

private:
    AnimationClip* ResolveClip(const PPtr<AnimationClip>& clip) const;
    bool CheckLegacy(AnimationClip& clip) const;
    void BuildAnimationStates();
    AnimationState* NewState(const core::string& name, AnimationClip* clip);
    AnimationState* FindState(const core::string& name);
    AnimationState* FindStateOrReport(const core::string& name);
    bool Owns(const AnimationState& state) const;
    void ReportNotAttached(const AnimationState& state) const;
    // Frees the state now, or defers it to the end of the running update.
    void DestroyState(int32_t index);
    void FreeState(AnimationState* state);
    void DropQueueEntriesOf(const AnimationState* state);
    void ReleaseBindings();
    void ProcessQueue(bool& needsSample);
    void SyncLayerTimes(int32_t layer);
    void SampleInternal();
    // The steps of SampleInternal: bindings and order made current, the list of states the
    // fast blend covers (-1 when more than its slots take part), their per-curve masks, the
    // fast blend, the blend over every state, the additive states on top.
    void PrepareSampling();
    int32_t CollectActiveStates(AnimationState** active, bool& changed);
    void UpdateStateMasks(AnimationState* const* active, int32_t count);
    void BlendActiveStates(AnimationState* const* active, int32_t count);
    void BlendAllStates();
    void BlendAdditiveStates();
    void Rebind();
    void SortStates();
    void CollectRenderers();
    void DropRenderers();
    bool AnyRendererVisible() const;
    static void OnRendererEvent(void* userData, Object* renderer, int32_t eventCode);

    PPtr<AnimationClip> m_Animation;
    Clips m_Animations{kMemAnimation};
    int32_t m_WrapMode = 0;
    bool m_PlayAutomatically = true;
    bool m_AnimatePhysics = false;
    int32_t m_CullingType = kAlwaysAnimate;

    States m_States{kMemAnimation};
    dynamic_array<QueuedAnimation> m_Queue{kMemAnimation};
    dynamic_array<int32_t> m_SyncedLayers{kMemAnimation};
    BoundCurves m_BoundCurves{kMemAnimation};
    BoundTransforms m_BoundTransforms;
    AnimationState* m_ActiveStates[kMaxActiveStates] = {};
    int32_t m_ActiveStateCount = 0;
    uint32_t m_DirtyMask = 0;
    bool m_Visible = false;
    dynamic_array<Object*> m_Renderers{kMemAnimation};
    AnimationListNode m_ManagerNode{this};
    // Nested UpdateAnimation depth and the states waiting to be freed at its end.
    int32_t m_UpdateDepth = 0;
    States m_Graveyard{kMemAnimation};
};

template <class TransferFunction> void Animation::Transfer(TransferFunction& transfer)
{
    // 2048: carried unchanged for tools.
    constexpr TransferMetaFlags kToolFlags = 2048;
    Behaviour::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Animation, "m_Animation", kToolFlags);
    transfer.Transfer(m_Animations, "m_Animations", kToolFlags);
    TRANSFER(m_WrapMode);
    transfer.Transfer(m_PlayAutomatically, "m_PlayAutomatically", kToolFlags);
    TRANSFER(m_AnimatePhysics);
    transfer.Align();
    TRANSFER(m_CullingType);
    if constexpr (TransferFunction::IsReading())
    {
        if (m_CullingType == 2 || m_CullingType == 3)
            m_CullingType = kBasedOnRenderers;
    }
}

// Samples the clip once at time, wrapped into the clip's range with wrapMode, onto the game
// object and the objects below it, without any Animation component: each legacy curve is
// bound by its path below the object's transform, then the local rotations (normalised; one
// shorter than 1e-5 becomes the identity), positions, scales and float properties are
// written. Curves without keys and curves that do not bind write nothing.
void SampleAnimationClip(GameObject& gameObject, AnimationClip& clip, float time, int32_t wrapMode);

// The legacy network's view of the component's states, published as the process's
// IAnimationStateNetworkProvider while the class is initialised.
void CreateAnimationStateNetworkProvider();
void DestroyAnimationStateNetworkProvider();
