// Immediate mesh draws from scripts through the Graphics bindings on the OpenGL ES 3.0
// device: every sub-mesh or one of them, with a matrix or a position and rotation; blits with
// a material on the bound target or into a destination they bind.

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/GraphicsBindings/Tests/Pixel/BindingPixelTest.h"

namespace
{
// With the meshes, whose device buffers the immediate draws use.
class GraphicsPixelTest : public BindingPixelTest
{
protected:
    std::vector<const EngineSubsystem*> SubsystemRows() const override
    {
        // ScriptPixelTest's rows are asked for by class name and stay first; the meshes are
        // appended after them.
        std::vector<const EngineSubsystem*> rows = ScriptPixelTest::SubsystemRows();
        rows.push_back(&kMeshesSubsystem);
        return rows;
    }
};

TEST_F(GraphicsPixelTest, DrawMeshNowDrawsEverySubMeshOrTheOneAskedFor)
{
    Material* material = MakeMaterial(kUnlitVertexColorShader);
    const Rgba black{0, 0, 0, 255};
    const Rgba bands[3] = {Rgba{255, 0, 0, 255}, Rgba{0, 255, 0, 255}, Rgba{0, 0, 255, 255}};
    struct Case
    {
        int32_t subMesh;
        bool withMatrix;
        int draws;
    };
    // Sub-mesh -1 asks for all of them, one draw for each of the three bands; an index from 0
    // gives a single draw. Both values of withMatrix appear with either kind, so neither overload
    // is tested with one kind alone.
    for (const Case& c : {Case{-1, true, 3}, Case{-1, false, 3}, Case{1, true, 1}, Case{2, false, 1}})
    {
        Clear(ColorRGBAf{0, 0, 0, 1});
        int32_t size = kTestSurfaceSize;
        int32_t subMesh = c.subMesh;
        bool withMatrix = c.withMatrix;
        // Opened after Clear and anew for each case, so the count holds the script's draws without
        // the clear or an earlier case.
        ScopedDrawCapture capture;
        ScriptingObjectPtr outcome =
            CallScript("GraphicsPixels", "DrawBands",
                       {Scripting::GetManagedWrapper(material), &size, &subMesh, &withMatrix});
        ASSERT_NE(outcome, nullptr);
        // rfind with position 0 can match at the very start and nowhere else, so a result of 0
        // means the text begins with the exception's name. The draws below are still expected
        // alongside it.
        EXPECT_EQ(std::string(ScriptingStringToStd(reinterpret_cast<ScriptingStringPtr>(outcome)).c_str())
                      .rfind("NullReferenceException", 0),
                  0u)
            << c.subMesh;
        EXPECT_EQ(ScopedDrawCapture::Captured().draws, c.draws) << c.subMesh;
        const std::vector<Rgba> surface = ReadSurface();
        int wrong = 0;
        for (int y = 0; y < kTestSurfaceSize; ++y)
        {
            // With 64 rows, rows 0 to 21 are band 0, 22 to 42 band 1 and 43 to 63 band 2. The test
            // below skips rows 0, 21, 42 and 43, where y * 3 leaves 0, 63, 62 and 1.
            const int band = y * 3 / kTestSurfaceSize;
            // Rows on a band's edge are left out: their centres decide between two bands.
            if ((y * 3) % kTestSurfaceSize > kTestSurfaceSize - 3 || (y * 3) % kTestSurfaceSize < 2)
                continue;
            // For sub-mesh 1, rows 22 to 42 must be green and the other bands must keep the black
            // of the clear, which catches a draw that spills into its neighbours.
            const Rgba expected = c.subMesh == -1 || c.subMesh == band ? bands[band] : black;
            for (int x = 0; x < kTestSurfaceSize; ++x)
                wrong += surface[static_cast<size_t>(y * kTestSurfaceSize + x)] != expected ? 1 : 0;
        }
        EXPECT_EQ(wrong, 0) << c.subMesh << " " << c.withMatrix;
    }
}

TEST_F(GraphicsPixelTest, BlitWithAMaterialDrawsOnTheBoundTargetOrBindsTheDestination)
{
    Material* material = MakeMaterial(kUnlitVertexColorShader);
    Clear(ColorRGBAf{0, 0, 0, 1});
    ScopedDrawCapture capture;
    CallScript("GraphicsPixels", "BlitOnTarget", {Scripting::GetManagedWrapper(material)});
    EXPECT_EQ(ScopedDrawCapture::Captured().draws, 1);
    // No render texture is active after the blit, so ReadSurface below sees what it drew.
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    int notWhite = 0;
    for (const Rgba& pixel : ReadSurface())
        notWhite += pixel != Rgba{255, 255, 255, 255} ? 1 : 0;
    EXPECT_EQ(notWhite, 0);

    RenderTexture* texture = static_cast<RenderTexture*>(
        CreateObjectOfClass(ClassID::RenderTexture, 0, kMemDefault, kCreateObjectDefault));
    // The size differs from the 64 x 64 surface and is set before the script binds the texture.
    texture->SetWidth(16);
    texture->SetHeight(16);
    CallScript("GraphicsPixels", "BlitInto",
               {Scripting::GetManagedWrapper(texture), Scripting::GetManagedWrapper(material)});
    EXPECT_EQ(RenderTexture::GetActive(), texture);
    // The blit leaves its destination active, so it is unbound before the object is destroyed;
    // otherwise the active target would refer to a dead texture.
    RenderTexture::SetActive(nullptr);
    DestroyObjectChecked(texture);
}
} // namespace
