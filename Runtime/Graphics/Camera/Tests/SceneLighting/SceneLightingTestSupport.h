#pragma once

// Shared by the scene lighting tests: the null device the main made current, the textures
// that references of instance IDs 1 to 999 name, and objects made for the length of a test.

#include <cstdint>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Testing/TestObject.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Textures/Texture2D.h"

NullGfxDevice& TestDevice();

// The instance ID the built-in table gave a resource of this local ID.
int32_t BuiltinResourceInstanceID(int32_t localID);

// The 2D textures of instance IDs 1 to 999, which the main made; null for other IDs.
Texture2D* NumberedTexture(int32_t instanceID);
// Their device texture IDs; 0 for other IDs.
TextureID NumberedTextureID(int32_t instanceID);

// Made with its class's factory and reset; put in the manager context when given an index.
template <class T> class ScopedLightingObject
{
public:
    explicit ScopedLightingObject(int32_t classID, int32_t contextIndex = -1)
        : m_Object(static_cast<T*>(CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault))),
          m_ContextIndex(contextIndex)
    {
        m_Object->Reset();
        if (contextIndex >= 0)
            SetManagerPtrInContext(contextIndex, m_Object);
    }
    ~ScopedLightingObject()
    {
        if (m_ContextIndex >= 0)
            SetManagerPtrInContext(m_ContextIndex, nullptr);
        DeleteObject(m_Object);
    }
    ScopedLightingObject(const ScopedLightingObject&) = delete;
    ScopedLightingObject& operator=(const ScopedLightingObject&) = delete;

    T* operator->() const { return m_Object; }
    T& operator*() const { return *m_Object; }

private:
    T* m_Object;
    int32_t m_ContextIndex;
};

// A live object of a class that has no implementation here (lights, shaders), for the code
// that finds objects by class.
class ScopedTestObject
{
public:
    explicit ScopedTestObject(int32_t classID) : m_Object(TestObject::Create(classID)) {}
    ~ScopedTestObject() { DeleteObject(m_Object); }
    ScopedTestObject(const ScopedTestObject&) = delete;
    ScopedTestObject& operator=(const ScopedTestObject&) = delete;

    int32_t GetInstanceID() const { return m_Object->GetInstanceID(); }

private:
    TestObject* m_Object;
};
