// The line and trail renderers' script bindings called from scripts: a line's points, widths,
// colours and space, its logged refusals of a bad count or index; a trail's lifetime, widths
// and autodestruct; `this` that names no live renderer of the class. Each test starts the
// object model with the mesh classes and the managed runtime in a process of its own, on a
// null device.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Meshes/LineRenderer.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Graphics/Meshes/TrailRenderer.h"
#include "Runtime/Graphics/Scene/GraphicsSceneClasses.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderAssetClasses.h"
#include "Runtime/Graphics/Textures/TextureClasses.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"
#include "Runtime/Scripting/GraphicsBindings/Tests/InternalCallCount.h"

namespace
{
// Calls static script methods on native line and trail renderers and checks two sides of the
// result: the text the script returns, and the state or log lines left behind natively. The
// fixture installs the device, starts the subsystems, adds the bindings and then starts the script
// host. A test builds a renderer in the scene, passes its managed wrapper to the script through
// the fixture's call helper and may afterwards read the native object directly. Comparing both
// sides catches a getter and a setter that share one mistake.
constexpr const EngineSubsystem* kLineBindingRows[] = {
    &kPlayerManagersSubsystem, &kGraphicsSceneSubsystem, &kTexturesSubsystem,
    &kShaderAssetsSubsystem,   &kMeshesSubsystem,        &kScriptingRuntimeSubsystem};

class LineBindingTest : public testing::Test
{
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so the cases can take a running
    // script host for granted. The bindings are added before the host starts.
    void SetUp() override
    {
        SetGfxDevice(&m_Device);
        StartSceneRuntime(kLineBindingRows);
        CreateBuiltinResourceTables();
        AddGraphicsScriptBindings();
        AddCoreScriptBindings();
        ASSERT_TRUE(StartRuntimeWithScriptHost(VEXEL_BINDING_TEST_DATA));
    }

    // Arguments follow the runtime's invoke convention: an object or string is passed as the
    // pointer itself, a value type as the address of a variable. The vector is taken by value
    // because data() must yield a writable void**.
    std::string Call(const char* className, const char* method, std::vector<void*> arguments)
    {
        ScriptingClassPtr klass = GetMonoManager().FindClass("BindingTests", className);
        EXPECT_NE(klass, nullptr);
        auto* text = reinterpret_cast<ScriptingStringPtr>(
            CallStaticMethod(klass, className, method, arguments.data()));
        return ScriptingStringToStd(text).c_str();
    }
    static ScriptingObjectPtr WrapperOf(Object* object) { return Scripting::GetManagedWrapper(object); }

    // T and classID have to name the same class, since the component is returned as a T. Reset
    // gives the renderer its default state, including the points that a test below expects to
    // survive.
    template <class T> T& Make(const char* name, int32_t classID)
    {
        GameObject& gameObject = m_Scene.CreateGameObject(name);
        T& renderer = m_Scene.AddComponent<T>(gameObject, classID);
        renderer.Reset();
        return renderer;
    }

    // Members are destroyed in reverse order, so the device outlives the scene built on top of it.
    NullGfxDevice m_Device;
    SceneBuilder m_Scene;
};

// The expected counts are exact, so adding or removing an internal call on either class means
// changing its number here.
TEST_F(LineBindingTest, EveryInternalCallIsRegistered)
{
    const struct
    {
        const char* name;
        int count;
    } classes[] = {{"LineRenderer", 6}, {"TrailRenderer", 8}};
    for (const auto& c : classes)
    {
        MonoClass* klass = GetMonoManager().FindClass("VexelEngine", c.name);
        ASSERT_NE(klass, nullptr) << c.name;
        EXPECT_EQ(CountRegisteredInternalCalls(klass), c.count) << c.name;
    }
}

// What a script sets is what the renderer holds; the refusals are the renderer's logged
// errors, with nothing raised, and a negative count empties the line.
TEST_F(LineBindingTest, ALinesPointsWidthsColoursAndSpaceComeFromTheScript)
{
    LineRenderer& line = Make<LineRenderer>("line", ClassID::LineRenderer);
    LogCapture log;
    EXPECT_EQ(Call("Lines", "Draw", {WrapperOf(&line)}), "False ok|ok");
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "LineRenderer.SetPosition index out of bounds!",
                               "LineRenderer.SetVertexCount: Vertex count can't be set to negative value!"}));
    EXPECT_FALSE(line.GetUseWorldSpace());
    EXPECT_EQ(line.GetVertexCount(), 0);
    const LineParameters& parameters = line.GetParameters();
    EXPECT_EQ(parameters.startWidth, 0.25f);
    EXPECT_EQ(parameters.endWidth, 2.0f);
    // 0xFF0000FF reads the same with its bytes reversed, but 0x80FF0000 does not, so the end
    // colour is the one that reveals a swapped byte order.
    EXPECT_EQ(parameters.startColor.rgba, 0xFF0000FFu);
    EXPECT_EQ(parameters.endColor.rgba, 0x80FF0000u);
}

TEST_F(LineBindingTest, PointsSetFromAScriptAreStoredInPlaceAndAGrownCountKeepsTheOldOnes)
{
    LineRenderer& kept = Make<LineRenderer>("kept", ClassID::LineRenderer);
    EXPECT_EQ(Call("Lines", "Points", {WrapperOf(&kept)}), "3");
    // An ASSERT, because the reads below index up to 2 and would run past the end of a shorter
    // line.
    ASSERT_EQ(kept.GetVertexCount(), 3);
    EXPECT_EQ(kept.GetPositions()[0], Vector3f(1, 2, 3));
    // Growing the count keeps the reset line's points: its second was (0, 0, 1).
    EXPECT_EQ(kept.GetPositions()[1], Vector3f(0, 0, 1));
    EXPECT_EQ(kept.GetPositions()[2], Vector3f(-4, 5, 6));
}

TEST_F(LineBindingTest, ATrailsLifetimeWidthsAndAutodestructReadBackAsSet)
{
    TrailRenderer& trail = Make<TrailRenderer>("trail", ClassID::TrailRenderer);
    EXPECT_EQ(Call("Trails", "Settings", {WrapperOf(&trail)}), "2.5 3 0.5 True");
    EXPECT_EQ(trail.GetTime(), 2.5f);
    EXPECT_EQ(trail.GetStartWidth(), 3.0f);
    EXPECT_EQ(trail.GetEndWidth(), 0.5f);
    EXPECT_TRUE(trail.GetAutodestruct());
}

// `this` that names no live renderer of the class: a null reference, a wrapper never bound,
// a destroyed renderer. Nothing is logged.
TEST_F(LineBindingTest, ADeadOrForeignThisRaisesAnEmptyNullReference)
{
    LineRenderer& deadLine = Make<LineRenderer>("gone line", ClassID::LineRenderer);
    TrailRenderer& deadTrail = Make<TrailRenderer>("gone trail", ClassID::TrailRenderer);
    // The wrappers have to be fetched while the renderers live; destroying the game objects then
    // leaves managed objects that name nothing.
    ScriptingObjectPtr deadLineWrapper = WrapperOf(&deadLine);
    ScriptingObjectPtr deadTrailWrapper = WrapperOf(&deadTrail);
    DestroyObjectChecked(&deadLine.GetGameObject());
    DestroyObjectChecked(&deadTrail.GetGameObject());

    // The binding raises its exception without a message; the runtime, which refuses a call on a
    // null reference itself, fills one in.
    const std::string raised = "NullReferenceException ''";
    const std::string runtimeRaised =
        "NullReferenceException 'Object reference not set to an instance of an object'";
    // Joins copies with a bar: 3 times gives one|one|one, and the first copy is there even for 0.
    const auto repeated = [](const std::string& one, int times)
    {
        std::string text = one;
        for (int i = 1; i < times; ++i)
            text += "|" + one;
        return text;
    };
    const struct
    {
        const char* className;
        const char* what;
        ScriptingObjectPtr renderer;
        const std::string& expected;
        int calls;
    } cases[] = {
        {"Lines", "null", nullptr, runtimeRaised, 5},
        {"Lines", "unbound", NewScriptingObject(GetMonoManager().FindClass("VexelEngine", "LineRenderer")),
         raised, 5},
        {"Lines", "destroyed", deadLineWrapper, raised, 5},
        {"Trails", "null", nullptr, runtimeRaised, 3},
        {"Trails", "unbound", NewScriptingObject(GetMonoManager().FindClass("VexelEngine", "TrailRenderer")),
         raised, 3},
        {"Trails", "destroyed", deadTrailWrapper, raised, 3},
    };
    LogCapture log;
    for (const auto& c : cases)
        EXPECT_EQ(Call(c.className, "Touch", {c.renderer}), repeated(c.expected, c.calls))
            << c.className << " " << c.what;
    // GoogleTest evaluates the streamed part only when the check fails, so front() is not reached
    // on an empty log.
    EXPECT_TRUE(log.Empty()) << log.Texts().front();
}
} // namespace
