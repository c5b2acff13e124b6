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
    // The kind code of the bound value (the message parameter kinds).
    virtual int32_t GetValueKind() const = 0;
    // The names of a curve attribute in the serialized form and back; empty when the
    // binding has none.
    virtual core::string CurveAttributeToSerializedPath(const core::string&) const { return core::string(); }
    virtual core::string SerializedPathToCurveAttribute(const core::string&) const { return core::string(); }
};

class AnimationBindingRegistry;

// The registry keeps the pointer, not the object; null removes the entry.
void RegisterAnimationBinding(AnimationBindingRegistry& registry, int32_t classID, int32_t bindingType,
                              IAnimationBinding* binding);

class AnimationBindingRegistry
{
public:
    // Null when nothing is registered.
    IAnimationBinding* Find(int32_t classID, int32_t bindingType) const;

private:
    friend void RegisterAnimationBinding(AnimationBindingRegistry&, int32_t, int32_t, IAnimationBinding*);

    // Keyed by (class ID, binding type).
    core::map<std::pair<int32_t, int32_t>, IAnimationBinding*> m_Bindings;
};

AnimationBindingRegistry& GetAnimationBindingRegistry();
