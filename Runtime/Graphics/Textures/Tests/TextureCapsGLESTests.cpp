// The texture classes under the capabilities a real OpenGL ES 3.0 context fills in (Mesa on
// the surfaceless EGL platform): it has 3D textures and no sparse textures.

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/GLES/Testing/GLESTestFixture.h"
#include "Runtime/Graphics/Textures/SparseTexture.h"
#include "Runtime/Graphics/Textures/Tests/TextureTestSupport.h"

namespace
{
class TextureCapsGLESTest : public GLESContextTest
{
};

TEST_F(TextureCapsGLESTest, ASparseTextureIsRefusedWhereTheDriverHasNone)
{
    FillCapsForGLES30();
    EXPECT_TRUE(GetGraphicsCaps().has3DTextures);
    auto* texture = static_cast<SparseTexture*>(
        CreateObjectOfClass(ClassID::SparseTexture, 0, kMemTexture, kCreateObjectDefault));
    LogCapture log;
    EXPECT_FALSE(texture->Create(256, 256, kTexFormatRGBA32, 1, false));
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"Sparse textures are not supported"});
    DestroyTexture(texture);
}
} // namespace
