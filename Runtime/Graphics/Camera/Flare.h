#pragma once

// Lens flares: the flare asset (`Flare`, class ID 121: a texture atlas, its layout and the
// elements laid out along the line from the light to the view centre), the component that
// shows one at its game object (`LensFlare`, 123) and the camera component that makes its
// camera draw them (`FlareLayer`, 124). Their slots and the drawing are the flare manager's
// (FlareManager.h). Main thread.

#include <cstdint>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/Named/NamedObject.h"
#include "Runtime/Core/Objects/Scene/Behaviour.h"
#include "Runtime/Core/Utilities/BitField.h"
#include "Runtime/Graphics/Camera/FlareReference.h"
#include "Runtime/Serialize/BitFieldTransfer.h"
#include "Runtime/Serialize/ColorTransfer.h"
#include "Runtime/Serialize/ObjectTransfer.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/VectorTransfer.h"

class Texture;
class VertexChannelMap;

struct FlareElement
{
    uint32_t imageIndex = 0;
    // 0 at the light, 1 at the view centre.
    float position = 0.0f;
    float size = 0.5f;
    ColorRGBAf color{1.0f, 1.0f, 1.0f, 0.0f};
    // Tinted by the slot's colour; only then may `fade` turn off the fade with brightness.
    bool useLightColor = true;
    // Turned towards the view centre.
    bool rotate = false;
    // Grows with brightness.
    bool zoom = true;
    bool fade = true;
};
static_assert(sizeof(FlareElement) == 32);

VEXEL_VALUE_SERIALIZE_TRAITS(FlareElement, "FlareElement", 32)
{
    transfer.Transfer(data.imageIndex, "m_ImageIndex");
    transfer.Transfer(data.position, "m_Position");
    transfer.Transfer(data.size, "m_Size");
    transfer.Transfer(data.color, "m_Color");
    transfer.Transfer(data.useLightColor, "m_UseLightColor");
    transfer.Transfer(data.rotate, "m_Rotate");
    transfer.Transfer(data.zoom, "m_Zoom");
    transfer.Transfer(data.fade, "m_Fade");
    transfer.Align();
}

// One vertex of a flare quad: position, colour, texture coordinate (24 bytes).
struct FlareVertex
{
    Vector3f position;
    ColorRGBA32 color;
    Vector2f uv;
};
static_assert(sizeof(FlareVertex) == 24);

class Flare : public NamedObject
{
public:
    static constexpr int32_t kClassID = ClassID::Flare;
    explicit Flare(MemoryLabel label) : NamedObject(label) {}

    DECLARE_OBJECT_SERIALIZE(Flare)
    int32_t GetClassID() const override { return kClassID; }
    // One element (image 0 at the light, size 0.5, clear white, light colour, zoom and fade),
    // layout 0, fogged.
    void Reset() override;
    // The half texel is measured again at the next draw.
    void PostLoad(int32_t mode) override;

    // The brightness after the fog between the camera and view depth `z` (unchanged without
    // `m_UseFog` or render settings).
    float FoggedBrightness(float brightness, float z) const;
    // The 4 vertices of each element for a flare at view position `p`, `brightness` and the
    // slot's colour; measures the half texel first when it is unknown. `out` holds 4 per
    // element.
    void FillVertices(const Vector3f& p, float brightness, const ColorRGBAf& slotColor, FlareVertex* out);
    // All elements in one chunk of the device's dynamic vertex buffer and one draw with the
    // channels of the applied pass; nothing when the chunk cannot be had.
    void DrawElements(const Vector3f& p, float brightness, const ColorRGBAf& slotColor,
                      const VertexChannelMap& channels);

    dynamic_array<FlareElement>& GetElements() { return m_Elements; }
    const dynamic_array<FlareElement>& GetElements() const { return m_Elements; }
    int32_t GetTexture() const { return m_FlareTexture.GetInstanceID(); }
    void SetTexture(int32_t texture);
    int32_t GetTextureLayout() const { return m_TextureLayout; }
    void SetTextureLayout(int32_t layout) { m_TextureLayout = layout; }
    bool GetUseFog() const { return m_UseFog; }
    void SetUseFog(bool useFog) { m_UseFog = useFog; }
    Vector2f GetHalfTexel() const { return Vector2f(m_HalfTexelX, m_HalfTexelY); }

private:
    void MeasureHalfTexel();

    dynamic_array<FlareElement> m_Elements;
    PPtr<Texture> m_FlareTexture;
    int32_t m_TextureLayout = 0;
    bool m_UseFog = true;
    // Half the texture's texel width and height; -1 until measured, 0 without a texture.
    float m_HalfTexelX = 0.0f;
    float m_HalfTexelY = 0.0f;
};

template <class TransferFunction> void Flare::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    TRANSFER(m_FlareTexture);
    TRANSFER(m_TextureLayout);
    TRANSFER(m_Elements);
    TRANSFER(m_UseFog);
    transfer.Align();
}

class LensFlare : public Behaviour
{
public:
    static constexpr int32_t kClassID = ClassID::LensFlare;
    explicit LensFlare(MemoryLabel label) : Behaviour(label) {}

    DECLARE_OBJECT_SERIALIZE(LensFlare)
    int32_t GetClassID() const override { return kClassID; }
    static void InitializeClass();
    void Reset() override;
    void PostLoad(int32_t mode) override;
    void AddToManager() override;
    void RemoveFromManager() override;
    // Writes flare, position (or forward direction), brightness, colour, fade speed and layers
    // into the slot.
    void PushToManager();

    int32_t GetFlare() const { return m_Flare.GetInstanceID(); }
    void SetFlare(int32_t flare);
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAf& color);
    float GetBrightness() const { return m_Brightness; }
    void SetBrightness(float brightness);
    float GetFadeSpeed() const { return m_FadeSpeed; }
    void SetFadeSpeed(float speed);
    uint32_t GetIgnoreLayers() const { return m_IgnoreLayers.bits; }
    void SetIgnoreLayers(uint32_t layers);
    bool GetDirectional() const { return m_Directional; }
    void SetDirectional(bool directional);
    int32_t GetSlot() const { return m_Slot; }

private:
    void PushIfRegistered();

    PPtr<Flare> m_Flare;
    ColorRGBAf m_Color{1.0f, 1.0f, 1.0f, 0.0f};
    float m_Brightness = 1.0f;
    float m_FadeSpeed = 3.0f;
    BitField m_IgnoreLayers{6u};
    bool m_Directional = false;
    int32_t m_Slot = -1;
};

template <class TransferFunction> void LensFlare::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    TRANSFER(m_Flare);
    TRANSFER(m_Color);
    TRANSFER(m_Brightness);
    TRANSFER(m_FadeSpeed);
    TRANSFER(m_IgnoreLayers);
    TRANSFER(m_Directional);
    transfer.Align();
}

// Registers its camera's brightness list with the flare manager while enabled.
class FlareLayer : public Behaviour
{
public:
    static constexpr int32_t kClassID = ClassID::FlareLayer;
    explicit FlareLayer(MemoryLabel label) : Behaviour(label) {}
    DECLARE_OBJECT_SERIALIZE(FlareLayer)
    int32_t GetClassID() const override { return kClassID; }
    void AddToManager() override;
    void RemoveFromManager() override;
};

template <class TransferFunction> void FlareLayer::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
}

// Installs the flare, lens flare and flare layer classes.
void InstallFlareClasses();
