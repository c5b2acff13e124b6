#include "Scripts/UIKit/Tests/UIKitTesting.h"

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "Runtime/Core/Interfaces/IPhysics2D.h"
#include "Runtime/Core/Interfaces/IRaycast.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Named/NamedClasses.h"
#include "Runtime/Core/Objects/Named/TagsAndLayers.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneTestClasses.h"
#include "Runtime/Core/Objects/Testing/TestObject.h"
#include "Runtime/Core/Testing/ManualClock.h"
#include "Runtime/Core/Testing/OneTestPerProcess.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Camera/GraphicsClasses.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Camera/Testing/CameraDrawingScene.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Graphics/Scene/GraphicsSceneClasses.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Textures/ScreenManager.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingLayout.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Testing/ScriptFramePump.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Platform/Device/TouchInput.h"
#include "Runtime/Platform/DeviceSettings.h"
#include "Runtime/Platform/PreferenceStore.h"
#include "Runtime/Platform/SystemCopyBuffer.h"
#include "Runtime/Platform/Web/WWWConnection.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"
#include "Runtime/Scripting/IMGUIBindings/IMGUIBindings.h"
#include "Runtime/Scripting/PlayerBindings/PlayerBindings.h"
#include "Runtime/Scripting/ScriptClasses/ScriptClasses.h"

namespace
{
constexpr const char* kFixtureNamespace = "UIKitTests";

// The clock the time manager follows, with the documents folder behind the persistent data
// path.
class KitPlatform final : public ManualClock
{
public:
    explicit KitPlatform(std::string documents) : m_Documents(std::move(documents)) {}
    core::string GetDocumentsFolderPath() override { return core::string(m_Documents.c_str()); }

private:
    std::string m_Documents;
};

struct KitEnvironment
{
    TemporaryFolder documents{"vexel-uikit-documents"};
    TemporaryFolder preferences{"vexel-uikit-preferences"};
    KitPlatform platform{documents.Path()};
    FilePreferenceStore store{preferences.Path()};

    KitEnvironment() { SetPreferenceStore(&store); }
    ~KitEnvironment() { SetPreferenceStore(nullptr); }
};

// Made at the start, kept until the process ends (one test per process), when its folders go.
std::unique_ptr<KitEnvironment> g_Environment;

int32_t IDOf(ScriptingObjectPtr self)
{
    return ScriptingObjectGetInstanceID(self);
}

template <class T> void Read(const std::map<int32_t, T>& values, ScriptingObjectPtr self, T* value)
{
    auto found = values.find(IDOf(self));
    *value = found != values.end() ? found->second : T();
}

const ScriptingClassCalls kApplication("VexelEngine.Application");
const ScriptingClassCalls kScreen("VexelEngine.Screen");
const ScriptingClassCalls kCollider("VexelEngine.Collider");
const ScriptingClassCalls kCollider2D("VexelEngine.Collider2D");
const ScriptingClassCalls kBoxCollider("VexelEngine.BoxCollider");
const ScriptingClassCalls kBoxCollider2D("VexelEngine.BoxCollider2D");
const ScriptingClassCalls kAudioSource("VexelEngine.AudioSource");
const ScriptingClassCalls kRigidbody("VexelEngine.Rigidbody");
const ScriptingClassCalls kGUIUtility("VexelEngine.GUIUtility");
const ScriptingClassCalls kFont("VexelEngine.Font");
const ScriptingClassCalls kTexture("VexelEngine.Texture");
const ScriptingClassCalls kQualitySettings("VexelEngine.QualitySettings");
const ScriptingClassCalls kGUILayout("VexelEngine.GUILayout");
const ScriptingClassCalls kDebug("VexelEngine.Debug");
const ScriptingClassCalls kAnimation("VexelEngine.Animation");
const ScriptingClassCalls kAnimationState("VexelEngine.AnimationState");
const ScriptingClassCalls kAnimator("VexelEngine.Animator");
const ScriptingClassCalls kFrames("UIKitTests.Frames");
const ScriptingClassCalls kNative("UIKitTests.Native");

// VexelEngine.CharacterInfo as the script runtime lays it out; the stand-in writes it member
// by member.
struct ScriptCharacterInfo
{
    int32_t index;
    float uv[4];
    float vert[4];
    float width;
    int32_t size;
    int32_t style;
    bool flipped;
};

bool StandInCharacterInfo(uint16_t ch, ScriptCharacterInfo* info, int32_t size, int32_t style)
{
    const auto& characters = GetKitStandIns().characters;
    auto found = characters.find(ch);
    *info = ScriptCharacterInfo();
    if (found == characters.end())
        return false;
    info->index = ch;
    for (int i = 0; i < 4; ++i)
    {
        info->uv[i] = found->second.uv[i];
        info->vert[i] = found->second.vert[i];
    }
    info->width = found->second.width;
    info->size = size;
    info->style = style;
    info->flipped = found->second.flipped;
    return true;
}

// The stand-in state behind a managed VexelEngine.AnimationState: its first field.
KitStandIns::ClipState& ClipStateOf(ScriptingObjectPtr self)
{
    return **reinterpret_cast<KitStandIns::ClipState**>(reinterpret_cast<char*>(self) +
                                                        g_ScriptingLayout.objectHeaderSize);
}

ScriptingObjectPtr NewClipStateObject(KitStandIns::ClipState* state)
{
    ScriptingObjectPtr object = NewScriptingObject(GetEngineScriptingClass("AnimationState"));
    *reinterpret_cast<KitStandIns::ClipState**>(reinterpret_cast<char*>(object) +
                                                g_ScriptingLayout.objectHeaderSize) = state;
    return object;
}

// Starts the state of the index, stopping and rewinding the others; false without one.
MonoBoolean PlayClipState(ScriptingObjectPtr self, int32_t index)
{
    auto& states = GetKitStandIns().clipPlayers[IDOf(self)].states;
    if (index < 0 || static_cast<size_t>(index) >= states.size())
        return false;
    for (size_t i = 0; i < states.size(); ++i)
    {
        if (static_cast<int32_t>(i) == index)
            continue;
        states[i]->playing = false;
        states[i]->time = 0.0f;
    }
    states[static_cast<size_t>(index)]->playing = true;
    return true;
}

int32_t FindClipState(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    const std::string wanted = ScriptingStringToStd(name).c_str();
    const auto& states = GetKitStandIns().clipPlayers[IDOf(self)].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i]->name == wanted)
            return static_cast<int32_t>(i);
    return -1;
}

// VexelEngine.AnimatorStateInfo as the script runtime lays it out.
struct ScriptAnimatorStateInfo
{
    int32_t name;
    int32_t path;
    int32_t fullPath;
    float normalizedTime;
    float length;
    int32_t tag;
    int32_t loop;
};

// The 2D point queries the event camera makes: a collider answers when its area holds the
// point and the mask holds its layer, in the order the areas were given (the depth range is
// not looked at).
//
// The 3D ray query answers the first collider on a layer of the mask whose area holds the
// ray's origin and whose distance is within reach: at the origin's x and y on the z = 0
// plane, normal (0, 0, −1), face 7, texture coordinate (0.25, 0.75), with the area's distance.
class KitOverlapWorld final : public IPhysics2D, public IRaycast
{
public:
    struct RayArea
    {
        int32_t collider;
        int32_t layer;
        float x0, y0, x1, y1;
        float distance;
    };
    std::vector<RayArea> rayAreas;

    bool Raycast(const Ray& ray, float maxDistance, int32_t layerMask, RaycastHitRecord& hit) override
    {
        const Vector3f origin = ray.origin;
        for (const RayArea& area : rayAreas)
        {
            if (((layerMask >> (area.layer & 31)) & 1) == 0 || area.distance > maxDistance ||
                origin.x < area.x0 || origin.x >= area.x1 || origin.y < area.y0 || origin.y >= area.y1)
                continue;
            hit.point = Vector3f(origin.x, origin.y, 0.0f);
            hit.normal = Vector3f(0.0f, 0.0f, -1.0f);
            hit.colliderInstanceID = area.collider;
            hit.bodyInstanceID = area.collider;
            hit.faceIndex = 7;
            hit.distance = area.distance;
            hit.uv = Vector2f(0.25f, 0.75f);
            return true;
        }
        return false;
    }
    int32_t IntersectSegments(const dynamic_array<RaycastSegment>&, RaycastSegmentHit*, int32_t,
                              bool) override
    {
        return 0;
    }

    struct Area
    {
        int32_t collider;
        int32_t layer;
        float x0, y0, x1, y1;
    };
    std::vector<Area> areas;
    // Point queries answered so far.
    int32_t queries = 0;

    ScriptingObject* ConvertCollision2DToScripting(void*) override { return nullptr; }
    int32_t GetRayIntersection(const Ray&, float, int32_t, RaycastHit2DRecord*, int32_t) override
    {
        return 0;
    }
    Object* OverlapPoint(const Vector2f& point, int32_t layerMask, float minDepth, float maxDepth) override
    {
        dynamic_array<Object*> found(kMemTempAlloc);
        return OverlapPointAll(point, layerMask, minDepth, maxDepth, found) > 0 ? found[0] : nullptr;
    }
    int32_t OverlapPointAll(const Vector2f& point, int32_t layerMask, float, float,
                            dynamic_array<Object*>& colliders) override
    {
        ++queries;
        colliders.clear();
        for (const Area& area : areas)
        {
            Object* collider = InstanceIDToObject(area.collider);
            if (collider != nullptr && ((layerMask >> (area.layer & 31)) & 1) != 0 && point.x >= area.x0 &&
                point.x < area.x1 && point.y >= area.y0 && point.y < area.y1)
                colliders.push_back(collider);
        }
        return static_cast<int32_t>(colliders.size());
    }
};

KitOverlapWorld& GetKitOverlapWorld()
{
    static KitOverlapWorld world;
    return world;
}

// The touches of the next frame, as the fixtures push them; each frame's list is emptied
// after it ran. No acceleration samples.
class KitTouches final : public TouchInput
{
public:
    std::vector<Touch> touches;

    int32_t GetTouchCount() const override { return static_cast<int32_t>(touches.size()); }
    bool GetTouch(int32_t index, Touch& touch) const override
    {
        if (index < 0 || index >= GetTouchCount())
            return false;
        touch = touches[static_cast<size_t>(index)];
        return true;
    }
    int32_t GetAccelerationCount() const override { return 0; }
    bool GetAcceleration(int32_t, AccelerationSample&) const override { return false; }
    Vector3f GetLastAcceleration() const override { return Vector3f(0.0f, 0.0f, 0.0f); }
};

KitTouches& GetKitTouches()
{
    static KitTouches touches;
    return touches;
}

// Added after the core bindings, so that its platform body is the one registered.
const ScriptingInternalCall kStandInCalls[] = {
    kApplication.Call("get_platform", [] { return GetKitStandIns().platform; }),
    kScreen.Call("get_width", [] { return GetKitStandIns().screenWidth; }),
    kScreen.Call("get_height", [] { return GetKitStandIns().screenHeight; }),
    kScreen.Call("get_dpi", [] { return GetKitStandIns().dpi; }),
    kCollider.Call("get_isTrigger",
                   [](ScriptingObjectPtr self) -> MonoBoolean
                   { return GetKitStandIns().triggers[IDOf(self)]; }),
    kCollider.Call("set_isTrigger", [](ScriptingObjectPtr self, MonoBoolean value)
                   { GetKitStandIns().triggers[IDOf(self)] = value != 0; }),
    kCollider2D.Call("get_isTrigger",
                     [](ScriptingObjectPtr self) -> MonoBoolean
                     { return GetKitStandIns().triggers[IDOf(self)]; }),
    kCollider2D.Call("set_isTrigger", [](ScriptingObjectPtr self, MonoBoolean value)
                     { GetKitStandIns().triggers[IDOf(self)] = value != 0; }),
    kBoxCollider.Call("INTERNAL_get_center", [](ScriptingObjectPtr self, Vector3f* value)
                      { Read(GetKitStandIns().boxCenters, self, value); }),
    kBoxCollider.Call("INTERNAL_set_center", [](ScriptingObjectPtr self, const Vector3f* value)
                      { GetKitStandIns().boxCenters[IDOf(self)] = *value; }),
    kBoxCollider.Call("INTERNAL_get_size", [](ScriptingObjectPtr self, Vector3f* value)
                      { Read(GetKitStandIns().boxSizes, self, value); }),
    kBoxCollider.Call("INTERNAL_set_size", [](ScriptingObjectPtr self, const Vector3f* value)
                      { GetKitStandIns().boxSizes[IDOf(self)] = *value; }),
    kBoxCollider2D.Call("INTERNAL_get_center", [](ScriptingObjectPtr self, Vector2f* value)
                        { Read(GetKitStandIns().box2DCenters, self, value); }),
    kBoxCollider2D.Call("INTERNAL_set_center", [](ScriptingObjectPtr self, const Vector2f* value)
                        { GetKitStandIns().box2DCenters[IDOf(self)] = *value; }),
    kBoxCollider2D.Call("INTERNAL_get_size", [](ScriptingObjectPtr self, Vector2f* value)
                        { Read(GetKitStandIns().box2DSizes, self, value); }),
    kBoxCollider2D.Call("INTERNAL_set_size", [](ScriptingObjectPtr self, const Vector2f* value)
                        { GetKitStandIns().box2DSizes[IDOf(self)] = *value; }),
    kRigidbody.Call("get_isKinematic",
                    [](ScriptingObjectPtr self) -> MonoBoolean
                    {
                        auto found = GetKitStandIns().kinematic.find(IDOf(self));
                        return found != GetKitStandIns().kinematic.end() && found->second;
                    }),
    kRigidbody.Call("set_isKinematic", [](ScriptingObjectPtr self, MonoBoolean value)
                    { GetKitStandIns().kinematic[IDOf(self)] = value != 0; }),
    kRigidbody.Call("get_useGravity",
                    [](ScriptingObjectPtr self) -> MonoBoolean
                    {
                        auto found = GetKitStandIns().gravity.find(IDOf(self));
                        return found == GetKitStandIns().gravity.end() || found->second;
                    }),
    kRigidbody.Call("set_useGravity", [](ScriptingObjectPtr self, MonoBoolean value)
                    { GetKitStandIns().gravity[IDOf(self)] = value != 0; }),
    kAudioSource.Call("get_pitch",
                      [](ScriptingObjectPtr self) { return GetKitStandIns().pitches[IDOf(self)]; }),
    kAudioSource.Call("set_pitch", [](ScriptingObjectPtr self, float value)
                      { GetKitStandIns().pitches[IDOf(self)] = value; }),
    kAudioSource.Call("get_volume",
                      [](ScriptingObjectPtr self)
                      {
                          auto found = GetKitStandIns().volumes.find(IDOf(self));
                          return found != GetKitStandIns().volumes.end() ? found->second : 1.0f;
                      }),
    kAudioSource.Call("set_volume", [](ScriptingObjectPtr self, float value)
                      { GetKitStandIns().volumes[IDOf(self)] = value; }),
    kAudioSource.Call(
        "PlayOneShot",
        [](ScriptingObjectPtr self, ScriptingObjectPtr clip, float volumeScale) {
            GetKitStandIns().oneShots.push_back({IDOf(self), clip != nullptr ? IDOf(clip) : 0, volumeScale});
        }),
    kApplication.Call("get_isPlaying",
                      []
                      {
                          const int32_t playing = GetKitStandIns().playing;
                          return static_cast<MonoBoolean>(playing < 0 ? IsPlayerRunning() : playing != 0);
                      }),
    kNative.Call("SetPlaying", [](int32_t playing) { GetKitStandIns().playing = playing; }),
    kAnimation.Call("get_isPlaying",
                    [](ScriptingObjectPtr self) -> MonoBoolean
                    {
                        for (const auto& state : GetKitStandIns().clipPlayers[IDOf(self)].states)
                            if (state->playing)
                                return true;
                        return false;
                    }),
    kAnimation.Call("IsPlaying",
                    [](ScriptingObjectPtr self, ScriptingStringPtr name) -> MonoBoolean
                    {
                        const int32_t index = FindClipState(self, name);
                        return index >= 0 &&
                               GetKitStandIns().clipPlayers[IDOf(self)].states[static_cast<size_t>(index)]->playing;
                    }),
    kAnimation.Call("Play", [](ScriptingObjectPtr self, ScriptingStringPtr name, int32_t)
                    { return PlayClipState(self, FindClipState(self, name)); }),
    kAnimation.Call("PlayDefaultAnimation", [](ScriptingObjectPtr self, int32_t) { return PlayClipState(self, 0); }),
    kAnimation.Call("INTERNAL_CALL_Sample",
                    [](ScriptingObjectPtr self) { ++GetKitStandIns().clipPlayers[IDOf(self)].samples; }),
    kAnimation.Call("GetStateCount", [](ScriptingObjectPtr self)
                    { return static_cast<int32_t>(GetKitStandIns().clipPlayers[IDOf(self)].states.size()); }),
    kAnimation.Call("GetStateAtIndex",
                    [](ScriptingObjectPtr self, int32_t index)
                    {
                        auto& states = GetKitStandIns().clipPlayers[IDOf(self)].states;
                        return NewClipStateObject(states.at(static_cast<size_t>(index)).get());
                    }),
    kAnimationState.Call("get_name", [](ScriptingObjectPtr self)
                         { return NewScriptingStringFromStd(core::string(ClipStateOf(self).name.c_str())); }),
    kAnimationState.Call("get_time", [](ScriptingObjectPtr self) { return ClipStateOf(self).time; }),
    kAnimationState.Call("set_time", [](ScriptingObjectPtr self, float value) { ClipStateOf(self).time = value; }),
    kAnimationState.Call("get_length", [](ScriptingObjectPtr self) { return ClipStateOf(self).length; }),
    kAnimationState.Call("get_speed", [](ScriptingObjectPtr self) { return ClipStateOf(self).speed; }),
    kAnimationState.Call("set_speed", [](ScriptingObjectPtr self, float value) { ClipStateOf(self).speed = value; }),
    kAnimator.Call("Play",
                   [](ScriptingObjectPtr self, ScriptingStringPtr name, int32_t, float normalizedTime)
                   {
                       KitStandIns::StateMachine& machine = GetKitStandIns().stateMachines[IDOf(self)];
                       machine.state = ScriptingStringToStd(name).c_str();
                       if (std::isfinite(normalizedTime))
                           machine.normalizedTime = normalizedTime;
                       ++machine.plays;
                   }),
    kAnimator.Call("Update",
                   [](ScriptingObjectPtr self, float deltaTime)
                   {
                       KitStandIns::StateMachine& machine = GetKitStandIns().stateMachines[IDOf(self)];
                       machine.normalizedTime += deltaTime * machine.speed / machine.length;
                   }),
    kAnimator.Call("INTERNAL_GetCurrentAnimatorStateInfo",
                   [](ScriptingObjectPtr self, int32_t, ScriptAnimatorStateInfo* info)
                   {
                       const KitStandIns::StateMachine& machine = GetKitStandIns().stateMachines[IDOf(self)];
                       *info = ScriptAnimatorStateInfo();
                       info->normalizedTime = machine.normalizedTime;
                       info->length = machine.length;
                   }),
    kNative.Call("AddClipState",
                 [](ScriptingObjectPtr animation, ScriptingStringPtr name, float length, float speed)
                 {
                     auto state = std::make_unique<KitStandIns::ClipState>();
                     state->name = ScriptingStringToStd(name).c_str();
                     state->length = length;
                     state->speed = speed;
                     GetKitStandIns().clipPlayers[IDOf(animation)].states.push_back(std::move(state));
                 }),
    kAnimation.Call("CrossFade", [](ScriptingObjectPtr self, ScriptingStringPtr name, float, int32_t)
                    { GetKitStandIns().clipPlayers[IDOf(self)].crossFades.push_back(ScriptingStringToStd(name).c_str()); }),
    kAnimationState.Call("get_layer", [](ScriptingObjectPtr self) { return ClipStateOf(self).layer; }),
    kAnimationState.Call("set_layer", [](ScriptingObjectPtr self, int32_t value) { ClipStateOf(self).layer = value; }),
    kNative.Call("CrossFadeCount", [](ScriptingObjectPtr animation)
                 { return static_cast<int32_t>(GetKitStandIns().clipPlayers[IDOf(animation)].crossFades.size()); }),
    kNative.Call("CrossFadeName",
                 [](ScriptingObjectPtr animation, int32_t index)
                 {
                     const auto& names = GetKitStandIns().clipPlayers[IDOf(animation)].crossFades;
                     return NewScriptingStringFromStd(core::string(names.at(static_cast<size_t>(index)).c_str()));
                 }),
    kRigidbody.Call("INTERNAL_get_rotation",
                    [](ScriptingObjectPtr self, Quaternionf* value)
                    {
                        auto found = GetKitStandIns().bodyRotations.find(IDOf(self));
                        *value = found != GetKitStandIns().bodyRotations.end() ? found->second : Quaternionf::identity;
                    }),
    kRigidbody.Call("INTERNAL_set_rotation", [](ScriptingObjectPtr self, const Quaternionf* value)
                    { GetKitStandIns().bodyRotations[IDOf(self)] = *value; }),
    kRigidbody.Call("INTERNAL_CALL_MoveRotation", [](ScriptingObjectPtr body, const Quaternionf* value)
                    { GetKitStandIns().rotationMoves[IDOf(body)].push_back(*value); }),
    kNative.Call("RotationMoveCount", [](ScriptingObjectPtr body)
                 { return static_cast<int32_t>(GetKitStandIns().rotationMoves[IDOf(body)].size()); }),
    kNative.Call("LastRotationMove",
                 [](ScriptingObjectPtr body, Quaternionf* value)
                 {
                     const auto& moves = GetKitStandIns().rotationMoves[IDOf(body)];
                     *value = moves.empty() ? Quaternionf::identity : moves.back();
                 }),
    kNative.Call("PumpDownloads", [](int32_t milliseconds) -> MonoBoolean { return PumpWWWConnections(milliseconds); }),
    kNative.Call("ClipSamples", [](ScriptingObjectPtr animation)
                 { return GetKitStandIns().clipPlayers[IDOf(animation)].samples; }),
    kNative.Call("StateMachinePlays", [](ScriptingObjectPtr animator)
                 { return GetKitStandIns().stateMachines[IDOf(animator)].plays; }),
    kNative.Call("SetStateMachineSpeed", [](ScriptingObjectPtr animator, float speed)
                 { GetKitStandIns().stateMachines[IDOf(animator)].speed = speed; }),
    kGUILayout.Call("DoLabel", [](ScriptingStringPtr text, ScriptingArrayPtr)
                    { GetKitStandIns().guiLabels.push_back(ScriptingStringToStd(text).c_str()); }),
    kDebug.Call("INTERNAL_CALL_DrawLine",
                [](const Vector3f& start, const Vector3f& end, const ColorRGBAf& color, float duration, bool depthTest)
                {
                    GetKitStandIns().debugLines.push_back({start.x, start.y, start.z, end.x, end.y, end.z, color.r,
                                                           color.g, color.b, color.a, duration,
                                                           depthTest ? 1.0f : 0.0f});
                }),
    kNative.Call("GUILabelCount", [] { return static_cast<int32_t>(GetKitStandIns().guiLabels.size()); }),
    kNative.Call("GUILabel", [](int32_t index)
                 { return NewScriptingStringFromStd(core::string(GetKitStandIns().guiLabels.at(static_cast<size_t>(index)).c_str())); }),
    kNative.Call("DebugLineCount", [] { return static_cast<int32_t>(GetKitStandIns().debugLines.size()); }),
    kNative.Call("DebugLineValue", [](int32_t line, int32_t value)
                 { return GetKitStandIns().debugLines.at(static_cast<size_t>(line)).at(static_cast<size_t>(value)); }),
    kGUIUtility.Call("get_systemCopyBuffer", [] { return NewScriptingStringFromStd(GetSystemCopyBuffer()); }),
    kGUIUtility.Call("set_systemCopyBuffer",
                     [](ScriptingStringPtr text) { SetSystemCopyBuffer(ScriptingStringToStd(text)); }),
    kFont.Call("RequestCharactersInTexture",
               [](ScriptingObjectPtr, ScriptingStringPtr text, int32_t size, int32_t style) {
                   GetKitStandIns().glyphRequests.push_back({ScriptingStringToStd(text).c_str(), size, style});
               }),
    kFont.Call("get_material",
               [](ScriptingObjectPtr self) -> ScriptingObjectPtr
               {
                   auto found = GetKitStandIns().fontMaterials.find(IDOf(self));
                   Object* material = found != GetKitStandIns().fontMaterials.end()
                                          ? FindObjectInInstanceIDMap(found->second)
                                          : nullptr;
                   return material != nullptr ? Scripting::GetManagedWrapper(material) : nullptr;
               }),
    kFont.Call("set_material", [](ScriptingObjectPtr self, ScriptingObjectPtr material)
               { GetKitStandIns().fontMaterials[IDOf(self)] = material != nullptr ? IDOf(material) : 0; }),
    kFont.Call("get_fontNames",
               [](ScriptingObjectPtr self)
               {
                   const std::vector<std::string>& names = GetKitStandIns().fontNames[IDOf(self)];
                   ScriptingArrayPtr array =
                       NewScriptingArray(GetScriptingManager().GetCommonClasses().string, names.size());
                   for (size_t i = 0; i < names.size(); ++i)
                       SetScriptingArrayObjectElement(
                           array, i, reinterpret_cast<ScriptingObjectPtr>(NewScriptingStringFromStd(core::string(names[i].c_str()))));
                   return array;
               }),
    kFont.Call("set_fontNames",
               [](ScriptingObjectPtr self, ScriptingArrayPtr names)
               {
                   std::vector<std::string>& stored = GetKitStandIns().fontNames[IDOf(self)];
                   stored.clear();
                   size_t count = names != nullptr ? GetScriptingArrayLength(names) : 0;
                   for (size_t i = 0; i < count; ++i)
                       stored.push_back(ScriptingStringToStd(
                           reinterpret_cast<ScriptingStringPtr>(ScriptingArrayGetObjectElement(names, i))).c_str());
               }),
    kFont.Call("GetCharacterInfo", [](ScriptingObjectPtr, uint16_t ch, ScriptCharacterInfo* info, int32_t size,
                                      int32_t style) { return StandInCharacterInfo(ch, info, size, style); }),
    kTexture.Call("Internal_GetWidth", [](ScriptingObjectPtr) { return GetKitStandIns().textureWidth; }),
    kTexture.Call("Internal_GetHeight", [](ScriptingObjectPtr) { return GetKitStandIns().textureHeight; }),
    kNative.Call("NewFont", [] { return Scripting::GetManagedWrapper(TestObject::Create(ClassID::Font)); }),
    kQualitySettings.Call("get_activeColorSpace", [] { return GetKitStandIns().colorSpace; }),
    // A real (empty) texture: the engine's own bodies, a material's texture setter among them,
    // take it as a texture. Its size is the stand-in size set below.
    kNative.Call("NewTexture",
                 []
                 {
                     return Scripting::GetManagedWrapper(
                         CreateObjectOfClass(ClassID::Texture2D, 0, kMemTexture, kCreateObjectDefault));
                 }),
    kNative.Call("SetTextureSize",
                 [](int32_t width, int32_t height)
                 {
                     GetKitStandIns().textureWidth = width;
                     GetKitStandIns().textureHeight = height;
                 }),
    kNative.Call("SetColorSpace", [](int32_t space) { GetKitStandIns().colorSpace = space; }),
    kNative.Call("NewShader", [] { return Scripting::GetManagedWrapper(TestObject::Create(ClassID::Shader)); }),
    // A real material without a shader, so that its textures, properties and copies behave as
    // the engine's do.
    kNative.Call("NewMaterial", [] { return Scripting::GetManagedWrapper(Material::CreateMaterial(nullptr, 0)); }),
    kNative.Call("GlyphRequestCount",
                 [] { return static_cast<int32_t>(GetKitStandIns().glyphRequests.size()); }),
    kNative.Call("SetCharacter",
                 [](uint16_t ch, float vertY, float vertHeight, float width)
                 { GetKitStandIns().characters[ch] = {{0, 0, 0, 0}, {0, vertY, width, vertHeight}, width, false}; }),
    kFrames.Call("Step", [](float seconds) { StepFrame(seconds); }),
    kNative.Call("SetOverlapArea",
                 [](ScriptingObjectPtr collider, int32_t layer, float x0, float y0, float x1, float y1)
                 { GetKitOverlapWorld().areas.push_back({IDOf(collider), layer, x0, y0, x1, y1}); }),
    kNative.Call("PushTouch",
                 [](int32_t id, int32_t phase, float x, float y, int32_t taps)
                 {
                     Touch touch;
                     touch.id = id;
                     touch.phase = phase;
                     touch.position = Vector2f(x, y);
                     touch.rawPosition = touch.position;
                     touch.tapCount = taps;
                     GetKitTouches().touches.push_back(touch);
                 }),
    kNative.Call("SetRayArea",
                 [](ScriptingObjectPtr collider, int32_t layer, float x0, float y0, float x1, float y1,
                    float distance)
                 { GetKitOverlapWorld().rayAreas.push_back({IDOf(collider), layer, x0, y0, x1, y1, distance}); }),
    kNative.Call("CountPointQueries", [] { return GetKitOverlapWorld().queries; }),
    kNative.Call("SetMousePosition",
                 [](float x, float y) { GetInputManager().SetMousePosition(Vector2f(x, y)); }),
    kNative.Call("SetMouseDelta", [](float x, float y, float wheel)
                 { GetInputManager().SetMouseDelta(Vector3f(x, y, wheel)); }),
    kNative.Call("SetKeyState", [](int32_t key, int32_t state) { GetInputManager().SetKeyState(key, state); }),
    kNative.Call("TypeText", [](ScriptingStringPtr text)
                 { GetInputManager().AppendInputString(ScriptingStringToStd(text)); }),
    kNative.Call("SetPlatform", [](int32_t platform) { GetKitStandIns().platform = platform; }),
    kNative.Call("SetScreenDpi", [](float dpi) { GetKitStandIns().dpi = dpi; }),
    kNative.Call("SetScreenSize",
                 [](int32_t width, int32_t height)
                 {
                     GetKitStandIns().screenWidth = width;
                     GetKitStandIns().screenHeight = height;
                     // The cameras see the same screen; an empty one keeps the last surface.
                     if (width >= 1 && height >= 1)
                     {
                         const float w = static_cast<float>(width), h = static_cast<float>(height);
                         GetScreenManager()->SetWidthAndHeight(w, h);
                         GetRenderManager()->SetWindowRect(Rectf{0.0f, 0.0f, w, h});
                     }
                 }),
    kNative.Call("NewAudioClip",
                 [] { return Scripting::GetManagedWrapper(TestObject::Create(ClassID::AudioClip)); }),
};

// A listener or source added from a script starts switched on, as the audio classes do.
class SwitchedOnBehaviour : public EmptyBehaviour
{
public:
    using EmptyBehaviour::EmptyBehaviour;
    void Reset() override
    {
        EmptyBehaviour::Reset();
        SetEnabled(true);
    }
};

template <int32_t ClassIDValue> void InstallSwitchedOnBehaviourClass()
{
    ClassImplementation implementation;
    implementation.factory = &scene_test_detail::CreateTestObject<SwitchedOnBehaviour, ClassIDValue>;
    implementation.size = static_cast<int32_t>(sizeof(SwitchedOnBehaviour));
    InstallClassImplementation(ClassIDValue, implementation);
}

// The stand-ins of the classes whose modules are not built yet; the rest come with the rows of
// a camera's drawing (StartCameraDrawingScene) and the kit's own rows (kKitRows).
void InstallKitTestClasses()
{
    InstallTestComponentClass<ClassID::BoxCollider>(false);
    InstallTestComponentClass<ClassID::SphereCollider>(false);
    InstallTestComponentClass<ClassID::Rigidbody>(false);
    InstallEmptyBehaviourClass<ClassID::BoxCollider2D>();
    InstallSwitchedOnBehaviourClass<ClassID::AudioListener>();
    InstallSwitchedOnBehaviourClass<ClassID::AudioSource>();
    InstallSwitchedOnBehaviourClass<ClassID::Animation>();
    InstallSwitchedOnBehaviourClass<ClassID::Animator>();
}

constexpr const EngineSubsystem* kKitRows[] = {&kScriptingRuntimeSubsystem, &kNamedObjectsSubsystem,
                                               &kScriptClassesSubsystem, &kGraphicsSceneSubsystem,
                                               &kMeshesSubsystem};

// The built-in tags and layers (MainCamera among them) with a tag manager for the sorting
// layers; time and delayed calls drive the frames.
void CreateGameManagers()
{
    for (const auto& [classID, index] : {std::pair{ClassID::TagManager, kTagManagerIndex},
                                         std::pair{ClassID::TimeManager, kTimeManagerIndex},
                                         std::pair{ClassID::InputManager, kInputManagerIndex},
                                         std::pair{ClassID::DelayedCallManager, kDelayedCallManagerIndex}})
    {
        Object* manager = CreateObjectOfClass(classID, 0, kMemManager, kCreateObjectDefault);
        ASSERT_NE(manager, nullptr);
        SetManagerPtrInContext(index, manager);
    }
    RegisterDefaultTagsAndLayers();
}
} // namespace

KitStandIns& GetKitStandIns()
{
    static KitStandIns standIns;
    return standIns;
}

void StartUIKitRuntime()
{
    g_Environment = std::make_unique<KitEnvironment>();
    GetKitStandIns().dpi = GetScreenDPI();
    static NullGfxDevice device;
    SetGfxDevice(&device);
    StartCameraDrawingScene(kKitRows, &InstallKitTestClasses, 960.0f, 640.0f);
    CreateGameManagers();
    // The built-in resources and global properties a real material's shader lookups reach.
    CreateBuiltinResourceTables();
    ShaderKit::CreateGlobalPropertySheet();
    AddCoreScriptBindings();
    AddGraphicsScriptBindings();
    // Curves and gradients; the stand-ins below, registered later, win where both answer.
    AddPlayerScriptBindings();
    // The text input's key events.
    AddIMGUIScriptBindings();
    AddScriptingInternalCalls(kStandInCalls);
    SetIPhysics2D(&GetKitOverlapWorld());
    SetTouchInput(&GetKitTouches());
    SetIRaycast(&GetKitOverlapWorld());
    ASSERT_TRUE(StartRuntimeWithScriptHost(VEXEL_UIKIT_TEST_DATA));
    ASSERT_NE(GetRenderManager(), nullptr);
    // The time manager's first two frames keep real time still; after them every step moves
    // game time and unscaled time alike.
    SetScriptFrameRate(0);
    PumpScriptFrame();
    PumpScriptFrame();
}

std::string KitPersistentDataPath()
{
    return g_Environment->documents.Path();
}

void StepFrame(double seconds)
{
    g_Environment->platform.Advance(seconds);
    PumpScriptFrame();
    // The keys that went down or up and the mouse movement belong to the frame that ran.
    GetInputManager().ClearFrameState();
    GetKitTouches().touches.clear();
}

ScriptingObjectPtr CallKitFixture(const char* className, const char* methodName, void** arguments)
{
    ScriptingClassPtr klass = GetMonoManager().FindClass(kFixtureNamespace, className);
    EXPECT_NE(klass, nullptr) << className;
    return CallStaticMethod(klass, className, methodName, arguments);
}

ScriptingArrayPtr CallKitFixtureArray(const char* className, const char* methodName, void** arguments)
{
    return reinterpret_cast<ScriptingArrayPtr>(CallKitFixture(className, methodName, arguments));
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new OneTestPerProcess);
    return RUN_ALL_TESTS();
}
