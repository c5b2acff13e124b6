/*
 * Checks that material curves bound through the curve binder change a renderer's own copy of a
 * material and leave the shared one as it was. The attribute starts with a slot index in brackets,
 * and the Write helper hashes, binds and sets it in one go. Since a write can replace the material
 * in a slot, the fixture's destructor has to clean up the copies as well as the shared materials.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Animation/CurveBinding.h"
#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Graphics/Meshes/Tests/MeshTestEnvironment.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Loading/BuiltinResources.h"

namespace
{
// A renderer with two shared materials, animated through the curve binder.
class RendererCurveTest : public testing::Test
{
protected:
    RendererCurveTest()
        : root(builder.CreateGameObject("Root")),
          renderer(builder.AddComponent<BoxRenderer>(root, ClassID::LineRenderer))
    {
        // A material without a shader looks up the built-in default one.
        CreateBuiltinResourceTables();
        SetGfxDevice(&device);
        shader =
            static_cast<Shader*>(CreateObjectOfClass(ClassID::Shader, 0, kMemShader, kCreateObjectDefault));
        shader->SetScript(
            "Shader \"Animated\" {\nProperties {\n    _Color (\"Color\", Color) = (1, 1, 1, 1)\n"
            "    _Glossiness (\"Gloss\", Float) = 0.25\n}\n"
            "SubShader { Tags { \"RenderType\"=\"Opaque\" } Pass { } }\n}");
        renderer.SetMaterialCount(2);
        for (int32_t slot = 0; slot < 2; ++slot)
        {
            shared[slot] = Material::CreateMaterial(shader, 0);
            renderer.SetMaterial(shared[slot]->GetInstanceID(), slot);
        }
    }
    ~RendererCurveTest() override
    {
        for (int32_t slot = 0; slot < 2; ++slot)
        {
            // A slot whose ID differs from the shared material's holds a copy made by a write. No
            // other code here owns that copy, so it is deleted along with the shared one.
            const int32_t current = renderer.GetMaterial(slot);
            if (current != shared[slot]->GetInstanceID())
                DeleteObjectWithInstanceID(current);
            DeleteObject(shared[slot]);
        }
        DeleteObject(shader);
        Shader::DestroyErrorShaderForm();
        SetGfxDevice(nullptr);
        DestroyBuiltinResourceTables();
    }

    // Binds from scratch on each call. False means that either the binding failed or the value was
    // not written, so a caller cannot tell the two apart.
    bool Write(const char* attribute, float value)
    {
        CurveID id("", ClassID::Material, attribute, nullptr, 0);
        // The hash is computed once the fields are set and before the binder receives the ID.
        id.ComputeHash();
        BoundCurve bound;
        if (!GetCurveBinder().BindCurve(id, bound, *root.GetTransform()))
            return false;
        return SetBoundCurveFloatValue(bound, value);
    }

    static float Float(Material& material, const char* name)
    {
        FastPropertyName property;
        property.Init(name);
        return material.GetFloat(property);
    }

    // Has to precede root and renderer, which are initialized from it.
    SceneBuilder builder;
    GameObject& root;
    Renderer& renderer;
    NullGfxDevice device;
    Shader* shader = nullptr;
    Material* shared[2] = {};
};

TEST_F(RendererCurveTest, WritesGoToTheRenderersOwnCopyOfTheIndexedMaterial)
{
    EXPECT_TRUE(Write("[1]._Glossiness", 0.75f));
    // The second write binds anew and must end up in the renderer's copy, which then holds 0.5.
    EXPECT_TRUE(Write("[1]._Glossiness", 0.5f));

    EXPECT_EQ(renderer.GetMaterial(0), shared[0]->GetInstanceID());
    const int32_t own = renderer.GetMaterial(1);
    ASSERT_NE(own, shared[1]->GetInstanceID());
    auto* copy = static_cast<Material*>(InstanceIDToObject(own));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Float(*copy, "_Glossiness"), 0.5f);
    // Still the shader's default, so neither write reached the shared material.
    EXPECT_EQ(Float(*shared[1], "_Glossiness"), 0.25f);
}

TEST_F(RendererCurveTest, IndicesBeyondTheMaterialsBindButWriteNothing)
{
    // One past the last slot, a negative index, and one too large for 32 bits.
    for (const char* attribute : {"[2]._Glossiness", "[-1]._Color.r", "[99999999999]._Color.r"})
    {
        SCOPED_TRACE(attribute);
        EXPECT_FALSE(Write(attribute, 1.0f));
    }
    // A write that fails must not leave a copy behind either, so both slots still hold the shared
    // materials.
    EXPECT_EQ(renderer.GetMaterial(0), shared[0]->GetInstanceID());
    EXPECT_EQ(renderer.GetMaterial(1), shared[1]->GetInstanceID());
}
} // namespace
