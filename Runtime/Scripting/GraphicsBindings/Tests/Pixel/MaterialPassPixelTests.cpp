// A script sets a material's colour and its pass up; the device's immediate batch then draws a
// quad over the whole 64 x 64 surface with it, read back from llvmpipe. The test starts the
// object model and the managed runtime in a process of its own.

#include <array>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/OneTestPerProcess.h"
#include "Runtime/GfxDevice/opengles30/Testing/GLESDeviceTest.h"
#include "Runtime/Graphics/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderAssetClasses.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Scripting/GraphicsBindings/CurrentPassState.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"
#include "Runtime/Scripting/ScriptClasses/TextAsset.h"

namespace
{
// An unlit pass that draws its `_Color` as it is, with no culling and no depth test; one program
// for each OpenGL ES version.
constexpr const char kUnlitColor[] = "Shader \"Unlit Color\" {\n"
                                     "Properties { _Color (\"Color\", Color) = (1, 1, 1, 1) }\n"
                                     "SubShader { Pass { Cull Off ZTest Always ZWrite Off\n"
                                     "Program \"vp\" { SubProgram \"gles \" { \"!!GLES\n#ifdef VERTEX\n"
                                     "uniform highp mat4 glstate_matrix_mvp;\n"
                                     "attribute highp vec4 _glesVertex;\n"
                                     "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
                                     "#endif\n#ifdef FRAGMENT\nuniform lowp vec4 _Color;\n"
                                     "void main() { gl_FragColor = _Color; }\n#endif\" }\n"
                                     "SubProgram \"gles3 \" { \"!!GLES3#version 300 es\n#ifdef VERTEX\n"
                                     "uniform highp mat4 glstate_matrix_mvp;\n"
                                     "in highp vec4 _glesVertex;\n"
                                     "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
                                     "#endif\n#ifdef FRAGMENT\nuniform lowp vec4 _Color;\n"
                                     "out lowp vec4 _glesFragColor;\n"
                                     "void main() { _glesFragColor = _Color; }\n#endif\" } }\n"
                                     "Program \"fp\" { SubProgram \"gles \" { \"!!GLES\" } "
                                     "SubProgram \"gles3 \" { \"!!GLES3\" } } } }\n"
                                     "Fallback Off }";

void InstallShaderClasses()
{
    InstallPlayerManagerClasses();
    InstallClassImplementation(ClassID::TextAsset, LabelConstructedClass<TextAsset>());
    InstallShaderAssetClasses();
    InstallMonoManagerClass();
}

using Rgba = std::array<uint8_t, 4>;

class MaterialPassPixelTest : public GLES30DeviceTest
{
protected:
    void SetUp() override
    {
        GLES30DeviceTest::SetUp();
        if (IsSkipped())
            return;
        StartSceneRuntime(&InstallShaderClasses);
        CreateBuiltinResourceTables();
        ShaderKit::CreateGlobalPropertySheet();
        SetManagerPtrInContext(kScriptMapperIndex, CreateObjectOfClass(ClassID::ScriptMapper, 0, kMemShader,
                                                                       kCreateObjectDefault));
        AddGraphicsScriptBindings();
        ASSERT_TRUE(StartRuntimeWithScriptHost(VEXEL_BINDING_TEST_DATA));
        SetFlatDrawing();
        SetOpaqueBlending();
    }

    ScriptingObjectPtr Call(const char* method, std::vector<void*> arguments)
    {
        ScriptingClassPtr klass = GetMonoManager().FindClass("BindingTests", "Materials");
        EXPECT_NE(klass, nullptr);
        return CallStaticMethod(klass, "Materials", method, arguments.data());
    }

    // Clears to blue, draws a quad over the whole surface through the immediate batch with
    // whatever pass is set, and returns every pixel that is not `expected` (none when all are).
    std::vector<Rgba> DrawAndDiffer(const Rgba& expected)
    {
        Device().Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf{0, 0, 1, 1}, 1.0f, 0);
        const float corners[4][2] = {{0, 0}, {0, 64}, {64, 64}, {64, 0}};
        Device().ImmediateBegin(kPrimitiveQuads);
        for (const auto& corner : corners)
            Device().ImmediateVertex(corner[0], corner[1], -1.0f);
        Device().ImmediateEnd();
        GL().glFinish();
        std::vector<Rgba> pixels(kTestSurfaceSize * kTestSurfaceSize);
        GL().glReadPixels(0, 0, kTestSurfaceSize, kTestSurfaceSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        std::vector<Rgba> differing;
        for (const Rgba& pixel : pixels)
            if (pixel != expected)
                differing.push_back(pixel);
        return differing;
    }
};

TEST_F(MaterialPassPixelTest, AScriptsPassDrawsItsColourOverEveryPixelAndANewPassTheNewColour)
{
    Shader* shader =
        static_cast<Shader*>(CreateObjectOfClass(ClassID::Shader, 0, kMemShader, kCreateObjectDefault));
    shader->SetScript(kUnlitColor);
    ASSERT_TRUE(shader->IsSupported());

    float green[4] = {0, 1, 0, 1};
    ScriptingObjectPtr material = Call(
        "PassInColour", {Scripting::GetManagedWrapper(shader), &green[0], &green[1], &green[2], &green[3]});
    ASSERT_NE(material, nullptr);
    EXPECT_TRUE(HasSelectedPass());
    std::vector<Rgba> differing = DrawAndDiffer(Rgba{0, 255, 0, 255});
    EXPECT_TRUE(differing.empty()) << differing.size() << " pixels, the first (" << int(differing[0][0])
                                   << ", " << int(differing[0][1]) << ", " << int(differing[0][2]) << ")";

    float red[4] = {1, 0, 0, 1};
    EXPECT_TRUE(*static_cast<MonoBoolean*>(
        mono_object_unbox(Call("RecolourPass", {material, &red[0], &red[1], &red[2], &red[3]}))));
    differing = DrawAndDiffer(Rgba{255, 0, 0, 255});
    EXPECT_TRUE(differing.empty()) << differing.size() << " pixels, the first (" << int(differing[0][0])
                                   << ", " << int(differing[0][1]) << ", " << int(differing[0][2]) << ")";
}
} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new OneTestPerProcess);
    return RUN_ALL_TESTS();
}
