// The Graphics class's script bindings called from scripts, on a null device that records its
// calls: the queued mesh draws and screen-space textures as their handlers receive them, the
// refusals of the immediate draws, blits and render targets, and the active buffers. Each
// test starts the object model and the managed runtime in a process of its own.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/GraphicsClasses.h"
#include "Runtime/Graphics/Camera/RenderPaths/RenderPathsClasses.h"
#include "Runtime/Graphics/Scene/GraphicsSceneClasses.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/MaterialPropertyBlock.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderAssetClasses.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/PropertyBlockOfScript.h"

namespace
{
// Calls static methods of the script class BindingTests.GraphicsCalls and checks what arrives on
// the native side. For the queued mesh draws and the texture draws, handlers set by the fixture
// append each record to a static list, which a test clears before a call and reads after it. The
// immediate draws, blits and render targets are judged by captured log messages and by the state
// of the null device: its draw call count, vertices, recorded calls and active render texture.
// Many script methods answer with a text whose parts are separated by '|', where "ok" marks a call
// that raised nothing.
constexpr const EngineSubsystem* kGraphicsClassTestRows[] = {&kGraphicsSceneSubsystem, &kCameraSubsystem,
                                                             &kRenderPathsSubsystem, &kShaderAssetsSubsystem,
                                                             &kScriptingRuntimeSubsystem};

// Runs as the callback of StartSceneRuntime, so that the render target test can create a
// RenderTexture by its class ID.
void InstallGraphicsClassTestClasses()
{
    InstallClassImplementation(ClassID::RenderTexture, LabelConstructedClass<RenderTexture>());
}

// The handlers capture nothing and so can't reach the fixture; they write to this static list
// instead. Neither SetUp nor TearDown empties it, which is why the test clears it before each
// call.
std::vector<ScriptQueuedMeshDraw>& QueuedMeshDraws()
{
    static std::vector<ScriptQueuedMeshDraw> s_Draws;
    return s_Draws;
}

std::vector<ScriptTextureDraw>& ScreenTextureDraws()
{
    static std::vector<ScriptTextureDraw> s_Draws;
    return s_Draws;
}

// Holds each channel of a packed color as a number of its own, so that an expected color can be
// written as 0 to 255 and compared as a whole.
struct ByteColor
{
    uint32_t r, g, b, a;
    bool operator==(const ByteColor& other) const
    {
        return r == other.r && g == other.g && b == other.b && a == other.a;
    }
};

// Compares the floats exactly. That works for the rectangles used here, as 0.25, 0.5 and the whole
// numbers have exact binary forms.
bool SameRectangle(const Rectf& a, const Rectf& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Red sits in the lowest byte and alpha in the highest: 0xFF7F00FF gives 255, 0, 127, 255, the
// color of the last texture case. Alpha needs no mask, since the shift leaves only the top byte.
ByteColor Channels(ColorRGBA32 color)
{
    return ByteColor{color.rgba & 0xff, (color.rgba >> 8) & 0xff, (color.rgba >> 16) & 0xff,
                     color.rgba >> 24};
}

class GraphicsClassBindingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SetGfxDevice(&m_Device);
        StartSceneRuntime(kGraphicsClassTestRows, &InstallGraphicsClassTestClasses);
        AddGraphicsScriptBindings();
        // A failure here ends SetUp before the handlers are set. GoogleTest then skips the test's
        // body but still runs TearDown, which only sets both handlers to null.
        ASSERT_TRUE(StartRuntimeWithScriptHost(VEXEL_BINDING_TEST_DATA));
        // The record is copied into the list because the reference is only good during the call.
        // Its pointers are copied as pointers, so tests can compare them with the objects they
        // passed.
        SetScriptQueuedMeshDrawHandler([](const ScriptQueuedMeshDraw& draw)
                                       { QueuedMeshDraws().push_back(draw); });
        SetScriptTextureDrawHandler([](const ScriptTextureDraw& draw)
                                    { ScreenTextureDraws().push_back(draw); });
    }
    void TearDown() override
    {
        SetScriptQueuedMeshDrawHandler(nullptr);
        SetScriptTextureDrawHandler(nullptr);
    }

    // The argument list follows Mono's convention: a value type goes in as the address of its
    // value, an object as its own pointer. The order must match the script method's parameters, as
    // nothing here checks it.
    ScriptingObjectPtr Call(const char* method, std::vector<void*> arguments = {})
    {
        ScriptingClassPtr klass = GetMonoManager().FindClass("BindingTests", "GraphicsCalls");
        EXPECT_NE(klass, nullptr);
        return CallStaticMethod(klass, "GraphicsCalls", method, arguments.data());
    }
    // Only for script methods that return a string, because the cast to a string pointer is
    // unchecked. A null result becomes an empty text, so a comparison with "ok" fails instead of
    // reading through null.
    std::string CallForText(const char* method, std::vector<void*> arguments = {})
    {
        ScriptingObjectPtr result = Call(method, std::move(arguments));
        return result != nullptr ? ScriptingStringToStd(reinterpret_cast<ScriptingStringPtr>(result)).c_str()
                                 : "";
    }

    // The cast is unchecked, so T has to be the class that classID names. None of the tests
    // destroys what it makes here.
    template <class T> T& Make(int32_t classID)
    {
        Object* object = CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
        return *static_cast<T*>(object);
    }

    // GoogleTest builds a new fixture for each test, so the draw call counts checked below start
    // at 0.
    NullGfxDevice m_Device;
};

TEST_F(GraphicsClassBindingTest, QueuedMeshDrawsCarryTheirDefaultsAndArguments)
{
    Material& material = Make<Material>(ClassID::Material);
    Camera& camera = Make<Camera>(ClassID::Camera);
    MonoClass* blockClass = GetMonoManager().FindClass("VexelEngine", "MaterialPropertyBlock");
    ScriptingObjectPtr block = NewScriptingObject(blockClass);
    CallDefaultConstructor(block);
    // Were this null, the rows with a block would compare null with null below and pass without a
    // block having arrived.
    ASSERT_NE(FindScriptPropertyBlock(block), nullptr);

    struct Case
    {
        int32_t form;
        int32_t layer;
        int32_t subMesh;
        bool forCamera;
        bool withBlock;
        bool castShadows;
        bool receiveShadows;
    };
    // Form 0 shows the defaults: submesh 0, no camera, no block and both shadow flags on. Form 2
    // turns off casting but not receiving, so two swapped flags would show. The layers 7, 8 and 9
    // tell the forms apart.
    const Case cases[] = {
        {0, 7, 0, false, false, true, true},
        {1, 8, 2, true, true, true, true},
        {2, 9, 1, true, true, false, true},
    };
    for (const Case& c : cases)
    {
        QueuedMeshDraws().clear();
        // A copy, because the argument list takes pointers to non-const and the case is const.
        int32_t form = c.form;
        Call("QueueMesh",
             {&form, Scripting::GetManagedWrapper(&material), Scripting::GetManagedWrapper(&camera), block});
        // Stops the test on an empty list, before the first element is read.
        ASSERT_EQ(QueuedMeshDraws().size(), 1u) << c.form;
        const ScriptQueuedMeshDraw& draw = QueuedMeshDraws()[0];
        EXPECT_EQ(draw.mesh, nullptr);
        // The record names the material by instance ID, while the camera and the property block
        // are plain pointers.
        EXPECT_EQ(draw.materialInstanceID, material.GetInstanceID()) << c.form;
        EXPECT_EQ(draw.layer, c.layer);
        EXPECT_EQ(draw.subMeshIndex, c.subMesh);
        EXPECT_EQ(draw.camera, c.forCamera ? &camera : nullptr) << c.form;
        EXPECT_EQ(draw.properties, c.withBlock ? FindScriptPropertyBlock(block) : nullptr) << c.form;
        EXPECT_EQ(draw.castShadows, c.castShadows) << c.form;
        EXPECT_EQ(draw.receiveShadows, c.receiveShadows) << c.form;
        EXPECT_EQ(draw.matrix.GetPosition(), Vector3f(1, 2, 3)) << c.form;
    }
}

TEST_F(GraphicsClassBindingTest, DrawTextureOverloadsFillTheRecord)
{
    Material& material = Make<Material>(ClassID::Material);
    const Rectf whole{0, 0, 1, 1};
    // x differs from y and width from height, so a swap of either pair would show.
    const Rectf part{0.25f, 0.5f, 0.5f, 0.25f};
    // The color of the forms that pass none. A default of 0.5 converted like the last row's would
    // give 127, not 128.
    const ByteColor grey{128, 128, 128, 128};
    struct Case
    {
        int32_t form;
        Rectf source;
        int32_t borders[4];
        ByteColor color;
        bool withMaterial;
    };
    const Case cases[] = {
        {0, whole, {0, 0, 0, 0}, grey, false},
        {1, whole, {0, 0, 0, 0}, grey, true},
        {2, whole, {1, 2, 3, 4}, grey, false},
        {3, part, {1, 2, 3, 4}, grey, false},
        {4, part, {0, 0, 0, 0}, ByteColor{255, 255, 255, 255}, false},
        // Clamped, then truncated: 0.5 gives 127.
        {5, part, {0, 0, 0, 0}, ByteColor{255, 0, 127, 255}, true},
    };
    for (const Case& c : cases)
    {
        ScreenTextureDraws().clear();
        int32_t form = c.form;
        // The material goes in with every form, but only forms 1 and 5 expect it in the record.
        // The texture is null throughout, and the draw still has to reach the handler.
        Call("DrawTexture", {&form, nullptr, Scripting::GetManagedWrapper(&material)});
        ASSERT_EQ(ScreenTextureDraws().size(), 1u) << c.form;
        const ScriptTextureDraw& draw = ScreenTextureDraws()[0];
        EXPECT_TRUE(SameRectangle(draw.screenRect, Rectf{1, 2, 30, 40})) << c.form;
        EXPECT_EQ(draw.texture, nullptr);
        EXPECT_TRUE(SameRectangle(draw.sourceRect, c.source)) << c.form;
        EXPECT_EQ(draw.leftBorder, c.borders[0]) << c.form;
        EXPECT_EQ(draw.rightBorder, c.borders[1]) << c.form;
        EXPECT_EQ(draw.topBorder, c.borders[2]) << c.form;
        EXPECT_EQ(draw.bottomBorder, c.borders[3]) << c.form;
        EXPECT_TRUE(Channels(draw.color) == c.color) << c.form;
        EXPECT_EQ(draw.material, c.withMaterial ? &material : nullptr) << c.form;
    }
}

TEST_F(GraphicsClassBindingTest, ImmediateDrawsAndBlitsRefuseWhatTheyLack)
{
    LogCapture log;
    // No pass was set up: the message comes before the mesh is looked at.
    EXPECT_EQ(CallForText("DrawMeshNowWithoutMesh"), "ok|ok");
    // Two messages for two "ok" parts: the refusal is logged and raises nothing in the script.
    EXPECT_EQ(log.Count("DrawMesh requires material.SetPass before!"), 2);
    EXPECT_EQ(CallForText("BlitWithoutMaterial", {nullptr}), "ok");
    EXPECT_EQ(log.Count("Graphics.Blit: material is null"), 2);
    EXPECT_EQ(m_Device.GetFrameStats().frame.drawCalls, 0);

    GetGraphicsCaps().hasInstancing = false;
    // Without instancing, a count of 4 instances is refused and leaves the draw calls at 0. A
    // count of 1 is an ordinary draw and takes them to 1.
    int32_t three = 3, four = 4, one = 1;
    EXPECT_EQ(CallForText("DrawProcedural", {&three, &four}), "ok");
    EXPECT_EQ(log.Count("Can't do instanced Graphics.DrawProcedural"), 1);
    EXPECT_EQ(m_Device.GetFrameStats().frame.drawCalls, 0);
    EXPECT_EQ(CallForText("DrawProcedural", {&three, &one}), "ok");
    EXPECT_EQ(m_Device.GetFrameStats().frame.drawCalls, 1);

    // With both capabilities on, the refusal that remains to be seen is the one for the missing
    // buffer.
    GetGraphicsCaps().hasInstancing = true;
    GetGraphicsCaps().hasComputeShaders = true;
    bool withBuffer = false;
    EXPECT_EQ(CallForText("DrawProceduralIndirect", {&withBuffer}), "ok");
    EXPECT_EQ(log.Count("Graphics.DrawProcedural with invalid buffer"), 1);

    // The first call raises and the two after it succeed; an exception shows in the text as its
    // type and its quoted message.
    EXPECT_EQ(CallForText("RandomWriteTargets"), "NullReferenceException 'GetRef'|ok|ok");
    EXPECT_EQ(CallForText("VertexLights"), "ok|ok");
}

// The offsets reach the blit as the script's array: the first in "_BlurOffsets", one
// texture-coordinate set per tap (on the corners, without a source).
TEST_F(GraphicsClassBindingTest, MultiTapBlitsTakeTheScriptsOffsetsAndRefuseANullMaterial)
{
    // Shaders and materials look up the built-in ones.
    CreateBuiltinResourceTables();
    Shader& shader = Make<Shader>(ClassID::Shader);
    shader.SetScript(core::string("Shader \"Taps\" { SubShader { Pass { } } }"));
    Material* material = Material::CreateMaterial(&shader, 0);
    // Capturing starts after the shader and material are made, so the comparison of all texts
    // below covers the blits alone: three calls, with one message for the null material.
    LogCapture log;
    EXPECT_EQ(CallForText("BlitMultiTap", {Scripting::GetManagedWrapper(material)}), "ok|ok|ok");
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"Graphics.BlitMultiTap: material is null"});
    FastPropertyName blurOffsets;
    blurOffsets.Init("_BlurOffsets");
    // The offset is read back as a color, x in red and y in green: the script's first offset is
    // (3, 4).
    const ColorRGBAf first = material->GetColor(blurOffsets);
    EXPECT_EQ(first.r, 3.0f);
    EXPECT_EQ(first.g, 4.0f);
    const auto& vertices = m_Device.GetImmediateMode().GetVertices();
    ASSERT_EQ(vertices.size(), 4u);
    // Vertex 2 is the corner (1, 1). Both sets hold it unchanged, although the first offset is (3,
    // 4), because without a source the offsets don't move the coordinates.
    EXPECT_EQ(vertices[2].texCoords[0], Vector3f(1, 1, 0));
    EXPECT_EQ(vertices[2].texCoords[1], Vector3f(1, 1, 0));
    DestroyBuiltinResourceTables();
}

TEST_F(GraphicsClassBindingTest, RenderTargetsOfBuffersBindATexturesBuffersAndRefuseMixesAndBadCounts)
{
    RenderTexture& texture = Make<RenderTexture>(ClassID::RenderTexture);
    int32_t rt = texture.GetInstanceID();
    // ID 0 stands for the screen's buffer.
    int32_t screen = 0;
    const std::string depthFromScreen =
        "SetRenderTarget can only mix color & depth buffers from RenderTextures. "
        "You're trying to set depth buffer from the screen.";
    const std::string colorFromScreen =
        "SetRenderTarget can only mix color & depth buffers from RenderTextures. "
        "You're trying to set color buffer from the screen.";
    struct Case
    {
        int32_t colorCount;
        int32_t* color;
        int32_t* depth;
        std::string message;
    };
    // The counts 5 and 0 are refused although both buffers belong to the texture. 1 and 4, the
    // ends of the valid range, pass that check and fail on the mix of screen and texture instead.
    const Case cases[] = {
        {5, &rt, &rt, "Invalid color buffer count for SetRenderTarget"},
        {0, &rt, &rt, "Invalid color buffer count for SetRenderTarget"},
        {1, &rt, &screen, depthFromScreen},
        {4, &screen, &rt, colorFromScreen},
    };
    m_Device.SetRecordingCalls(true);
    for (const Case& c : cases)
    {
        LogCapture log;
        int32_t count = c.colorCount;
        EXPECT_EQ(CallForText("SetRenderTargetBuffers", {&count, c.color, c.depth}), "ok");
        EXPECT_EQ(log.Count(c.message), 1) << c.colorCount << " " << c.message;
    }
    // Only the mixed cases apply, since the call for a single color buffer takes no count.
    for (const Case& c : {cases[2], cases[3]})
    {
        LogCapture log;
        EXPECT_EQ(CallForText("SetRenderTargetBuffer", {c.color, c.depth}), "ok");
        EXPECT_EQ(log.Count(c.message), 1) << c.message;
    }
    // A position of 0 would mean that the call starts with this name; none may, as a refused
    // request must not reach the device.
    for (const core::string& call : m_Device.GetRecordedCalls())
        EXPECT_NE(call.find("SetRenderTargets"), 0u) << call.c_str();
    EXPECT_EQ(m_Device.GetActiveRenderTexture(), nullptr);
    EXPECT_EQ(CallForText("ActiveBuffers"), "0 null|0 null");

    // Both buffers a texture's: the texture becomes the active one, whose buffers scripts read.
    EXPECT_EQ(CallForText("SetRenderTargetBuffer", {&rt, &rt}), "ok");
    EXPECT_EQ(m_Device.GetActiveRenderTexture(), &texture);
    const std::string active = CallForText("ActiveBuffers");
    const std::string id = std::to_string(rt);
    // rfind from position 0 tests for a prefix. Only the IDs are compared, for the color part here
    // and for the part after '|' below.
    EXPECT_EQ(active.rfind(id + " ", 0), 0u) << active;
    EXPECT_NE(active.find("|" + id + " "), std::string::npos) << active;
    int32_t one = 1;
    // Two screen buffers are no mix, so the call is accepted and the texture stops being the
    // active one.
    EXPECT_EQ(CallForText("SetRenderTargetBuffers", {&one, &screen, &screen}), "ok");
    EXPECT_EQ(m_Device.GetActiveRenderTexture(), nullptr);
}
} // namespace
