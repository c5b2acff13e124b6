#pragma once

// Custom animation bindings: how an animation curve reaches a property of a class that the
// animation system does not know itself (a script behaviour's enabled flag, ...). A class's
// owner registers one binding object per (class ID, custom binding type); the animation
// system looks it up when it binds a clip's curves and drives the property through it.
// Main thread.

#include <cstdint>
#include <utility>

#include "Runtime/Core/Utilities/CoreString.h"

class Object;

// A binding that the animation system generated: what its get and set operations act on.
// The owner compares targetInstanceID with the object's before use, since the target may be
// destroyed between binding and writing.
struct BoundCurve
{
    int32_t targetInstanceID = 0;
    // The address of the animated value, or the material index for the material kinds.
    uintptr_t targetPtr = 0;
    // The bound kind in the low four bits (0: unbound); some kinds pack more above.
    uint32_t targetType = 0;
    // Which active states animate the curve; the blend's, never touched by binding.
    uint32_t stateMask = 0;
    Object* targetObject = nullptr;
};

class IAnimationBinding
{
public:
    virtual ~IAnimationBinding() = default;

    virtual float GetFloatValue(const BoundCurve& bound) const = 0;
    virtual void SetFloatValue(const BoundCurve& bound, float value) const = 0;
    virtual void SetPPtrValue(const BoundCurve& bound, int32_t instanceID) const = 0;
    virtual int32_t GetPPtrValue(const BoundCurve& bound) const = 0;
    // Whether the binding drives the curve attribute; isPPtrCurve: an object-reference curve.
    virtual bool GenerateBinding(const core::string& attribute, bool isPPtrCurve) const = 0;
    // As GenerateBinding, also giving the binding's own key for the attribute (what BindValue
    // resolves on a target: a material index, a property's name hash with its component, a
    // channel-name hash, ...); 0 for bindings of a single attribute.
    virtual bool GenerateBindingKey(const core::string& attribute, bool isPPtrCurve, uint32_t& key) const
    {
        key = 0;
        return GenerateBinding(attribute, isPPtrCurve);
    }
    // Binds a generated key on target: fills targetObject, targetInstanceID, targetPtr and the
    // bits of targetType above the low four (the binding's own; the low four and stateMask
    // are the caller's). False, with bound unchanged, when target has nothing for the key.
    virtual bool BindValue(Object& target, uint32_t key, BoundCurve& bound) const;
    // The kind code of the bound value (the message parameter kinds).
    virtual int32_t GetValueKind() const = 0;
    // The names of a curve attribute on target in the serialized form and back; empty when
    // the binding has none for it.
    virtual core::string CurveAttributeToSerializedPath(Object& /*target*/, const core::string&) const
    {
        return core::string();
    }
    virtual core::string SerializedPathToCurveAttribute(Object& /*target*/, const core::string&) const
    {
        return core::string();
    }
};

// The bound target when it is still the object bound (its instance ID maps to it), else null.
Object* GetBoundTarget(const BoundCurve& bound);

class AnimationBindingRegistry;

// The registry keeps the pointer, not the object; null removes the entry.
void RegisterAnimationBinding(AnimationBindingRegistry& registry, int32_t classID, int32_t bindingType,
                              IAnimationBinding* binding);

class AnimationBindingRegistry
{
public:
    using Key = std::pair<int32_t, int32_t>;

    // Null when nothing is registered.
    IAnimationBinding* Find(int32_t classID, int32_t bindingType) const;
    // The registered (class ID, binding type) pairs, in the order first registered.
    const core::vector<Key>& GetRegistrationOrder() const { return m_Order; }

private:
    friend void RegisterAnimationBinding(AnimationBindingRegistry&, int32_t, int32_t, IAnimationBinding*);

    core::map<Key, IAnimationBinding*> m_Bindings;
    core::vector<Key> m_Order;
};

AnimationBindingRegistry& GetAnimationBindingRegistry();
