/*
 * Keeps a flat list of halo entries in the level's manager and draws them as one triangle strip. A
 * Halo component obtains a handle when it is added, then pushes its values into its entry, for
 * instance when its transform changes; drawing uses these copies and does not go back to the
 * component. Vertices are put into view space on the CPU, so the device matrices are identity
 * during the draw. A handle has meaning only together with the manager that issued it, so the
 * component records that manager's instance ID too.
 */
#include "Runtime/Graphics/Camera/Halo.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/ScriptMapper.h"

IMPLEMENT_OBJECT_SERIALIZE(Halo)
IMPLEMENT_OBJECT_SERIALIZE(HaloLayer)

namespace
{
constexpr uint32_t kHaloMaterialHideFlags = 13;
// These channels must agree with the members of HaloVertex, because the chunk is filled through
// that struct.
constexpr uint32_t kHaloChannels =
    (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
// Post-load mode bit: the object was just read from a file.
constexpr int32_t kPostLoadFromFile = 1;

uint32_t LayerMaskOf(uint32_t layer)
{
    // Layer 5 gives 32. A layer of 32 or more gives an empty mask, which matches no camera;
    // shifting a 32-bit value that far would be undefined.
    return layer < 32 ? 1u << layer : 0u;
}

// Each 8-bit component times (k + 1) / 256.
ColorRGBA32 Dimmed(ColorRGBA32 color, int32_t k)
{
    // Working on the raw bytes scales all four components alike, whatever their order. With k 128
    // a byte of 255 becomes 255 * 129 / 256 = 128; k 255 leaves a byte unchanged.
    uint8_t bytes[4];
    std::memcpy(bytes, &color.rgba, sizeof(bytes));
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>(static_cast<int32_t>(byte) * (k + 1) / 256);
    ColorRGBA32 result;
    std::memcpy(&result.rgba, bytes, sizeof(bytes));
    return result;
}

void HandleHaloTransformChanged(Object* receiver, int32_t, MessageData&)
{
    Halo& halo = *static_cast<Halo*>(receiver);
    // A halo without a handle is not in the manager. Pushing it would find a different owner ID
    // and add an entry for it.
    if (halo.GetHandle() != 0)
        halo.PushToManager();
}

} // namespace

HaloManager* GetHaloManager()
{
    Object* object = GetManagerPtrFromContext(kHaloManagerIndex);
    return object != nullptr && object->GetClassID() == ClassID::HaloManager
               ? static_cast<HaloManager*>(object)
               : nullptr;
}

HaloManager::~HaloManager()
{
    if (m_Registered)
        if (RenderManager* manager = GetRenderManager())
            manager->RemoveCameraRenderable(*this);
}

void HaloManager::PostLoad(int32_t mode)
{
    LevelGameManager::PostLoad(mode);
    RenderManager* manager = GetRenderManager();
    // The flag keeps a repeated PostLoad from registering twice. Without a render manager it stays
    // false, so a later PostLoad can still register.
    if (manager == nullptr || m_Registered)
        return;
    manager->AddCameraRenderable(*this, kRenderQueue);
    m_Registered = true;
}

int32_t HaloManager::AddHalo()
{
    HaloEntry entry;
    entry.color.rgba = 0xFF000000u;
    // Entries are appended and erased without reordering, so handles ascend and stay unique: 1, 2,
    // 3 without 2 gives 4 next. Without 3 instead, 3 is issued again, so a holder must forget a
    // handle once it is deleted.
    entry.handle = m_Entries.empty() ? 1 : m_Entries.back().handle + 1;
    m_Entries.push_back(entry);
    return entry.handle;
}

void HaloManager::UpdateHalo(int32_t handle, const Vector3f& position, ColorRGBA32 color, float size,
                             uint32_t layerMask)
{
    for (HaloEntry& entry : m_Entries)
        if (entry.handle == handle)
        {
            entry.position = position;
            entry.color = color;
            entry.size = size;
            entry.layerMask = layerMask;
            return;
        }
}

void HaloManager::DeleteHalo(int32_t handle)
{
    const auto found = std::find_if(m_Entries.begin(), m_Entries.end(),
                                    [handle](const HaloEntry& entry) { return entry.handle == handle; });
    if (found != m_Entries.end())
        m_Entries.erase(found);
}

int32_t FillHaloVertices(std::span<const HaloEntry> entries, const Matrix4x4f& worldToCamera,
                         uint32_t cullingMask, HaloVertex* out)
{
    // The limit counts entries before culling, so one past the first 3120 is not drawn even when
    // earlier ones are skipped. The largest strip is 3120 * 21 = 65520 vertices.
    const size_t count = std::min<size_t>(entries.size(), HaloManager::kMaxHalos);
    int32_t written = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const HaloEntry& entry = entries[i];
        const Vector3f p = worldToCamera.MultiplyPoint3(entry.position);
        const float s = entry.size;
        // View space looks down negative z, so a halo is kept when its centre lies at least its
        // own size in front of the camera. The negated comparison also drops a depth that is not a
        // number.
        if (!(p.z <= -s) || (entry.layerMask & cullingMask) == 0)
            continue;
        ColorRGBA32 color = entry.color;
        // Fades the halo out between two sizes and one size away. With size 2, z -4 keeps the full
        // colour, z -3 gives k 128, about half, and z -2 gives k 0, which turns each component to
        // 0. Size 0 does not reach the division, as z is then at most 0.
        if (p.z > -2.0f * s)
            color = Dimmed(color, static_cast<int32_t>(-255.0f * (p.z / s + 1.0f) + 0.5f));
        HaloVertex* v = out + static_cast<size_t>(written) * HaloManager::kVerticesPerHalo;
        // The centre is moved a third of the size towards the camera, so the fan is a shallow cone
        // rather than a flat square.
        const HaloVertex centre{Vector3f(p.x, p.y, p.z + s * 0.333f), color, Vector2f(0.5f, 0.5f)};
        // The rim goes around the square and repeats its first point to close it. Nine rim points,
        // eight centres between them and two centres at each end make 21 vertices. The doubled
        // centres yield triangles without area, which link one halo to the next invisibly.
        const struct
        {
            float dx, dy, u, w;
        } rim[9] = {{-1, 0, 0, 0.5f}, {-1, -1, 0, 0},  {0, -1, 0.5f, 0}, {1, -1, 1, 0},   {1, 0, 1, 0.5f},
                    {1, 1, 1, 1},     {0, 1, 0.5f, 1}, {-1, 1, 0, 1},    {-1, 0, 0, 0.5f}};
        *v++ = centre;
        *v++ = centre;
        for (int r = 0; r < 9; ++r)
        {
            *v++ = HaloVertex{Vector3f(p.x + rim[r].dx * s, p.y + rim[r].dy * s, p.z), color,
                              Vector2f(rim[r].u, rim[r].w)};
            if (r < 8)
                *v++ = centre;
        }
        *v++ = centre;
        *v++ = centre;
        ++written;
    }
    return written;
}

Material* GetHaloMaterial()
{
    // The ID is kept instead of a pointer, so the material is created again when the lookup finds
    // no object. A missing shader leaves the ID alone, and the next call tries again.
    static int32_t materialID = 0;
    if (Object* existing = InstanceIDToObject(materialID))
        return static_cast<Material*>(existing);
    const ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader("Hidden/Internal-Halo") : nullptr;
    if (shader == nullptr)
        return nullptr;
    Material* material = Material::CreateMaterial(shader, kHaloMaterialHideFlags);
    materialID = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

void HaloManager::RenderRenderable(const RenderableContext& context)
{
    RenderHalos(context.replacementShader, context.camera.GetWorldToCameraMatrix(),
                context.camera.GetCullingMask());
}

void HaloManager::RenderHalos(int32_t replacementShader, const Matrix4x4f& worldToCamera,
                              uint32_t cullingMask)
{
    if (m_Entries.empty() || replacementShader != 0)
        return;
    Material* material = GetHaloMaterial();
    GfxDevice* device = GetGfxDevice();
    if (material == nullptr || device == nullptr)
        return;
    // Space is acquired for the most halos that could be written; the commit below then passes the
    // number that survived culling.
    const uint32_t considered = static_cast<uint32_t>(std::min<size_t>(m_Entries.size(), kMaxHalos));
    DynamicVBO& vbo = device->GetDynamicVBO();
    // The devices write both pointers, indices or not.
    void* vertices = nullptr;
    void* indices = nullptr;
    if (!vbo.AcquireChunk(kHaloChannels, considered * kVerticesPerHalo, 0, kDrawTriangleStrip, &vertices,
                          &indices) ||
        vertices == nullptr)
        return;
    const int32_t written = FillHaloVertices({m_Entries.data(), m_Entries.size()}, worldToCamera, cullingMask,
                                             static_cast<HaloVertex*>(vertices));
    vbo.CommitChunk(static_cast<uint32_t>(written) * kVerticesPerHalo, 0);
    const Matrix4x4f savedView = device->GetViewMatrix();
    const Matrix4x4f savedWorld = device->GetWorldMatrix();
    device->SetViewMatrix(Matrix4x4f::identity);
    device->SetWorldMatrix(Matrix4x4f::identity);
    // When SetPass returns null nothing is drawn, but the saved matrices are still put back.
    if (const VertexChannelMap* channels = material->SetPass(0))
        vbo.DrawLastChunk(*channels);
    device->SetViewMatrix(savedView);
    device->SetWorldMatrix(savedWorld);
}

void Halo::InitializeClass()
{
    RegisterMessageCallback(ClassID::Halo, kOnTransformChanged, &HandleHaloTransformChanged, 0);
}

void Halo::Reset()
{
    Behaviour::Reset();
    m_Color.rgba = 0xFF808080u;
    m_Size = 5.0f;
}

void Halo::PostLoad(int32_t mode)
{
    Behaviour::PostLoad(mode);
    // Outside a file read, a halo that already holds a handle pushes its present values into its
    // entry.
    if ((mode & kPostLoadFromFile) == 0 && m_Handle != 0)
        PushToManager();
    // The result is dropped: the call creates the material at load time instead of at the first
    // draw.
    GetHaloMaterial();
}

void Halo::AddToManager()
{
    HaloManager* manager = GetHaloManager();
    if (manager == nullptr)
        return;
    // Both handle and owner must be set before the push, which would otherwise see a different
    // owner and add a second entry.
    m_Handle = manager->AddHalo();
    m_HandleOwner = manager->GetInstanceID();
    PushToManager();
}

void Halo::RemoveFromManager()
{
    HaloManager* manager = GetHaloManager();
    // Each manager numbers its handles from 1, so without this check an old handle could delete
    // another halo's entry.
    if (manager != nullptr && manager->GetInstanceID() == m_HandleOwner)
        manager->DeleteHalo(m_Handle);
    m_Handle = 0;
    m_HandleOwner = 0;
}

void Halo::PushToManager()
{
    HaloManager* manager = GetHaloManager();
    if (manager == nullptr)
        return;
    if (manager->GetInstanceID() != m_HandleOwner)
    {
        m_Handle = manager->AddHalo();
        m_HandleOwner = manager->GetInstanceID();
    }
    manager->UpdateHalo(m_Handle, GetGameObject().GetTransform()->GetPosition(), m_Color, m_Size,
                        LayerMaskOf(GetGameObject().GetLayer()));
}

void InstallHaloClasses()
{
    InstallClassImplementation(ClassID::HaloManager, LabelConstructedClass<HaloManager>());
    ClassImplementation halo = LabelConstructedClass<Halo>();
    halo.init = &Halo::InitializeClass;
    InstallClassImplementation(ClassID::Halo, halo);
    InstallClassImplementation(ClassID::HaloLayer, LabelConstructedClass<HaloLayer>());
}
