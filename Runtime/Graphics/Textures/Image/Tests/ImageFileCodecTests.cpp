// The PNG and JPEG codecs against files made and read by the plain libraries: the
// transformations to ARGB32, the row order both ways, the files the decoders refuse, a JPEG
// cut short, and what each encoder writes for each format.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <zlib.h>

#include "Runtime/Graphics/Textures/Image/ImageFileCodecs.h"
#include "Runtime/Graphics/Textures/Image/Internal/ByteArrayAppend.h"
#include "Runtime/Graphics/Textures/Image/Testing/ImageFileFixtures.h"

namespace
{
using Bytes = std::vector<uint8_t>;

// Decodes into an image buffer of its own.
class BufferDestination final : public ImageDecodeDestination
{
public:
    // Sizes the member buffer and points image at it, so the decoder writes straight into storage
    // owned by this object. Returning false when there is no storage tells the decoder that it has
    // nowhere to write.
    bool PrepareImage(int width, int height, TextureFormat format, ImageReference& image) override
    {
        buffer.SetSize(width, height, format, true);
        image = buffer;
        return buffer.GetImageData() != nullptr;
    }

    // The stored rows, the first stored row first.
    Bytes StoredRows() const
    {
        Bytes rows;
        for (int y = 0; y < buffer.GetHeight(); ++y)
        {
            // Rows are found by the buffer's row size but copied by width times pixel size, so any
            // padding at the end of a row stays out of the comparison.
            const uint8_t* row = buffer.GetImageData() + static_cast<size_t>(y) * buffer.GetRowBytes();
            rows.insert(rows.end(), row, row + buffer.GetWidth() * GetBytesPerPixel(buffer.GetFormat()));
        }
        return rows;
    }

    ImageBuffer buffer;
};

// The same seed yields the same bytes, so a failure can be repeated.
Bytes RandomBytes(size_t count, uint32_t seed)
{
    std::mt19937 random(seed);
    Bytes bytes(count);
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>(random());
    return bytes;
}

Bytes ToBytes(const dynamic_array<uint8_t>& array)
{
    return Bytes(array.begin(), array.end());
}

struct PNGDecodeCase
{
    const char* name;
    PNGFixture file;
    // A, R, G, B of the stored rows, the first stored row (the file's last) first.
    Bytes expected;
};

class PNGDecodeTest : public testing::TestWithParam<PNGDecodeCase>
{
};

TEST_P(PNGDecodeTest, DeliversOpaqueOrAlphaARGB32BottomRowFirst)
{
    const PNGDecodeCase& c = GetParam();
    const Bytes file = WritePNGFixture(c.file);
    // An empty result means that the fixture could not be written; stopping here keeps that apart
    // from a decoder failure.
    ASSERT_FALSE(file.empty());
    BufferDestination destination;
    ASSERT_TRUE(DecodePNG(file.data(), file.size(), destination));
    EXPECT_EQ(destination.buffer.GetFormat(), kTexFormatARGB32);
    EXPECT_EQ(destination.buffer.GetWidth(), c.file.width);
    EXPECT_EQ(destination.buffer.GetHeight(), c.file.height);
    EXPECT_EQ(destination.StoredRows(), c.expected);
}

// The colour type is the number used in the PNG header: 0 grey, 2 RGB, 3 palette, 4 grey with
// alpha, 6 RGBA. The rows are the packed bytes of the file, its top row first.
PNGFixture Fixture(int width, int height, int colorType, int bitDepth, Bytes rows)
{
    PNGFixture fixture;
    fixture.width = width;
    fixture.height = height;
    fixture.colorType = colorType;
    fixture.bitDepth = bitDepth;
    fixture.rows = std::move(rows);
    return fixture;
}

// Takes the fixture by value and returns the changed copy, so it can wrap a call to Fixture;
// WithPalette works the same way.
PNGFixture WithGamma(PNGFixture fixture, double gamma)
{
    fixture.gamma = gamma;
    return fixture;
}

// The palette holds R, G, B triples and transparency one alpha per entry from the first. Entries
// without an alpha are opaque: with {0x80} and two colours, the second decodes with 255.
PNGFixture WithPalette(PNGFixture fixture, Bytes palette, Bytes transparency)
{
    fixture.palette = std::move(palette);
    fixture.transparency = std::move(transparency);
    return fixture;
}

// Expected values follow from the packed rows. In the 4-bit palette case 0x10 is index 1, then
// index 0, so the second colour comes first. In the 1-bit case 0xA0 starts with bits 1010: white,
// black, white, black. For the gamma case the exponent is 1.1, so 128 becomes 255 * (128 / 255) ^
// 1.1 = 119. The lambda turns each name into part of the test name, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, PNGDecodeTest,
    testing::Values(PNGDecodeCase{"Grey",
                                  Fixture(2, 2, 0, 8, {10, 20, 30, 40}),
                                  {255, 30, 30, 30, 255, 40, 40, 40, 255, 10, 10, 10, 255, 20, 20, 20}},
                    // Screen gamma 2.0: (v / 255) ^ (1 / (2.0 / 2.2)).
                    PNGDecodeCase{"GammaOneOverTwoPointTwo",
                                  WithGamma(Fixture(2, 1, 0, 8, {128, 64}), 1.0 / 2.2),
                                  {255, 119, 119, 119, 255, 56, 56, 56}},
                    PNGDecodeCase{"PaletteWithTransparency",
                                  WithPalette(Fixture(2, 1, 3, 8, {0, 1}), {10, 20, 30, 40, 50, 60}, {0x80}),
                                  {0x80, 10, 20, 30, 255, 40, 50, 60}},
                    PNGDecodeCase{"FourBitPalette",
                                  WithPalette(Fixture(2, 1, 3, 4, {0x10}), {1, 2, 3, 4, 5, 6}, {}),
                                  {255, 4, 5, 6, 255, 1, 2, 3}},
                    PNGDecodeCase{"SixteenBitRGBKeepsTheHighBytes",
                                  Fixture(1, 1, 2, 16, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}),
                                  {255, 0x12, 0x56, 0x9A}},
                    PNGDecodeCase{"OneBitGrey",
                                  Fixture(4, 1, 0, 1, {0xA0}),
                                  {255, 255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255, 0, 0, 0}},
                    PNGDecodeCase{"GreyWithAlpha", Fixture(1, 1, 4, 8, {100, 50}), {50, 100, 100, 100}},
                    PNGDecodeCase{"RGBA", Fixture(1, 1, 6, 8, {1, 2, 3, 4}), {4, 1, 2, 3}}),
    [](const testing::TestParamInfo<PNGDecodeCase>& info) { return std::string(info.param.name); });

TEST(PNGInterlaceTest, AnInterlacedFileDecodesAsTheSameImageWritten)
{
    // Neither 7 nor 5 is a multiple of the 8-pixel interlace pattern, so the passes have
    // incomplete edges.
    const Bytes rgba = RandomBytes(7 * 5 * 4, 7);
    PNGFixture plain = Fixture(7, 5, 6, 8, rgba);
    PNGFixture interlaced = plain;
    interlaced.interlaced = true;
    BufferDestination fromPlain, fromInterlaced;
    const Bytes plainFile = WritePNGFixture(plain), interlacedFile = WritePNGFixture(interlaced);
    // Shows that the interlace setting really changed the file; otherwise the test would compare
    // an image with itself.
    ASSERT_NE(plainFile, interlacedFile);
    ASSERT_TRUE(DecodePNG(plainFile.data(), plainFile.size(), fromPlain));
    ASSERT_TRUE(DecodePNG(interlacedFile.data(), interlacedFile.size(), fromInterlaced));
    const Bytes stored = fromPlain.StoredRows();
    EXPECT_EQ(fromInterlaced.StoredRows(), stored);
    // Stored row 0 is the file's last: its first pixel's A, R, G, B.
    const size_t last = 4 * 7 * 4;
    // The offset is 4 rows of 28 bytes, 112, and the file's R, G, B, A order turns into A, R, G,
    // B.
    EXPECT_EQ(Bytes(stored.begin(), stored.begin() + 4),
              (Bytes{rgba[last + 3], rgba[last], rgba[last + 1], rgba[last + 2]}));
}

TEST(ImageFileDecodeTest, DataThatIsNotADecodableFileIsRefusedByBothDecoders)
{
    // Random pixels hardly compress, so the image data makes up most of the file and its middle
    // byte lies within it. The cut and the damaged byte below both depend on that.
    const Bytes png = WritePNGFixture(Fixture(16, 16, 6, 8, RandomBytes(16 * 16 * 4, 3)));
    Bytes badChecksum = png;
    badChecksum[png.size() / 2] ^= 0x55;
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"empty", {}},
        {"seven bytes of the signature", Bytes(png.begin(), png.begin() + 7)},
        {"cut in the image data",
         Bytes(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2))},
        {"a bad checksum", badChecksum},
        {"a CMYK JPEG", WriteJPEGFixture(2, 2, JPEGFixtureColors::kCMYK, Bytes(16, 100), 90)},
    };
    for (const auto& [name, data] : cases)
    {
        SCOPED_TRACE(name);
        BufferDestination destination;
        // Each input goes to both decoders, so a PNG decoder must refuse the CMYK JPEG and a JPEG
        // decoder the broken PNGs.
        EXPECT_FALSE(DecodeJPEG(data.data(), data.size(), destination));
        EXPECT_FALSE(DecodePNG(data.data(), data.size(), destination));
    }
}

// Counts the images asked for.
class CountingDestination final : public ImageDecodeDestination
{
public:
    bool PrepareImage(int, int, TextureFormat, ImageReference&) override
    {
        // Records the request, then refuses it, so no pixels are written. The count lets a test
        // tell a refusal before this call from one after it.
        ++prepared;
        return false;
    }
    int prepared = 0;
};

TEST(ImageFileDecodeTest, AHeaderLargerThanTheDataCouldHoldIsRefusedBeforeTheImageIsAskedFor)
{
    Bytes file = WritePNGFixture(Fixture(1, 1, 6, 8, {1, 2, 3, 4}));
    // The header claims 10000 x 10000 RGBA: 400 MB of rows from a few bytes of image data.
    for (const size_t offset : {16u, 20u})
    {
        // Width and height are 4-byte big-endian fields at offsets 16 and 20, and 0x2710 is 10000.
        file[offset] = 0, file[offset + 1] = 0, file[offset + 2] = 0x27, file[offset + 3] = 0x10;
    }
    // The checksum covers the 4-byte chunk type at offset 12 and the 13 header bytes after it, 17
    // in all. It is recomputed so that the file is refused for its size and not for a bad
    // checksum.
    const uLong crc = crc32(0, file.data() + 12, 17);
    // The checksum follows the header at offset 29, high byte first.
    for (int i = 0; i < 4; ++i)
        file[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    CountingDestination destination;
    EXPECT_FALSE(DecodePNG(file.data(), file.size(), destination));
    EXPECT_EQ(destination.prepared, 0);
}

TEST(ImageFileDecodeTest, AJPEGStoresItsFirstScanlineAsTheLastRow)
{
    const Bytes rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0, 0, 255, 255, 255, 0, 255};
    ImageBuffer source(3, 2, kTexFormatRGB24);
    // Copied as one block, which needs rows of exactly 9 bytes without padding.
    std::memcpy(source.GetImageData(), rgb.data(), rgb.size());
    dynamic_array<uint8_t> file(kMemTempAlloc);
    ASSERT_TRUE(EncodeImageToJPEG(source, file, 100));
    // JPEG is lossy, so the expected pixels are what libjpeg reads from the same file, not the
    // values put in.
    const DecodedImageFile plain = ReadJPEGWithLibjpeg(ToBytes(file));
    ASSERT_EQ(plain.width, 3);
    BufferDestination destination;
    ASSERT_TRUE(DecodeJPEG(file.data(), file.size(), destination));
    EXPECT_EQ(destination.buffer.GetFormat(), kTexFormatRGB24);
    EXPECT_EQ(destination.buffer.GetWidth(), 3);
    EXPECT_EQ(destination.buffer.GetHeight(), 2);
    const Bytes stored = destination.StoredRows();
    // Each row is 9 bytes. The second stored row must match the file's first scanline, and the
    // first stored row its second.
    EXPECT_EQ(Bytes(stored.begin() + 9, stored.end()), Bytes(plain.rows.begin(), plain.rows.begin() + 9));
    EXPECT_EQ(Bytes(stored.begin(), stored.begin() + 9), Bytes(plain.rows.begin() + 9, plain.rows.end()));
}

TEST(ImageFileDecodeTest, AGreyJPEGIsExpandedToRGB)
{
    const Bytes file = WriteJPEGFixture(2, 1, JPEGFixtureColors::kGrey, {40, 200}, 100);
    const DecodedImageFile plain = ReadJPEGWithLibjpeg(file);
    ASSERT_EQ(plain.channels, 1);
    BufferDestination destination;
    ASSERT_TRUE(DecodeJPEG(file.data(), file.size(), destination));
    // Each grey value must appear three times. The values come from the libjpeg reading, since 40
    // and 200 may shift slightly in encoding.
    EXPECT_EQ(destination.StoredRows(), (Bytes{plain.rows[0], plain.rows[0], plain.rows[0], plain.rows[1],
                                               plain.rows[1], plain.rows[1]}));
}

TEST(ImageFileDecodeTest, AJPEGCutInItsScanDecodesSilently)
{
    ImageBuffer source(64, 64, kTexFormatRGB24);
    // Noise compresses poorly, so the scan fills most of the file and a cut at 60 percent falls
    // inside it.
    const Bytes noise = RandomBytes(64 * 64 * 3, 11);
    std::memcpy(source.GetImageData(), noise.data(), noise.size());
    dynamic_array<uint8_t> file(kMemTempAlloc);
    ASSERT_TRUE(EncodeImageToJPEG(source, file, 90));
    BufferDestination destination;
    // libjpeg by default prints its warnings to stderr, so the capture has to surround the decode.
    // The result is kept in a variable and checked once the capture has ended.
    testing::internal::CaptureStderr();
    const bool decoded = DecodeJPEG(file.data(), file.size() * 6 / 10, destination);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(decoded);
    // The image keeps the full size from the header although part of its data is absent; the pixel
    // values are left unchecked.
    EXPECT_EQ(destination.buffer.GetWidth(), 64);
    EXPECT_EQ(destination.buffer.GetHeight(), 64);
}

TEST(ImageFileEncodeTest, EachFormatIsWrittenAsRGBOrRGBA)
{
    struct Case
    {
        TextureFormat format;
        Bytes pixels;
        // PNG colour type: 2 is RGB, 6 is RGBA.
        int colorType;
        Bytes fileRow;
    };
    // The RGB565 pixels are 0xF800 and 0x07E0 stored low byte first: red 31 << 3 = 248 and green
    // 63 << 2 = 252, widened with zeros. Alpha8 has no colour, so it is written as black with its
    // alpha.
    const Case cases[] = {
        {kTexFormatAlpha8, {10, 200}, 6, {0, 0, 0, 10, 0, 0, 0, 200}},
        {kTexFormatRGB565, {0x00, 0xF8, 0xE0, 0x07}, 2, {248, 0, 0, 0, 252, 0}},
        {kTexFormatRGB24, {1, 2, 3, 4, 5, 6}, 2, {1, 2, 3, 4, 5, 6}},
        {kTexFormatARGB32, {4, 1, 2, 3, 8, 5, 6, 7}, 6, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.format);
        ImageBuffer image(2, 1, c.format);
        std::memcpy(image.GetImageData(), c.pixels.data(), c.pixels.size());
        dynamic_array<uint8_t> file(kMemTempAlloc);
        ASSERT_TRUE(EncodeImageToPNG(image, file));
        const DecodedImageFile plain = ReadPNGWithLibpng(ToBytes(file));
        EXPECT_EQ(plain.format, c.colorType);
        EXPECT_EQ(plain.rows, c.fileRow);
    }
}

TEST(ImageFileEncodeTest, RGBA32RoundTripsExactlyWithTheLastStoredRowFirst)
{
    ImageBuffer image(5, 3, kTexFormatRGBA32);
    const Bytes pixels = RandomBytes(5 * 3 * 4, 5);
    std::memcpy(image.GetImageData(), pixels.data(), pixels.size());
    // Bytes already in the array stay in front of the file.
    dynamic_array<uint8_t> file(kMemTempAlloc);
    // The encoder appends to the array, so this byte must still be first afterwards, and the reads
    // below start one byte later.
    file.push_back(0xAB);
    ASSERT_TRUE(EncodeImageToPNG(image, file));
    ASSERT_EQ(file[0], 0xAB);
    const DecodedImageFile plain = ReadPNGWithLibpng(Bytes(file.begin() + 1, file.end()));
    ASSERT_EQ(plain.format, 6);
    Bytes upright;
    // Rebuilds the file's row order from the stored rows, last row first, at 5 * 4 = 20 bytes per
    // row.
    for (int row = 2; row >= 0; --row)
        upright.insert(upright.end(), pixels.begin() + row * 20, pixels.begin() + row * 20 + 20);
    EXPECT_EQ(plain.rows, upright);

    BufferDestination destination;
    ASSERT_TRUE(DecodePNG(file.data() + 1, file.size() - 1, destination));
    const Bytes argb = destination.StoredRows();
    // Encoding and decoding each reverse the rows, so the stored order matches the original again.
    // Only the channel order differs: the decoder delivers A, R, G, B, rotated back here.
    for (size_t i = 0; i < pixels.size(); i += 4)
        EXPECT_EQ((Bytes{argb[i + 1], argb[i + 2], argb[i + 3], argb[i]}),
                  Bytes(pixels.begin() + i, pixels.begin() + i + 4));

    core::string asString;
    ASSERT_TRUE(EncodeImageToPNGString(image, asString));
    // The string version must produce the same bytes as the array version without its leading
    // byte.
    EXPECT_EQ(Bytes(asString.begin(), asString.end()), Bytes(file.begin() + 1, file.end()));
}

TEST(ImageFileEncodeTest, TheFilesFirstRowIsTheImagesLastStoredRow)
{
    ImageBuffer image(2, 3, kTexFormatRGBA32);
    // Red is the low byte of the packed colour, so 0xFFFF0000 is opaque blue and 0xFF0000FF opaque
    // red.
    image.ClearImage(ColorRGBA32{0xFFFF0000u}, 3);
    // The clipped image refers to the same pixels, so clearing it turns stored row 0 red and
    // leaves the other two blue.
    image.ClipImage(0, 0, 2, 1).ClearImage(ColorRGBA32{0xFF0000FFu}, 3);
    dynamic_array<uint8_t> file(kMemTempAlloc);
    ASSERT_TRUE(EncodeImageToPNG(image, file));
    const DecodedImageFile plain = ReadPNGWithLibpng(ToBytes(file));
    ASSERT_EQ(plain.height, 3);
    const Bytes blue = {0, 0, 255, 255}, red = {255, 0, 0, 255};
    EXPECT_EQ(Bytes(plain.rows.begin(), plain.rows.begin() + 4), blue);
    EXPECT_EQ(Bytes(plain.rows.end() - 4, plain.rows.end()), red);
}

TEST(ImageFileEncodeTest, AOnePixelJPEGIsACompleteFile)
{
    ImageBuffer image(1, 1, kTexFormatRGB24);
    image.ClearImage(ColorRGBA32{0xFF336699u}, 3);
    dynamic_array<uint8_t> file(kMemTempAlloc);
    ASSERT_TRUE(EncodeImageToJPEG(image, file, 100));
    // Checked with ASSERT because the lines below index from the end of the file.
    ASSERT_GE(file.size(), 4u);
    // A JPEG starts with the marker 0xFF 0xD8 and ends with 0xFF 0xD9, so the second pair shows
    // that the encoder finished and flushed its output.
    EXPECT_EQ((Bytes{file[0], file[1]}), (Bytes{0xFF, 0xD8}));
    EXPECT_EQ((Bytes{file[file.size() - 2], file[file.size() - 1]}), (Bytes{0xFF, 0xD9}));
    EXPECT_EQ(ReadJPEGWithLibjpeg(ToBytes(file)).width, 1);
}

TEST(ImageFileEncodeTest, AnEmptyImageIsNotEncoded)
{
    dynamic_array<uint8_t> file(kMemTempAlloc);
    // A default-constructed reference stands for the empty image. Both encoders must return false
    // and leave the array as it was.
    EXPECT_FALSE(EncodeImageToPNG(ImageReference(), file));
    EXPECT_FALSE(EncodeImageToJPEG(ImageReference(), file, 75));
    EXPECT_TRUE(file.empty());
}

// Files arrive in many small pieces: the storage must grow geometrically, not by each piece.
TEST(ByteArrayAppendTest, ManySmallAppendsReallocateLogarithmicallyOften)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    int growths = 0;
    uint32_t capacity = bytes.capacity();
    for (int i = 0; i < 10000; ++i)
    {
        const uint8_t piece[3] = {1, 2, static_cast<uint8_t>(i)};
        ASSERT_TRUE(AppendToByteArray(bytes, piece, sizeof(piece)));
        // A changed capacity is taken as one reallocation. Growing by each piece would cause
        // thousands of them.
        if (bytes.capacity() != capacity)
            ++growths, capacity = bytes.capacity();
    }
    EXPECT_EQ(bytes.size(), 30000u);
    // The last byte comes from i = 9999, which is 15 modulo 256, so the contents survived the
    // moves.
    EXPECT_EQ(bytes[29999], static_cast<uint8_t>(9999));
    // Doubling from 3 bytes passes 30000 after 14 steps, so 16 leaves a little room for another
    // starting size.
    EXPECT_LE(growths, 16);
}
} // namespace
