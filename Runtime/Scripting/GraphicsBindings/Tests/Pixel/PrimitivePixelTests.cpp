// Primitives a script makes with GameObject.CreatePrimitive, drawn by the camera with their
// built-in meshes and the default material (the built-in error shader: the data has no
// "Diffuse") on the OpenGL ES 3.0 device: each shows at its centre and the clear colour stays
// around them. The quad faces the camera with its back faces culled, so its winding is the
// one the device draws as front. The host has no physics module: the colliders are refused.

#include <cstdlib>

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Named/NamedClasses.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Camera/Testing/PrePassResources.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/GraphicsBindings/Tests/Pixel/BindingPixelTest.h"
#include "Runtime/Scripting/ScriptClasses/ScriptClasses.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace
{
constexpr Rgba kClear{0, 0, 0, 255};
constexpr Rgba kErrorShaderColour{255, 0, 255, 255};

constexpr const char* kDrawnMeshes[] = {"Cube.fbx", "New-Sphere.fbx", "Quad.fbx"};

class PrimitivePixelTest : public BindingPixelTest
{
protected:
    std::vector<const EngineSubsystem*> SubsystemRows() const override
    {
        std::vector<const EngineSubsystem*> rows = ScriptPixelTest::SubsystemRows();
        rows.insert(rows.end(), {&kNamedObjectsSubsystem, &kScriptClassesSubsystem, &kMeshesSubsystem});
        return rows;
    }
    void BeforeRuntimeStarts() override
    {
        AddCoreScriptBindings();
        OpenBuiltinResourcesFile(VEXEL_BUILTIN_RESOURCES_FOLDER);
    }
    void TearDown() override
    {
        // What the primitives loaded from the resource file goes with this test's device.
        DeleteObject(Material::GetDefaultDiffuseMaterial());
        for (const char* file : {"Internal-ErrorShader.shader"})
            DeleteLoaded(ClassID::Shader, file);
        for (const char* mesh : kDrawnMeshes)
            DeleteLoaded(ClassID::Mesh, mesh);
        BindingPixelTest::TearDown();
        DestroyPersistentManager();
    }
    static void DeleteLoaded(int32_t classID, const char* file)
    {
        if (Object* loaded =
                InstanceIDToObject(GetBuiltinResourceTable().GetResourceInstanceID(classID, file)))
            DeleteObject(loaded);
    }

    static bool Near(const Rgba& a, const Rgba& b)
    {
        for (size_t i = 0; i < a.size(); ++i)
            if (std::abs(a[i] - b[i]) > 2)
                return false;
        return true;
    }
    static Rgba At(const std::vector<Rgba>& surface, int x, int y)
    {
        return surface[static_cast<size_t>(y * static_cast<int>(kTestSurfaceSize) + x)];
    }
};

TEST_F(PrimitivePixelTest, ACubeASphereAndAQuadShowAtTheirCentres)
{
    CallScript("PrimitivePixels", "Show", {});
    Clear(ColorRGBAf{0, 0, 0, 1});
    Renderer::ProcessPendingSceneUpdates();
    GetRenderManager()->RenderCameras();
    const std::vector<Rgba> surface = ReadSurface();
    ASSERT_FALSE(surface.empty());
    const struct
    {
        const char* what;
        int x, y;
        Rgba expected;
    } pixels[] = {
        {"cube's centre", 16, 44, kErrorShaderColour},
        {"sphere's centre", 48, 44, kErrorShaderColour},
        {"quad's centre", 32, 14, kErrorShaderColour},
        {"between cube and sphere", 32, 44, kClear},
        {"sphere's corner", 41, 51, kClear},
        {"beside the quad", 12, 14, kClear},
        {"top edge", 32, 62, kClear},
    };
    for (const auto& p : pixels)
    {
        const Rgba seen = At(surface, p.x, p.y);
        EXPECT_TRUE(Near(seen, p.expected)) << p.what << ": " << int(seen[0]) << " " << int(seen[1]) << " "
                                            << int(seen[2]) << " " << int(seen[3]);
    }
}
} // namespace
