#pragma once

// The custom animation binding of script behaviours: a float curve on the attribute
// "m_Enabled" of class 114 switches the behaviour on (values beyond +-0.001) and off. One
// binding object, registered under custom binding type 24 by the class's initialisation and
// removed by its clean-up.

#include <cstdint>

#include "Runtime/Animation/AnimationBindingRegistry.h"

constexpr int32_t kMonoBehaviourBindingType = 24;

class MonoBehaviourPropertyBinding : public IAnimationBinding
{
public:
    float GetFloatValue(const BoundValue& bound) const override;
    void SetFloatValue(const BoundValue& bound, float value) const override;
    void SetPPtrValue(const BoundValue&, int32_t) const override {}
    int32_t GetPPtrValue(const BoundValue&) const override { return 0; }
    // The attribute stays as the caller set it.
    bool GenerateBinding(const core::string& attribute, bool isPPtrCurve,
                         GenericBinding& binding) const override;
    int32_t BindValue(Object& target, const GenericBinding& binding, BoundValue& bound) const override;
};

void RegisterMonoBehaviourPropertyBinding();
void UnregisterMonoBehaviourPropertyBinding();
