#pragma once

// A projector (class ID 119, a Behaviour): throws its material onto the renderers a camera
// found visible inside the projector's own frustum (blob shadows, decals, cookies). While
// enabled it is a camera renderable at its material's queue (2000 and no material read as
// 2501, after opaque geometry). Main thread.

#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Objects/Scene/Behaviour.h"
#include "Runtime/Core/Utilities/BitField.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Serialize/BitFieldTransfer.h"
#include "Runtime/Serialize/ObjectTransfer.h"
#include "Runtime/Serialize/PPtr.h"

class Material;

class Projector : public Behaviour, public Renderable
{
public:
    static constexpr int32_t kClassID = ClassID::Projector;
    static constexpr int32_t kDefaultGeometryQueue = 2000;
    static constexpr int32_t kAfterOpaqueQueue = 2501;

    // The matrices of one draw, each applied to a world point.
    struct Matrices
    {
        // To projector texture space: x/w and y/w in 0..1 across the frustum.
        Matrix4x4f textureMatrix;
        // x: depth along the projector's axis over far.
        Matrix4x4f distanceMatrix;
        // x: (depth - near) / (far - near).
        Matrix4x4f clipDistanceMatrix;
        // To the projector's clip space.
        Matrix4x4f clipMatrix;
    };

    explicit Projector(MemoryLabel label) : Behaviour(label) {}
    ~Projector() override;

    DECLARE_OBJECT_SERIALIZE(Projector)
    int32_t GetClassID() const override { return ClassID::Projector; }
    static void InitializeClass();
    void Reset() override;
    // Keeps the planes apart and the angle, aspect and size off zero.
    void CheckConsistency() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    // Draws onto the visible renderers of the camera being rendered that its frustum meets.
    void RenderRenderable(const RenderableContext& context) override;

    // The material's queue, 2000 and no material read as 2501.
    int32_t GetRenderQueue() const;
    Matrix4x4f GetProjectionMatrix() const;
    Matrices ComputeMatrices() const;

    float GetNearClipPlane() const { return m_NearClipPlane; }
    void SetNearClipPlane(float value) { m_NearClipPlane = value; }
    float GetFarClipPlane() const { return m_FarClipPlane; }
    void SetFarClipPlane(float value) { m_FarClipPlane = value; }
    float GetFieldOfView() const { return m_FieldOfView; }
    void SetFieldOfView(float value) { m_FieldOfView = value; }
    float GetAspectRatio() const { return m_AspectRatio; }
    void SetAspectRatio(float value) { m_AspectRatio = value; }
    bool GetOrthographic() const { return m_Orthographic; }
    void SetOrthographic(bool value) { m_Orthographic = value; }
    float GetOrthographicSize() const { return m_OrthographicSize; }
    void SetOrthographicSize(float value) { m_OrthographicSize = value; }
    int32_t GetMaterial() const { return m_Material.GetInstanceID(); }
    void SetMaterial(int32_t materialInstanceID) { m_Material.SetInstanceID(materialInstanceID); }
    uint32_t GetIgnoreLayers() const { return m_IgnoreLayers.bits; }
    void SetIgnoreLayers(uint32_t layers) { m_IgnoreLayers.bits = layers; }

private:
    float m_NearClipPlane = 0.1f;
    float m_FarClipPlane = 100.0f;
    float m_FieldOfView = 60.0f;
    float m_AspectRatio = 1.0f;
    bool m_Orthographic = false;
    float m_OrthographicSize = 10.0f;
    PPtr<Material> m_Material;
    BitField m_IgnoreLayers{0u};
    bool m_Registered = false;
};

template <class TransferFunction> void Projector::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.SetVersion(2);
    TRANSFER(m_NearClipPlane);
    TRANSFER(m_FarClipPlane);
    TRANSFER(m_FieldOfView);
    TRANSFER(m_AspectRatio);
    TRANSFER(m_Orthographic);
    transfer.Align();
    TRANSFER(m_OrthographicSize);
    TRANSFER(m_Material);
    TRANSFER(m_IgnoreLayers);
}
