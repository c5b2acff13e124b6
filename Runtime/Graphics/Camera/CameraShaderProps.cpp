// The built-in shader values a camera puts on the device before it draws: its position and
// frames, its clip planes, the time, the projection and screen parameters and the grey of
// the colour space. Looked up by name once; written on every set-up.

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/PixelUtilities.h"
#include "Runtime/Graphics/Shaders/Assets/ActiveColorSpace.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
// Slots in the device's built-in tables: worldToCamera and cameraToWorld index the matrices, the
// other integers the vectors. The reflection matrix goes to the global property sheet instead, so
// its name is kept whole.
struct CameraShaderValues
{
    int32_t cameraPosition = 0;
    int32_t time = 0;
    int32_t sinTime = 0;
    int32_t cosTime = 0;
    int32_t piTime = 0;
    int32_t deltaTime = 0;
    int32_t projectionParams = 0;
    int32_t screenParams = 0;
    int32_t zBufferParams = 0;
    int32_t colorSpaceGrey = 0;
    int32_t worldToCamera = 0;
    int32_t cameraToWorld = 0;
    FastPropertyName reflection;
};

// The index within its built-in table; interning builds the tables on first use.
int32_t BuiltinIndex(const char* name)
{
    FastPropertyName property;
    property.Init(name);
    return property.GetBuiltinIndex();
}

const CameraShaderValues& Values()
{
    // A function-local static, so the names are looked up at the first call, when a device exists,
    // and not during static initialization.
    static const CameraShaderValues s_Values = []
    {
        CameraShaderValues values;
        values.cameraPosition = BuiltinIndex("_WorldSpaceCameraPos");
        values.time = BuiltinIndex("_Time");
        values.sinTime = BuiltinIndex("_SinTime");
        values.cosTime = BuiltinIndex("_CosTime");
        values.piTime = BuiltinIndex("_PiTime");
        values.deltaTime = BuiltinIndex("vexel_DeltaTime");
        values.projectionParams = BuiltinIndex("_ProjectionParams");
        values.screenParams = BuiltinIndex("_ScreenParams");
        values.zBufferParams = BuiltinIndex("_ZBufferParams");
        values.colorSpaceGrey = BuiltinIndex("vexel_ColorSpaceGrey");
        values.worldToCamera = BuiltinIndex("_WorldToCamera");
        values.cameraToWorld = BuiltinIndex("_CameraToWorld");
        values.reflection.Init("_Reflection");
        return values;
    }();
    return s_Values;
}

constexpr float kPi = 3.1415927f;
// 0.5 converted to linear: ((0.5 + 0.055) / 1.055) ^ 2.4.
constexpr float kLinearGreyBase = 0.5260663f;
} // namespace

// SetupRender calls this after the target, projection and view are set. Without a device nothing
// is written.
void Camera::SetCameraShaderProps()
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    const CameraShaderValues& names = Values();
    Vector4f* vectors = device->GetBuiltinParamValues().vectors;
    Matrix4x4f* matrices = device->GetBuiltinParamValues().matrices;

    const Transform* transform = GetGameObject().QueryComponent<Transform>();
    const Vector3f position = GetPosition();
    vectors[names.cameraPosition] = Vector4f(position, 0.0f);
    // Both matrices come from the transform without its scale, so their axes keep unit length, and
    // a view matrix set by hand on the camera does not show in them. Without a transform the slots
    // keep their previous values.
    if (transform != nullptr)
    {
        const Matrix4x4f cameraToWorld = transform->GetLocalToWorldMatrixNoScale();
        matrices[names.worldToCamera] = transform->GetWorldToLocalMatrixNoScale();
        matrices[names.cameraToWorld] = cameraToWorld;
        Matrix4x4f flipY = Matrix4x4f::identity;
        flipY.Get(1, 1) = -1.0f;
        // Multiplying by the flip on the right negates the camera's Y axis and leaves its position
        // alone.
        const Matrix4x4f reflection = cameraToWorld * flipY;
        if (ShaderKit::PropertySheet* global = ShaderKit::GetGlobalPropertySheet())
            global->SetValueArray(names.reflection, 16, reflection.GetPtr());
    }
    SetCameraWorldClipPlanes(*device);

    float t = 0.0f;
    // These defaults hold when there is no time manager; they equal the lower clamp bound below.
    float dt = 0.005f;
    float smoothDt = 0.005f;
    if (const auto* time = static_cast<const TimeManager*>(GetManagerPtrFromContext(kTimeManagerIndex)))
    {
        t = static_cast<float>(time->GetTimeSinceLevelLoad());
        // The clamp keeps the reciprocals written below between 5 and 200, so a frame time of zero
        // gives 200 and not infinity.
        dt = std::clamp(time->GetDeltaTime(), 0.005f, 0.2f);
        smoothDt = std::clamp(time->GetSmoothDeltaTime(), 0.005f, 0.2f);
    }
    // At t = 20 this is (1, 20, 40, 60).
    vectors[names.time] = Vector4f(t / 20.0f, t, t * 2.0f, t * 3.0f);
    vectors[names.sinTime] =
        Vector4f(std::sin(t / 8.0f), std::sin(t / 4.0f), std::sin(t / 2.0f), std::sin(t));
    vectors[names.cosTime] =
        Vector4f(std::cos(t / 8.0f), std::cos(t / 4.0f), std::cos(t / 2.0f), std::cos(t));
    // Each multiple of the time is wrapped below pi on its own: t = 4 gives about 0.858 in the
    // first term.
    vectors[names.piTime] = Vector4f(std::fmod(t, kPi), std::fmod(t * 2.0f, kPi), std::fmod(t * 3.0f, kPi),
                                     std::fmod(t * 4.0f, kPi));
    vectors[names.deltaTime] = Vector4f(dt, 1.0f / dt, smoothDt, 1.0f / smoothDt);

    const float n = GetProjectionNear();
    const float f = GetProjectionFar();
    // The sign in x tells shaders whether the device is drawing with a flipped projection.
    vectors[names.projectionParams] = Vector4f(device->GetInvertProjection() ? -1.0f : 1.0f, n, f, 1.0f / f);
    const Rectf viewport = GetScreenViewportRect(true);
    // The last two terms are one plus the size of a pixel: a width of 800 gives 1.00125 in z.
    vectors[names.screenParams] = Vector4f(viewport.width, viewport.height, 1.0f + 1.0f / viewport.width,
                                           1.0f + 1.0f / viewport.height);
    // The first and third terms in double precision.
    const double farOverNear = static_cast<double>(f) / n;
    const float farOverNearF = f / n;
    // With n = 1 and f = 100 this is (-99, 100, -0.99, 1). For a depth d running from 0 at the
    // near plane to 1 at the far one, 1 / (x * d + y) is then 0.01 at the near plane and 1 at the
    // far plane, the distance as a fraction of f. The z and w terms are the same pair divided by
    // f, which gives the distance itself.
    vectors[names.zBufferParams] = Vector4f(static_cast<float>(1.0 - farOverNear), farOverNearF,
                                            static_cast<float>((1.0 - farOverNear) / f), farOverNearF / f);
    // About 0.214 in linear space, the same middle grey that 0.5 is in gamma space. Alpha stays
    // 0.5 in both.
    const float grey = IsLinearProject() ? std::pow(kLinearGreyBase, 2.4f) : 0.5f;
    vectors[names.colorSpaceGrey] = Vector4f(grey, grey, grey, 0.5f);
}
