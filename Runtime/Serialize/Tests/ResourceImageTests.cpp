/*
 * Puts small companion files beside a level path in a temporary folder, opens them as resource
 * images and fetches payloads through a reader that carries their group. A reader gives image
 * bytes only while a slot with loaded data is active and the asked span fits in it; otherwise it
 * returns null and logs. A streamed image is the other case: it has a path for later loading but
 * no bytes. The last test joins both sides by reading an animation curve whose keys stay in the
 * image.
 */
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"
#include "Runtime/Serialize/AnimationCurveTransfer.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/CacheReader.h"
#include "Runtime/Serialize/MemoryCacher.h"
#include "Runtime/Serialize/ResourceImage.h"

namespace
{
void WriteFile(const std::string& path, const std::string& contents)
{
    // Binary mode keeps the bytes as they are, which the raw floats of the curve test need.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(contents.data(), 1, contents.size(), file);
    std::fclose(file);
}

// A reader over a few bytes, carrying the group.
struct ReaderOverBytes
{
    explicit ReaderOverBytes(const ResourceImageGroup& group)
    {
        bytes.resize_initialized(16, 0);
        // The readable part is all 16 zero bytes. The tests that use this reader take payloads
        // from images, so the stream's own values don't matter.
        reader.InitRead(source, 0, bytes.size());
        reader.SetResourceImageGroup(group);
    }
    // Must stay declared before source, because members are initialized in declaration order and
    // source is built from bytes.
    dynamic_array<uint8_t> bytes;
    MemoryCacheReader source{bytes};
    CachedBlockReader reader;
};
} // namespace

TEST(ResourceImage, OnlyAStreamedCompanionGivesAStreamedSlot)
{
    TemporaryFolder folder;
    const std::string level = folder.Child("level0");
    WriteFile(level + ".resS", "streamed payloads");
    ResourceImageFiles images(level);
    const ResourceImageGroup& group = images.GetGroup();
    // Neither a .resG nor a .res file exists, so both loaded slots stay null.
    EXPECT_EQ(nullptr, group.images[ResourceImageGroup::kResourceImageLoadedG]);
    EXPECT_EQ(nullptr, group.images[ResourceImageGroup::kResourceImageLoaded]);
    const ResourceImage* streamed = group.images[ResourceImageGroup::kResourceImageStreamed];
    ASSERT_NE(nullptr, streamed);
    EXPECT_EQ(level + ".resS", streamed->GetPath().c_str());
    // The file holds 17 bytes, yet the image reports none: a streamed image isn't read when it is
    // opened.
    EXPECT_EQ(nullptr, streamed->GetData());
    EXPECT_EQ(0u, streamed->GetSize());
}

TEST(ResourceImage, LoadedCompanionsHoldTheirBytes)
{
    TemporaryFolder folder;
    const std::string level = folder.Child("sharedassets0.assets");
    WriteFile(level + ".resG", "gpu bytes");
    WriteFile(level + ".res", "0123456789");
    ResourceImageFiles images(level);
    const ResourceImage* image = images.GetGroup().images[ResourceImageGroup::kResourceImageLoaded];
    ASSERT_NE(nullptr, image);
    EXPECT_EQ(10u, image->GetSize());
    EXPECT_EQ("0123456789", std::string(reinterpret_cast<const char*>(image->GetData()), 10));
    // A loaded image has no path, the reverse of a streamed one.
    EXPECT_TRUE(image->GetPath().empty());
    EXPECT_EQ(9u, images.GetGroup().images[ResourceImageGroup::kResourceImageLoadedG]->GetSize());
    EXPECT_EQ(nullptr, images.GetGroup().images[ResourceImageGroup::kResourceImageStreamed]);

    ReaderOverBytes over(images.GetGroup());
    over.reader.SetActiveResourceImage(ResourceImageGroup::kResourceImageLoaded);
    // Offset 4 plus 6 bytes ends exactly at the image's size of 10, the largest span allowed from
    // there.
    const uint8_t* payload = over.reader.GetResourceImageData(4, 6);
    ASSERT_NE(nullptr, payload);
    EXPECT_EQ("456789", std::string(reinterpret_cast<const char*>(payload), 6));

    LogCapture capture;
    // One byte more ends at 11, past the 10 bytes held, so nothing is returned, not even the part
    // that would fit.
    EXPECT_EQ(nullptr, over.reader.GetResourceImageData(4, 7));
    EXPECT_EQ(
        std::vector<std::string>{"Resource image for 'MemoryStream' holds 10 bytes, too few for 7 bytes at "
                                 "offset 4"},
        capture.Texts());
}

TEST(ResourceImage, StreamedFieldGivesItsStreamingInfo)
{
    TemporaryFolder folder;
    const std::string level = folder.Child("level1");
    WriteFile(level + ".resS", "x");
    ResourceImageFiles images(level);
    ReaderOverBytes over(images.GetGroup());
    over.reader.SetActiveResourceImage(ResourceImageGroup::kResourceImageStreamed);
    StreamingInfo info;
    // Offset and size are passed on as given: 4096 bytes are accepted although the file holds a
    // single one.
    MakeStreamingInfo(over.reader, 128, 4096, info);
    over.reader.ClearActiveResourceImage();
    EXPECT_EQ(128u, info.offset);
    EXPECT_EQ(4096u, info.size);
    EXPECT_EQ(level + ".resS", info.path.c_str());
    // Making the info takes nothing from the stream itself.
    EXPECT_EQ(0u, over.reader.GetPosition());
}

TEST(ResourceImage, PayloadWithoutALoadedImageIsAnError)
{
    TemporaryFolder folder;
    const std::string level = folder.Child("level2");
    WriteFile(level + ".resS", "x");
    ResourceImageFiles images(level);
    ReaderOverBytes over(images.GetGroup());
    LogCapture capture;
    // No slot has been made active yet.
    EXPECT_EQ(nullptr, over.reader.GetResourceImageData(0, 1));
    // The missing slot and the streamed one give no bytes either.
    over.reader.SetActiveResourceImage(ResourceImageGroup::kResourceImageLoaded);
    EXPECT_EQ(nullptr, over.reader.GetResourceImageData(0, 1));
    over.reader.SetActiveResourceImage(ResourceImageGroup::kResourceImageStreamed);
    EXPECT_EQ(nullptr, over.reader.GetResourceImageData(0, 1));
    // Each of the three requests logs the same message once.
    EXPECT_EQ(3, capture.Count("Resource image for 'MemoryStream' couldn't be loaded!"));
}

TEST(ResourceImage, ShortReadIsLoggedAndKeepsWhatWasRead)
{
    // Kernel attribute files claim a whole page but hold a few bytes.
    const char* const path = "/sys/devices/system/cpu/online";
    // The path exists only on Linux systems with sysfs mounted, so elsewhere the test is skipped.
    if (!IsFileCreated(path))
        GTEST_SKIP() << path << " is not available";
    LogCapture capture;
    // With false the image is loaded at once, in contrast to the streamed images made with true.
    ResourceImage image(path, false);
    EXPECT_EQ(std::vector<std::string>{"Resource image couldn't be loaded completely"}, capture.Texts());
    // The size stays the claimed 4096 although fewer bytes arrived. The list of online CPUs begins
    // with '0', and the part that was never filled reads as zero up to the last byte.
    ASSERT_EQ(4096u, image.GetSize());
    EXPECT_EQ('0', image.GetData()[0]);
    EXPECT_EQ(0, image.GetData()[4095]);
}

TEST(ResourceImage, ACurveReadInImageModeRefersToItsKeysInTheImage)
{
    TemporaryFolder folder;
    const std::string level = folder.Child("level1");
    // Two keyframes of four floats each.
    const float keys[8] = {0, 1, 0, 0, 2, 3, 0, 0};
    // The image is the raw memory of the floats, so the keys can be used in place without being
    // converted.
    WriteFile(level + ".res", std::string(reinterpret_cast<const char*>(keys), sizeof(keys)));
    ResourceImageFiles images(level);
    const ResourceImage* image = images.GetGroup().images[ResourceImageGroup::kResourceImageLoaded];
    ASSERT_NE(nullptr, image);

    // The keys' count and offset, then the wrap modes.
    const int32_t stream[4] = {2, 0, kCurveWrapRepeat, kCurveWrapPingPong};
    dynamic_array<uint8_t> bytes;
    bytes.assign(reinterpret_cast<const uint8_t*>(stream), reinterpret_cast<const uint8_t*>(stream) + 16);
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().InitRead(source, 0, bytes.size());
    transfer.GetCachedReader().SetResourceImageGroup(images.GetGroup());
    // The slot has to be active before the transfer; that is what makes the curve take a count and
    // an offset instead of inline keys.
    transfer.GetCachedReader().SetActiveResourceImage(ResourceImageGroup::kResourceImageLoaded);
    AnimationCurve curve;
    transfer.Transfer(curve, "Base");
    // All four integers are consumed: 4 bytes each for count, offset and the two wrap modes.
    EXPECT_EQ(16u, transfer.GetCachedReader().End());
    ASSERT_EQ(2u, curve.GetKeys().size());
    // The keys are a view into the image's memory, so the image must outlive any use of the
    // curve's keys.
    EXPECT_FALSE(curve.GetKeys().owns_data());
    EXPECT_EQ(static_cast<const void*>(image->GetData()), static_cast<const void*>(curve.GetKeys().data()));
    EXPECT_EQ(3.0f, curve.GetKeys()[1].value);
    EXPECT_EQ(kCurveWrapPingPong, curve.GetPostInfinity());
    // Reading the curve's keys uses up the active slot, so a later field would read from the
    // stream again.
    EXPECT_EQ(nullptr, transfer.GetCachedReader().GetActiveResourceImage());

    // An image that holds no data: logged, and the curve has no keys.
    ResourceImage streamed("missing.resS", true);
    // A group filled by hand can hold an image without data in the loaded slot, which is how the
    // failure is produced.
    ResourceImageGroup group;
    group.images[ResourceImageGroup::kResourceImageLoaded] = &streamed;
    BinaryReadTransfer again;
    again.GetCachedReader().InitRead(source, 0, bytes.size());
    again.GetCachedReader().SetResourceImageGroup(group);
    again.GetCachedReader().SetActiveResourceImage(ResourceImageGroup::kResourceImageLoaded);
    LogCapture log;
    AnimationCurve empty;
    again.Transfer(empty, "Base");
    // Even on failure the reader moves past all 16 bytes, so data after the curve would still be
    // read from the right position.
    EXPECT_EQ(16u, again.GetCachedReader().End());
    EXPECT_TRUE(empty.GetKeys().empty());
    EXPECT_EQ((std::vector<std::string>{"Resource image for 'MemoryStream' couldn't be loaded!"}),
              log.Texts());
}
