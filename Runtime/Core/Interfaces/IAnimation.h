#pragma once

// The animator module's interface.
// The core reaches the module only through this interface; a missing module leaves it null.

class IAnimation
{
public:
    virtual ~IAnimation() = 0;
};

inline IAnimation::~IAnimation() = default;

// Null until the animator module stores its implementation, and again after it stores null.
IAnimation* GetIAnimation();
void SetIAnimation(IAnimation* implementation);
