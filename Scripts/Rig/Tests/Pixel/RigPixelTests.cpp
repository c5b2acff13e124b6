// Skeletons drawn by the skeleton renderer and its part renderers through a camera on the
// OpenGL ES 3.0 device (Mesa's llvmpipe, a 64 x 64 surface, one unit a pixel): the page
// material's premultiplied blending, the atlas's turned pieces and page textures, mirroring,
// slot alpha, and each submesh drawn once by the part that owns it.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Named/TextAsset.h"
#include "Runtime/Core/Testing/OneTestPerProcess.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Testing/ScriptFramePump.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/GraphicsBindings/Testing/ScriptPixelTest.h"

namespace
{
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kBlack{0, 0, 0, 255};

const ScriptingClassCalls kNative("RigPixelTests.Native");
const ScriptingInternalCall kPixelCalls[] = {
    kNative.Call("NewTextAsset",
                 [](ScriptingStringPtr name, ScriptingStringPtr text)
                 {
                     auto* asset = static_cast<TextAsset*>(
                         CreateObjectOfClass(ClassID::TextAsset, 0, kMemDefault, kCreateObjectDefault));
                     asset->SetName(ScriptingStringToStd(name).c_str());
                     asset->SetScript(ScriptingStringToStd(text));
                     return Scripting::GetManagedWrapper(asset);
                 }),
};

class RigPixelTest : public ScriptPixelTest
{
protected:
    RigPixelTest() : ScriptPixelTest(VEXEL_RIG_PIXEL_TEST_DATA, "RigPixelTests") {}

    std::vector<const EngineSubsystem*> SubsystemRows() const override { return RendererSubsystemRows(); }

    void BeforeRuntimeStarts() override
    {
        AddCoreScriptBindings();
        AddScriptingInternalCalls(kPixelCalls);
        ASSERT_TRUE(CreateScriptFrameManagers(false));
    }

    // Runs two frames of the script points (the skeletons build their meshes in the late
    // pass, the parts pick them up in the next), then draws the scene over the clear colour.
    std::vector<Rgba> Render(const ColorRGBAf& clear)
    {
        PumpScriptFrame();
        PumpScriptFrame();
        return RenderCameras(clear);
    }

    // Builds the scene, then renders it.
    std::vector<Rgba> Draw(const char* scene, const ColorRGBAf& clear)
    {
        CallScript("RigPixels", scene, {});
        return Render(clear);
    }

    static Rgba At(const std::vector<Rgba>& surface, int x, int y)
    {
        return surface[static_cast<size_t>(y * static_cast<int>(kTestSurfaceSize) + x)];
    }

    static void ExpectNear(const std::vector<Rgba>& surface, int x, int y, Rgba want, int tolerance)
    {
        const Rgba got = At(surface, x, y);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(got[c], want[c], tolerance) << "pixel (" << x << ", " << y << ") is " << int(got[0])
                                                    << " " << int(got[1]) << " " << int(got[2]);
    }
};

const ColorRGBAf kClearBlue{0, 0, 1, 1};

struct PixelCase
{
    int x;
    int y;
    Rgba colour;
};

void ExpectPixels(const std::vector<Rgba>& surface, std::initializer_list<PixelCase> cases)
{
    for (const PixelCase& c : cases)
    {
        const Rgba got = surface[static_cast<size_t>(c.y * static_cast<int>(kTestSurfaceSize) + c.x)];
        EXPECT_EQ(got, c.colour) << "pixel (" << c.x << ", " << c.y << ") is " << int(got[0]) << " "
                                 << int(got[1]) << " " << int(got[2]);
    }
}

// The additive slot's alpha byte is 0, so it adds its premultiplied colour to what is there.
TEST_F(RigPixelTest, ARedQuadUnderAnAdditiveGreenOneOverBlue)
{
    ExpectPixels(Draw("RedUnderAdditiveGreen", kClearBlue), {
                                                                {20, 32, kRed},
                                                                {32, 32, Rgba{255, 255, 0, 255}},
                                                                {44, 32, Rgba{0, 255, 255, 255}},
                                                                {8, 32, kBlue},
                                                                {32, 50, kBlue},
                                                            });
}

// The page stores the image turned: its bottom-left texel (red) shows at the quad's top left,
// bottom-right (green) at its bottom left, top-left (blue) at its top right and top-right
// (white) at its bottom right.
TEST_F(RigPixelTest, APieceStoredTurnedShowsEachQuadrantAtItsCorner)
{
    ExpectPixels(Draw("RotatedPiece", kClearBlue), {
                                                       {24, 40, kRed},
                                                       {24, 24, kGreen},
                                                       {40, 40, kBlue},
                                                       {40, 24, kWhite},
                                                       {8, 8, kBlue},
                                                   });
}

TEST_F(RigPixelTest, MirroringInXDrawsTheMirrorImageOnTheOtherSide)
{
    struct MirrorCase
    {
        bool mirror;
        int left;
        Rgba bottomLeft, bottomRight, topLeft, topRight;
    };
    // Unmirrored the quad lies over x 36..52; mirrored over 12..28 with its columns swapped.
    const MirrorCase cases[] = {
        {false, 36, kRed, kGreen, kBlue, kWhite},
        {true, 12, kGreen, kRed, kWhite, kBlue},
    };
    CallScript("RigPixels", "Mirrored", {});
    for (const MirrorCase& c : cases)
    {
        SCOPED_TRACE(c.mirror ? "mirrored" : "unmirrored");
        bool mirror = c.mirror;
        CallScript("RigPixels", "SetMirror", {&mirror});
        ExpectPixels(Render(kClearBlue), {
                                             {c.left + 4, 28, c.bottomLeft},
                                             {c.left + 12, 28, c.bottomRight},
                                             {c.left + 4, 36, c.topLeft},
                                             {c.left + 12, 36, c.topRight},
                                             {c.mirror ? 44 : 20, 32, kBlue},
                                         });
    }
}

TEST_F(RigPixelTest, EachPageSamplesItsOwnTexture)
{
    ExpectPixels(Draw("TwoPages", kClearBlue), {
                                                   {16, 32, kRed},
                                                   {48, 32, kGreen},
                                                   {32, 32, kBlue},
                                               });
}

// Premultiplied by the slot's alpha (0x80): 128 red over half of the blue.
TEST_F(RigPixelTest, ASlotAtHalfAlphaBlendsItsColourOverBlue)
{
    const std::vector<Rgba> surface = Draw("HalfAlpha", kClearBlue);
    ExpectNear(surface, 32, 32, Rgba{127, 0, 127, 255}, 1);
    ExpectNear(surface, 20, 44, Rgba{127, 0, 127, 255}, 1);
    EXPECT_EQ(At(surface, 8, 32), kBlue);
}

// Each part draws its own submesh and none of the others: the three additive quads add up to
// 102 in each channel once each, where a submesh drawn twice would read 204.
TEST_F(RigPixelTest, ThreePartRenderersDrawEachSubmeshExactlyOnce)
{
    const std::vector<Rgba> surface = Draw("ThreeParts", ColorRGBAf{0, 0, 0, 1});
    ExpectPixels(surface, {
                              {32, 32, Rgba{102, 102, 102, 255}},
                              {18, 46, Rgba{102, 102, 102, 255}},
                              {8, 32, kBlack},
                          });
}
} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new OneTestPerProcess);
    return RUN_ALL_TESTS();
}
