// A script sets a material's colour and its pass up; the device's immediate batch then draws a
// quad over the whole 64 x 64 surface with it, read back from llvmpipe. The test starts the
// object model and the managed runtime in a process of its own.

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Testing/OneTestPerProcess.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/GraphicsBindings/CurrentPassState.h"
#include "Runtime/Scripting/GraphicsBindings/Tests/Pixel/BindingPixelTest.h"

namespace
{
class MaterialPassPixelTest : public BindingPixelTest
{
protected:
    ScriptingObjectPtr Call(const char* method, std::vector<void*> arguments)
    {
        return CallScript("Materials", method, std::move(arguments));
    }

    // Clears to blue, draws a quad over the whole surface through the immediate batch with
    // whatever pass is set, and returns every pixel that is not `expected` (none when all are).
    std::vector<Rgba> DrawAndDiffer(const Rgba& expected)
    {
        Clear(ColorRGBAf{0, 0, 1, 1});
        const ColorRGBAf white{1, 1, 1, 1};
        DrawQuad(0, 0, kTestSurfaceSize, kTestSurfaceSize, {white, white, white, white});
        std::vector<Rgba> differing;
        for (const Rgba& pixel : ReadSurface())
            if (pixel != expected)
                differing.push_back(pixel);
        return differing;
    }
};

TEST_F(MaterialPassPixelTest, AScriptsPassDrawsItsColourOverEveryPixelAndANewPassTheNewColour)
{
    Shader* shader = MakeShader(kUnlitColorShader);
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
        ScriptingObjectUnbox(Call("RecolourPass", {material, &red[0], &red[1], &red[2], &red[3]}))));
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
