#pragma once

// Custom animation bindings: how an animated value reaches a property of a class that is not
// a plain field (blend-shape weights, a renderer's materials and material properties, a
// sprite, a behaviour's enabled state). Each is one stateless object, registered by its
// class's set-up under a custom binding type (AnimationBindingRegistry.h); everything one
// binding needs is in the bound value. Main thread.

#include <cstdint>

#include "Runtime/Animation/GenericBinding.h"
#include "Runtime/Core/Utilities/CoreString.h"

class IAnimationBinding;
class Object;

// The kinds of a bound value besides the custom binding types (20 to 24).
enum BoundValueKind : int32_t
{
    kBoundValueUnbound = 0,
    kBoundValueFloat = 5,
    kBoundValueBool = 6,
    kBoundValueGameObjectActive = 7,
};

// What the value types of a binding are: -1 unbound, else these or the class ID of the
// referenced class (object-reference bindings).
constexpr int32_t kBoundValueTypeNone = -1;
constexpr int32_t kBoundValueTypeBool = 100001;
constexpr int32_t kBoundValueTypeFloat = 100002;

// One resolved binding; all zero is unbound.
struct BoundValue
{
    // The animated field's address (kinds 5 and 6), or what a custom binding stores (a
    // channel index, a material index, a packed material property).
    uintptr_t targetPtr = 0;
    int32_t targetType = kBoundValueUnbound;
    // Null for kinds 5 to 7.
    IAnimationBinding* customBinding = nullptr;
    // The component, the game object (kind 7) or the behaviour written.
    Object* targetObject = nullptr;
    // targetObject's ID when bound: the target may be destroyed before a write.
    int32_t targetInstanceID = 0;
};

// The bound target when it is still the object bound (its instance ID maps to it), else null.
Object* GetBoundTarget(const BoundValue& bound);

class IAnimationBinding
{
public:
    virtual ~IAnimationBinding() = default;

    virtual float GetFloatValue(const BoundValue& bound) const = 0;
    virtual void SetFloatValue(const BoundValue& bound, float value) const = 0;
    virtual void SetPPtrValue(const BoundValue& bound, int32_t instanceID) const = 0;
    // 0 when there is none.
    virtual int32_t GetPPtrValue(const BoundValue& bound) const = 0;
    // Whether the attribute name is this binding's; then binding.attribute holds its key
    // (left as the caller set it by bindings of a single attribute).
    virtual bool GenerateBinding(const core::string& attribute, bool isPPtrCurve,
                                 GenericBinding& binding) const = 0;
    // Resolves binding on target, whose object and ID the caller has put in bound: stores
    // the binding's own value in bound.targetPtr and gives the value type; -1, bound
    // unchanged, when target has nothing for it.
    virtual int32_t BindValue(Object& target, const GenericBinding& binding, BoundValue& bound) const = 0;
    // The attribute name of a serialized property path of target, "" when none.
    virtual core::string PropertyPathToAttribute(Object& /*target*/, const core::string& /*path*/) const
    {
        return core::string();
    }
    // The serialized property path of a bound value, "" when none.
    virtual core::string AttributeToPropertyPath(const BoundValue& /*bound*/) const { return core::string(); }
};
