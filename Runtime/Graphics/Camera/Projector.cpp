/*
 * Draws the meshes a camera sees a second time with the projector's material, as if cast from the
 * projector's position. AddToManager registers it under a render queue, and RenderRenderable then
 * does the work for a camera: it derives the matrices, drops renderers outside the projector's
 * volume or on ignored layers, and draws the rest pass by pass. CheckConsistency adjusts the
 * serialized settings that these matrices are built from.
 */
#include "Runtime/Graphics/Camera/Projector.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Geometry/Intersection.h"
#include "Runtime/Core/Geometry/Plane.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/CameraProjection.h"
#include "Runtime/Graphics/Camera/VisibleNode.h"
#include "Runtime/Graphics/Scene/BaseRenderer.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/RuntimeShader.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Graphics/Shaders/BuiltinPropertyNames.h"
#include "Runtime/Graphics/Shaders/BuiltinShaderParamValues.h"
#include "Runtime/Serialize/TransferNameConversions.h"

IMPLEMENT_OBJECT_SERIALIZE(Projector)

namespace
{
constexpr float kMinimumPlaneGap = 0.01f;
constexpr float kMinimumMagnitude = 1e-8f;
// The built-in matrices a projector pass reads.
constexpr int32_t kProjectorMatrix = 10;
constexpr int32_t kProjectorDistanceMatrix = 11;
constexpr int32_t kProjectorClipMatrix = 12;

// Off zero, keeping the sign; negative zero counts as positive.
float AwayFromZero(float value)
{
    // NaN fails both comparisons and so becomes the positive minimum; -1e-9 becomes -1e-8.
    if (std::fabs(value) >= kMinimumMagnitude)
        return value;
    return value < 0.0f ? -kMinimumMagnitude : kMinimumMagnitude;
}

Matrix4x4f Scale(float x, float y, float z)
{
    Matrix4x4f matrix;
    matrix.SetScale(Vector3f(x, y, z));
    return matrix;
}

Matrix4x4f Translation(float x, float y, float z)
{
    Matrix4x4f matrix;
    matrix.SetTranslate(Vector3f(x, y, z));
    return matrix;
}

// The identity with its first row reading the z coordinate.
Matrix4x4f DepthToX()
{
    Matrix4x4f matrix = Matrix4x4f::identity;
    matrix.Get(0, 0) = 0.0f;
    matrix.Get(0, 2) = 1.0f;
    return matrix;
}

template <class T> T* Resolve(int32_t instanceID, int32_t classID)
{
    Object* object = InstanceIDToObject(instanceID);
    // The ID may name an object of another class, so the class check has to come before the
    // static_cast; a mismatch gives null, like a missing object.
    return object != nullptr && IsDerivedFromClassID(object->GetClassID(), classID) ? static_cast<T*>(object)
                                                                                    : nullptr;
}

// The slot's own material opts its sub-mesh out with "IGNOREPROJECTOR" "true".
bool SlotIgnoresProjectors(const BaseRenderer& renderer, int32_t slot)
{
    const Material* material = Resolve<Material>(renderer.GetMaterial(slot), ClassID::Material);
    const Shader* shader =
        material != nullptr ? Resolve<Shader>(material->GetShaderReference().GetInstanceID(), ClassID::Shader)
                            : nullptr;
    const ShaderKit::RuntimeShader* form = shader != nullptr ? shader->GetParsedForm() : nullptr;
    // A missing material, shader or parsed form counts as no opt-out, so the slot is still drawn.
    return form != nullptr && form->GetIgnoreProjector();
}
} // namespace

Projector::~Projector()
{
    // A projector that was never added, or was already removed, does not touch the manager here.
    if (m_Registered)
        if (RenderManager* manager = GetRenderManager())
            manager->RemoveCameraRenderable(*this);
}

void Projector::InitializeClass()
{
    RegisterRenamedField("Projector", "m_IsOrthoGraphic", "m_Orthographic");
    RegisterRenamedField("Projector", "m_OrthoGraphicSize", "m_OrthographicSize");
}

void Projector::Reset()
{
    Behaviour::Reset();
    // These defaults already meet the limits in CheckConsistency. The registration is left as it
    // is.
    m_NearClipPlane = 0.1f;
    m_FarClipPlane = 100.0f;
    m_FieldOfView = 60.0f;
    m_AspectRatio = 1.0f;
    m_Orthographic = false;
    m_OrthographicSize = 10.0f;
    m_Material = PPtr<Material>();
    m_IgnoreLayers.bits = 0;
}

void Projector::CheckConsistency()
{
    Behaviour::CheckConsistency();
    if (m_Orthographic)
    {
        // An orthographic volume may have negative planes or far below near, so only the gap is
        // widened, on the side where far already lies: near 5 and far 4.995 give far 4.99.
        if (std::fabs(m_FarClipPlane - m_NearClipPlane) < kMinimumPlaneGap)
            m_FarClipPlane = m_FarClipPlane < m_NearClipPlane ? m_NearClipPlane - kMinimumPlaneGap
                                                              : m_NearClipPlane + kMinimumPlaneGap;
    }
    else
    {
        // A perspective volume needs 0 < near < far. Near is fixed first because far is measured
        // from it: near -1 and far 0 become 0.01 and 0.02.
        m_NearClipPlane = std::max(m_NearClipPlane, kMinimumPlaneGap);
        m_FarClipPlane = std::max(m_FarClipPlane, m_NearClipPlane + kMinimumPlaneGap);
    }
    m_FieldOfView = AwayFromZero(m_FieldOfView);
    m_AspectRatio = AwayFromZero(m_AspectRatio);
    m_OrthographicSize = AwayFromZero(m_OrthographicSize);
}

int32_t Projector::GetRenderQueue() const
{
    const Material* material = Resolve<Material>(m_Material.GetInstanceID(), ClassID::Material);
    if (material == nullptr)
        return kAfterOpaqueQueue;
    const int32_t queue = material->GetRenderQueue();
    // A material left on the default geometry queue is moved as well; other queues are kept.
    return queue == kDefaultGeometryQueue ? kAfterOpaqueQueue : queue;
}

void Projector::AddToManager()
{
    RenderManager* manager = GetRenderManager();
    if (manager == nullptr)
        return;
    // Removing first keeps a repeated call from registering the projector twice. The queue is read
    // only here, so a material with another queue takes effect at the next call.
    manager->RemoveCameraRenderable(*this);
    manager->AddCameraRenderable(*this, GetRenderQueue());
    m_Registered = true;
}

void Projector::RemoveFromManager()
{
    if (RenderManager* manager = GetRenderManager())
        manager->RemoveCameraRenderable(*this);
    m_Registered = false;
}

Matrix4x4f Projector::GetProjectionMatrix() const
{
    Matrix4x4f projection;
    // The orthographic size is half the height: size 10 with aspect 2 spans -20 to 20 in x and -10
    // to 10 in y.
    if (m_Orthographic)
        projection.SetOrtho(-m_OrthographicSize * m_AspectRatio, m_OrthographicSize * m_AspectRatio,
                            -m_OrthographicSize, m_OrthographicSize, m_NearClipPlane, m_FarClipPlane);
    else
        projection.SetPerspective(m_FieldOfView, m_AspectRatio, m_NearClipPlane, m_FarClipPlane);
    return projection;
}

Projector::Matrices Projector::ComputeMatrices() const
{
    const Matrix4x4f projection = GetProjectionMatrix();
    const Matrix4x4f worldToLocal = GetGameObject().GetTransform()->GetWorldToLocalMatrixNoScale();
    const Matrix4x4f flipZ = Scale(1.0f, 1.0f, -1.0f);
    const float far = m_FarClipPlane;
    const float near = m_NearClipPlane;
    Matrices matrices;
    // Read from right to left. Halving x and y before the projection and adding 0.5 after it maps
    // -1..1 to 0..1; the translation is multiplied by w, so this also holds after a perspective
    // divide. With orthographic size 10 and aspect 1, local x 10 becomes 5, then 0.5, then 1.
    // flipZ turns the projector's positive local z into the negative z the projection looks along.
    matrices.textureMatrix =
        Translation(0.5f, 0.5f, 0.0f) * projection * flipZ * Scale(0.5f, 0.5f, 1.0f) * worldToLocal;
    // x becomes depth / far: with far 100, a point at depth 25 gives 0.25.
    matrices.distanceMatrix = DepthToX() * Scale(1.0f / far, 1.0f / far, 1.0f / far) * worldToLocal;
    // x becomes (depth - near) / (far - near), 0 at the near plane and 1 at the far plane. Near
    // must be subtracted before the scaling.
    const float range = 1.0f / (far - near);
    matrices.clipDistanceMatrix =
        DepthToX() * Scale(range, range, range) * Translation(-near, -near, -near) * worldToLocal;
    // Has no texture offset or halving, since it serves to extract the culling planes.
    matrices.clipMatrix = projection * flipZ * worldToLocal;
    return matrices;
}

void Projector::RenderRenderable(const RenderableContext& context)
{
    const Camera& camera = context.camera;
    Material* material = Resolve<Material>(m_Material.GetInstanceID(), ClassID::Material);
    GfxDevice* device = GetGfxDevice();
    if (material == nullptr || device == nullptr || context.replacementShader != 0 ||
        (camera.GetCullingMask() & (1u << (GetGameObject().GetLayer() & 31))) == 0)
        return;
    const Matrix4x4f savedView = device->GetViewMatrix();
    const Matrix4x4f savedWorld = device->GetWorldMatrix();
    const Matrices matrices = ComputeMatrices();
    Plane planes[kPlaneCount];
    // clipMatrix takes world points, so the planes are in world space and can be tested against
    // the nodes' world boxes.
    ExtractProjectionPlanes(matrices.clipMatrix, planes);
    const int32_t passes = material->GetPassCount();
    BuiltinShaderParamValues& builtins = GetBuiltinParamValues();
    for (const VisibleNode& node : context.visibleNodes)
    {
        BaseRenderer& renderer = *node.renderer;
        const int32_t layer = renderer.GetLayer();
        if (!IntersectAABBFrustum(node.worldAABB, planes) ||
            (layer >= 0 && layer < 32 && (m_IgnoreLayers.bits & (1u << layer)) != 0))
            continue;
        // The result is dropped; the call is made to refresh a stale transform before
        // GetTransformInfo reads it.
        if (renderer.IsTransformDirty())
            renderer.GetWorldAABB();
        const TransformInfo& info = renderer.GetTransformInfo();
        // These take object-space vertices straight to projector space, so they are rebuilt for
        // each renderer, before its passes are set.
        builtins.matrices[kProjectorMatrix] = matrices.textureMatrix * info.worldMatrix;
        builtins.matrices[kProjectorDistanceMatrix] = matrices.distanceMatrix * info.worldMatrix;
        builtins.matrices[kProjectorClipMatrix] = matrices.clipDistanceMatrix * info.worldMatrix;
        ApplyObjectMatrix(info.worldMatrix, info.transformType);
        const int32_t slots = renderer.GetMaterialCount();
        for (int32_t pass = 0; pass < passes; ++pass)
        {
            const VertexChannelMap* channels = material->SetPass(pass);
            if (channels == nullptr)
                continue;
            // Each sub-mesh is drawn with the projector's pass; the slot's own material is only
            // asked whether it opts out. Two passes over three slots make up to six draws.
            for (int32_t slot = 0; slot < slots; ++slot)
                if (!SlotIgnoresProjectors(renderer, slot))
                    renderer.Render(renderer.GetSubsetIndex(slot), *channels);
        }
    }
    // ApplyObjectMatrix ran for each drawn renderer, so the matrices saved before the loop are put
    // back for whatever draws next.
    device->SetViewMatrix(savedView);
    device->SetWorldMatrix(savedWorld);
}
