/*
 * Holds a fixed list of value names paired with their CRC-32 IDs, and provides a damping step for
 * a single float. The IDs are computed from the names when the table is first requested, so the
 * strings are the one source to maintain.
 */
#include "Runtime/Animation/kinetra/NamedValueTable.h"

#include <cmath>
#include <cstring>

#include "Runtime/Serialize/CRC32.h"

namespace
{
// Position is the contract: callers use these indices, and kNamedValueGravityWeight expects
// "GravityWeight" at 43, so inserting or reordering names shifts every later index. The count must
// match too, because a missing entry would be a null pointer passed to strlen.
constexpr const char* kNames[kNamedValueCount] = {
    "T",
    "Q",
    "S",
    "A",
    "B",
    "C",
    "D",
    "E",
    "X",
    "Y",
    "Z",
    "W",
    "Result",
    "Min",
    "Max",
    "Value",
    "MinMin",
    "MinMax",
    "MaxMin",
    "MaxMax",
    "In",
    "Out",
    "RangeA",
    "RangeB",
    "RangeC",
    "RangeD",
    "RangeE",
    "WeightA",
    "WeightB",
    "WeightC",
    "WeightD",
    "WeightE",
    "OutA",
    "OutB",
    "OutC",
    "OutD",
    "OutE",
    "Num",
    "Den",
    "Rem",
    "DampTime",
    "DeltaTime",
    "PreviousValue",
    "GravityWeight",
    "SrcRefX",
    "DstRefX",
    "SrcPivotX",
    "DstPivotX",
    "RefWeight",
    "PivotWeight",
    "XI",
    "XO",
    "Condition",
    "StateTime",
    "StateSpeed",
    "StateExitTime",
    "DoTransition",
    "NextStateStartTime",
    "TransitionDuration",
    "TransitionOffset",
    "TransitionStartTime",
    "StateMachineWeight",
    "TransitionTime",
    "BlendWeight",
    "StateWeight",
    "StabilizeFeet",
    "RootX",
    "LeftFoot.WeightT",
    "LeftFoot.WeightR",
    "RightFoot.WeightT",
    "RightFoot.WeightR",
    "ComputeSource",
    "LookAt",
    "LeftFootX",
    "RightFootX",
    "LeftFootSpeedT",
    "LeftFootSpeedQ",
    "RightFootSpeedT",
    "RightFootSpeedQ",
    "LeftFootStableT",
    "LeftFootStableQ",
    "RightFootStableT",
    "RightFootStableQ",
    "RootSpeedT",
    "RootSpeedQ",
    "RootStableT",
    "RootStableQ",
    "LeftFootProjX",
    "RightFootProjX",
    "PlantFeet",
    "LeftFootSafeX",
    "RightFootSafeX",
    "PositionX",
    "PositionY",
    "PositionZ",
    "QuaternionX",
    "QuaternionY",
    "QuaternionZ",
    "QuaternionW",
    "ScaleX",
    "ScaleY",
    "ScaleZ",
    "DynamicCurve",
};

struct Table
{
    Table()
    {
        for (int32_t i = 0; i < kNamedValueCount; ++i)
            entries[i] = {FinishCRC32(ComputeCRC32(kCRC32Start, kNames[i], std::strlen(kNames[i]))),
                          kNames[i]};
    }
    NamedValue entries[kNamedValueCount];
};
} // namespace

const NamedValue* GetNamedValueTable()
{
    // A function-local static is constructed once even when several threads arrive together, and
    // later calls reuse it.
    static const Table table;
    return table.entries;
}

uint32_t GetNamedValueID(int32_t index)
{
    return GetNamedValueTable()[index].m_ID;
}

// The step covers the fraction dt / (dt + damp time) of the gap, which stays below 1, so it does
// not overshoot. From 0 towards 10 with a damp time of 0.3 and a step of 0.1, the value moves by
// 0.1 * 10 / 0.4 = 2.5. A zero step changes nothing while the damp time is positive.
void DampFloat(FloatDamp& state, float target, float deltaTime)
{
    const float dt = std::fabs(deltaTime);
    if (state.m_DampTime > 0.0f)
        state.m_Value += dt * (target - state.m_Value) / (dt + state.m_DampTime);
    else
        state.m_Value = target;
}
