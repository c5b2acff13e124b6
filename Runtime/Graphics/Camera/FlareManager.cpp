/*
 * Keeps the flare slots and, for each registered camera, a parallel list of brightness values,
 * then fades and draws them. RenderFlares first runs UpdateVisibility, which moves each value
 * towards 0 or 1 depending on the viewport test and an occlusion ray, and then draws the slots
 * whose value is above 0. The atlas and direction helpers at the bottom serve Flare::FillVertices.
 * Each camera list must stay as long as the slot list, because both are indexed by the same slot
 * number without a further check.
 */
#include "Runtime/Graphics/Camera/FlareManager.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Geometry/Ray.h"
#include "Runtime/Core/Interfaces/IRaycast.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Utilities/InitCleanup.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/Flare.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
// Occluders farther away than this along a directional flare's ray do not hide it.
constexpr float kDirectionalRayLength = 10000.0f;
// Compared with a squared length, so it covers a radius of about 0.003 around the centre.
constexpr float kCentreEpsilon = 0.00001f;

constexpr uint32_t kFlareMaterialHideFlags = 13;

FlareManager* g_FlareManager = nullptr;

void CreateFlareManager()
{
    g_FlareManager = VEXEL_NEW(FlareManager, kMemRenderer);
}

void DestroyFlareManager()
{
    VEXEL_DELETE(g_FlareManager, kMemRenderer);
    g_FlareManager = nullptr;
}

// The constant exists only for its initializer, which registers the create and destroy callbacks
// during static initialization. The manager itself is made later, when the callback runs.
const bool g_FlareManagerRegistered = []
{
    RegisterInitCleanupCallbacks(&CreateFlareManager, &DestroyFlareManager, 1);
    return true;
}();

bool InsideViewport(const Vector3f& viewport)
{
    return viewport.x > 0.0f && viewport.x < 1.0f && viewport.y > 0.0f && viewport.y < 1.0f;
}
} // namespace

FlareManager* GetFlareManager()
{
    return g_FlareManager;
}

int32_t FlareManager::AddFlare()
{
    for (size_t slot = 0; slot < m_Entries.size(); ++slot)
        if (!m_Entries[slot].used)
        {
            // Only the flag is set here, so the entry keeps its former flare, position and colour
            // until UpdateFlare is called. The brightness is zeroed for each camera, otherwise the
            // new flare would start at the old one's fade value.
            m_Entries[slot].used = true;
            for (auto& [camera, brightness] : m_CameraBrightness)
                brightness[slot] = 0.0f;
            return static_cast<int32_t>(slot);
        }
    m_Entries.push_back(FlareEntry());
    // Growing each camera list together with the slots keeps the indices in step.
    for (auto& [camera, brightness] : m_CameraBrightness)
        brightness.push_back(0.0f);
    return static_cast<int32_t>(m_Entries.size() - 1);
}

void FlareManager::UpdateFlare(int32_t slot, int32_t flare, const Vector3f& position, bool directional,
                               float brightness, const ColorRGBAf& color, float fadeSpeed, uint32_t layerMask,
                               uint32_t ignoreLayers)
{
    if (slot < 0 || static_cast<size_t>(slot) >= m_Entries.size())
        return;
    FlareEntry& entry = m_Entries[static_cast<size_t>(slot)];
    entry.flare = flare;
    entry.position = position;
    entry.directional = directional;
    entry.brightness = brightness;
    entry.color = color;
    entry.fadeSpeed = fadeSpeed;
    entry.layerMask = layerMask;
    entry.ignoreLayers = ignoreLayers;
}

void FlareManager::DeleteFlare(int32_t slot)
{
    // The entry and its brightness values stay in place, so the other slot numbers remain valid.
    if (slot >= 0 && static_cast<size_t>(slot) < m_Entries.size())
        m_Entries[static_cast<size_t>(slot)].used = false;
}

void FlareManager::AddCamera(const Camera* camera)
{
    if (camera == nullptr)
        return;
    dynamic_array<float>& brightness = m_CameraBrightness[camera->GetInstanceID()];
    // The fill covers the whole list, including the part the resize left uninitialized. Adding a
    // camera again therefore restarts its fades from 0.
    brightness.resize_uninitialized(m_Entries.size());
    std::fill(brightness.begin(), brightness.end(), 0.0f);
}

void FlareManager::RemoveCamera(const Camera* camera)
{
    if (camera != nullptr)
        m_CameraBrightness.erase(camera->GetInstanceID());
}

float FlareManager::GetCameraBrightness(int32_t cameraInstanceID, int32_t slot) const
{
    const auto found = m_CameraBrightness.find(cameraInstanceID);
    if (found == m_CameraBrightness.end() || slot < 0 || static_cast<size_t>(slot) >= found->second.size())
        return -1.0f;
    return found->second[static_cast<size_t>(slot)];
}

// Returns only 0 or 1; the gradual change comes from UpdateVisibility. The cheap viewport test
// comes first, so a ray is cast only for flares inside the picture.
float FlareManager::TargetVisibility(const Camera& camera, const FlareEntry& entry) const
{
    const Vector3f eye = camera.GetPosition();
    const Vector3f target = entry.directional ? eye + entry.position : entry.position;
    const Vector3f viewport = camera.WorldToViewportPoint(target);
    // A point behind the camera lands inside the viewport too, mirrored: it is not in view.
    if (!InsideViewport(viewport) ||
        (!entry.directional && (viewport.z >= camera.GetFar() || viewport.z <= 0.0f)))
        return 0.0f;
    IRaycast* raycast = GetIRaycast();
    if (raycast == nullptr)
        return 1.0f;
    RaycastHitRecord hit;
    // A set bit in ignoreLayers removes that layer from the ray: with 6, colliders on layers 1 and
    // 2 do not occlude.
    const int32_t mask = static_cast<int32_t>(~entry.ignoreLayers);
    // The stored direction points away from the source, so the ray runs against it.
    if (entry.directional)
        return raycast->Raycast(Ray{eye, -entry.position}, kDirectionalRayLength, mask, hit) ? 0.0f : 1.0f;
    const Vector3f toFlare = entry.position - eye;
    const float distance = Magnitude(toFlare);
    // With the eye exactly at the flare there is no direction to normalize, and the division below
    // would be by zero.
    if (distance <= 0.0f)
        return 1.0f;
    return raycast->Raycast(Ray{eye, toFlare / distance}, distance, mask, hit) ? 0.0f : 1.0f;
}

void FlareManager::UpdateVisibility(const Camera& camera, float timeStep)
{
    const auto found = m_CameraBrightness.find(camera.GetInstanceID());
    if (found == m_CameraBrightness.end() || m_Entries.empty())
        return;
    dynamic_array<float>& values = found->second;
    for (size_t slot = 0; slot < m_Entries.size(); ++slot)
    {
        const FlareEntry& entry = m_Entries[slot];
        // A flare whose own layer is ignored, or whose layer mask is empty, is skipped and its
        // brightness stays frozen at the last value rather than fading out.
        if (!entry.used || (entry.layerMask & ~entry.ignoreLayers) == 0)
            continue;
        // With fade speed 3 and a time step of 0.1 the step is 0.3: the value rises by 0.3 but
        // falls by only 0.15. A time step of 1 gives 3, enough to reach either end at once.
        const float step = entry.fadeSpeed * timeStep;
        const float target = TargetVisibility(camera, entry);
        float& value = values[slot];
        if (target > value)
            value = std::min(1.0f, value + step);
        else if (target < value)
            value = std::max(0.0f, value - step * 0.5f);
    }
}

// Returns the part of the texture that holds an image. Layouts 0 and 1 give image 0 the full-width
// top half and pack smaller images below it; higher layouts are even grids. The half texel moves
// the edges inwards so that filtering does not pick up the neighbouring cell.
FlareAtlasCell GetFlareAtlasCell(int32_t layout, uint32_t image, float hx, float hy)
{
    if (layout == 0)
    {
        if (image == 0)
            return {hx, 1.0f - hx, hy, 0.5f - hy};
        // The lower half holds two columns of cells, each 0.25 high. Image 3 gives k = 2, column 0
        // and row 1: u from 0 to 0.5 and v from 0.75 to 1, before the inset.
        const uint32_t k = image - 1;
        const float column = static_cast<float>(k & 1u);
        const float row = static_cast<float>(k / 2);
        return {column * 0.5f + hx, (column + 1.0f) * 0.5f - hx, 0.5f + row * 0.25f + hy,
                0.5f + (row + 1.0f) * 0.25f - hy};
    }
    if (layout == 1)
    {
        switch (image)
        {
        case 0:
            return {0.0f, 1.0f - hx, 0.0f, 0.5f - hy};
        case 1:
            return {0.0f, 0.5f - hx, 0.5f, 0.75f - hy};
        case 2:
            return {0.0f, 0.5f - hx, 0.75f, 1.0f - hy};
        default:
            break;
        }
        // Images from 3 on fill the lower right quarter in cells 0.25 wide and 0.125 high. Image 6
        // gives k = 3, column 1 and row 1: u from 0.75 to 1 and v from 0.625 to 0.75.
        const uint32_t k = image - 3;
        const float column = static_cast<float>(k & 1u);
        const float row = static_cast<float>(k / 2);
        return {0.5f + column * 0.25f + hx, 0.5f + (column + 1.0f) * 0.25f - hx, 0.5f + row * 0.125f + hy,
                0.5f + (row + 1.0f) * 0.125f - hy};
    }
    // A square grid of layout - 1 cells a side (any layout below 0 reads as the whole texture).
    const uint32_t cells = layout >= 2 ? static_cast<uint32_t>(layout - 1) : 1u;
    const float g = static_cast<float>(cells);
    // Images run row by row from the top: layout 5 has 4 cells a side, so image 6 is in column 2
    // of row 1.
    const float column = static_cast<float>(image % cells);
    const float row = static_cast<float>(image / cells);
    return {column / g + hx, (column + 1.0f) / g - hx, row / g + hy, (row + 1.0f) / g - hy};
}

Vector2f FlareDirectionToCentre(float x, float y)
{
    const float squared = x * x + y * y;
    // Near the centre the length is too small to divide by, so a fixed direction is returned.
    if (squared <= kCentreEpsilon)
        return Vector2f(1.0f, 0.0f);
    const float length = std::sqrt(squared);
    return Vector2f(x / length, y / length);
}

Material* GetFlareMaterial()
{
    // Keeping the instance ID instead of a pointer means the material is looked up on each call,
    // and a new one is made once the ID no longer resolves. A missing shader leaves the ID
    // unchanged, so the next call tries again.
    static int32_t materialID = 0;
    if (Object* existing = InstanceIDToObject(materialID))
        return static_cast<Material*>(existing);
    const ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader("Hidden/Internal-Flare") : nullptr;
    if (shader == nullptr)
        return nullptr;
    Material* material = Material::CreateMaterial(shader, kFlareMaterialHideFlags);
    materialID = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

Vector3f FlareViewPosition(const FlareEntry& entry, const Matrix4x4f& worldToCamera, float nearClip)
{
    if (!entry.directional)
        return worldToCamera.MultiplyPoint3(entry.position);
    // Transforming as a vector leaves out the camera's translation, so a directional flare does
    // not shift when the camera moves. The sign turns the direction back towards the source; with
    // a near plane of 0.3 the point lies 0.6 from the eye.
    return -worldToCamera.MultiplyVector3(entry.position * (2.0f * nearClip));
}

void FlareManager::RenderFlares(const Camera& camera)
{
    Material* material = GetFlareMaterial();
    GfxDevice* device = GetGfxDevice();
    if (material == nullptr || material->GetShader() == nullptr || device == nullptr)
        return;
    const auto* time = static_cast<const TimeManager*>(GetManagerPtrFromContext(kTimeManagerIndex));
    // Fading must come before the loop below, which draws from the updated values. Outside play,
    // or without a time manager, the step is 1.
    UpdateVisibility(camera, IsPlayerRunning() && time != nullptr ? time->GetDeltaTime() : 1.0f);
    const auto found = m_CameraBrightness.find(camera.GetInstanceID());
    if (found == m_CameraBrightness.end())
        return;
    const dynamic_array<float>& values = found->second;
    const Matrix4x4f savedView = device->GetViewMatrix();
    const Matrix4x4f savedWorld = device->GetWorldMatrix();
    // The vertices are already in view space, so a view or world transform would be applied a
    // second time. The early returns all lie above this point, which guarantees that the saved
    // matrices are restored.
    device->SetViewMatrix(Matrix4x4f::identity);
    device->SetWorldMatrix(Matrix4x4f::identity);
    const Matrix4x4f& worldToCamera = camera.GetWorldToCameraMatrix();
    FastPropertyName flareTexture;
    flareTexture.Init("_FlareTexture");
    int32_t appliedTexture = 0;
    const VertexChannelMap* channels = nullptr;
    for (size_t slot = 0; slot < m_Entries.size(); ++slot)
    {
        const FlareEntry& entry = m_Entries[slot];
        if (!entry.used || values[slot] <= 0.0f)
            continue;
        auto* flare = dynamic_cast<Flare*>(InstanceIDToObject(entry.flare));
        if (flare == nullptr)
            continue;
        auto* texture = dynamic_cast<TexEnvTexture*>(InstanceIDToObject(flare->GetTexture()));
        if (texture == nullptr)
            continue;
        // Consecutive slots with the same texture share one pass setup. While no pass could be
        // applied, channels stays null and the next flare tries again.
        if (flare->GetTexture() != appliedTexture || channels == nullptr)
        {
            if (ShaderKit::PropertySheet* sheet = ShaderKit::GetGlobalPropertySheet())
                sheet->SetTextureWithPlacement(flareTexture, texture, 1.0f, 1.0f, 0.0f, 0.0f);
            // The texture is put into the global sheet before this call, so that the pass is
            // applied with it.
            channels = material->SetPass(0);
            appliedTexture = flare->GetTexture();
        }
        if (channels != nullptr)
            flare->DrawElements(FlareViewPosition(entry, worldToCamera, camera.GetNear()),
                                values[slot] * entry.brightness, entry.color, *channels);
    }
    device->SetViewMatrix(savedView);
    device->SetWorldMatrix(savedWorld);
}
