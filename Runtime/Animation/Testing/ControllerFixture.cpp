/*
 * Turns plain descriptions of parameters, state machines, layers and blend trees into the
 * constants the animator runtime evaluates, then runs one state machine on them. Leaves are
 * numbered in one sequence while the state machines are built, and the fixture later walks them in
 * the same order to make one clip record per leaf. ControllerFixture holds the constants, the live
 * parameter values and the clip set. StateMachineRun borrows these, adds the memory for one state
 * machine and advances it step by step, so the fixture must outlive the run.
 */
#include "Runtime/Animation/Testing/ControllerFixture.h"

#include <cmath>

#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/Testing/ControllerTreeBuilder.h"

using zarvik::memory::Allocator;

namespace
{
float Length(const BlendPosition& p)
{
    return std::sqrt(p.x * p.x + p.y * p.y);
}

// The angle from a to b, positive counter-clockwise; 0 when either is the origin.
float SignedAngle(const BlendPosition& a, const BlendPosition& b)
{
    if (Length(a) == 0.0f || Length(b) == 0.0f)
        return 0.0f;
    // The arguments are the cross and the dot product, so neither vector needs normalising. From
    // (1, 0) to (0, 1) they are 1 and 0, which gives +pi/2.
    return std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y);
}

// Array stores the element count in the record and returns the elements to fill, so count and
// contents come from the same vector.
template <class T>
void CopyArray(TreeBuilder& make, uint32_t& count, OffsetPtr<T>& array, const std::vector<T>& from)
{
    T* elements = make.Array(count, array, uint32_t(from.size()));
    for (size_t i = 0; i < from.size(); ++i)
        elements[i] = from[i];
}

// Child indices are copied unchanged and refer to places in the tree's node array. Blend data is
// made only for a description that has thresholds or positions, so a leaf gets neither record.
void BuildNode(TreeBuilder& make, BlendTreeNodeConstant& node, const FixtureNode& from, Allocator& allocator)
{
    node.m_BlendType = from.blendType;
    node.m_BlendEventID = from.eventX;
    node.m_BlendEventYID = from.eventY;
    CopyArray(make, node.m_ChildCount, node.m_ChildIndices, from.children);
    node.m_ClipID = from.clipID;
    node.m_Duration = from.duration;
    node.m_CycleOffset = from.cycleOffset;
    node.m_Mirror = from.mirror;
    if (!from.thresholds.empty())
    {
        Blend1dDataConstant& data = *make.Make<Blend1dDataConstant>();
        node.m_Blend1dData.Set(&data);
        CopyArray(make, data.m_ChildCount, data.m_ChildThresholdArray, from.thresholds);
    }
    if (!from.positions.empty())
    {
        Blend2dDataConstant& data = *make.Make<Blend2dDataConstant>();
        node.m_Blend2dData.Set(&data);
        CopyArray(make, data.m_ChildPositionCount, data.m_ChildPositionArray, from.positions);
        // Must follow the copy above, because it reads the positions and their count back from the
        // record.
        FillGradientBands(data, from.blendType, allocator);
    }
}

// The destination is stored as the plain state number from the description, so it must match the
// order in which the states are listed.
TransitionConstant* BuildTransition(TreeBuilder& make, const FixtureTransition& from)
{
    TransitionConstant& transition = *make.Make<TransitionConstant>();
    transition.m_DestinationState = from.destination;
    transition.m_TransitionDuration = from.duration;
    transition.m_TransitionOffset = from.offset;
    transition.m_Atomic = from.atomic;
    transition.m_CanTransitionToSelf = from.canTransitionToSelf;
    ConditionConstant* conditions =
        make.Records(transition.m_ConditionConstantCount, transition.m_ConditionConstantArray,
                     uint32_t(from.conditions.size()));
    for (size_t i = 0; i < from.conditions.size(); ++i)
    {
        conditions[i].m_ConditionMode = from.conditions[i].mode;
        conditions[i].m_EventID = from.conditions[i].eventID;
        conditions[i].m_EventThreshold = from.conditions[i].threshold;
        conditions[i].m_ExitTime = from.conditions[i].exitTime;
    }
    return &transition;
}

std::vector<TransitionConstant*> BuildTransitions(TreeBuilder& make,
                                                  const std::vector<FixtureTransition>& from)
{
    std::vector<TransitionConstant*> transitions;
    for (const FixtureTransition& transition : from)
        transitions.push_back(BuildTransition(make, transition));
    return transitions;
}

// leafIndex is passed by reference and runs on through all state machines of the controller, which
// gives each leaf its own number.
StateMachineConstant* BuildStateMachine(TreeBuilder& make, const FixtureStateMachine& from,
                                        uint32_t& leafIndex, Allocator& allocator)
{
    std::vector<StateConstant*> states;
    for (const FixtureState& state : from.states)
    {
        // There is one entry for each motion set of the machine, null where the state has none.
        // With a motionSetCount of 2, a state with one set gives a tree and a null; sets beyond
        // the count are ignored.
        std::vector<BlendTreeConstant*> trees(from.motionSetCount, nullptr);
        for (size_t i = 0; i < state.motionSets.size() && i < trees.size(); ++i)
            if (state.motionSets[i].has_value())
                trees[i] = BuildBlendTree(*state.motionSets[i], allocator);
        const std::vector<TransitionConstant*> transitions = BuildTransitions(make, state.transitions);
        StateConstant* record =
            CreateStateConstant(transitions.data(), uint32_t(transitions.size()), state.speed, state.ikOnFeet,
                                state.mirror, state.cycleOffset, trees.data(), from.motionSetCount,
                                state.nameID, state.pathID, state.tagID, state.loop, allocator);
        // The leaf counts are read from the finished state, so the offsets can only be set now. If
        // the first state has 3 leaves and the second 2, they start at 0 and 3, and the next state
        // starts at 5.
        for (uint32_t i = 0; i < from.motionSetCount; ++i)
        {
            record->m_LeafInfoArray[i].m_IndexOffset = leafIndex;
            leafIndex += record->m_LeafInfoArray[i].m_Count;
        }
        states.push_back(record);
    }
    const std::vector<TransitionConstant*> anyState = BuildTransitions(make, from.anyState);
    return CreateStateMachineConstant(states.data(), uint32_t(states.size()), from.defaultState,
                                      anyState.data(), uint32_t(anyState.size()), from.motionSetCount,
                                      allocator);
}

// Builds the constant from the types alone, then adds the IDs, then makes the default values from
// that constant. The two arrays are matched by position, so parameter i of the description is
// entry i of the constant.
void BuildParameters(ControllerConstant& root, const FixtureController& description, Allocator& allocator)
{
    std::vector<uint32_t> types;
    for (const FixtureParameter& parameter : description.parameters)
        types.push_back(parameter.type);
    ValueArrayConstant* constant =
        CreateValueArrayConstantFromTypes(types.data(), uint32_t(types.size()), allocator);
    for (size_t i = 0; i < types.size(); ++i)
        constant->m_ValueArray[i].m_ID = description.parameters[i].id;
    ValueArray* defaults = CreateValueArray(*constant, allocator);
    for (size_t i = 0; i < types.size(); ++i)
    {
        // Values are kept in a separate array for each type, and m_Index is the place in that
        // array. The parameter's own number i would pick the wrong element once types are mixed.
        const uint32_t slot = constant->m_ValueArray[i].m_Index;
        const float value = description.parameters[i].value;
        // The description holds every value as a float. An int loses its fraction, so 2.7 becomes
        // 2. Bools and triggers share one array and are true for anything but 0.
        if (types[i] == ValueTypeFloat)
            defaults->m_FloatValues[slot] = value;
        else if (types[i] == ValueTypeInt)
            defaults->m_IntValues[slot] = int32_t(value);
        else if (types[i] == ValueTypeBool || types[i] == ValueTypeTrigger)
            defaults->m_BoolValues[slot] = value != 0.0f;
    }
    root.m_Values.Set(constant);
    root.m_DefaultValues.Set(defaults);
}

FixtureNode LeafNode(uint32_t clipID, float duration)
{
    FixtureNode node;
    node.clipID = clipID;
    node.duration = duration;
    return node;
}

// Visits by state machine, state, motion set and leaf, the order in which BuildStateMachine hands
// out leaf numbers. The n-th visit therefore belongs to leaf number n, and a change to either
// order must be made in both.
void ForEachLeaf(const ControllerConstant& root, auto&& visit)
{
    for (uint32_t m = 0; m < root.m_StateMachineCount; ++m)
    {
        const StateMachineConstant& machine = *root.m_StateMachineArray[m].Get();
        for (uint32_t s = 0; s < machine.m_StateConstantCount; ++s)
        {
            const StateConstant& state = *machine.m_StateConstantArray[s].Get();
            for (uint32_t i = 0; i < state.m_BlendTreeCount; ++i)
                for (uint32_t k = 0; k < state.m_LeafInfoArray[i].m_Count; ++k)
                    visit(state.m_LeafInfoArray[i].m_IDArray[k]);
        }
    }
}
} // namespace

FixtureTree LeafTree(uint32_t clipID, float duration)
{
    FixtureTree tree;
    tree.nodes.push_back(LeafNode(clipID, duration));
    return tree;
}

// Node 0 is the blend root and the leaves follow in the order of clipIDs, so two clips give
// children 1 and 2. Threshold i belongs to clip i, so both lists should have the same length.
FixtureTree Tree1D(uint32_t parameter, const std::vector<float>& thresholds,
                   const std::vector<uint32_t>& clipIDs)
{
    FixtureTree tree;
    FixtureNode& root = tree.nodes.emplace_back();
    root.eventX = parameter;
    root.thresholds = thresholds;
    for (uint32_t clip : clipIDs)
    {
        // Goes through nodes[0] because adding a leaf can move the array and leave the root
        // reference dangling. The size is read before the leaf is added, so it is that leaf's
        // index.
        tree.nodes[0].children.push_back(uint32_t(tree.nodes.size()));
        tree.nodes.push_back(LeafNode(clip, 1.0f));
    }
    return tree;
}

// Laid out like the tree of Tree1D, with position i belonging to clip i. The blend type decides
// later which pair tables are filled.
FixtureTree Tree2D(uint32_t blendType, uint32_t parameterX, uint32_t parameterY,
                   const std::vector<BlendPosition>& positions, const std::vector<uint32_t>& clipIDs)
{
    FixtureTree tree;
    FixtureNode& root = tree.nodes.emplace_back();
    root.blendType = blendType;
    root.eventX = parameterX;
    root.eventY = parameterY;
    root.positions = positions;
    for (uint32_t clip : clipIDs)
    {
        tree.nodes[0].children.push_back(uint32_t(tree.nodes.size()));
        tree.nodes.push_back(LeafNode(clip, 1.0f));
    }
    return tree;
}

FixtureCondition FixtureCondition::Make(uint32_t mode, uint32_t eventID, float threshold, float exitTime)
{
    FixtureCondition condition;
    condition.mode = mode;
    condition.eventID = eventID;
    condition.threshold = threshold;
    condition.exitTime = exitTime;
    return condition;
}

// Offset, atomic and self-transition keep the defaults of the description; a test that needs
// others sets them on the result.
FixtureTransition FixtureTransition::Make(uint32_t destination, float duration,
                                          std::vector<FixtureCondition> conditions)
{
    FixtureTransition transition;
    transition.destination = destination;
    transition.duration = duration;
    transition.conditions = std::move(conditions);
    return transition;
}

// The value is a float whatever the type; BuildParameters converts it.
FixtureParameter FixtureParameter::Make(uint32_t id, uint32_t type, float value)
{
    FixtureParameter parameter;
    parameter.id = id;
    parameter.type = type;
    parameter.value = value;
    return parameter;
}

FixtureState FixtureState::Playing(uint32_t nameID, const FixtureTree& tree)
{
    FixtureState state;
    state.nameID = nameID;
    // The path ID is the name ID plus one, so state names should be at least two apart. Names 10
    // and 11 would make the first state's path equal to the second state's name.
    state.pathID = nameID + 1;
    state.motionSets.push_back(tree);
    return state;
}

// Derives the tables of a 2D blend from the child positions already in the record. Magnitudes are
// filled for every 2D type, the pair tables and neighbour lists only for the two freeform types.
void FillGradientBands(Blend2dDataConstant& data, uint32_t blendType, Allocator& allocator)
{
    TreeBuilder make(allocator);
    const uint32_t n = data.m_ChildPositionCount;
    const BlendPosition* positions = data.m_ChildPositionArray.Get();
    float* magnitudes = make.Array(data.m_ChildMagnitudeCount, data.m_ChildMagnitudeArray, n);
    for (uint32_t i = 0; i < n; ++i)
        magnitudes[i] = Length(positions[i]);
    if (blendType != BlendTypeFreeformDirectional2D && blendType != BlendTypeFreeformCartesian2D)
        return;
    // The tables have a place for every ordered pair, so three children need 9 entries. Those that
    // pair a child with itself are not written here.
    BlendPosition* pairs = make.Array(data.m_ChildPairVectorCount, data.m_ChildPairVectorArray, n * n);
    float* inverses = make.Array(data.m_ChildPairAvgMagInvCount, data.m_ChildPairAvgMagInvArray, n * n);
    MotionNeighborList* lists = make.Array(data.m_ChildNeighborListCount, data.m_ChildNeighborListArray, n);
    for (uint32_t i = 0; i < n; ++i)
    {
        // Every other child counts as a neighbour: with three children, child 1 gets 0 and 2. With
        // no children the loop does not run, so n - 1 cannot wrap around.
        uint32_t* neighbours = make.Array(lists[i].m_Count, lists[i].m_NeighborArray, n - 1);
        for (uint32_t j = 0, k = 0; j < n; ++j)
        {
            if (j == i)
                continue;
            neighbours[k++] = j;
            const BlendPosition& a = positions[i];
            const BlendPosition& b = positions[j];
            // The first child moves fastest. With three children the pair from 1 to 2 is entry 7
            // and the pair from 2 to 1 is entry 5.
            const uint32_t pair = i + j * n;
            if (blendType == BlendTypeFreeformCartesian2D)
            {
                // The cartesian type stores the vector from a to b and, in the inverse table, one
                // over its squared length. From (0, 0) to (2, 0) that is (2, 0) and 0.25; children
                // at the same place get 0 instead of a division by zero.
                pairs[pair] = {b.x - a.x, b.y - a.y};
                const float square = pairs[pair].x * pairs[pair].x + pairs[pair].y * pairs[pair].y;
                inverses[pair] = square > 0.0f ? 1.0f / square : 0.0f;
            }
            else
            {
                // The directional type stores the angle between the children and their difference
                // in magnitude relative to the average. For (1, 0) and (0, 3) the average is 2 and
                // the inverse 0.5, so the pair is (pi/2, 1). Two children at the origin give an
                // inverse of 0.
                const float average = 0.5f * (magnitudes[i] + magnitudes[j]);
                const float inverse = average > 0.0f ? 1.0f / average : 0.0f;
                pairs[pair] = {SignedAngle(a, b), (magnitudes[j] - magnitudes[i]) * inverse};
                inverses[pair] = inverse;
            }
        }
    }
}

// Nodes are written in the order of the description, which keeps its child indices valid.
BlendTreeConstant* BuildBlendTree(const FixtureTree& tree, Allocator& allocator)
{
    TreeBuilder make(allocator);
    BlendTreeConstant* record = make.Make<BlendTreeConstant>();
    BlendTreeNodeConstant* nodes =
        make.Records(record->m_NodeCount, record->m_NodeArray, uint32_t(tree.nodes.size()));
    for (size_t i = 0; i < tree.nodes.size(); ++i)
        BuildNode(make, nodes[i], tree.nodes[i], allocator);
    return record;
}

void BuildControllerConstant(ControllerConstant& root, const FixtureController& description,
                             Allocator& allocator)
{
    TreeBuilder make(allocator);
    BuildParameters(root, description, allocator);
    const uint32_t machineCount = uint32_t(description.stateMachines.size());
    OffsetPtr<StateMachineConstant>* machines =
        make.Array(root.m_StateMachineCount, root.m_StateMachineArray, machineCount);
    // One counter for all state machines, so the leaves of the second continue where the first
    // stopped.
    uint32_t leafIndex = 0;
    for (uint32_t m = 0; m < machineCount; ++m)
        machines[m].Set(BuildStateMachine(make, description.stateMachines[m], leafIndex, allocator));

    // A description without layers gets one for each state machine, so two machines give layer 0
    // on machine 0 and layer 1 on machine 1. The list is a copy because the description is const.
    std::vector<FixtureLayer> layers = description.layers;
    if (layers.empty())
        for (uint32_t m = 0; m < machineCount; ++m)
            layers.emplace_back().stateMachine = m;
    LayerConstant* records = make.Records(root.m_LayerCount, root.m_LayerArray, uint32_t(layers.size()));
    for (size_t i = 0; i < layers.size(); ++i)
    {
        records[i].m_StateMachineIndex = layers[i].stateMachine;
        records[i].m_StateMachineMotionSetIndex = layers[i].motionSet;
        records[i].m_DefaultWeight = layers[i].defaultWeight;
        records[i].m_LayerBlendingMode = layers[i].blendingMode;
    }
}

// The records come from the controller's own allocator rather than one that belongs to the test.
void BuildController(AnimatorController& controller, const FixtureController& description)
{
    BuildControllerConstant(*controller.EnsureControllerConstant(), description, controller.GetAllocator());
}

ControllerFixture::ControllerFixture(const FixtureController& description)
{
    BuildControllerConstant(constant, description, allocator);
    valuesConstant = constant.m_Values.Get();
    // The live values are a separate array that starts as a copy of the defaults, so a test can
    // change them and leave the constant's defaults as they were.
    values = CreateValueArray(*valuesConstant, allocator);
    ValueArrayCopy(*constant.m_DefaultValues.Get(), *values);
    ForEachLeaf(constant,
                [&](uint32_t clipID)
                {
                    // Each leaf gets a record, even when its clip ID was seen before or has no
                    // length. Skipping one would shift the later records away from their leaf
                    // numbers.
                    ControllerClipRecord& clip = m_Clips.emplace_back();
                    clip.m_ClipIndex = int32_t(m_Clips.size() - 1);
                    const auto length = description.clipLengths.find(clipID);
                    if (length == description.clipLengths.end())
                        return;
                    // The record keeps this element's address, which must stay valid while later
                    // leaves add more constants.
                    ClipMuscleConstant& muscle = m_ClipConstants.emplace_back();
                    muscle.m_StartTime = 0.0f;
                    muscle.m_StopTime = length->second;
                    clip.m_Clip = &muscle;
                });
    clipSet.m_LayerCount = constant.m_LayerCount;
    clipSet.m_ClipCount = uint32_t(m_Clips.size());
    // Taken after the last leaf was added, as a growing array may move its elements.
    clipSet.m_Clips = m_Clips.data();
}

const StateMachineConstant& ControllerFixture::StateMachine(uint32_t index) const
{
    return *constant.m_StateMachineArray[index].Get();
}

// Goes from the parameter ID to its entry and from there to its place in the array of its type.
// The ID must be one of the description's parameters.
uint32_t ControllerFixture::Slot(uint32_t id) const
{
    return valuesConstant->m_ValueArray[FindValueIndex(valuesConstant, id)].m_Index;
}

// Returns a reference into the live values, so a test can both read and set the parameter. The
// accessor must match the parameter's type, because the slot counts only within that type's array.
float& ControllerFixture::Float(uint32_t id)
{
    return values->m_FloatValues[Slot(id)];
}

int32_t& ControllerFixture::Int(uint32_t id)
{
    return values->m_IntValues[Slot(id)];
}

// Serves triggers as well, since they are stored among the bools.
bool& ControllerFixture::Bool(uint32_t id)
{
    return values->m_BoolValues[Slot(id)];
}

StateMachineRun::StateMachineRun(ControllerFixture& fixture_, uint32_t index, Allocator& allocator_)
    : fixture(fixture_), stateMachine(fixture_.StateMachine(index)), allocator(allocator_)
{
    // One workspace and one output serve all states, so they are sized for the tree that blends
    // the most clips: trees with 2 and 5 need room for 5. Starting at 1 leaves room for one clip
    // when there are no trees.
    uint32_t maxBlendedClips = 1;
    for (uint32_t s = 0; s < stateMachine.m_StateConstantCount; ++s)
    {
        const StateConstant& state = *stateMachine.m_StateConstantArray[s].Get();
        for (uint32_t t = 0; t < state.m_BlendTreeConstantCount; ++t)
            maxBlendedClips = std::max(maxBlendedClips,
                                       GetBlendTreeMaxBlendedClips(*state.m_BlendTreeConstantArray[t].Get()));
    }
    memory = CreateStateMachineMemory(stateMachine, allocator);
    workspace = CreateStateMachineWorkspace(stateMachine, maxBlendedClips, allocator);
    output = CreateStateMachineOutput(stateMachine, maxBlendedClips, allocator);
    timingWeights.assign(stateMachine.m_MotionSetCount, 1.0f);
    // One flag for each bool slot, all false at first. The extra element keeps the array from
    // being empty when the controller has no bools or triggers.
    triggerResets = std::make_unique<bool[]>(fixture.values->m_BoolCount + 1);
    workspace->m_ValuesConstant = fixture.valuesConstant;
    workspace->m_TriggerResetArray = triggerResets.get();
    // The input points at the fixture's live values, so a parameter changed between two steps is
    // seen by the next one.
    input.m_Values = fixture.values;
    // This pointer and the one to gotoState lead into the run itself, so a copied run would still
    // refer to the original's members.
    input.m_MotionSetTimingWeightArray = timingWeights.data();
    input.m_GotoStateInfo = &gotoState;
}

// Releases only what the constructor created, in reverse order. The values and the state machine
// belong to the fixture.
StateMachineRun::~StateMachineRun()
{
    DestroyStateMachineOutput(output, allocator);
    DestroyStateMachineWorkspace(workspace, allocator);
    DestroyStateMachineMemory(memory, allocator);
}

// Each call passes the same memory, workspace and output, so successive steps continue one run.
// Parameters and the state request are set before the call.
void StateMachineRun::Step(float deltaTime)
{
    input.m_DeltaTime = deltaTime;
    EvaluateStateMachine(stateMachine, input, *output, *memory, *workspace, &fixture.clipSet);
}
