#pragma once

// The lens flares' slots: one entry per flare shown by a lens flare component or a light,
// and per camera with a flare layer one brightness per slot that fades towards the flare's
// visibility (occlusion rays through IRaycast; without physics a flare in the view is never
// occluded). Slots are only freed and reused, never removed, so every camera's brightness
// list keeps one value per slot. Made at start-up, freed at shutdown. Main thread.

#include <cstdint>
#include <map>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Memory/dynamic_array.h"

class Camera;
class Material;

struct FlareEntry
{
    ColorRGBAf color{1.0f, 1.0f, 1.0f, 1.0f};
    // World position, or the forward direction of a directional slot.
    Vector3f position = Vector3f::zero;
    // The flare asset's instance ID.
    int32_t flare = 0;
    uint32_t layerMask = 0xFFFFFFFFu;
    uint32_t ignoreLayers = 0xFFFFFFFFu;
    float brightness = 0.0f;
    float fadeSpeed = 3.0f;
    bool directional = false;
    bool used = true;
};

class FlareManager
{
public:
    // The first free slot, else a new one; its brightness starts at 0 for every camera.
    int32_t AddFlare();
    // Nothing for a slot out of range.
    void UpdateFlare(int32_t slot, int32_t flare, const Vector3f& position, bool directional,
                     float brightness, const ColorRGBAf& color, float fadeSpeed, uint32_t layerMask,
                     uint32_t ignoreLayers);
    // Frees the slot for reuse.
    void DeleteFlare(int32_t slot);
    // The camera's brightness list, all 0; a null camera is ignored. Cameras are told apart
    // by instance ID.
    void AddCamera(const Camera* camera);
    void RemoveCamera(const Camera* camera);

    // Moves the camera's brightness of every slot it sees towards its visibility, by the
    // slot's fade speed times `timeStep` up and half that down.
    void UpdateVisibility(const Camera& camera, float timeStep);
    // The camera's fade step (the frame's delta time while the player runs, else 1), then
    // every used slot it sees with its flare over the picture, view matrix identity; the
    // flare pass is applied again only when the texture changes. Nothing without the flare
    // shader.
    void RenderFlares(const Camera& camera);
    // -1 when the camera has no list or the slot is out of range.
    float GetCameraBrightness(int32_t cameraInstanceID, int32_t slot) const;
    const dynamic_array<FlareEntry>& GetEntries() const { return m_Entries; }

private:
    float TargetVisibility(const Camera& camera, const FlareEntry& entry) const;

    dynamic_array<FlareEntry> m_Entries{kMemRenderer};
    std::map<int32_t, dynamic_array<float>> m_CameraBrightness;
};

// Null outside start-up and shutdown.
FlareManager* GetFlareManager();
// The material of "Hidden/Internal-Flare", made once; null while the shader is missing.
Material* GetFlareMaterial();
// A slot's position in view space: a point through the camera's world-to-camera matrix, a
// direction at twice the near plane in front of it.
Vector3f FlareViewPosition(const FlareEntry& entry, const Matrix4x4f& worldToCamera, float nearClip);

// One atlas cell of a flare texture: u from uA to uB, v (from the top) from vA to vB, inset by
// the half texel (hx, hy) as the layout says.
struct FlareAtlasCell
{
    float uA, uB, vA, vB;
};
FlareAtlasCell GetFlareAtlasCell(int32_t layout, uint32_t image, float hx, float hy);
// The unit direction from the view centre to the flare, (1, 0) at the centre itself.
Vector2f FlareDirectionToCentre(float x, float y);
