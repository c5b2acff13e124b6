#pragma once

// The component that lets a camera's game object draw its own skybox material instead of
// the scene's (class ID 45), and the drawing of a skybox material as a cube around a camera:
// one face per pass for a six-pass (six-sided) shader, else the whole cube once per pass.
// The cube sits just inside the far end of the depth range. Main thread.

#include <cstdint>

#include "Runtime/Core/Objects/Scene/Behaviour.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Serialize/PPtr.h"

class Camera;

class Skybox : public Behaviour
{
public:
    static constexpr int32_t kClassID = ClassID::Skybox;
    // Passes of a six-sided skybox shader: one per cube face.
    static constexpr int32_t kSixSidedPassCount = 6;

    explicit Skybox(MemoryLabel label) : Behaviour(label) {}
    DECLARE_OBJECT_SERIALIZE(Skybox)
    int32_t GetClassID() const override { return kClassID; }
    void AddToManager() override {}
    void RemoveFromManager() override {}

    // The material's instance ID, 0 for none.
    int32_t GetMaterial() const { return m_CustomSkybox.GetInstanceID(); }
    void SetMaterial(int32_t material) { m_CustomSkybox.SetInstanceID(material); }

    // Draws the material (instance ID) around the camera; false, drawing nothing, for 0.
    static bool RenderSkybox(int32_t material, const Camera& camera);

private:
    PPtr<Material> m_CustomSkybox;
};

template <class TransferFunction> void Skybox::Transfer(TransferFunction& transfer)
{
    // 2048: carried unchanged for tools.
    constexpr TransferMetaFlags kSkyboxMetaFlags = 2048;
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_CustomSkybox, "m_CustomSkybox", kSkyboxMetaFlags);
}
