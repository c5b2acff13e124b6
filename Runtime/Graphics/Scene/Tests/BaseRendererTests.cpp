/*
 * Drives BaseRenderer through FakeRenderer, without a scene, to pin down the state a renderer
 * keeps for itself. The tests cover its initial values, the range of its lightmap index, the hash
 * and application of its custom property block, and the caching of its transform info. Property
 * blocks are set on the renderer first; the hash is then read after an explicit update, and the
 * values are read back from a property sheet they were applied to.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Utilities/Hash.h"
#include "Runtime/Graphics/Scene/Tests/FakeRenderer.h"
#include "Runtime/Graphics/Shaders/Assets/MaterialPropertyBlock.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/PropertySheet.h"

namespace
{
TEST(BaseRenderer, StartsWithItsInitialValues)
{
    FakeRenderer renderer;
    EXPECT_EQ(renderer.GetRendererType(), kRendererMesh);
    EXPECT_EQ(renderer.GetLightmapIndex(), -1);
    EXPECT_FALSE(renderer.HasLightmapIndex());
    EXPECT_TRUE(renderer.GetCastShadows());
    EXPECT_TRUE(renderer.GetReceiveShadows());
    EXPECT_FALSE(renderer.IsVisibleInScene());
    EXPECT_EQ(renderer.GetLightmapTilingOffset().x, 1.0f);
    EXPECT_EQ(renderer.GetLightmapTilingOffset().z, 0.0f);
    EXPECT_EQ(renderer.GetCustomPropertiesHash(), 0u);
    EXPECT_EQ(renderer.GetSceneHandle(), -1);
}

TEST(BaseRenderer, StoresLightmapIndicesInOneByte)
{
    struct Case
    {
        int32_t set;
        int32_t read;
        bool lightmapped;
        bool hasIndex;
        bool error;
    };
    // The byte's top two values are special. 255 reads back as -1, so it means no index and is
    // accepted without an error. 254 counts as an index but does not make the renderer
    // lightmapped, so 253 is the highest value that does. 256 and -2 do not fit: they log the
    // error and leave -1.
    const Case cases[] = {
        {-1, -1, false, false, false},  {0, 0, true, true, false},      {253, 253, true, true, false},
        {254, 254, false, true, false}, {255, -1, false, false, false}, {256, -1, false, false, true},
        {-2, -1, false, false, true},
    };
    for (const Case& c : cases)
    {
        FakeRenderer renderer;
        // Starting from 7 shows that a refused value resets the index to -1 instead of leaving the
        // old one in place.
        renderer.SetLightmapIndex(7);
        LogCapture log;
        renderer.SetLightmapIndex(c.set);
        EXPECT_EQ(renderer.GetLightmapIndex(), c.read) << c.set;
        EXPECT_EQ(renderer.IsLightmappedForRendering(), c.lightmapped) << c.set;
        EXPECT_EQ(renderer.HasLightmapIndex(), c.hasIndex) << c.set;
        EXPECT_EQ(log.Count("Lightmap index must be less than 256"), c.error ? 1 : 0) << c.set;
    }
}

TEST(BaseRenderer, HashesTheValueWordsOfItsBlockOnly)
{
    FastPropertyName firstName;
    firstName.Init("_BaseRendererTestHashFirst");
    FastPropertyName secondName;
    secondName.Init("_BaseRendererTestHashSecond");
    const float pair[2] = {2.5f, -1.0f};
    MaterialPropertyBlock first;
    // The second AddFloat under the same name must append, not replace: the hash expected below
    // covers both floats, 2 * 4 = 8 bytes.
    first.AddFloat(firstName, pair[0]);
    first.AddFloat(firstName, pair[1]);
    MaterialPropertyBlock second;
    second.AddProperty(secondName, pair, 1, 2, 1);

    FakeRenderer a;
    FakeRenderer b;
    a.SetCustomPropertiesBlock(&first);
    b.SetCustomPropertiesBlock(&second);
    a.UpdateCustomPropertiesHash();
    b.UpdateCustomPropertiesHash();
    EXPECT_EQ(a.GetCustomPropertiesHash(), MurmurHash2A(pair, 8, 0x9747B28C));
    // The blocks hold the same two floats under different names and in different layouts, so equal
    // hashes show that neither takes part.
    EXPECT_EQ(a.GetCustomPropertiesHash(), b.GetCustomPropertiesHash());

    a.SetCustomPropertiesBlock(nullptr);
    a.UpdateCustomPropertiesHash();
    EXPECT_EQ(a.GetCustomPropertiesHash(), 0u);
}

TEST(BaseRenderer, AppliesOnlyUsedFloatsVectorsAndMatricesOfTheBlock)
{
    FastPropertyName colorName;
    colorName.Init("_BaseRendererTestColor");
    FastPropertyName unusedName;
    unusedName.Init("_BaseRendererTestUnused");
    FastPropertyName floatName;
    floatName.Init("_BaseRendererTestFloat");
    FastPropertyName matrixName;
    matrixName.Init("_BaseRendererTestMatrix");
    FastPropertyName arrayName;
    arrayName.Init("_BaseRendererTestArray");
    FastPropertyName textureName;
    textureName.Init("_BaseRendererTestTexture");

    float words[32];
    // Each word holds its own index, so a value read back tells where it came from: the vector's w
    // is word 3, and the matrix, which starts at word 6, ends with word 6 + 15 = 21.
    for (int i = 0; i < 32; ++i)
        words[i] = static_cast<float>(i);
    MaterialPropertyBlock block;
    block.AddVector(colorName, words);
    block.AddFloat(unusedName, 4.0f);
    block.AddFloat(floatName, 5.0f);
    block.AddMatrix(matrixName, words + 6);
    // Arrays and textures are the device's overrides, not the sheet's.
    block.AddProperty(arrayName, words, 4, 4, 2);
    block.AddTexture(textureName, 2, 3);

    FakeRenderer renderer;
    renderer.SetCustomPropertiesBlock(&block);
    ShaderKit::PropertySheet sheet;
    // The array and the texture are listed, so only their kind can keep them off the sheet, while
    // the unused float is missing only because it is not listed. The order differs from the
    // block's on purpose of no match being needed between the two.
    const int32_t used[] = {arrayName.index, textureName.index, matrixName.index, floatName.index,
                            colorName.index};
    renderer.ApplyCustomProperties(sheet, used);

    PropertySource source;
    EXPECT_EQ(sheet.LookupVector(colorName, &source).w, 3.0f);
    EXPECT_EQ(sheet.LookupFloat(floatName, &source), 5.0f);
    int32_t count = 0;
    const float* matrix = sheet.GetValueArray(matrixName, &count);
    ASSERT_NE(matrix, nullptr);
    EXPECT_EQ(count, 16);
    EXPECT_EQ(matrix[15], 21.0f);
    EXPECT_FALSE(sheet.HasProperty(unusedName));
    EXPECT_FALSE(sheet.HasProperty(arrayName));
    EXPECT_FALSE(sheet.HasProperty(textureName));
}

TEST(BaseRenderer, RefreshesItsTransformInfoOnlyWhenDirty)
{
    FakeRenderer renderer(AABB(Vector3f(1.0f, 2.0f, 3.0f), Vector3f(1.0f, 1.0f, 1.0f)));
    EXPECT_EQ(renderer.GetWorldAABB().m_Center.y, 2.0f);
    EXPECT_EQ(renderer.transformUpdates, 1);
    renderer.GetWorldAABB();
    EXPECT_EQ(renderer.transformUpdates, 1);
    // Either mark alone must cause one more refresh: one from the first read, one after the bounds
    // mark and one after the transform mark make 3.
    renderer.SetBoundsDirty();
    renderer.GetWorldAABB();
    renderer.SetTransformDirty();
    renderer.GetWorldAABB();
    EXPECT_EQ(renderer.transformUpdates, 3);
}
} // namespace
