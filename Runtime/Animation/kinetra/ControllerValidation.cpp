/*
 * Walks a controller constant from its value table through state machines, states and blend trees
 * to its layers, then the clip bindings, and stops at the first bad index. Checker logs at the
 * moment a check fails and each caller returns false straight away, so a refused controller gives
 * one error. The order matters: state machines are proved present before the layers look inside
 * them. The clip set is optional, and without it the leaf range and binding checks are skipped.
 */
#include "Runtime/Animation/kinetra/ControllerValidation.h"

#include <cstdio>

#include "Runtime/Animation/ControllerConstant.h"
#include "Runtime/Animation/kinetra/ControllerClipSet.h"
#include "Runtime/Animation/kinetra/ValueArray.h"
#include "Runtime/Core/Logging/LogAssert.h"

namespace
{
// A layer holding this index has no state machine; it skips the index checks instead of failing
// them.
constexpr uint32_t kValidationNoStateMachine = 0xFFFFFFFFu;

// Values per storage: bool (with triggers), int, float, position, quaternion, scale.
struct StorageCounts
{
    // Indexed by what StorageOf returns, so the two must keep the same order; CheckBindings also
    // relies on these positions by number.
    uint32_t count[6] = {};
};

// Triggers share the bool storage. A type without a storage gives -1, which callers must test
// before using the result as an index.
int32_t StorageOf(uint32_t type)
{
    switch (type)
    {
    case ValueTypeBool:
    case ValueTypeTrigger:
        return 0;
    case ValueTypeInt:
        return 1;
    case ValueTypeFloat:
        return 2;
    case ValueTypePosition:
        return 3;
    case ValueTypeQuaternion:
        return 4;
    case ValueTypeScale:
        return 5;
    default:
        return -1;
    }
}

// Counts how many values fall in each storage. Values of unknown type are left out, so they don't
// widen any range.
StorageCounts CountStorage(const ValueArrayConstant& values)
{
    StorageCounts counts;
    for (uint32_t i = 0; i < values.m_ValueCount; ++i)
        if (const int32_t storage = StorageOf(values.m_ValueArray[i].m_Type); storage >= 0)
            ++counts.count[storage];
    return counts;
}

// Turns a failed check into one logged error and a false result, so the checks can be chained with
// && and || and stop at the first failure.
class Checker
{
public:
    explicit Checker(int32_t context) : m_Context(context) {}

    // False (and the error logged, once) when value is not below limit.
    bool Below(uint32_t value, uint32_t limit, const char* what)
    {
        // Fail runs only when the comparison is false. A limit of 0 refuses every value, which is
        // how an index into an empty array is caught.
        return value < limit || Fail(what, value, limit);
    }
    bool Present(const void* record, const char* what)
    {
        if (record != nullptr)
            return true;
        // snprintf cuts a longer message at the buffer's size and still ends it with a null.
        char message[256];
        std::snprintf(message, sizeof(message),
                      "The animator controller is corrupt: a %s is missing. It is not used.", what);
        ErrorStringObject(static_cast<const char*>(message), m_Context);
        return false;
    }

    // Always false, so that callers can return it.
    bool Fail(const char* what, uint64_t value, uint64_t limit)
    {
        // Value and limit are 64-bit so that sums wider than an index, such as a leaf range end,
        // are printed whole.
        char message[256];
        std::snprintf(message, sizeof(message),
                      "The animator controller is corrupt: %s %llu is out of range (%llu). It is not used.",
                      what, static_cast<unsigned long long>(value), static_cast<unsigned long long>(limit));
        ErrorStringObject(static_cast<const char*>(message), m_Context);
        return false;
    }

private:
    // Passed on with each error so that the log can point at the asset.
    int32_t m_Context;
};

bool CheckValues(const ValueArrayConstant* values, Checker& check)
{
    // A missing table has nothing to check and passes.
    if (values == nullptr)
        return true;
    const StorageCounts counts = CountStorage(*values);
    for (uint32_t i = 0; i < values->m_ValueCount; ++i)
    {
        const ValueConstant& value = values->m_ValueArray[i];
        const int32_t storage = StorageOf(value.m_Type);
        // A slot counts within its own storage, not within the whole table. With a bool, a float
        // and a trigger, the bool storage has 2 values, so the trigger may use slot 0 or 1, while
        // the float may use only slot 0.
        if (storage >= 0 && !check.Below(value.m_Index, counts.count[storage], "value slot"))
            return false;
    }
    return true;
}

// Checks the links of one tree in a single pass over its nodes, without recursion. Because each
// child index must be greater than its parent's, a tree that passes can't contain a cycle.
bool CheckTree(const BlendTreeConstant& tree, Checker& check)
{
    for (uint32_t n = 0; n < tree.m_NodeCount; ++n)
    {
        const BlendTreeNodeConstant* node = tree.m_NodeArray[n].Get();
        if (!check.Present(node, "blend tree node"))
            return false;
        for (uint32_t c = 0; c < node->m_ChildCount; ++c)
        {
            const uint32_t child = node->m_ChildIndices[c];
            // Children follow their parent, so evaluation in node order sees parents first.
            if (child <= n)
                return check.Fail("blend tree child not below its parent", child, n + 1);
            // The test above only sets the lower bound; this one sets the upper. In a tree of 5
            // nodes, node 2 may have children 3 and 4 only.
            if (!check.Below(child, tree.m_NodeCount, "blend tree child"))
                return false;
        }
        // The 2D blend data is optional, and a node without it skips the loop.
        const Blend2dDataConstant* data = node->m_Blend2dData.Get();
        for (uint32_t i = 0; data != nullptr && i < data->m_ChildNeighborListCount; ++i)
        {
            const MotionNeighborList& list = data->m_ChildNeighborListArray[i];
            for (uint32_t k = 0; k < list.m_Count; ++k)
                if (!check.Below(list.m_NeighborArray[k], node->m_ChildCount, "blend tree neighbour"))
                    return false;
        }
    }
    return true;
}

bool CheckTransition(const TransitionConstant* transition, uint32_t stateCount, Checker& check)
{
    // The && keeps a null transition from being dereferenced.
    return check.Present(transition, "transition") &&
           check.Below(transition->m_DestinationState, stateCount, "transition destination");
}

bool CheckState(const StateConstant& state, uint32_t stateCount, const ControllerClipSet* clipSet,
                Checker& check)
{
    for (uint32_t t = 0; t < state.m_TransitionConstantCount; ++t)
        if (!CheckTransition(state.m_TransitionConstantArray[t].Get(), stateCount, check))
            return false;
    for (uint32_t m = 0; m < state.m_BlendTreeCount; ++m)
    {
        const int32_t tree = state.m_BlendTreeConstantIndexArray[m];
        // -1 means no tree for this entry. Any other negative number becomes a huge unsigned one,
        // -2 for instance 4294967294, and fails the same range test.
        if (tree != -1 && !check.Below(uint32_t(tree), state.m_BlendTreeConstantCount, "blend tree index"))
            return false;
        const LeafInfoConstant& leaves = state.m_LeafInfoArray[m];
        // Added in 64 bits so that a large offset can't wrap round to a small end and pass. The
        // end is exclusive: offset 4 with count 2 ends at 6 and fits exactly 6 clips.
        const uint64_t end = uint64_t(leaves.m_IndexOffset) + leaves.m_Count;
        if (clipSet != nullptr && end > clipSet->m_ClipCount)
            return check.Fail("leaf range end", end, clipSet->m_ClipCount);
    }
    // The trees themselves are checked here, whether or not an entry above refers to them.
    for (uint32_t t = 0; t < state.m_BlendTreeConstantCount; ++t)
    {
        const BlendTreeConstant* tree = state.m_BlendTreeConstantArray[t].Get();
        if (!check.Present(tree, "blend tree") || !CheckTree(*tree, check))
            return false;
    }
    return true;
}

bool CheckStateMachine(const StateMachineConstant* machine, const ControllerClipSet* clipSet, Checker& check)
{
    if (!check.Present(machine, "state machine"))
        return false;
    const uint32_t states = machine->m_StateConstantCount;
    // A machine without states has no default state to check, but any transition in it still
    // fails, since no destination is below 0.
    if (states != 0 && !check.Below(machine->m_DefaultState, states, "default state"))
        return false;
    for (uint32_t t = 0; t < machine->m_AnyStateTransitionConstantCount; ++t)
        if (!CheckTransition(machine->m_AnyStateTransitionConstantArray[t].Get(), states, check))
            return false;
    for (uint32_t s = 0; s < states; ++s)
    {
        const StateConstant* state = machine->m_StateConstantArray[s].Get();
        if (!check.Present(state, "state") || !CheckState(*state, states, clipSet, check))
            return false;
    }
    return true;
}

// Every bound value's floats lie within the clip's curves.
bool CheckBindings(const ControllerClipSet& clipSet, Checker& check)
{
    // The maps are sized by the clip set's value table, so without that table there is nothing to
    // walk.
    if (clipSet.m_Values == nullptr)
        return true;
    const StorageCounts counts = CountStorage(*clipSet.m_Values);
    for (uint32_t i = 0; i < clipSet.m_ClipCount; ++i)
    {
        const ControllerClipRecord& record = clipSet.m_Clips[i];
        // An entry without a clip is allowed and has no curves to compare with.
        if (record.m_Clip == nullptr || record.m_Clip->m_Clip.IsNull())
            continue;
        const uint32_t curves = record.m_Clip->m_Clip->GetCurveCount();
        // Pairs each map with the number of values in its storage and the floats one value takes.
        // An entry is the first of that many consecutive curves.
        const struct
        {
            const uint16_t* map;
            uint32_t count, width;
        } maps[] = {{record.m_PositionIndices, counts.count[3], 3},
                    {record.m_RotationIndices, counts.count[4], 4},
                    {record.m_ScaleIndices, counts.count[5], 3},
                    {record.m_FloatIndices, counts.count[2], 1},
                    {record.m_IntegerIndices, counts.count[1], 1}};
        for (const auto& map : maps)
            for (uint32_t v = 0; map.map != nullptr && v < map.count; ++v)
                if (map.map[v] != kNoClipCurve &&
                    !check.Below(map.map[v] + map.width - 1, curves, "clip binding curve"))
                    return false;
    }
    return true;
}
} // namespace

bool ValidateControllerConstant(const ControllerConstant& controller, const ControllerClipSet* clipSet,
                                int32_t context)
{
    Checker check(context);
    // Both value tables are checked, each against its own counts.
    if (!CheckValues(controller.m_Values.Get(), check) ||
        (clipSet != nullptr && !CheckValues(clipSet->m_Values, check)))
        return false;
    for (uint32_t i = 0; i < controller.m_StateMachineCount; ++i)
        if (!CheckStateMachine(controller.m_StateMachineArray[i].Get(), clipSet, check))
            return false;
    for (uint32_t l = 0; l < controller.m_LayerCount; ++l)
    {
        const LayerConstant* layer = controller.m_LayerArray[l].Get();
        if (!check.Present(layer, "layer"))
            return false;
        if (layer->m_StateMachineIndex == kValidationNoStateMachine)
            continue;
        // The machine index is tested first because the second test uses it to reach the machine's
        // motion set count. That machine can't be null here, as the loop above has already refused
        // missing ones.
        if (!check.Below(layer->m_StateMachineIndex, controller.m_StateMachineCount, "layer state machine") ||
            !check.Below(layer->m_StateMachineMotionSetIndex,
                         controller.m_StateMachineArray[layer->m_StateMachineIndex]->m_MotionSetCount,
                         "layer motion set"))
            return false;
    }
    return clipSet == nullptr || CheckBindings(*clipSet, check);
}
