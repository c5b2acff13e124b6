/*
 * Fills the controller's constant in place, taking each record from one TreeBuilder over the
 * controller's own allocator. The builder writes a count together with its offset pointer, so the
 * two agree, and value-initialises every element. Only fields that differ from their initial value
 * are therefore assigned. Links between records are plain indices, which have to stay within the
 * counts chosen here.
 */
#include "Runtime/Animation/Testing/ControllerTreeBuilder.h"

void BuildSampleController(AnimatorController& controller)
{
    ControllerConstant& root = *controller.EnsureControllerConstant();
    TreeBuilder make(controller.GetAllocator());
    // Records come back as one contiguous block, so layers[1] is valid here, while root's array
    // holds a pointer slot to each.
    LayerConstant* layers = make.Records(root.m_LayerCount, root.m_LayerArray, 2);
    layers[0].m_BodyMask = HumanPoseMask{0xFFFFFFFFu, 0x07FFFFFFu};
    layers[0].m_DefaultWeight = 1.0f;
    layers[1].m_LayerBlendingMode = 1;
    layers[1].m_IKPass = false;
    SkeletonMask& mask = *make.Make<SkeletonMask>();
    layers[1].m_SkeletonMask.Set(&mask);
    SkeletonMaskElement* elements = make.Array(mask.m_Count, mask.m_Data, 2);
    elements[0] = {0x1234u, 1.0f};
    elements[1] = {0x5678u, 0.5f};

    StateMachineConstant* machine = make.Records(root.m_StateMachineCount, root.m_StateMachineArray, 1);
    machine->m_MotionSetCount = 1;
    StateConstant* states = make.Records(machine->m_StateConstantCount, machine->m_StateConstantArray, 2);
    for (uint32_t i = 0; i < 2; ++i)
    {
        StateConstant& state = states[i];
        state.m_NameID = 0x100u + i;
        state.m_PathID = 0x200u + i;
        make.Array(state.m_BlendTreeCount, state.m_BlendTreeConstantIndexArray, 1)[0] = 0;
        // Shares m_BlendTreeCount with the index array above, so both calls must pass the same
        // length; the second writes the count again.
        LeafInfoConstant* leaf = make.Array(state.m_BlendTreeCount, state.m_LeafInfoArray, 1);
        make.Array(leaf->m_Count, leaf->m_IDArray, 2)[1] = 0xABCDu;
        BlendTreeConstant* tree =
            make.Records(state.m_BlendTreeConstantCount, state.m_BlendTreeConstantArray, 1);
        BlendTreeNodeConstant* nodes = make.Records(tree->m_NodeCount, tree->m_NodeArray, 3);
        // Children are indices into this tree's node array: node 0 is the root, nodes 1 and 2 its
        // leaves.
        uint32_t* children = make.Array(nodes[0].m_ChildCount, nodes[0].m_ChildIndices, 2);
        children[0] = 1;
        children[1] = 2;
        // The blend type follows the state index, and the branch below must attach the matching
        // data: 0 gets 1D data, 1 gets 2D data.
        nodes[0].m_BlendType = i;
        nodes[1].m_ClipIndex = 0;
        nodes[2].m_ClipIndex = 1;
        if (i == 0)
        {
            Blend1dDataConstant& data = *make.Make<Blend1dDataConstant>();
            nodes[0].m_Blend1dData.Set(&data);
            // One threshold per child, in child order; the first stays 0, giving 0 and 1.
            float* thresholds = make.Array(data.m_ChildCount, data.m_ChildThresholdArray, 2);
            thresholds[1] = 1.0f;
        }
        else
        {
            Blend2dDataConstant& data = *make.Make<Blend2dDataConstant>();
            nodes[0].m_Blend2dData.Set(&data);
            BlendPosition* positions = make.Array(data.m_ChildPositionCount, data.m_ChildPositionArray, 2);
            positions[1] = {1.0f, -1.0f};
            make.Array(data.m_ChildMagnitudeCount, data.m_ChildMagnitudeArray, 2)[1] = 1.5f;
            MotionNeighborList* neighbours =
                make.Array(data.m_ChildNeighborListCount, data.m_ChildNeighborListArray, 2);
            // Only child 0 lists a neighbour, child 1; the second list stays as constructed.
            make.Array(neighbours[0].m_Count, neighbours[0].m_NeighborArray, 1)[0] = 1;
        }
    }
    TransitionConstant* transition =
        make.Records(states[0].m_TransitionConstantCount, states[0].m_TransitionConstantArray, 1);
    transition->m_DestinationState = 1;
    transition->m_TransitionDuration = 0.25f;
    ConditionConstant* conditions =
        make.Records(transition->m_ConditionConstantCount, transition->m_ConditionConstantArray, 2);
    conditions[0].m_EventID = 0x77u;
    conditions[1].m_ConditionMode = 3;
    conditions[1].m_EventThreshold = 0.5f;

    ValueArrayConstant& values = *make.Make<ValueArrayConstant>();
    root.m_Values.Set(&values);
    make.Array(values.m_ValueCount, values.m_ValueArray, 2)[1].m_Type = 1;
    ValueArray& defaults = *make.Make<ValueArray>();
    root.m_DefaultValues.Set(&defaults);
    make.Array(defaults.m_FloatCount, defaults.m_FloatValues, 1)[0] = 2.0f;
    make.Array(defaults.m_BoolCount, defaults.m_BoolValues, 1)[0] = true;

    // Keys match the states' m_NameID values, 0x100 + i, so state 0 is "Idle" and state 1 is
    // "Run"; the path IDs get no string.
    controller.GetStringTable().entries = {{0x100u, "Idle"}, {0x101u, "Run"}};
}
