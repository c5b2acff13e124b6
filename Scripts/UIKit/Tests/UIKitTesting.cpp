#include "Scripts/UIKit/Tests/UIKitTesting.h"

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "Runtime/Animation/AnimationClasses.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/Testing/AudioTestSupport.h"
#include "Runtime/Audio/Testing/NoDriverKitPort.h"
#include "Runtime/Core/Interfaces/IPhysics2D.h"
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
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Platform/Device/TouchInput.h"
#include "Runtime/Platform/DeviceSettings.h"
#include "Runtime/Platform/PreferenceStore.h"
#include "Runtime/Platform/SystemCopyBuffer.h"
#include "Runtime/Platform/Web/WWWConnection.h"
#include "Runtime/Platform/Web/iPhoneWWW.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Scripting/AnimationBindings/AnimationBindings.h"
#include "Runtime/Scripting/AudioBindings/AudioBindings.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"
#include "Runtime/Scripting/IMGUIBindings/IMGUIBindings.h"
#include "Runtime/Scripting/Physics2DBindings/Physics2DBindings.h"
#include "Runtime/Scripting/PhysicsBindings/PhysicsBindings.h"
#include "Runtime/Scripting/PlayerBindings/PlayerBindings.h"
#include "Runtime/Scripting/ScriptClasses/ScriptClasses.h"

namespace
{
// Fixture classes are looked up in this namespace alone, so a C# fixture declared elsewhere is not
// found.
constexpr const char* kFixtureNamespace = "UIKitTests";

// The clock the time manager follows, with the documents folder behind the persistent data
// path.
class KitPlatform final : public ManualClock
{
public:
    explicit KitPlatform(std::string documents) : m_Documents(std::move(documents)) {}
    core::string GetDocumentsFolderPath() override { return core::string(m_Documents.c_str()); }

private:
    // A copy of the path, so the getter does not depend on the folder object staying alive.
    std::string m_Documents;
};

// Bundles what must outlive the whole run. The destructor body runs before any member is
// destroyed, so the preference store is unregistered while it still exists.
struct KitEnvironment
{
    // The folders come before the platform and the store because members are built in this order
    // and both need a path. Destruction runs in reverse, so the folders go last.
    TemporaryFolder documents{"vexel-uikit-documents"};
    TemporaryFolder preferences{"vexel-uikit-preferences"};
    KitPlatform platform{documents.Path()};
    FilePreferenceStore store{preferences.Path()};

    // Registers the address of a member, so the object must stay where it was made; the unique_ptr
    // that holds it keeps that address stable.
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

// Each of these names one managed class, and its Call pairs a method of that class with a native
// body for the table further down.
const ScriptingClassCalls kApplication("VexelEngine.Application");
const ScriptingClassCalls kScreen("VexelEngine.Screen");
const ScriptingClassCalls kGUIUtility("VexelEngine.GUIUtility");
const ScriptingClassCalls kFont("VexelEngine.Font");
const ScriptingClassCalls kTexture("VexelEngine.Texture");
const ScriptingClassCalls kQualitySettings("VexelEngine.QualitySettings");
const ScriptingClassCalls kDebug("VexelEngine.Debug");
const ScriptingClassCalls kAnimator("VexelEngine.Animator");
// The last two classes belong to the fixtures and not to the engine; through them a test steps
// frames, feeds input and reads what was recorded.
const ScriptingClassCalls kFrames("UIKitTests.Frames");
const ScriptingClassCalls kNative("UIKitTests.Native");

// VexelEngine.CharacterInfo as the script runtime lays it out; the stand-in writes it member
// by member.
struct ScriptCharacterInfo
{
    // Order and types must match the managed struct, because the body fills it through a pointer.
    // One shifted member would misplace all that follow.
    int32_t index;
    float uv[4];
    float vert[4];
    float width;
    int32_t size;
    int32_t style;
    bool flipped;
};

// Looks a character up by its code alone: size and style do not select other metrics, they are
// only copied into the answer. A character set with vertY -2, height 10 and width 8 therefore
// reports vert (0, -2, 8, 10) at every size.
bool StandInCharacterInfo(uint16_t ch, ScriptCharacterInfo* info, int32_t size, int32_t style)
{
    const auto& characters = GetKitStandIns().characters;
    auto found = characters.find(ch);
    *info = ScriptCharacterInfo();
    // The record was cleared just before, so a caller that ignores the false result reads zeros
    // and not leftovers of an earlier character.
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

// The 2D physics module's queries, counted on their way through: the event camera's point
// queries are what a still mouse saves.
class KitPointQueryCounter final : public IPhysics2D
{
public:
    // The real module that all calls go on to. It has to be set before the counter is installed,
    // as no method checks it for null.
    IPhysics2D* physics = nullptr;
    // Grows for the life of the process and is not reset here, so a fixture has to compare two
    // readings.
    int32_t queries = 0;

    ScriptingObject* ConvertCollision2DToScripting(void* collision) override
    {
        return physics->ConvertCollision2DToScripting(collision);
    }
    // Passed on without counting: the number stands for point queries, and a ray query would blur
    // it.
    int32_t GetRayIntersection(const Ray& ray, float distance, int32_t layerMask, RaycastHit2DRecord* hits,
                               int32_t capacity) override
    {
        return physics->GetRayIntersection(ray, distance, layerMask, hits, capacity);
    }
    Object* OverlapPoint(const Vector2f& point, int32_t layerMask, float minDepth, float maxDepth) override
    {
        // Counted before the query runs, so a point that hits nothing counts as well.
        ++queries;
        return physics->OverlapPoint(point, layerMask, minDepth, maxDepth);
    }
    int32_t OverlapPointAll(const Vector2f& point, int32_t layerMask, float minDepth, float maxDepth,
                            dynamic_array<Object*>& colliders) override
    {
        // One per call, however many colliders come back.
        ++queries;
        return physics->OverlapPointAll(point, layerMask, minDepth, maxDepth, colliders);
    }
};

KitPointQueryCounter& GetKitPointQueries()
{
    // Static because SetIPhysics2D receives its address and the engine goes on using it after the
    // start has returned.
    static KitPointQueryCounter counter;
    return counter;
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
        // An index out of range leaves the caller's touch as it was and reports false.
        if (index < 0 || index >= GetTouchCount())
            return false;
        touch = touches[static_cast<size_t>(index)];
        return true;
    }
    int32_t GetAccelerationCount() const override { return 0; }
    bool GetAcceleration(int32_t, AccelerationSample&) const override { return false; }
    Vector3f GetLastAcceleration() const override { return Vector3f(0.0f, 0.0f, 0.0f); }
};

// The object handed to the engine is the same one that PushTouch fills, which is how a pushed
// touch reaches the next frame.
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
    kApplication.Call("get_isPlaying",
                      []
                      {
                          // A negative value means no override, so the player's own state answers.
                          // 0 and positive values force false and true, which lets a fixture act
                          // as if it ran outside play mode.
                          const int32_t playing = GetKitStandIns().playing;
                          return static_cast<MonoBoolean>(playing < 0 ? IsPlayerRunning() : playing != 0);
                      }),
    kNative.Call("SetPlaying", [](int32_t playing) { GetKitStandIns().playing = playing; }),
    kAnimator.Call("Play",
                   [](ScriptingObjectPtr self, ScriptingStringPtr name, int32_t, float normalizedTime)
                   {
                       // The index operator creates the entry on first use, so an animator needs
                       // no registration and starts with the defaults of StateMachine.
                       KitStandIns::StateMachine& machine = GetKitStandIns().stateMachines[IDOf(self)];
                       machine.state = ScriptingStringToStd(name).c_str();
                       // A time that is not finite means none was given: the state changes and the
                       // time stays where it was.
                       if (std::isfinite(normalizedTime))
                           machine.normalizedTime = normalizedTime;
                       // Counted even when the state was already current, so StateMachinePlays
                       // tells a repeated Play from none at all.
                       ++machine.plays;
                   }),
    kAnimator.Call("Update",
                   [](ScriptingObjectPtr self, float deltaTime)
                   {
                       KitStandIns::StateMachine& machine = GetKitStandIns().stateMachines[IDOf(self)];
                       // Normalized time advances by the share of the clip that was played: 0.5 s
                       // at speed -1 in a 2 s clip moves it by -0.25. It is not clamped, so it can
                       // leave 0..1, and the length must not be 0.
                       machine.normalizedTime += deltaTime * machine.speed / machine.length;
                   }),
    kAnimator.Call("INTERNAL_GetCurrentAnimatorStateInfo",
                   [](ScriptingObjectPtr self, int32_t, ScriptAnimatorStateInfo* info)
                   {
                       const KitStandIns::StateMachine& machine = GetKitStandIns().stateMachines[IDOf(self)];
                       *info = ScriptAnimatorStateInfo();
                       // Only the time and the length are answered; the name, path, tag and loop
                       // members stay 0.
                       info->normalizedTime = machine.normalizedTime;
                       info->length = machine.length;
                   }),
    kNative.Call("PumpDownloads", [](int32_t milliseconds) -> MonoBoolean { return PumpWWWConnections(milliseconds); }),
    kNative.Call("StateMachinePlays", [](ScriptingObjectPtr animator)
                 { return GetKitStandIns().stateMachines[IDOf(animator)].plays; }),
    kNative.Call("SetStateMachineSpeed", [](ScriptingObjectPtr animator, float speed)
                 { GetKitStandIns().stateMachines[IDOf(animator)].speed = speed; }),
    kDebug.Call("INTERNAL_CALL_DrawLine",
                [](const Vector3f& start, const Vector3f& end, const ColorRGBAf& color, float duration, bool depthTest)
                {
                    // Twelve floats for each line, and DebugLineValue picks one by position: 0 to
                    // 2 the start, 3 to 5 the end, 6 to 9 the colour, 10 the duration and 11 the
                    // depth test as 1 or 0. Changing the order breaks the fixtures that read it.
                    GetKitStandIns().debugLines.push_back({start.x, start.y, start.z, end.x, end.y, end.z, color.r,
                                                           color.g, color.b, color.a, duration,
                                                           depthTest ? 1.0f : 0.0f});
                }),
    kNative.Call("DebugLineCount", [] { return static_cast<int32_t>(GetKitStandIns().debugLines.size()); }),
    kNative.Call("DebugLineValue", [](int32_t line, int32_t value)
                 { return GetKitStandIns().debugLines.at(static_cast<size_t>(line)).at(static_cast<size_t>(value)); }),
    kGUIUtility.Call("get_systemCopyBuffer", [] { return NewScriptingStringFromStd(GetSystemCopyBuffer()); }),
    kGUIUtility.Call("set_systemCopyBuffer",
                     [](ScriptingStringPtr text) { SetSystemCopyBuffer(ScriptingStringToStd(text)); }),
    kFont.Call("RequestCharactersInTexture",
               [](ScriptingObjectPtr, ScriptingStringPtr text, int32_t size, int32_t style) {
                   // The request is only recorded and no glyph is made; which characters exist
                   // depends on SetCharacter alone.
                   GetKitStandIns().glyphRequests.push_back({ScriptingStringToStd(text).c_str(), size, style});
               }),
    kFont.Call("get_material",
               [](ScriptingObjectPtr self) -> ScriptingObjectPtr
               {
                   // Only the material's ID is stored, so each call looks the object up afresh,
                   // and a material no longer in the map comes back as null instead of a dangling
                   // pointer.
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
                   // A font that was never given names gets an empty list here, so scripts receive
                   // an empty array and not null.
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
                   // A null array counts as empty. As the stored names are already cleared by now,
                   // assigning null removes them.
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
                     // One size serves every texture: the getters ignore which texture they are
                     // asked about, so the last call decides for all of them.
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
    kNative.Call("PushTouch",
                 [](int32_t id, int32_t phase, float x, float y, int32_t taps)
                 {
                     Touch touch;
                     touch.id = id;
                     touch.phase = phase;
                     touch.position = Vector2f(x, y);
                     // Both positions are equal, as no scaling lies between the pushed touch and
                     // the raw one.
                     touch.rawPosition = touch.position;
                     touch.tapCount = taps;
                     // Several pushes before a step make up one multi-touch frame. StepFrame
                     // empties the list afterwards, so a finger held down has to be pushed again
                     // for each frame.
                     GetKitTouches().touches.push_back(touch);
                 }),
    kNative.Call("CountPointQueries", [] { return GetKitPointQueries().queries; }),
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
                     // Scripts see the numbers as given, even 0 by 480, while such a size does not
                     // reach the cameras below.
                     GetKitStandIns().screenWidth = width;
                     GetKitStandIns().screenHeight = height;
                     // The cameras see the same screen; an empty one keeps the last surface.
                     if (width >= 1 && height >= 1)
                     {
                         const float w = static_cast<float>(width), h = static_cast<float>(height);
                         // Both managers get the same size, since a window rectangle that differs
                         // from the screen would put pointer positions and camera pixels out of
                         // step.
                         GetScreenManager()->SetWidthAndHeight(w, h);
                         GetRenderManager()->SetWindowRect(Rectf{0.0f, 0.0f, w, h});
                     }
                 }),
    // A real clip of a tenth of a second of silence.
    kNative.Call("NewAudioClip",
                 [] { return Scripting::GetManagedWrapper(FloatClip(std::vector<float>(4410, 0.0f))); }),
};

// A state machine added from a script starts switched on. It is the one stand-in left: its
// recording bodies answer the kit's calls without controllers or clips behind them.
class SwitchedOnBehaviour : public EmptyBehaviour
{
public:
    using EmptyBehaviour::EmptyBehaviour;
    void Reset() override
    {
        // The base reset comes first, so that it cannot undo the switching on.
        EmptyBehaviour::Reset();
        SetEnabled(true);
    }
};

// Installed after every row, so that it replaces the animation module's own class.
void InstallKitTestClasses()
{
    ClassImplementation implementation;
    implementation.factory = &scene_test_detail::CreateTestObject<SwitchedOnBehaviour, ClassID::Animator>;
    // Factory and size must name the same class; a size taken from another class would not fit the
    // objects this factory makes.
    implementation.size = static_cast<int32_t>(sizeof(SwitchedOnBehaviour));
    InstallClassImplementation(ClassID::Animator, implementation);
}

// With the player's rows for downloads (the platform's factory behind WWW, and a coroutine's
// wait on one) and the modules whose components the kit uses: 3D and 2D physics, audio and
// animation.
constexpr const EngineSubsystem* kKitRows[] = {
    &kScriptingRuntimeSubsystem, &kNamedObjectsSubsystem, &kScriptClassesSubsystem,  &kGraphicsSceneSubsystem,
    &kMeshesSubsystem,           &kWebDownloadsSubsystem, &kWWWScriptHooksSubsystem, &kPhysicsSubsystem,
    &kPhysics2DSubsystem,        &kAudioSubsystem,        &kAnimationSubsystem};

// The built-in tags and layers (MainCamera among them) with a tag manager for the sorting
// layers; time and delayed calls drive the frames; the physics settings at their defaults; the
// audio manager in pull mode on the no-sound output, so no device or thread of the machine's
// sound stack is touched and nothing is mixed.
void CreateGameManagers()
{
    // Each class is paired with the context index under which the engine looks that manager up, so
    // a new manager needs both.
    for (const auto& [classID, index] : {std::pair{ClassID::TagManager, kTagManagerIndex},
                                         std::pair{ClassID::TimeManager, kTimeManagerIndex},
                                         std::pair{ClassID::InputManager, kInputManagerIndex},
                                         std::pair{ClassID::DelayedCallManager, kDelayedCallManagerIndex},
                                         std::pair{ClassID::PhysicsManager, kPhysicsManagerIndex},
                                         std::pair{ClassID::Physics2DSettings, kPhysics2DSettingsIndex}})
    {
        Object* manager = CreateObjectOfClass(classID, 0, kMemManager, kCreateObjectDefault);
        // ASSERT returns from the enclosing function on failure, which is why this one has to
        // return void.
        ASSERT_NE(manager, nullptr);
        // Only the two physics classes are reset here, which gives them their default settings
        // before they are registered and used.
        if (classID == ClassID::PhysicsManager || classID == ClassID::Physics2DSettings)
            manager->Reset();
        SetManagerPtrInContext(index, manager);
    }
    RegisterDefaultTagsAndLayers();
    // Static because the audio manager is given its address and runs on after this function has
    // returned.
    static NoDriverKitPort port;
    AudioManager* audio = nullptr;
    ASSERT_TRUE(StartPullModeAudioManager(audio, &port));
}
} // namespace

KitStandIns& GetKitStandIns()
{
    // One record for the whole process. Nothing clears it between tests, so values set by one
    // fixture call remain for the next.
    static KitStandIns standIns;
    return standIns;
}

// Walks the audio sources and lists each one-shot they hold, with the IDs of source and clip, so a
// test can check what was played without any sound output. A one-shot whose clip is null is listed
// with clip ID 0.
std::vector<KitOneShot> KitOneShots()
{
    std::vector<KitOneShot> shots;
    dynamic_array<Object*> sources(kMemTempAlloc);
    FindAllDerivedObjects(ClassID::AudioSource, &sources, true);
    for (Object* object : sources)
        for (const AudioSource::OneShot* shot : static_cast<AudioSource*>(object)->GetOneShots())
            shots.push_back({object->GetInstanceID(), shot->clip != nullptr ? shot->clip->GetInstanceID() : 0,
                             shot->volumeScale});
    return shots;
}

// The order matters: the class rows and managers come first, then the bindings, then the script
// host, and last the frames. Call it once at the start of a test, before any other function here.
void StartUIKitRuntime()
{
    g_Environment = std::make_unique<KitEnvironment>();
    GetKitStandIns().dpi = GetScreenDPI();
    // Static, as only its address is handed over and the device is used until the process ends.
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
    AddPhysicsScriptBindings();
    AddPhysics2DScriptBindings();
    AddAudioScriptBindings();
    AddAnimationScriptBindings();
    // Added after all the engine's bindings: the later registration wins, and placed earlier
    // get_platform would be answered by the core body.
    AddScriptingInternalCalls(kStandInCalls);
    // The real module is saved before the counter takes its place. The other way round the counter
    // would receive itself and forward each query to itself without end.
    GetKitPointQueries().physics = GetIPhysics2D();
    SetIPhysics2D(&GetKitPointQueries());
    SetTouchInput(&GetKitTouches());
    ASSERT_TRUE(StartRuntimeWithScriptHost(VEXEL_UIKIT_TEST_DATA));
    ASSERT_NE(GetRenderManager(), nullptr);
    // The time manager's first two frames keep real time still; after them every step moves
    // game time and unscaled time alike.
    SetScriptFrameRate(0);
    // Pumped directly and not through StepFrame, so the manual clock stands still during these two
    // frames.
    PumpScriptFrame();
    PumpScriptFrame();
}

// Valid only after StartUIKitRuntime, which creates the environment. It is the folder the platform
// reports, so a test can look at files the scripts wrote.
std::string KitPersistentDataPath()
{
    return g_Environment->documents.Path();
}

// Runs exactly one frame, however long the time given: 0.5 is a single frame of half a second and
// not many short ones. Fixtures reach it through Frames.Step, from inside their own call.
void StepFrame(double seconds)
{
    // The clock moves first, so that the frame which follows already sees the time as passed.
    g_Environment->platform.Advance(seconds);
    PumpScriptFrame();
    // The keys that went down or up and the mouse movement belong to the frame that ran.
    GetInputManager().ClearFrameState();
    // Cleared after the frame and not before it, otherwise touches pushed since the last step
    // would be lost unseen.
    GetKitTouches().touches.clear();
}

ScriptingObjectPtr CallKitFixture(const char* className, const char* methodName, void** arguments)
{
    ScriptingClassPtr klass = GetMonoManager().FindClass(kFixtureNamespace, className);
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value. The
    // class name is added to the failure text.
    EXPECT_NE(klass, nullptr) << className;
    return CallStaticMethod(klass, className, methodName, arguments);
}

ScriptingArrayPtr CallKitFixtureArray(const char* className, const char* methodName, void** arguments)
{
    // A plain cast with no check of the type, so the named fixture method must really return an
    // array.
    return reinterpret_cast<ScriptingArrayPtr>(CallKitFixture(className, methodName, arguments));
}

int main(int argc, char** argv)
{
    // Comes first because it takes googletest's own flags, such as a filter, out of the argument
    // list.
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new OneTestPerProcess);
    return RUN_ALL_TESTS();
}
