#pragma once

// The whole evaluation pipeline of one animator for the end-to-end tests and benchmarks: a
// test avatar, a controller fixture and its run-time records, the clip set's first records
// playing hand-made clips (curve k bound to float value k, for the first few), and one frame's calls
// in the animator's order.

#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/Animation/AnimatorBindings.h"
#include "Runtime/Animation/Testing/AnimatorRuntimeTestSupport.h"
#include "Runtime/Animation/Testing/ClipFixture.h"
#include "Runtime/Animation/kinetra/ControllerEvaluation.h"
#include "Runtime/Animation/kinetra/HumanPoseOps.h"
#include "Runtime/Animation/kinetra/HumanRetarget.h"
#include "Runtime/Animation/kinetra/LayerEvaluation.h"
#include "Runtime/Animation/kinetra/MuscleCurveSlots.h"

constexpr uint32_t kPipelineSpeed = 0x61u, kPipelineGo = 0x62u;
constexpr float kPipelineFrame = 1.0f / 60;

// A looping 1 s clip whose first curve holds value and, unless still, whose motion goes +1 z
// per second.
inline ClipFixtureBuilder MovingClip(float value, bool still = false)
{
    ClipFixtureBuilder builder;
    builder.Polynomial(-1, 0, 0, 0, value).Polynomial(muscleslot::kMotion + 2, 0, 0, still ? 0.0f : 1.0f, 0);
    builder.ConstantSlot(muscleslot::kMotion, 0).ConstantSlot(muscleslot::kMotion + 1, 0);
    builder.ConstantSlot(muscleslot::kMotion + 6, 1.0f);
    builder.Span(0, 1).Loop();
    math::xform start, stop;
    stop.t = {0, 0, still ? 0.0f : 1.0f, 0};
    builder.MotionStartStop(start, stop);
    return builder;
}

// "Speed" blends clips 10 (value 0) and 11 (value 10) in state 0; "Go" leads in 0.25 s to
// state 1 playing clip 12 (value 20).
inline FixtureController BlendThenGo()
{
    FixtureController description;
    description.parameters = {FixtureParameter::Make(kPipelineSpeed, ValueTypeFloat, 0.5f),
                              FixtureParameter::Make(kPipelineGo, ValueTypeTrigger)};
    FixtureStateMachine& machine = description.stateMachines.emplace_back();
    machine.states.push_back(FixtureState::Playing(1, Tree1D(kPipelineSpeed, {0, 1}, {10, 11})));
    machine.states.push_back(FixtureState::Playing(2, LeafTree(12)));
    machine.states[0].transitions.push_back(
        FixtureTransition::Make(1, 0.25f, {FixtureCondition::Make(ConditionModeIf, kPipelineGo)}));
    description.clipLengths = {{10, 1.0f}, {11, 1.0f}, {12, 1.0f}};
    return description;
}

// The whole pipeline on one avatar and controller: the clip set's first records play the
// given clips, curve v bound to float value v below boundFloats.
struct Pipeline
{
    Pipeline(zarvik::memory::Allocator& allocator_, AvatarKind kind, const FixtureController& description,
             std::vector<ClipFixtureBuilder> builders, uint32_t floatCount = 4, uint32_t boundFloats = 1)
        : allocator(allocator_), avatar(kind, allocator), fixture(description),
          records(*avatar.constant, fixture, allocator, floatCount)
    {
        // The fixture's layers mask the whole body out; these move all of it.
        for (uint32_t l = 0; l < fixture.constant.m_LayerCount; ++l)
            HumanPoseMaskSetAll(fixture.constant.m_LayerArray[l]->m_BodyMask);
        for (ClipFixtureBuilder& builder : builders)
            clips.push_back(std::make_unique<ClipFixture>(builder));
        ControllerClipSet& set = *records.clipSet;
        for (uint32_t i = 0; i < clips.size() && i < set.m_ClipCount; ++i)
        {
            set.m_Clips[i].m_Clip = clips[i]->muscle;
            set.m_Clips[i].m_ClipIndex = int32_t(i);
            void* map = allocator.Allocate(sizeof(uint16_t) * floatCount, alignof(uint16_t));
            set.m_Clips[i].m_FloatIndices = static_cast<uint16_t*>(map);
            for (uint32_t v = 0; v < floatCount; ++v)
                set.m_Clips[i].m_FloatIndices[v] = v < boundFloats ? uint16_t(v) : kNoClipCurve;
        }
        DestroyClipOutputs(records.clipOutputs, allocator);
        records.clipOutputs = CreateClipOutputs(set, false, allocator);
        defaults = CreateValueArray(*records.evaluationValues, allocator);
        if (floatCount > 1)
            defaults->m_FloatValues.Get()[1] = 42.0f;
        bindings.valueConstant = records.evaluationValues;
        bindings.values = defaults;
        bindings.avatar = avatar.constant;
        bindings.controller = &fixture.constant;
        bindings.clipSet = records.clipSet;
        records.input->m_DeltaTime = kPipelineFrame;
        Set(kPipelineSpeed, 0.5f);
    }
    ~Pipeline() { DestroyValueArray(defaults, allocator); }

    void Set(uint32_t id, float value)
    {
        ValueArray& values = *records.controllerMemory->m_Values.Get();
        const uint32_t slot = fixture.Slot(id);
        if (id == kPipelineGo)
            values.m_BoolValues.Get()[slot] = value != 0.0f;
        else
            values.m_FloatValues.Get()[slot] = value;
    }
    bool Trigger() const
    {
        return records.controllerMemory->m_Values->m_BoolValues.Get()[fixture.Slot(kPipelineGo)];
    }
    float Value(uint32_t i) const { return records.output->m_Values->m_FloatValues.Get()[i]; }

    void Step()
    {
        const AvatarConstant& a = *avatar.constant;
        AvatarInput& in = *records.input;
        AvatarOutput& out = *records.output;
        AvatarMemory& mem = *records.memory;
        AvatarWorkspace& work = *records.workspace;
        EvaluateController(a, in, out, mem, work, &fixture.constant, records.clipSet);
        EvaluateLayers(bindings, in, out, mem, work, *records.clipOutputs);
        UpdateAvatarX(a, in, out, mem);
        RetargetHumanPose(a, in, out, mem, work, &fixture.constant);
        ApplyIKGoals(a, in, out, mem, work, &fixture.constant);
        WriteSkeletonPoseOutput(a, in, out, mem, work, &fixture.constant);
        mem.m_FirstEval = false;
    }

    zarvik::memory::Allocator& allocator;
    TestAvatar avatar;
    ControllerFixture fixture;
    RuntimeRecords records;
    std::vector<std::unique_ptr<ClipFixture>> clips;
    ValueArray* defaults = nullptr;
    BoundOutput bindings;
};

constexpr float kPipelineMuscle = 0.3f;

// MovingClip on a humanoid: the body root held at (0, 1, 0) and the first muscles at kPipelineMuscle.
inline ClipFixtureBuilder MuscleClip(float value, bool still = false)
{
    ClipFixtureBuilder builder = MovingClip(value, still);
    const float root[] = {0, 1, 0, 0, 0, 0, 1};
    for (int32_t i = 0; i < 7; ++i)
        builder.ConstantSlot(muscleslot::kRoot + i, root[i]);
    for (int32_t i = 0; i < 9; ++i)
        builder.ConstantSlot(muscleslot::kFirstMuscle + i, kPipelineMuscle);
    return builder;
}

inline FixtureController OneState(bool ikOnFeet = false)
{
    FixtureController description;
    description.parameters = {FixtureParameter::Make(kPipelineSpeed, ValueTypeFloat, 0.5f),
                              FixtureParameter::Make(kPipelineGo, ValueTypeTrigger)};
    FixtureStateMachine& machine = description.stateMachines.emplace_back();
    machine.states.push_back(FixtureState::Playing(1, LeafTree(10)));
    machine.states[0].ikOnFeet = ikOnFeet;
    description.clipLengths = {{10, 1.0f}};
    return description;
}
