#pragma once

// The 2D physics module's interface, published by the module while it runs. The player loop
// reaches 2D physics through its loop hooks, so the core keeps no getter for it.

class IPhysics2D
{
public:
    virtual ~IPhysics2D() = 0;
};

inline IPhysics2D::~IPhysics2D() = default;

// Stored by 2D physics start-up (the implementation) and shutdown (null).
void SetIPhysics2D(IPhysics2D* implementation);
