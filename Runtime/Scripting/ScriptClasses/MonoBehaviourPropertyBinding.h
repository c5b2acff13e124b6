#pragma once

// The custom animation binding of script behaviours: a float curve on the attribute
// "m_Enabled" of class 114 switches the behaviour on (values beyond +-0.001) and off. One
// binding object, registered under custom binding type 24 by the class's initialisation and
// removed by its clean-up.

#include <cstdint>

#include "Runtime/Core/Objects/AnimationBindings.h"

constexpr int32_t kMonoBehaviourBindingType = 24;

class MonoBehaviourPropertyBinding : public IAnimationBinding
{
public:
    float GetFloatValue(const BoundCurve& bound) const override;
    void SetFloatValue(const BoundCurve& bound, float value) const override;
    void SetPPtrValue(const BoundCurve&, int32_t) const override {}
    int32_t GetPPtrValue(const BoundCurve&) const override { return 0; }
    bool GenerateBinding(const core::string& attribute, bool isPPtrCurve) const override;
    int32_t GetValueKind() const override;
};

void RegisterMonoBehaviourPropertyBinding();
void UnregisterMonoBehaviourPropertyBinding();
