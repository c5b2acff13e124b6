#pragma once

// The animation asset. It carries the legacy curve sets (rotation, position and scale curves
// per transform path, float and object-reference curves per property, events), which legacy
// playback samples, and the compiled muscle clip that the animator samples; m_AnimationType
// says which one rules (1 legacy, 2 and 3 animator clips). The clip keeps a time range over
// all its curves and events, fires its events for a played interval, and tells its motion
// users ("OnDidModifyMotion") and its legacy states (through one installed callback) when it
// changes. Scripts edit legacy clips only. Main thread (reading also on the loading thread
// before the object is published).
//
// Stored (version 4): m_Name, m_AnimationType, m_Compressed, m_UseHighQualityCurve, align,
// m_RotationCurves, m_CompressedRotationCurves, m_PositionCurves, m_ScaleCurves,
// m_FloatCurves, m_PPtrCurves, m_SampleRate, m_WrapMode, m_Bounds, m_MuscleClipSize,
// m_MuscleClip, m_ClipBindingConstant, m_Events. A clip written compressed stores its rotation curves only in
// compressed form; a clip read compressed keeps only the expanded ones. Old files' "m_UseCompression" reads
// into m_Compressed and "m_MuscleClipInfo" into m_AnimationClipSettings.

#include <cstdint>
#include <utility>

#include "Runtime/Animation/AnimationCurveRecords.h"
#include "Runtime/Animation/ChainedAllocator.h"
#include "Runtime/Animation/ClipMuscleConstant.h"
#include "Runtime/Animation/CompressedAnimationCurve.h"
#include "Runtime/Animation/GenericBinding.h"
#include "Runtime/Animation/Motion.h"
#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Serialize/AABBTransfer.h"
#include "Runtime/Serialize/PPtr.h"

class AnimationState;

// One event of a clip: at time, call functionName on the animated object's scripts.
struct AnimationEvent
{
    DECLARE_SERIALIZE(AnimationEvent)

    float time = 0.0f;
    core::string functionName;
    // Stored as "data".
    core::string stringParameter;
    PPtr<Object> objectReferenceParameter;
    float floatParameter = 0.0f;
    // Also an enum parameter.
    int32_t intParameter = 0;
    // Stored; delivery does not depend on it.
    int32_t messageOptions = 0;
    // The state delivering the event, null otherwise. Not stored.
    AnimationState* stateSender = nullptr;
};

template <> struct SerializeTraits<AnimationEvent>
{
    static const char* GetTypeString() { return AnimationEvent::GetTypeString(); }
    // Time, two empty strings, a reference and three numbers.
    static constexpr size_t kMinimumByteSize = 4 + 4 + 4 + 8 + 12;
    template <class TransferFunction> static void Transfer(AnimationEvent& data, TransferFunction& transfer)
    {
        data.Transfer(transfer);
    }
};

template <class TransferFunction> void AnimationEvent::Transfer(TransferFunction& transfer)
{
    TRANSFER(time);
    TRANSFER(functionName);
    transfer.Transfer(stringParameter, "data");
    TRANSFER(objectReferenceParameter);
    TRANSFER(floatParameter);
    TRANSFER(intParameter);
    TRANSFER(messageOptions);
}

struct AnimationClipBindingConstant
{
    DECLARE_SERIALIZE(AnimationClipBindingConstant)

    dynamic_array<GenericBinding> genericBindings{kMemDynamicArray};
    dynamic_array<PPtr<Object>> pptrCurveMapping{kMemDynamicArray};
};

template <class TransferFunction> void AnimationClipBindingConstant::Transfer(TransferFunction& transfer)
{
    TRANSFER(genericBindings);
    TRANSFER(pptrCurveMapping);
}

// The legacy states linked to a clip: an intrusive list whose nodes the states own.
struct AnimationClipListenerNode
{
    AnimationClipListenerNode* previous = this;
    AnimationClipListenerNode* next = this;

    bool IsLinked() const { return next != this; }
    // Unlinks the node from whatever list holds it.
    void Unlink()
    {
        previous->next = next;
        next->previous = previous;
        previous = next = this;
    }
    // Links node after this one (the list head).
    void PushBack(AnimationClipListenerNode& node)
    {
        node.Unlink();
        node.previous = previous;
        node.next = this;
        previous->next = &node;
        previous = &node;
    }
};

// What a clip holds, counted for tools: the muscle clip's stored size, its bindings by kind
// (and in total) and its curves by sampler.
struct AnimationClipStats
{
    int32_t size = 0;
    int32_t positionCurves = 0;
    int32_t rotationCurves = 0;
    int32_t scaleCurves = 0;
    int32_t muscleCurves = 0;
    int32_t genericCurves = 0;
    int32_t pptrCurves = 0;
    int32_t totalCurves = 0;
    int32_t constantCurves = 0;
    int32_t denseCurves = 0;
    int32_t streamCurves = 0;
};

// The stored sample rate when it is positive and finite, else 60.
float EffectiveSampleRate(float storedRate);

class AnimationClip : public Motion
{
public:
    static constexpr int32_t kClassID = ClassID::AnimationClip;
    static constexpr int32_t kLegacy = 1;
    static constexpr int32_t kTransformClassID = ClassID::Transform;

    using FloatCurves = core::vector<FloatCurve, kMemAnimation>;
    using Vector3Curves = core::vector<Vector3Curve, kMemAnimation>;
    using PPtrCurves = core::vector<PPtrCurve, kMemAnimation>;
    using Events = core::vector<AnimationEvent, kMemAnimation>;
    using ListenerList = AnimationClipListenerNode;
    // Told of every change (clip) and of the clip's end (null), with the clip's states.
    using ClipModifiedCallback = void (*)(AnimationClip* clip, ListenerList& listeners);
    // Delivers one fired event to target (no state).
    using EventSender = void (*)(const AnimationEvent& event, AnimationState* state, Object* target);

    explicit AnimationClip(MemoryLabel label);
    ~AnimationClip() override;

    DECLARE_OBJECT_SERIALIZE(AnimationClip)
    int32_t GetClassID() const override { return kClassID; }
    // Notifies as a change that keeps the muscle clip.
    void PostLoad(int32_t mode) override;
    // An animation type outside 1..3 becomes legacy and loses its muscle clip, silently.
    void CheckConsistency() override;
    // Animator clips are types 2 and 3.
    virtual bool IsAnimatorMotion() const { return m_AnimationType == 2 || m_AnimationType == 3; }

    // Registers the old stored names of two fields.
    static void InitializeClass();

    // Sets, replaces (curve) or removes (null) the curve animating propertyName of the
    // component classID at relativePath; errors are logged. Legacy clips only.
    void SetCurve(const core::string& relativePath, int32_t classID, PPtr<MonoScript> script,
                  const core::string& propertyName, const AnimationCurve* curve);
    // Empties every curve set (events and settings stay).
    void ClearCurves();
    // Makes every rotation curve sign-continuous; tells only the callback.
    void EnsureQuaternionContinuity();
    // Inserts the event before the first one not earlier than it.
    void AddRuntimeEvent(const AnimationEvent& event);
    bool HasAnimationEvents() const { return !m_Events.empty(); }
    // Delivers the events played from lastTime to currentTime (playback that wrapped when
    // currentTime < lastTime) through the installed sender.
    void FireAnimationEvents(float lastTime, float currentTime, Object* target);

    // (start, stop) over every curve and event, (0, 1) for a clip with none; cached until
    // the next change.
    std::pair<float, float> GetRange();
    // The range's stop (the muscle clip's span for animator clips that have one).
    float GetLength();

    // Drops the muscle clip (when asked), tells the motion users, forgets the range and
    // calls the callback, in that order.
    void ClipWasModified(bool dropMuscleClip);
    // Always the size; the binding and curve counts only for a usable muscle clip.
    void GetStats(AnimationClipStats& stats) const;
    static void SetClipModifiedCallback(ClipModifiedCallback callback);
    static void SetEventSender(EventSender sender);
    // Null when none is installed.
    static EventSender GetEventSender();

    float GetSampleRate() const { return m_SampleRate; }
    // Stored as given; nothing is told.
    void SetSampleRate(float rate) { m_SampleRate = rate; }
    int32_t GetWrapMode() const { return m_WrapMode; }
    void SetWrapMode(int32_t mode) { m_WrapMode = mode; }
    const AABB& GetBounds() const { return m_Bounds; }
    void SetBounds(const AABB& bounds) { m_Bounds = bounds; }
    int32_t GetAnimationType() const { return m_AnimationType; }
    void SetAnimationType(int32_t type) { m_AnimationType = type; }
    bool GetCompressed() const { return m_Compressed; }
    void SetCompressed(bool compressed) { m_Compressed = compressed; }
    bool GetUseHighQualityCurve() const { return m_UseHighQualityCurve; }

    QuaternionCurves& GetRotationCurves() { return m_RotationCurves; }
    const QuaternionCurves& GetRotationCurves() const { return m_RotationCurves; }
    Vector3Curves& GetPositionCurves() { return m_PositionCurves; }
    const Vector3Curves& GetPositionCurves() const { return m_PositionCurves; }
    Vector3Curves& GetScaleCurves() { return m_ScaleCurves; }
    const Vector3Curves& GetScaleCurves() const { return m_ScaleCurves; }
    FloatCurves& GetFloatCurves() { return m_FloatCurves; }
    const FloatCurves& GetFloatCurves() const { return m_FloatCurves; }
    PPtrCurves& GetPPtrCurves() { return m_PPtrCurves; }
    const PPtrCurves& GetPPtrCurves() const { return m_PPtrCurves; }
    const Events& GetEvents() const { return m_Events; }
    ListenerList& GetListeners() { return m_Listeners; }

    ClipMuscleConstant* GetMuscleClip() const { return m_MuscleClip; }
    uint32_t GetMuscleClipSize() const { return m_MuscleClipSize; }
    // The muscle clip when it is usable, else null.
    ClipMuscleConstant* GetRuntimeAsset() const { return m_MuscleClipSize != 0 ? m_MuscleClip : nullptr; }
    zarvik::memory::ChainedAllocator& GetBlobAllocator() { return m_BlobAllocator; }
    AnimationClipBindingConstant& GetClipBindingConstant() { return m_ClipBindingConstant; }
    // Gives the clip a default muscle clip in its blob allocator (when it has none) and
    // answers it; the muscle clip's size stays as it is. Null when the allocator has no room.
    ClipMuscleConstant* EnsureMuscleClip();
    void SetMuscleClipSize(uint32_t size) { m_MuscleClipSize = size; }

private:
    void DropMuscleClip();

    zarvik::memory::ChainedAllocator m_BlobAllocator{4096};
    ListenerList m_Listeners;
    float m_SampleRate = 60.0f;
    bool m_Compressed = false;
    bool m_UseHighQualityCurve = true;
    int32_t m_WrapMode = 0;
    QuaternionCurves m_RotationCurves;
    Vector3Curves m_PositionCurves;
    Vector3Curves m_ScaleCurves;
    FloatCurves m_FloatCurves;
    PPtrCurves m_PPtrCurves;
    Events m_Events;
    int32_t m_AnimationType = kLegacy;
    ClipMuscleConstant* m_MuscleClip = nullptr;
    uint32_t m_MuscleClipSize = 0;
    AnimationClipBindingConstant m_ClipBindingConstant;
    std::pair<float, float> m_CachedRange{0.0f, 0.0f};
    AABB m_Bounds;
};

template <class TransferFunction> void AnimationClip::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.SetVersion(4);
    TRANSFER(m_AnimationType);
    transfer.Transfer(m_Compressed, "m_Compressed", kMetaNotEditable);
    transfer.Transfer(m_UseHighQualityCurve, "m_UseHighQualityCurve", kMetaNotEditable);
    transfer.Align();

    if constexpr (TransferFunction::IsWriting())
    {
        QuaternionCurves none;
        CompressedAnimationCurves records;
        if (m_Compressed)
            CompressRotationCurves(m_RotationCurves, records, GetName(), GetInstanceID());
        transfer.Transfer(m_Compressed ? none : m_RotationCurves, "m_RotationCurves", kMetaHideInEditor);
        transfer.Transfer(records, "m_CompressedRotationCurves", kMetaHideInEditor);
    }
    else if constexpr (TransferFunction::IsReading())
    {
        QuaternionCurves stored;
        CompressedAnimationCurves records;
        transfer.Transfer(stored, "m_RotationCurves", kMetaHideInEditor);
        transfer.Transfer(records, "m_CompressedRotationCurves", kMetaHideInEditor);
        if (m_Compressed)
            DecompressRotationCurves(records, m_RotationCurves, GetName(), GetInstanceID());
        else
            m_RotationCurves = std::move(stored);
    }
    else
    {
        // The type tree lists both vectors; the remapper finds no references in either.
        CompressedAnimationCurves records;
        transfer.Transfer(m_RotationCurves, "m_RotationCurves", kMetaHideInEditor);
        transfer.Transfer(records, "m_CompressedRotationCurves", kMetaHideInEditor);
    }
    transfer.Transfer(m_PositionCurves, "m_PositionCurves", kMetaHideInEditor);
    transfer.Transfer(m_ScaleCurves, "m_ScaleCurves", kMetaHideInEditor);
    transfer.Transfer(m_FloatCurves, "m_FloatCurves", kMetaHideInEditor);
    transfer.Transfer(m_PPtrCurves, "m_PPtrCurves", kMetaHideInEditor);
    TRANSFER(m_SampleRate);
    TRANSFER(m_WrapMode);
    TRANSFER(m_Bounds);
    TRANSFER(m_MuscleClipSize);
    // Every clip stores a muscle clip, a default one when it has none; its blob lands in
    // one block of the stored size unless the size is implausible for the bytes left.
    if constexpr (requires { transfer.SetUserData(nullptr); })
    {
        if constexpr (TransferFunction::IsReading())
        {
            if (m_MuscleClip == nullptr &&
                blob_detail::IsPlausibleBlobSize(m_MuscleClipSize, transfer.GetCachedReader().GetBytesLeft()))
                m_BlobAllocator.Reserve(m_MuscleClipSize);
        }
        void* const previous = transfer.GetUserData();
        transfer.SetUserData(static_cast<zarvik::memory::Allocator*>(&m_BlobAllocator));
        ClipMuscleConstant scratch;
        ClipMuscleConstant* muscle = EnsureMuscleClip();
        transfer.Transfer(muscle != nullptr ? *muscle : scratch, "m_MuscleClip");
        transfer.SetUserData(previous);
    }
    else
    {
        ClipMuscleConstant scratch;
        transfer.Transfer(m_MuscleClip != nullptr ? *m_MuscleClip : scratch, "m_MuscleClip");
    }
    TRANSFER(m_ClipBindingConstant);
    transfer.Transfer(m_Events, "m_Events", kMetaHideInEditor);
}
