#pragma once

// How legacy networking reads and writes the clip states of an animation component,
// provided by the legacy animation module.
// The core reaches the module only through this interface; a missing module leaves it null.

class IAnimationStateNetworkProvider
{
public:
    virtual ~IAnimationStateNetworkProvider() = 0;
};

inline IAnimationStateNetworkProvider::~IAnimationStateNetworkProvider() = default;

// Null until the legacy animation module stores its implementation, and again after it stores null.
IAnimationStateNetworkProvider* GetIAnimationStateNetworkProvider();
void SetIAnimationStateNetworkProvider(IAnimationStateNetworkProvider* implementation);
