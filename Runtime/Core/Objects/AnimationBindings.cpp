#include "Runtime/Core/Objects/AnimationBindings.h"

#include <algorithm>

#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Utilities/NeverDestroyed.h"

IAnimationBinding* AnimationBindingRegistry::Find(int32_t classID, int32_t bindingType) const
{
    const auto found = m_Bindings.find({classID, bindingType});
    return found != m_Bindings.end() ? found->second : nullptr;
}

AnimationBindingRegistry& GetAnimationBindingRegistry()
{
    static NeverDestroyed<AnimationBindingRegistry> registry;
    return registry.Get();
}

void RegisterAnimationBinding(AnimationBindingRegistry& registry, int32_t classID, int32_t bindingType,
                              IAnimationBinding* binding)
{
    const AnimationBindingRegistry::Key key{classID, bindingType};
    core::vector<AnimationBindingRegistry::Key>& order = registry.m_Order;
    if (binding == nullptr)
    {
        if (registry.m_Bindings.erase(key) != 0)
            order.erase(std::find(order.begin(), order.end(), key));
        return;
    }
    if (registry.m_Bindings.find(key) == registry.m_Bindings.end())
        order.push_back(key);
    registry.m_Bindings[key] = binding;
}

bool IAnimationBinding::BindValue(Object& target, uint32_t, BoundCurve& bound) const
{
    bound.targetObject = &target;
    bound.targetInstanceID = target.GetInstanceID();
    bound.targetPtr = 0;
    return true;
}

Object* GetBoundTarget(const BoundCurve& bound)
{
    if (bound.targetObject == nullptr || bound.targetInstanceID == 0)
        return nullptr;
    return InstanceIDToObject(bound.targetInstanceID) == bound.targetObject ? bound.targetObject : nullptr;
}
