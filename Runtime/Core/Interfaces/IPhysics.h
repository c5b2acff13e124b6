#pragma once

// The 3D physics module's interface.
// The core reaches the module only through this interface; a missing module leaves it null.

class IPhysics
{
public:
    virtual ~IPhysics() = 0;
};

inline IPhysics::~IPhysics() = default;

// Null until 3D physics start-up and shutdown stores its implementation, and again after it stores null.
IPhysics* GetIPhysics();
void SetIPhysics(IPhysics* implementation);
