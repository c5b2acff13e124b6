#pragma once

// Controllers described in a few lines and built as the offline compiler lays them out:
// parameters, state machines of states with one blend tree (or none) per motion set,
// transitions with conditions, any-state transitions, layers, and 1D and 2D trees whose
// gradient-band pair terms and neighbour lists are filled here. For the state machine and
// blend tree tests, the controller asset's stored-form tests and the benchmarks.
//
//   FixtureController description;
//   description.parameters = {speed};                       // a FixtureParameter
//   FixtureStateMachine& machine = description.stateMachines.emplace_back();
//   machine.states.push_back(FixtureState::Playing(kIdle, LeafTree(kIdleClip)));
//   machine.states.push_back(FixtureState::Playing(kRun, Tree1D(kSpeed, {0, 1}, {kWalk, kRun})));
//   machine.states[0].transitions.push_back(toRun);          // a FixtureTransition
//   description.clipLengths = {{kIdleClip, 2.0f}};
//   ControllerFixture fixture(description);  // fixture.constant, .valuesConstant, .values, .clipSet
//
// Leaf indices run over every leaf of every tree, in the order of state machines, states,
// motion sets and nodes; the clip set has one record per leaf index, holding a clip of the
// listed length or none when the clip ID has no length.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "Runtime/Animation/ChainedAllocator.h"
#include "Runtime/Animation/ControllerConstant.h"
#include "Runtime/Animation/kinetra/BlendTree.h"
#include "Runtime/Animation/kinetra/ControllerClipSet.h"
#include "Runtime/Animation/kinetra/StateMachine.h"
#include "Runtime/Animation/kinetra/ValueArray.h"

class AnimatorController;

struct FixtureNode
{
    uint32_t blendType = BlendType1D;
    uint32_t eventX = kNoBlendTreeClip;
    uint32_t eventY = kNoBlendTreeClip;
    std::vector<uint32_t> children;
    // One per child: 1D thresholds, or 2D positions.
    std::vector<float> thresholds;
    std::vector<BlendPosition> positions;
    uint32_t clipID = kNoBlendTreeClip;
    float duration = 1.0f;
    float cycleOffset = 0.0f;
    bool mirror = false;
};

struct FixtureTree
{
    std::vector<FixtureNode> nodes;
};

FixtureTree LeafTree(uint32_t clipID, float duration = 1.0f);
// A root over one leaf per clip ID.
FixtureTree Tree1D(uint32_t parameter, const std::vector<float>& thresholds,
                   const std::vector<uint32_t>& clipIDs);
FixtureTree Tree2D(uint32_t blendType, uint32_t parameterX, uint32_t parameterY,
                   const std::vector<BlendPosition>& positions, const std::vector<uint32_t>& clipIDs);

struct FixtureCondition
{
    uint32_t mode = ConditionModeIf;
    uint32_t eventID = 0;
    float threshold = 0.0f;
    float exitTime = 0.0f;

    static FixtureCondition Make(uint32_t mode, uint32_t eventID, float threshold = 0.0f,
                                 float exitTime = 0.0f);
};

struct FixtureTransition
{
    uint32_t destination = 0;
    float duration = 0.0f;
    float offset = 0.0f;
    bool atomic = false;
    bool canTransitionToSelf = false;
    std::vector<FixtureCondition> conditions;

    static FixtureTransition Make(uint32_t destination, float duration,
                                  std::vector<FixtureCondition> conditions);
};

struct FixtureState
{
    uint32_t nameID = 0;
    uint32_t pathID = 0;
    uint32_t tagID = 0;
    float speed = 1.0f;
    float cycleOffset = 0.0f;
    bool loop = true;
    bool mirror = false;
    bool ikOnFeet = false;
    // One per motion set; none: no motion there.
    std::vector<std::optional<FixtureTree>> motionSets;
    std::vector<FixtureTransition> transitions;

    // A state of the name ID (its path ID the name ID + 1) playing the tree in motion set 0.
    static FixtureState Playing(uint32_t nameID, const FixtureTree& tree);
};

struct FixtureStateMachine
{
    std::vector<FixtureState> states;
    std::vector<FixtureTransition> anyState;
    uint32_t defaultState = 0;
    uint32_t motionSetCount = 1;
};

struct FixtureLayer
{
    uint32_t stateMachine = 0;
    uint32_t motionSet = 0;
    float defaultWeight = 1.0f;
    int32_t blendingMode = 0;
};

struct FixtureParameter
{
    uint32_t id = 0;
    uint32_t type = ValueTypeFloat;
    // Converted to the type's storage.
    float value = 0.0f;

    static FixtureParameter Make(uint32_t id, uint32_t type, float value = 0.0f);
};

struct FixtureController
{
    std::vector<FixtureParameter> parameters;
    std::vector<FixtureStateMachine> stateMachines;
    // None given: one layer per state machine.
    std::vector<FixtureLayer> layers;
    // Clip ID -> length in seconds.
    std::map<uint32_t, float> clipLengths;
};

// Fills the magnitudes, pair vectors, inverse average magnitudes and neighbour lists (every
// other child) of data for the blend type from its positions, as the controller compiler
// prepares gradient-band interpolation.
void FillGradientBands(Blend2dDataConstant& data, uint32_t blendType, zarvik::memory::Allocator& allocator);
BlendTreeConstant* BuildBlendTree(const FixtureTree& tree, zarvik::memory::Allocator& allocator);
// The description's records into root, from allocator. Null-free: the allocator must not fail.
void BuildControllerConstant(ControllerConstant& root, const FixtureController& description,
                             zarvik::memory::Allocator& allocator);
// The same into the asset's own constant and allocator.
void BuildController(AnimatorController& controller, const FixtureController& description);

// A built controller with live parameter values and a clip set, in its own allocator.
class ControllerFixture
{
public:
    explicit ControllerFixture(const FixtureController& description);
    ControllerFixture(const ControllerFixture&) = delete;
    ControllerFixture& operator=(const ControllerFixture&) = delete;

    const StateMachineConstant& StateMachine(uint32_t index = 0) const;
    float& Float(uint32_t id);
    int32_t& Int(uint32_t id);
    // Bools and triggers.
    bool& Bool(uint32_t id);
    // The index of the parameter's slot in its storage.
    uint32_t Slot(uint32_t id) const;

    zarvik::memory::ChainedAllocator allocator{4096};
    ControllerConstant constant;
    const ValueArrayConstant* valuesConstant = nullptr;
    ValueArray* values = nullptr;
    ControllerClipSet clipSet;

private:
    std::vector<ControllerClipRecord> m_Clips;
    std::deque<ClipMuscleConstant> m_ClipConstants;
};

// A state machine's runtime records for a fixture, sized from its trees, with the timing
// weights (1 each), the go-to slot and one trigger reset flag per bool value.
struct StateMachineRun
{
    StateMachineRun(ControllerFixture& fixture, uint32_t stateMachine, zarvik::memory::Allocator& allocator);
    ~StateMachineRun();
    StateMachineRun(const StateMachineRun&) = delete;
    StateMachineRun& operator=(const StateMachineRun&) = delete;

    void Step(float deltaTime);

    ControllerFixture& fixture;
    const StateMachineConstant& stateMachine;
    zarvik::memory::Allocator& allocator;
    StateMachineMemory* memory = nullptr;
    StateMachineWorkspace* workspace = nullptr;
    StateMachineOutput* output = nullptr;
    std::vector<float> timingWeights;
    std::unique_ptr<bool[]> triggerResets;
    GotoStateInfo gotoState;
    StateMachineInput input;
};
