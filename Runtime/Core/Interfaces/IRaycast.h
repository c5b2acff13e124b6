#pragma once

// The engine-wide raycast interface of the 3D physics module. Its queries may run on
// worker threads; the slot itself is written only at physics start-up and shutdown.
// The core reaches the module only through this interface; a missing module leaves it null.

class IRaycast
{
public:
    virtual ~IRaycast() = 0;
};

inline IRaycast::~IRaycast() = default;

// Null until 3D physics start-up and shutdown stores its implementation, and again after it stores null.
IRaycast* GetIRaycast();
void SetIRaycast(IRaycast* implementation);
