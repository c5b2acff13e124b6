#pragma once

// Halos: soft glows around points of the world, drawn in one batch by the level's halo
// manager (class ID 127, a camera renderable at queue 3000) with the material of
// "Hidden/Internal-Halo". Entries belong to `Halo` components (class ID 122) and to lights
// with their halo on (Light::UpdateHalo). `HaloLayer` (class ID 125) is a class
// whose manager hooks do nothing. Main thread.

#include <cstdint>
#include <span>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/Managers/GameManager.h"
#include "Runtime/Core/Objects/Scene/Behaviour.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Serialize/ColorTransfer.h"
#include "Runtime/Serialize/ObjectTransfer.h"

class Material;

struct HaloEntry
{
    Vector3f position = Vector3f::zero;
    ColorRGBA32 color{};
    float size = 1.0f;
    int32_t handle = 0;
    uint32_t layerMask = 1;
};
static_assert(sizeof(HaloEntry) == 28);

// One vertex of a halo's strip: position, colour, texture coordinate (24 bytes).
struct HaloVertex
{
    Vector3f position;
    ColorRGBA32 color;
    Vector2f uv;
};
static_assert(sizeof(HaloVertex) == 24);

class HaloManager : public LevelGameManager, public Renderable
{
public:
    static constexpr int32_t kRenderQueue = 3000;
    static constexpr int32_t kMaxHalos = 3120;
    static constexpr int32_t kVerticesPerHalo = 21;

    explicit HaloManager(MemoryLabel label) : LevelGameManager(label) {}
    ~HaloManager() override;
    int32_t GetClassID() const override { return ClassID::HaloManager; }
    // Registers the manager as a camera renderable.
    void PostLoad(int32_t mode) override;

    // A new entry after the others; its handle follows the last entry's (1 for the first).
    int32_t AddHalo();
    // The first entry of the handle; nothing when there is none.
    void UpdateHalo(int32_t handle, const Vector3f& position, ColorRGBA32 color, float size,
                    uint32_t layerMask);
    // Removes the first entry of the handle; the others keep their order.
    void DeleteHalo(int32_t handle);
    const dynamic_array<HaloEntry>& GetEntries() const { return m_Entries; }

    void RenderRenderable(const RenderableContext& context) override;
    // Nothing is drawn with a replacement shader.
    void RenderHalos(int32_t replacementShader, const Matrix4x4f& worldToCamera, uint32_t cullingMask);

private:
    dynamic_array<HaloEntry> m_Entries{kMemRenderer};
    bool m_Registered = false;
};

// The level's halo manager; null outside a level's managers.
HaloManager* GetHaloManager();
// The strips of the first 3120 entries in front of the camera and on its layers, 21 vertices
// each, in view space; returns the halos written. `out` holds 21 vertices per entry
// considered.
int32_t FillHaloVertices(std::span<const HaloEntry> entries, const Matrix4x4f& worldToCamera,
                         uint32_t cullingMask, HaloVertex* out);
// The material of "Hidden/Internal-Halo", made once; null while the shader is missing.
Material* GetHaloMaterial();

class Halo : public Behaviour
{
public:
    explicit Halo(MemoryLabel label) : Behaviour(label) {}

    DECLARE_OBJECT_SERIALIZE(Halo)
    int32_t GetClassID() const override { return ClassID::Halo; }
    static void InitializeClass();
    void Reset() override;
    void PostLoad(int32_t mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    // Writes position, colour, size and layer into the entry; an entry issued by an earlier
    // level's manager is made again in the current one.
    void PushToManager();

    ColorRGBA32 GetColor() const { return m_Color; }
    void SetColor(ColorRGBA32 color) { m_Color = color; }
    float GetSize() const { return m_Size; }
    void SetSize(float size) { m_Size = size; }
    int32_t GetHandle() const { return m_Handle; }

private:
    ColorRGBA32 m_Color{0xFF808080u};
    float m_Size = 5.0f;
    int32_t m_Handle = 0;
    // The instance ID of the manager that issued the handle.
    int32_t m_HandleOwner = 0;
};

template <class TransferFunction> void Halo::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.SetVersion(2);
    TRANSFER(m_Color);
    TRANSFER(m_Size);
}

class HaloLayer : public Behaviour
{
public:
    explicit HaloLayer(MemoryLabel label) : Behaviour(label) {}
    DECLARE_OBJECT_SERIALIZE(HaloLayer)
    int32_t GetClassID() const override { return ClassID::HaloLayer; }
    void AddToManager() override {}
    void RemoveFromManager() override {}
};

template <class TransferFunction> void HaloLayer::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
}

// Installs the halo manager, halo and halo layer classes.
void InstallHaloClasses();
