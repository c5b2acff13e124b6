#include "Runtime/Scripting/ScriptClasses/MonoBehaviourPropertyBinding.h"

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Scripting/ScriptClasses/MonoBehaviour.h"

namespace
{
constexpr float kEnabledThreshold = 0.001f;

// Main thread: the one binding object while registered.
MonoBehaviourPropertyBinding* g_Binding = nullptr;

MonoBehaviour* BoundBehaviour(const BoundValue& bound)
{
    return static_cast<MonoBehaviour*>(GetBoundTarget(bound));
}
} // namespace

float MonoBehaviourPropertyBinding::GetFloatValue(const BoundValue& bound) const
{
    const MonoBehaviour* behaviour = BoundBehaviour(bound);
    return behaviour != nullptr && behaviour->GetEnabled() ? 1.0f : 0.0f;
}

void MonoBehaviourPropertyBinding::SetFloatValue(const BoundValue& bound, float value) const
{
    if (MonoBehaviour* behaviour = BoundBehaviour(bound))
        behaviour->SetEnabled(value > kEnabledThreshold || value < -kEnabledThreshold);
}

bool MonoBehaviourPropertyBinding::GenerateBinding(const core::string& attribute, bool isPPtrCurve,
                                                   GenericBinding&) const
{
    return !isPPtrCurve && attribute == "m_Enabled";
}

int32_t MonoBehaviourPropertyBinding::BindValue(Object& target, const GenericBinding&, BoundValue&) const
{
    return IsDerivedFromClassID(target.GetClassID(), ClassID::MonoBehaviour) ? kBoundValueTypeBool
                                                                             : kBoundValueTypeNone;
}

void RegisterMonoBehaviourPropertyBinding()
{
    if (g_Binding != nullptr)
        return;
    g_Binding = VEXEL_NEW(MonoBehaviourPropertyBinding, kMemScriptManager);
    RegisterAnimationBinding(GetAnimationBindingRegistry(), ClassID::MonoBehaviour, kMonoBehaviourBindingType,
                             g_Binding);
}

void UnregisterMonoBehaviourPropertyBinding()
{
    if (g_Binding == nullptr)
        return;
    RegisterAnimationBinding(GetAnimationBindingRegistry(), ClassID::MonoBehaviour, kMonoBehaviourBindingType,
                             nullptr);
    VEXEL_DELETE(g_Binding, kMemScriptManager);
    g_Binding = nullptr;
}
