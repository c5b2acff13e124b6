/*
 * Draws each tree prototype's mesh into its own strip of one shared render texture, seen from the
 * viewing camera's direction. The constructor fixes the strips and makes the texture and a hidden
 * camera. UpdateImposters compares the camera's angles with those of the last render and, when
 * they differ enough, clears the atlas and has RenderPrototype move the hidden camera and draw
 * strip after strip. GetBillboardParams works from the angles recorded there, so ask it after the
 * update.
 */
#include "Runtime/Terrain/TreeImposterTexture.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/AddComponent.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/QualityPassFilter.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Meshes/DrawUtilities.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Shaders/Assets/ActiveColorSpace.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/RuntimeShader.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderPass.h"
#include "Runtime/Graphics/Shaders/Assets/SubShader.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Terrain/TreeDatabase.h"

namespace
{
constexpr float kRadiansToDegrees = 57.295776f;
constexpr uint32_t kPassOptionsMask = 0xFFFFu;
const ColorRGBAf kImposterBackground{0.2f, 0.2f, 0.2f, 0.0f};

// Whether the active quality level allows pass `pass` of the material's active sub-shader.
bool PassAllowedByQuality(const Material& material, int32_t pass)
{
    const Shader* shader = material.GetShader();
    const ShaderKit::RuntimeShader* form = shader != nullptr ? shader->GetParsedForm() : nullptr;
    const int32_t subShaderIndex = shader != nullptr ? shader->GetActiveSubShaderIndex() : 0;
    // A shader that can't be looked up counts as allowed, so its passes are drawn rather than
    // dropped.
    if (form == nullptr || subShaderIndex < 0 || subShaderIndex >= form->GetSubShaderCount())
        return true;
    const ShaderKit::SubShader& subShader = form->GetSubShader(subShaderIndex);
    if (pass >= subShader.GetPassCount())
        return true;
    return CheckPassOptionsAllowedByQuality(subShader.GetPass(pass)->GetLightModeAndOptions() &
                                            kPassOptionsMask);
}
} // namespace

TreeImposterTexture::TreeImposterTexture(TreeDatabase& database) : m_Database(&database)
{
    if (!RenderTexture::IsEnabled())
        return;
    m_Enabled = true;
    std::vector<float> aspects;
    for (const TreeDatabase::Prototype& prototype : database.GetRuntimePrototypes())
        aspects.push_back(prototype.treeAspectRatio);
    // TreeRenderer computes its areas from the same aspect ratios with the same functions, so its
    // quads match the strips rendered here.
    const int32_t width = ComputeImposterAtlasWidth(aspects);
    m_Areas = ComputeImposterAreas(aspects, width);
    m_Texture = CreateTexture(width, kImposterTextureHeight);

    GameObject& object =
        CreateGameObjectWithHideFlags("Imposter Camera", 1, kCameraHideFlags, "Camera", nullptr);
    m_Camera = object.QueryComponent<Camera>();
    // The object stays enabled but has no camera; UpdateImposters tests for that and returns.
    if (m_Camera == nullptr)
        return;
    m_Camera->SetTargetTexture(m_Texture);
    m_Camera->SetClearFlags(Camera::kSolidColor);
    m_Camera->SetBackgroundColor(kImposterBackground);
    m_Camera->SetOrthographic(true);
    // An empty culling mask keeps scene objects out of the atlas; RenderPrototype draws the trees
    // by hand. The camera is disabled because it renders on demand.
    m_Camera->SetCullingMask(0);
    m_Camera->SetEnabled(false);
}

TreeImposterTexture::~TreeImposterTexture()
{
    if (m_Camera != nullptr)
        DestroyObjectChecked(&m_Camera->GetGameObject());
    if (m_Texture != nullptr)
        DeleteObject(m_Texture);
}

RenderTexture* TreeImposterTexture::CreateTexture(int32_t width, int32_t height)
{
    auto* texture = static_cast<RenderTexture*>(
        CreateObjectOfClass(ClassID::RenderTexture, 0, kMemTerrain, kCreateObjectDefault));
    if (texture == nullptr)
        return nullptr;
    texture->Reset();
    texture->SetHideFlags(kTextureHideFlags);
    texture->SetWidth(width);
    texture->SetHeight(height);
    texture->SetColorFormat(0);
    texture->SetDepthFormat(1);
    // Follows the project's colour space; UpdateImposters makes a new texture when the two no
    // longer agree.
    texture->SetSRGBReadWrite(IsLinearProject());
    texture->SetName("Tree Imposter Texture");
    texture->SetMipMap(true);
    texture->SetMipMapBias(-1.0f);
    texture->PostLoad(kPostLoadCreatedAtRunTime);
    return texture;
}

BillboardParams TreeImposterTexture::GetBillboardParams() const
{
    // Before the first render the angle is infinite, so 0 is used, which gives w1 0 and w2 0.1.
    return ComputeBillboardParams(std::isfinite(m_LastRotationX) ? m_LastRotationX : 0.0f);
}

bool TreeImposterTexture::UpdateImposters(const Camera& camera)
{
    if (!m_Enabled || m_Texture == nullptr || m_Camera == nullptr)
        return false;
    bool replaced = false;
    if (m_Texture->GetSRGBReadWrite() != RenderTexture::SRGBReadWriteFor(IsLinearProject(), 0))
    {
        // The new texture is made and handed to the camera before the old one is deleted, so a
        // failed creation leaves the old atlas in use and the camera isn't left with a deleted
        // target.
        RenderTexture* texture = CreateTexture(m_Texture->GetWidth(), m_Texture->GetHeight());
        if (texture != nullptr)
        {
            m_Camera->SetTargetTexture(texture);
            DeleteObject(m_Texture);
            m_Texture = texture;
            replaced = true;
        }
    }
    const Transform* cameraTransform = camera.GetGameObject().GetTransform();
    if (cameraTransform == nullptr)
        return replaced;
    const Vector3f euler = QuaternionToEuler(cameraTransform->GetRotation());
    if (m_Texture->IsCreated() && !ImposterNeedsRender(euler.x, euler.y, m_LastRotationX, m_LastRotationY))
        return replaced;
    m_LastRotationX = euler.x;
    m_LastRotationY = euler.y;
    Transform* transform = m_Camera->GetGameObject().GetTransform();
    if (transform == nullptr)
        return replaced;
    // Roll is dropped, so the trees stand upright in their strips even when the viewing camera is
    // tilted sideways.
    transform->SetLocalEulerAngles(Vector3f(euler.x * kRadiansToDegrees, euler.y * kRadiansToDegrees, 0.0f));
    // Read after the turn and before RenderPrototype moves the camera. TreeRenderer takes the
    // three axis columns from it, which those moves leave alone.
    m_CameraToWorld = m_Camera->GetCameraToWorldMatrix();

    RenderManager* manager = GetRenderManager();
    // The current camera and target are saved here and put back after the last strip, because this
    // runs inside another camera's cull.
    const int32_t previousCamera = manager != nullptr ? manager->GetCurrentCamera() : 0;
    RenderTexture* previousTarget = RenderTexture::GetActive();
    // This pass covers the whole texture and clears it once; the strips then render without
    // clearing, so the background is laid down in one go.
    m_Camera->SetNormalizedViewportRect(Rectf{0.0f, 0.0f, 1.0f, 1.0f});
    m_Camera->SetClearFlags(Camera::kSolidColor);
    m_Camera->ResetAspect();
    m_Camera->RenderOnDemand(false);
    for (size_t i = 0; i < m_Areas.size(); ++i)
        RenderPrototype(i);
    if (manager != nullptr)
        manager->SetCurrentCamera(previousCamera);
    RenderTexture::SetActive(previousTarget);
    ++m_RenderCount;
    return replaced;
}

void TreeImposterTexture::RenderPrototype(size_t index)
{
    const std::vector<TreeDatabase::Prototype>& prototypes = m_Database->GetRuntimePrototypes();
    // The areas date from construction, while the prototype list is read afresh and may have
    // become shorter.
    if (index >= prototypes.size())
        return;
    const TreeDatabase::Prototype& prototype = prototypes[index];
    const Vector4f& area = m_Areas[index];
    // A strip with no width stays as the clear left it.
    if (prototype.imposterMaterials.empty() || !(area.z > 0.0f))
        return;
    auto* mesh = dynamic_cast<Mesh*>(InstanceIDToObject(prototype.mesh.GetInstanceID()));
    if (mesh == nullptr)
        return;
    const float height = prototype.treeHeight, width = prototype.treeWidth;
    Transform& transform = *m_Camera->GetGameObject().GetTransform();
    const Vector3f axis = RotateVectorByQuat(transform.GetRotation(), Vector3f(0.0f, 0.0f, 1.0f));
    // Aims at the middle of the mesh's height (top 9 and height 10 give y 4) and backs off along
    // the view axis. The projection is orthographic, so the distance, 2 * (10 + 6) = 32 for a
    // width of 6, doesn't alter the tree's size in the strip.
    transform.SetPosition(Vector3f(0.0f, prototype.treeVisibleHeight - 0.5f * height, 0.0f) -
                          axis * (2.0f * (height + width)));
    m_Camera->SetClearFlags(Camera::kDontClear);
    m_Camera->SetNormalizedViewportRect(Rectf{area.x, area.y, area.z, area.w});
    m_Camera->SetAspect(std::min(prototype.treeAspectRatio, 1.0f));
    // Height 10 and width 6 give a half-height of 5 and, at aspect 0.6, a view 6 wide. A tree 12
    // wide and 8 high has its aspect cut to 1, so the width decides and the view is 12 by 12.
    m_Camera->SetOrthographicSize(0.5f * std::max(height, width));
    // The camera draws no objects of its own here; the DrawMeshNow calls below fill the strip.
    m_Camera->RenderOnDemand(true);

    static const FastPropertyName color = InternPropertyName("_Color");
    static const FastPropertyName halfOverCutoff = InternPropertyName("_HalfOverCutoff");
    static const FastPropertyName bend = InternPropertyName("_TerrainEngineBendTree");
    for (size_t j = 0; j < prototype.imposterMaterials.size(); ++j)
    {
        Material* material = prototype.imposterMaterials[j];
        if (material == nullptr)
            continue;
        if (j < prototype.materialColors.size())
            material->SetColor(color, prototype.materialColors[j]);
        if (j < prototype.inverseAlphaCutoff.size())
            material->SetFloat(halfOverCutoff, prototype.inverseAlphaCutoff[j]);
        // An identity bend draws the tree without wind, so the atlas doesn't freeze it in
        // mid-sway.
        material->SetMatrix(bend, Matrix4x4f::identity.GetPtr());
        const int32_t passes = material->GetPassCount();
        for (int32_t pass = 0; pass < passes; ++pass)
        {
            if (!PassAllowedByQuality(*material, pass))
                continue;
            // Material j draws sub-mesh j, and a pass that yields no channel map is passed over.
            const VertexChannelMap* channels = material->SetPass(pass);
            if (channels != nullptr)
                DrawMeshNow(*channels, *mesh, Vector3f(0.0f, 0.0f, 0.0f), Quaternionf::identity, int32_t(j));
        }
    }
}
