// Cubemap on the recording null device: initialisation and its refusals, the upload and its
// refusal of the wrong face count, mip maps per face, edge smoothing (unchanged cases, the
// reach of its width, the agreement of shared texels walked through the cube's tables) and
// the stored form.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Graphics/Textures/Cubemap.h"
#include "Runtime/Graphics/Textures/Tests/TextureTestSupport.h"

namespace
{
using Bytes = std::vector<uint8_t>;
using Strings = std::vector<std::string>;

class CubemapTest : public TextureDeviceTest
{
};

// With size 0 the cubemap has no image, for tests that call InitTexture or read a stored form
// themselves. Otherwise one image is asked for, and the cubemap still makes six. The caller ends
// it with DestroyTexture.
Cubemap* NewCubemap(int32_t size = 0, TextureFormat format = kTexFormatRGBA32, bool mipMaps = true)
{
    auto* cubemap = static_cast<Cubemap*>(NewTexture2D(0, 0, 0, false, ClassID::Cubemap));
    if (size > 0)
    {
        EXPECT_TRUE(cubemap->InitTexture(size, size, format, mipMaps ? kTextureInitMipMaps : 0, 1));
    }
    return cubemap;
}

uint8_t* Face(Cubemap& cubemap, int face)
{
    // GetImageDataSize is the size of one face with its mip chain, not of the whole cube. For 8 x
    // 8 RGBA32 it is 340, so face 2 starts at byte 680. The product is formed in size_t, so large
    // faces don't overflow an int.
    return cubemap.GetRawImageData() + static_cast<size_t>(face) * cubemap.GetImageDataSize();
}

// Copies six faces whatever GetImageCount says, so it must not be used on a cubemap that holds
// fewer.
Bytes AllBytes(const Cubemap& cubemap)
{
    const uint8_t* data = cubemap.GetRawImageData();
    return Bytes(data, data + static_cast<size_t>(cubemap.GetImageDataSize()) * Cubemap::kFaceCount);
}

void FillRandom(Cubemap& cubemap, uint32_t seed)
{
    // The standard fixes the sequence of mt19937, so a seed gives the same cube on every run and
    // platform. The mip levels are filled too, with bytes unrelated to level 0.
    std::mt19937 random(seed);
    uint8_t* data = cubemap.GetRawImageData();
    const size_t size = static_cast<size_t>(cubemap.GetImageDataSize()) * Cubemap::kFaceCount;
    for (size_t i = 0; i < size; ++i)
        data[i] = static_cast<uint8_t>(random());
}

// RGBA32 texel (x, y) of a face's level.
const uint8_t* Texel(const Cubemap& cubemap, int face, int level, int x, int y)
{
    ImageReference image;
    EXPECT_TRUE(cubemap.GetImageReference(&image, face, level));
    // Steps by the image's own row size, but by a fixed 4 bytes a texel. The pointer outlives the
    // local ImageReference and points into the cubemap's pixels, so it is good only until those
    // are replaced or freed.
    return image.GetImageData() + static_cast<size_t>(y) * image.GetRowBytes() + static_cast<size_t>(x) * 4;
}

TEST_F(CubemapTest, InitialisationNeedsSquarePowerOfTwoFacesAndAlwaysMakesSix)
{
    struct Case
    {
        int32_t width, height;
        const char* message;
    };
    // The last case is neither square nor a power of two and reports only the size, so the power
    // of two check comes first. Each case has its own cubemap and log, which also shows that a
    // refusal leaves no image behind.
    for (const Case& c :
         {Case{64, 32, "Cubemap faces must be square"}, Case{48, 48, "Texture has non-power of two size"},
          Case{48, 32, "Texture has non-power of two size"}})
    {
        SCOPED_TRACE(c.message);
        Cubemap* cubemap = NewCubemap();
        LogCapture log;
        EXPECT_FALSE(cubemap->InitTexture(c.width, c.height, kTexFormatRGBA32, 0, 6));
        EXPECT_EQ(log.Texts(), Strings{c.message});
        EXPECT_EQ(cubemap->GetRawImageData(), nullptr);
        DestroyTexture(cubemap);
    }
    Cubemap* cubemap = NewCubemap();
    // Asks for one image; the six faces come from the cubemap itself. GetImageDataSize then gives
    // 1024, a single face.
    EXPECT_TRUE(cubemap->InitTexture(16, 16, kTexFormatRGBA32, 0, 1));
    EXPECT_EQ(cubemap->GetImageCount(), 6);
    EXPECT_EQ(cubemap->GetImageDataSize(), 16 * 16 * 4);
    EXPECT_EQ(cubemap->GetDimension(), kTexDimCube);
    EXPECT_EQ(cubemap->GetSourceTextures().size(), 6u);
    DestroyTexture(cubemap);
}

TEST_F(CubemapTest, UploadsTheSixFacesClampedAndDropsThePixelsOfAnUnreadableOne)
{
    Cubemap* cubemap = NewCubemap(8);
    const TextureID id = cubemap->GetTextureID();
    // Has to be set before the upload, since that is when the pixels of an unreadable texture are
    // dropped.
    cubemap->SetIsReadable(false);
    cubemap->UploadTexture(false);
    // Faces of 8x8x4 bytes with their chain: 256 + 64 + 16 + 4 = 340.
    EXPECT_EQ(CallsFor("UploadTextureCube", id),
              Strings{"UploadTextureCube(" + std::to_string(id) + ", 2040, 340, 8, 4, 4, 1, 0)"});
    EXPECT_EQ(cubemap->GetWrapMode(), kTexWrapClamp);
    EXPECT_EQ(Texture::FindTextureByID(id), cubemap);
    EXPECT_EQ(cubemap->GetRawImageData(), nullptr);
    EXPECT_EQ(cubemap->GetImageDataSize(), 0);
    DestroyTexture(cubemap);

    // A readable cubemap keeps its pixels and can be uploaded again. The two calls are equal
    // except for the argument before the last, 1 on the first upload and 0 on the second. One face
    // is 4 * 4 * 3 = 48 bytes, all six 288.
    Cubemap* readable = NewCubemap(4, kTexFormatRGB24, false);
    readable->UploadTexture(false);
    readable->UploadTexture(false);
    EXPECT_EQ(
        CallsFor("UploadTextureCube", readable->GetTextureID()),
        (Strings{
            "UploadTextureCube(" + std::to_string(readable->GetTextureID()) + ", 288, 48, 4, 3, 1, 1, 0)",
            "UploadTextureCube(" + std::to_string(readable->GetTextureID()) + ", 288, 48, 4, 3, 1, 0, 0)"}));
    EXPECT_NE(readable->GetRawImageData(), nullptr);
    DestroyTexture(readable);
}

// A stored cubemap whose image count says 5: the Texture2D reader accepts it (the bytes hold
// five faces), the cube's own checks refuse it.
Cubemap* ReadFiveFaceCubemap()
{
    Cubemap* source = NewCubemap(4);
    Bytes bytes = WriteStored(*source);
    DestroyTexture(source);
    // The name takes 4 bytes, four 32-bit values 16 and four flags 4, so the image count starts at
    // byte 24. The stored form test at the end of the file spells this layout out; a field added
    // in front moves every offset used here.
    constexpr size_t kImageCountOffset = 24;
    PatchStored32(bytes, kImageCountOffset, 5);
    Cubemap* cubemap = NewCubemap();
    ReadStored(*cubemap, bytes);
    return cubemap;
}

TEST_F(CubemapTest, FiveFacesFromAFileAreNeitherMipMappedNorUploaded)
{
    Cubemap* cubemap = ReadFiveFaceCubemap();
    // Makes sure the reader kept the five; if it corrected the count, the refusals below would not
    // be reached.
    ASSERT_EQ(cubemap->GetImageCount(), 5);
    LogCapture log;
    cubemap->RebuildMipMap();
    cubemap->UploadTexture(false);
    // The order tells the two refusals apart: the first comes from RebuildMipMap, the second from
    // UploadTexture.
    EXPECT_EQ(log.Texts(),
              (Strings{"Cubemap must have 6 faces", "GetGLWidth() != GetGLHeight() || m_ImageCount != 6"}));
    EXPECT_TRUE(CallsFor("UploadTextureCube", cubemap->GetTextureID()).empty());
    EXPECT_FALSE(cubemap->IsUploaded());
    DestroyTexture(cubemap);
}

TEST_F(CubemapTest, StoredFacesThatAreNotSquareAreDropped)
{
    Cubemap* source = NewCubemap(4);
    Bytes bytes = WriteStored(*source);
    DestroyTexture(source);
    constexpr size_t kHeightOffset = 8;
    PatchStored32(bytes, kHeightOffset, 2);
    Cubemap* cubemap = NewCubemap();
    LogCapture log;
    ReadStored(*cubemap, bytes);
    EXPECT_EQ(log.Texts(), Strings{"Cubemap faces must be square"});
    EXPECT_EQ(cubemap->GetRawImageData(), nullptr);
    EXPECT_EQ(cubemap->GetDataWidth(), 0);
    // With the image gone, both calls have to return without touching any pixels.
    cubemap->SmoothEdges(2);
    cubemap->RebuildMipMap();
    DestroyTexture(cubemap);
}

TEST_F(CubemapTest, SmoothingAStoredCubeWithoutItsFacesMakesNoScratchForThem)
{
    // A stored width of 10,000 with no image: the reader keeps the bytes (none of them
    // described), and the scratch for six such faces would be 9.6 GB.
    Cubemap* source = NewCubemap(4);
    Bytes bytes = WriteStored(*source);
    DestroyTexture(source);
    // The same layout as above: width, height and image size follow the 4 bytes of the name.
    constexpr size_t kWidthOffset = 4, kHeightOffset = 8, kImageSizeOffset = 12, kImageCountOffset = 24;
    PatchStored32(bytes, kWidthOffset, 10000);
    PatchStored32(bytes, kHeightOffset, 10000);
    // One 10,000 x 10,000 face of 4 bytes a texel is 400,000,000 bytes, about 533,000,000 with its
    // mip chain, so this size is large enough for a face. The image count of 0 below is what
    // leaves no face in it.
    PatchStored32(bytes, kImageSizeOffset, 600000000);
    PatchStored32(bytes, kImageCountOffset, 0);
    Cubemap* cubemap = NewCubemap();
    ReadStored(*cubemap, bytes);
    // Both must hold for the test to mean anything: with a null image or a width of 0, smoothing
    // would have nothing to size its scratch by. The scratch figure is 10,000 * 10,000 * 16 bytes
    // for each of six faces.
    ASSERT_NE(cubemap->GetRawImageData(), nullptr);
    ASSERT_EQ(cubemap->GetDataWidth(), 10000);
    LogCapture log;
    cubemap->SmoothEdges(2);
    EXPECT_EQ(log.Texts(), Strings{"Can't draw into cubemap"});
    DestroyTexture(cubemap);
}

TEST_F(CubemapTest, EachFaceGetsItsOwnMipChain)
{
    Cubemap* cubemap = NewCubemap(4);
    // Fills only level 0, the first 64 bytes of each face; the other levels have to come from the
    // rebuild.
    for (int face = 0; face < 6; ++face)
        std::memset(Face(*cubemap, face), face * 40, 4 * 4 * 4);
    cubemap->RebuildMipMap();
    for (int face = 0; face < 6; ++face)
    {
        // Level 1 is 2 x 2 and level 2 a single texel. Averaging a face of one value gives that
        // value back, 120 for face 3, so any other number means that faces were mixed.
        EXPECT_EQ(Texel(*cubemap, face, 1, 1, 1)[0], face * 40);
        EXPECT_EQ(Texel(*cubemap, face, 2, 0, 0)[3], face * 40);
    }
    Cubemap* compressed = NewCubemap(4, kTexFormatDXT1);
    LogCapture log;
    compressed->RebuildMipMap();
    EXPECT_EQ(log.Texts(), Strings{"Rebuilding mipmaps of compressed textures is not supported"});
    DestroyTexture(compressed);
    DestroyTexture(cubemap);
}

TEST_F(CubemapTest, SmoothingLeavesCubesWithoutMipMapsOrOfOneColourUnchanged)
{
    // Random bytes make the edges differ, so only the lack of mip maps can keep this cube
    // unchanged. The uniform one does have mip maps, and its averages are all 93 again.
    Cubemap* flat = NewCubemap(8, kTexFormatRGBA32, false);
    FillRandom(*flat, 1);
    Cubemap* uniform = NewCubemap(8);
    std::memset(uniform->GetRawImageData(), 93, static_cast<size_t>(uniform->GetImageDataSize()) * 6);
    for (Cubemap* cubemap : {flat, uniform})
    {
        const Bytes before = AllBytes(*cubemap);
        cubemap->SmoothEdges(3);
        EXPECT_EQ(AllBytes(*cubemap), before);
        DestroyTexture(cubemap);
    }
}

TEST_F(CubemapTest, FacesOfOneTexelBecomeTheSixTexelAverage)
{
    Cubemap* cubemap = NewCubemap(1);
    // Red averages to 450 / 6 = 75 and blue, 0 to 10 in steps of 2, to 30 / 6 = 5. Green and alpha
    // are the same on every face and must not move. Averaging only some of the faces would give
    // different results from face to face.
    const uint8_t reds[6] = {0, 30, 60, 90, 120, 150};
    for (int face = 0; face < 6; ++face)
    {
        const uint8_t texel[4] = {reds[face], 6, static_cast<uint8_t>(face * 2), 255};
        std::memcpy(Face(*cubemap, face), texel, 4);
    }
    cubemap->SmoothEdges(1);
    for (int face = 0; face < 6; ++face)
        EXPECT_EQ(Bytes(Face(*cubemap, face), Face(*cubemap, face) + 4), (Bytes{75, 6, 5, 255})) << face;
    DestroyTexture(cubemap);
}

// Face 0 black, its neighbour along face 0's column x = 0 (face 4) white, every other face
// black: on level 0 the texels of face 0's middle row that change lie within the blend width
// of that edge (at most half a face); faces of 2 have only corners to average.
TEST_F(CubemapTest, SmoothingReachesAsFarInwardAsItsWidthAllows)
{
    struct Case
    {
        int size, width;
        std::set<int> changedColumns;
    };
    // A width of 100 is cut to half the face: columns 0 to 7 of 16, and column 0 of 2.
    for (const Case& c : {Case{16, 1, {0}}, Case{16, 4, {0, 1, 2, 3}},
                          Case{16, 100, {0, 1, 2, 3, 4, 5, 6, 7}}, Case{2, 100, {0}}})
    {
        SCOPED_TRACE(std::to_string(c.size) + " " + std::to_string(c.width));
        Cubemap* cubemap = NewCubemap(c.size);
        std::memset(cubemap->GetRawImageData(), 0, static_cast<size_t>(cubemap->GetImageDataSize()) * 6);
        std::memset(Face(*cubemap, 4), 255, static_cast<size_t>(cubemap->GetImageDataSize()));
        cubemap->SmoothEdges(c.width);
        std::set<int> changed;
        // The middle row keeps away from the corners on the larger faces; on a face of 2 it is row
        // 1, where column 0 is a corner.
        const int row = c.size / 2;
        for (int x = 0; x < c.size; ++x)
        {
            // Face 0 starts out black and white comes only from face 4, so a red above 0 marks a
            // texel the blend has reached.
            if (Texel(*cubemap, 0, 0, x, row)[0] != 0)
                changed.insert(x);
        }
        EXPECT_EQ(changed, c.changedColumns);
        DestroyTexture(cubemap);
    }
}

// The Part's tables, walked here by the cube corners each edge runs between.
constexpr int kCorners[6][4] = {{7, 6, 5, 4}, {2, 3, 0, 1}, {2, 6, 3, 7},
                                {1, 5, 0, 4}, {3, 7, 1, 5}, {6, 2, 4, 0}};
// Entry [face][edge] is the face on the other side and the edge of that face that is shared. The
// table is its own inverse: [0][0] is {4, 1} and [4][1] is {0, 0}. A change to one entry needs the
// matching change in its partner.
constexpr int kNeighbours[6][4][2] = {{{4, 1}, {5, 0}, {2, 1}, {3, 1}}, {{5, 1}, {4, 0}, {2, 0}, {3, 0}},
                                      {{1, 2}, {0, 2}, {5, 2}, {4, 2}}, {{1, 3}, {0, 3}, {4, 3}, {5, 3}},
                                      {{1, 1}, {0, 0}, {2, 3}, {3, 2}}, {{0, 1}, {1, 0}, {2, 2}, {3, 3}}};
// The face corners (indices into kCorners' rows) an edge starts and ends at.
constexpr int kEdgeEnds[4][2] = {{0, 2}, {1, 3}, {0, 1}, {2, 3}};

// Texel position k along an edge of a face of `size`.
std::pair<int, int> EdgePosition(int edge, int k, int size)
{
    // Edges 0 and 1 are the columns x = 0 and x = size - 1 with k along y; edges 2 and 3 are the
    // rows y = 0 and y = size - 1 with k along x. k has to start at the first corner that
    // kEdgeEnds names for the edge, or the direction test below would pair the wrong texels.
    switch (edge)
    {
    case 0:
        return {0, k};
    case 1:
        return {size - 1, k};
    case 2:
        return {k, 0};
    default:
        return {k, size - 1};
    }
}

TEST_F(CubemapTest, AfterSmoothingEverySharedEdgeAndCornerAgrees)
{
    for (const int width : {1, 2, 5, 100})
    {
        SCOPED_TRACE(width);
        Cubemap* cubemap = NewCubemap(16);
        FillRandom(*cubemap, static_cast<uint32_t>(width));
        cubemap->SmoothEdges(width);
        for (int level = 0; level < cubemap->CountMipmaps(); ++level)
        {
            // The levels of the 16-texel cube have sizes 16, 8, 4, 2 and 1.
            const int size = std::max(1, 16 >> level);
            for (int face = 0; face < 6; ++face)
            {
                for (int edge = 0; edge < 4; ++edge)
                {
                    const int neighbour = kNeighbours[face][edge][0],
                              neighbourEdge = kNeighbours[face][edge][1];
                    // Two faces may run along their shared edge in opposite directions, which
                    // shows in the cube corners they start from. Face 0's edge 0 and face 4's edge
                    // 1 both start at corner 7, so k meets k. Face 0's edge 2 starts at 7 but face
                    // 2's edge 1 at 6, so k = 0 meets k = 15 at size 16.
                    const bool sameDirection = kCorners[face][kEdgeEnds[edge][0]] ==
                                               kCorners[neighbour][kEdgeEnds[neighbourEdge][0]];
                    for (int k = 0; k < size; ++k)
                    {
                        const auto [x, y] = EdgePosition(edge, k, size);
                        const auto [nx, ny] =
                            EdgePosition(neighbourEdge, sameDirection ? k : size - 1 - k, size);
                        // The bytes must be equal, without a tolerance. A corner texel lies on two
                        // edges of its face, so these pairs also tie together the three faces that
                        // meet there. At size 1 the one texel lies on all four edges, so all six
                        // faces have to agree.
                        EXPECT_EQ(
                            Bytes(Texel(*cubemap, face, level, x, y), Texel(*cubemap, face, level, x, y) + 4),
                            Bytes(Texel(*cubemap, neighbour, level, nx, ny),
                                  Texel(*cubemap, neighbour, level, nx, ny) + 4))
                            << "level " << level << " face " << face << " edge " << edge << " k " << k;
                    }
                }
            }
        }
        DestroyTexture(cubemap);
    }
}

TEST(CubemapTransferTest, StoresTheTexture2DPartThenTheSourceTextures)
{
    Cubemap* cubemap = NewCubemap(1, kTexFormatRGBA32, false);
    for (int i = 0; i < 24; ++i)
        cubemap->GetRawImageData()[i] = static_cast<uint8_t>(i);
    // The stored form is built by hand, field by field, so a changed order, width or padding shows
    // up even if reading and writing change together.
    Bytes expected;
    AppendStored32(expected, 0); // m_Name ""
    for (uint32_t value : {1u, 1u, 4u, 4u})
        AppendStored32(expected, value);
    for (uint8_t flag : {0, 1, 1, 0})
        expected.push_back(flag);
    for (uint32_t value : {6u, 2u, 1u, 1u, 0u, 0u, 0u, 0u})
        AppendStored32(expected, value);
    AppendStored32(expected, 24);
    for (int i = 0; i < 24; ++i)
        expected.push_back(static_cast<uint8_t>(i));
    AppendStored32(expected, 6);
    // Each of the six source textures is written as two zero 32-bit values, which makes 12.
    for (int i = 0; i < 12; ++i)
        AppendStored32(expected, 0);
    const Bytes bytes = WriteStored(*cubemap);
    EXPECT_EQ(bytes, expected);

    const Strings fields = TypeTreeFields(*cubemap);
    ASSERT_EQ(fields.size(), 15u);
    EXPECT_EQ(fields.front(), "m_Name:string:-1:1");
    EXPECT_EQ(fields[13], "image data:TypelessData:-1:1:align");
    EXPECT_EQ(fields.back(), "m_SourceTextures:vector:-1:0:align");

    LogCapture log;
    Cubemap* copy = NewCubemap();
    ReadStored(*copy, bytes);
    EXPECT_TRUE(log.Empty());
    EXPECT_EQ(copy->GetImageCount(), 6);
    EXPECT_EQ(copy->GetDataWidth(), 1);
    // The pixels follow 60 bytes: 4 for the name, 16 for four values, 4 flags, 32 for eight values
    // and 4 for the length. The 24 bytes after that are six faces of one RGBA32 texel.
    EXPECT_EQ(AllBytes(*copy), Bytes(expected.begin() + 60, expected.begin() + 84));
    // Writing the copy again also covers the fields that have no check of their own here.
    EXPECT_EQ(WriteStored(*copy), bytes);
    DestroyTexture(copy);
    DestroyTexture(cubemap);
}
} // namespace
