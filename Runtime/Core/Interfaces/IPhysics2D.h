#pragma once

// The 2D physics module's interface, published by the module while it runs. The player loop
// reaches 2D physics through its loop hooks; script behaviours ask it for the managed
// objects of 2D collision messages.

class ScriptingObject;

class IPhysics2D
{
public:
    virtual ~IPhysics2D() = 0;

    // The managed Collision2D object for the collision record a 2D collision message
    // carries, made for one script call; null when none can be made.
    virtual ScriptingObject* ConvertCollision2DToScripting(void* collision) = 0;
};

inline IPhysics2D::~IPhysics2D() = default;

// Stored by 2D physics start-up (the implementation) and shutdown (null).
IPhysics2D* GetIPhysics2D();
void SetIPhysics2D(IPhysics2D* implementation);
