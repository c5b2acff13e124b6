#pragma once

// What the light tests share: lights on game objects of their own and textures to use as
// cookies (a cubemap stands in by its class ID: the texture code only asks for it). The
// managers a light reads are made with ScopedLightingObject.

#include <cstdint>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Graphics/Camera/Light.h"
#include "Runtime/Graphics/Camera/Tests/SceneLighting/SceneLightingTestSupport.h"
#include "Runtime/Graphics/Textures/Texture2D.h"

class FakeCubemap : public Texture2D
{
public:
    explicit FakeCubemap(MemoryLabel label) : Texture2D(label) {}
    int32_t GetClassID() const override { return ClassID::Cubemap; }
};

// A texture of the size that lives for the test.
template <class T = Texture2D> class ScopedTexture
{
public:
    ScopedTexture(int32_t width, int32_t height)
    {
        void* block = AllocateWithLabel(sizeof(T), kMemTexture, 16, __FILE__, __LINE__);
        m_Texture = new (block) T(kMemTexture);
        m_Texture->AllocateAndRegisterInstanceID();
        m_Texture->Reset();
        m_Texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1);
    }
    ~ScopedTexture() { DeleteObject(m_Texture); }
    ScopedTexture(const ScopedTexture&) = delete;
    ScopedTexture& operator=(const ScopedTexture&) = delete;

    int32_t GetInstanceID() const { return m_Texture->GetInstanceID(); }
    T& operator*() const { return *m_Texture; }

private:
    T* m_Texture = nullptr;
};

// An enabled light of the type on a new active game object at the position, looking
// along +z; registered with the light manager.
inline Light& AddLight(SceneBuilder& scene, int32_t type, const Vector3f& position = Vector3f::zero,
                       const char* name = "Light")
{
    GameObject& gameObject = scene.CreateGameObject(name);
    gameObject.GetTransform()->SetPosition(position);
    Light& light = scene.AddComponent<Light>(gameObject, ClassID::Light);
    light.SetEnabled(true);
    light.SetType(type);
    return light;
}
