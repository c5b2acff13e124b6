/*
 * Connects the flare assets and components to the flare manager and turns a flare into quads. A
 * lens flare takes a slot in AddToManager and from then on copies its state into that slot
 * whenever a setter runs or its transform changes; a slot of -1 means it is not registered and
 * nothing is pushed. A flare layer registers its camera instead. When the manager draws a slot, it
 * calls DrawElements on the asset, which reserves vertices, has FillVertices write four per
 * element and submits them in one draw.
 */
#include "Runtime/Graphics/Camera/Flare.h"

#include <algorithm>

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/FlareManager.h"
#include "Runtime/Graphics/Camera/RenderSettings.h"
#include "Runtime/Graphics/Textures/Texture.h"

IMPLEMENT_OBJECT_SERIALIZE(Flare)
IMPLEMENT_OBJECT_SERIALIZE(LensFlare)
IMPLEMENT_OBJECT_SERIALIZE(FlareLayer)

namespace
{
// These channels must describe FlareVertex field by field, since the chunk reserved with them is
// written through a FlareVertex pointer.
constexpr uint32_t kFlareChannels =
    (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
// Post-load mode bit: the object was just read from a file.
constexpr int32_t kPostLoadFromFile = 1;

ColorRGBAf Scaled(const ColorRGBAf& color, float k)
{
    return ColorRGBAf{color.r * k, color.g * k, color.b * k, color.a * k};
}

uint32_t LayerMaskOf(uint32_t layer)
{
    // Shifting a 32-bit value by 32 or more is undefined, so such a layer gives an empty mask;
    // layer 5 gives 32.
    return layer < 32 ? 1u << layer : 0u;
}

void HandleLensFlareTransformChanged(Object* receiver, int32_t, MessageData&)
{
    // The cast holds because the callback is registered for the LensFlare class ID alone.
    LensFlare& flare = *static_cast<LensFlare*>(receiver);
    if (flare.GetSlot() != -1)
        flare.PushToManager();
}

} // namespace

void Flare::Reset()
{
    NamedObject::Reset();
    m_Elements.clear();
    m_Elements.push_back(FlareElement());
    m_TextureLayout = 0;
    m_UseFog = true;
}

void Flare::PostLoad(int32_t mode)
{
    NamedObject::PostLoad(mode);
    // -1 marks the half texel as unknown, because loading may have changed the texture reference;
    // FillVertices then measures it again.
    m_HalfTexelX = -1.0f;
    m_HalfTexelY = -1.0f;
}

void Flare::SetTexture(int32_t texture)
{
    m_FlareTexture.SetInstanceID(texture);
    m_HalfTexelX = -1.0f;
    m_HalfTexelY = -1.0f;
}

// Halves the texture's texel size, so a texel of 1/256 becomes 1/512. An ID that does not resolve
// to a texture gives 0, which counts as measured and stays until SetTexture or PostLoad marks it
// unknown again.
void Flare::MeasureHalfTexel()
{
    const Object* object = InstanceIDToObject(m_FlareTexture.GetInstanceID());
    const auto* texture = dynamic_cast<const Texture*>(object);
    const Vector2f texel = texture != nullptr ? texture->GetTexelSize() : Vector2f(0.0f, 0.0f);
    m_HalfTexelX = texel.x * 0.5f;
    m_HalfTexelY = texel.y * 0.5f;
}

float Flare::FoggedBrightness(float brightness, float z) const
{
    const RenderSettings* settings = m_UseFog ? GetRenderSettings() : nullptr;
    // A brightness of 2 with a fog amount of 0.25 becomes 1.5.
    return settings != nullptr ? brightness * (1.0f - settings->FogAmountAt(z)) : brightness;
}

void Flare::FillVertices(const Vector3f& p, float brightness, const ColorRGBAf& slotColor, FlareVertex* out)
{
    if (m_HalfTexelX == -1.0f)
        MeasureHalfTexel();
    const Vector2f direction = FlareDirectionToCentre(p.x, p.y);
    // The fogged value replaces the parameter, so fog also shrinks zooming elements and dims the
    // faded ones below.
    brightness = FoggedBrightness(brightness, p.z);
    for (const FlareElement& element : m_Elements)
    {
        const FlareAtlasCell cell =
            GetFlareAtlasCell(m_TextureLayout, element.imageIndex, m_HalfTexelX, m_HalfTexelY);
        // Position 0 keeps the element on the light and 1 puts it at the view centre; 1.5 gives
        // -0.5, which mirrors it to the far side at half the distance. Depth stays p.z for each
        // element.
        const float along = 1.0f - element.position;
        const Vector3f c(along * p.x, along * p.y, p.z);
        // Scaling with depth keeps the apparent size constant under perspective. A negative p.z
        // makes s negative: size 0.5 at -10 gives -0.05, so the first corner lies right of and
        // above the centre, which is why it takes uB and the top edge vA.
        float s = element.size * p.z * 0.01f;
        if (element.zoom)
            s *= brightness;
        float a = s;
        float b = s;
        if (element.rotate)
        {
            // The four offsets (-a,-b), (b,-a), (a,b) and (-b,a) always form a square. With a = b
            // = s its sides are parallel to the axes; here a corner points along the direction
            // instead, and 1.4, about the square root of 2, keeps the size nearly the same.
            a = 1.4f * s * direction.x;
            b = 1.4f * s * direction.y;
        }
        ColorRGBAf color = Scaled(element.color, brightness);
        if (element.useLightColor)
        {
            // This replaces the colour computed above, so the brightness is not applied unless
            // fade is set.
            color = ColorRGBAf{slotColor.r * element.color.r, slotColor.g * element.color.g,
                               slotColor.b * element.color.b, slotColor.a * element.color.a};
            if (element.fade)
                color = Scaled(color, brightness);
        }
        // Atlas cells count v from the top and the vertices from the bottom, hence 1 - v in each
        // corner.
        const ColorRGBA32 packed = ToColorRGBA32(color);
        *out++ = FlareVertex{Vector3f(c.x - a, c.y - b, c.z), packed, Vector2f(cell.uB, 1.0f - cell.vA)};
        *out++ = FlareVertex{Vector3f(c.x + b, c.y - a, c.z), packed, Vector2f(cell.uA, 1.0f - cell.vA)};
        *out++ = FlareVertex{Vector3f(c.x + a, c.y + b, c.z), packed, Vector2f(cell.uA, 1.0f - cell.vB)};
        *out++ = FlareVertex{Vector3f(c.x - b, c.y + a, c.z), packed, Vector2f(cell.uB, 1.0f - cell.vB)};
    }
}

void Flare::DrawElements(const Vector3f& p, float brightness, const ColorRGBAf& slotColor,
                         const VertexChannelMap& channels)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr || m_Elements.empty())
        return;
    const uint32_t vertexCount = static_cast<uint32_t>(m_Elements.size()) * 4;
    DynamicVBO& vbo = device->GetDynamicVBO();
    // The devices write both pointers, indices or not.
    void* vertices = nullptr;
    void* indices = nullptr;
    // Quads are drawn without indices, so none are requested and only the vertex pointer has to be
    // valid.
    if (!vbo.AcquireChunk(kFlareChannels, vertexCount, 0, kDrawQuads, &vertices, &indices) ||
        vertices == nullptr)
        return;
    // The count committed next must match what is written here: 3 elements fill 12 vertices.
    FillVertices(p, brightness, slotColor, static_cast<FlareVertex*>(vertices));
    vbo.CommitChunk(vertexCount, 0);
    vbo.DrawLastChunk(channels);
}

void LensFlare::InitializeClass()
{
    RegisterMessageCallback(ClassID::LensFlare, kOnTransformChanged, &HandleLensFlareTransformChanged, 0);
}

void LensFlare::Reset()
{
    Behaviour::Reset();
    m_Color = ColorRGBAf{1.0f, 1.0f, 1.0f, 0.0f};
    m_Brightness = 1.0f;
    m_FadeSpeed = 3.0f;
    // Bits 1 and 2 are set, so layers 1 and 2 are ignored. The slot is left as it is, and a
    // registered flare shows these values only after the next push.
    m_IgnoreLayers.bits = 6u;
    m_Directional = false;
}

void LensFlare::PostLoad(int32_t mode)
{
    Behaviour::PostLoad(mode);
    // A load from a file pushes nothing here; AddToManager pushes the complete state once a slot
    // exists.
    if ((mode & kPostLoadFromFile) == 0)
        PushIfRegistered();
}

void LensFlare::AddToManager()
{
    FlareManager* manager = GetFlareManager();
    if (manager == nullptr)
        return;
    // Must be paired with RemoveFromManager: a second call would overwrite the first slot number,
    // and that slot would stay in use. The push has to follow at once because a reused slot still
    // holds the previous flare's data.
    m_Slot = manager->AddFlare();
    PushToManager();
}

void LensFlare::RemoveFromManager()
{
    if (FlareManager* manager = GetFlareManager(); manager != nullptr && m_Slot != -1)
        manager->DeleteFlare(m_Slot);
    // Forgetting the number keeps later setters from writing into a slot that may by then belong
    // to another flare.
    m_Slot = -1;
}

void LensFlare::PushToManager()
{
    FlareManager* manager = GetFlareManager();
    if (manager == nullptr || m_Slot == -1)
        return;
    const Transform& transform = *GetGameObject().GetTransform();
    // A directional flare stores its world forward axis in the position argument, and the manager
    // reads it as a direction because of the flag passed along.
    const Vector3f position =
        m_Directional ? transform.TransformDirection(Vector3f(0.0f, 0.0f, 1.0f)) : transform.GetPosition();
    manager->UpdateFlare(m_Slot, m_Flare.GetInstanceID(), position, m_Directional, m_Brightness, m_Color,
                         m_FadeSpeed, LayerMaskOf(GetGameObject().GetLayer()), m_IgnoreLayers.bits);
}

void LensFlare::PushIfRegistered()
{
    if (m_Slot != -1)
        PushToManager();
}

void LensFlare::SetFlare(int32_t flare)
{
    m_Flare.SetInstanceID(flare);
    PushIfRegistered();
}

void LensFlare::SetColor(const ColorRGBAf& color)
{
    m_Color = color;
    PushIfRegistered();
}

void LensFlare::SetBrightness(float brightness)
{
    m_Brightness = brightness;
    PushIfRegistered();
}

void LensFlare::SetFadeSpeed(float speed)
{
    m_FadeSpeed = speed;
    PushIfRegistered();
}

void LensFlare::SetIgnoreLayers(uint32_t layers)
{
    m_IgnoreLayers.bits = layers;
    PushIfRegistered();
}

void LensFlare::SetDirectional(bool directional)
{
    m_Directional = directional;
    PushIfRegistered();
}

void FlareLayer::AddToManager()
{
    // A game object without a camera passes null, which the manager ignores.
    if (FlareManager* manager = GetFlareManager())
        manager->AddCamera(GetGameObject().QueryComponent<Camera>());
}

void FlareLayer::RemoveFromManager()
{
    if (FlareManager* manager = GetFlareManager())
        manager->RemoveCamera(GetGameObject().QueryComponent<Camera>());
}

void InstallFlareClasses()
{
    InstallClassImplementation(ClassID::Flare, LabelConstructedClass<Flare>());
    ClassImplementation lensFlare = LabelConstructedClass<LensFlare>();
    // The init hook has to be set before the class is installed; it registers the transform
    // callback, which the other two classes do not need.
    lensFlare.init = &LensFlare::InitializeClass;
    InstallClassImplementation(ClassID::LensFlare, lensFlare);
    InstallClassImplementation(ClassID::FlareLayer, LabelConstructedClass<FlareLayer>());
}
