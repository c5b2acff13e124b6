#include "Runtime/Scripting/ScriptClasses/MonoBehaviourPropertyBinding.h"

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/Messages/MessageIdentifier.h"
#include "Runtime/Scripting/ScriptClasses/MonoBehaviour.h"

namespace
{
constexpr float kEnabledThreshold = 0.001f;

// Main thread: the one binding object while registered.
MonoBehaviourPropertyBinding* g_Binding = nullptr;

MonoBehaviour& BoundBehaviour(const BoundCurve& bound)
{
    return *static_cast<MonoBehaviour*>(bound.targetObject);
}
} // namespace

float MonoBehaviourPropertyBinding::GetFloatValue(const BoundCurve& bound) const
{
    return BoundBehaviour(bound).GetEnabled() ? 1.0f : 0.0f;
}

void MonoBehaviourPropertyBinding::SetFloatValue(const BoundCurve& bound, float value) const
{
    BoundBehaviour(bound).SetEnabled(value > kEnabledThreshold || value < -kEnabledThreshold);
}

bool MonoBehaviourPropertyBinding::GenerateBinding(const core::string& attribute, bool isPPtrCurve) const
{
    return !isPPtrCurve && attribute == "m_Enabled";
}

int32_t MonoBehaviourPropertyBinding::GetValueKind() const
{
    return kMessageParameterBool;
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
