// The device's answers: the model table, the screen density, the target resolutions, the
// identifiers and the small system services, over device descriptions of the tests' own.

#include <sys/xattr.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/PlatformServices/LinuxPlatformServices.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"
#include "Runtime/Platform/DeviceIdentifiers.h"
#include "Runtime/Platform/DevicePlatformServices.h"
#include "Runtime/Platform/DeviceSettings.h"
#include "Runtime/Platform/SystemServices.h"

namespace
{
// Describes a device for the test and puts the default one back after it.
class DeviceSettingsTest : public ::testing::Test
{
protected:
    // The description and the home folder are process-wide. Restoring them in the destructor also
    // covers a test that a failed ASSERT ends early.
    ~DeviceSettingsTest() override
    {
        SetDeviceDescription(DeviceDescription());
        SetPlatformHomeFolder("");
    }

    // Replaces the whole description: fields not set here take their defaults again and do not
    // carry over from an earlier call.
    static void Describe(const char* model, const char* version = "8.0", float scale = 2.0f)
    {
        DeviceDescription device;
        device.model = model;
        device.systemVersion = version;
        device.screenScale = scale;
        SetDeviceDescription(device);
    }
};

TEST_F(DeviceSettingsTest, ModelTableGivesTheGeneration)
{
    // The part after the comma matters: iPhone5,1 and 5,2 give 13, but 5,3 gives 17. iPhone5,10 is
    // there because a match on the prefix "iPhone5,1" would wrongly give 13. Models missing from
    // the table get a number for their family, 10001 for iPhone, 10002 for iPad and 10003 for
    // iPod; other names give 0.
    const struct
    {
        const char* model;
        int32_t generation;
    } cases[] = {
        {"iPhone2,1", 3},  {"iPhone2,2", 10001},
        {"iPhone3,1", 8},  {"iPhone4,1", 11},
        {"iPhone5,1", 13}, {"iPhone5,2", 13},
        {"iPhone5,3", 17}, {"iPhone5,10", 17},
        {"iPhone6,2", 18}, {"iPhone7,2", 21},
        {"iPhone7,1", 22}, {"iPhone9,1", 10001},
        {"iPod1,1", 4},    {"iPod4,1", 9},
        {"iPod5,1", 14},   {"iPod7,1", 10003},
        {"iPad1,1", 7},    {"iPad2,4", 10},
        {"iPad2,5", 15},   {"iPad3,3", 12},
        {"iPad3,4", 16},   {"iPad4,3", 19},
        {"iPad4,4", 20},   {"iPad5,1", 10002},
        {"AppleTV5,3", 0}, {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeviceGenerationOfModel(c.model), c.generation) << c.model;
}

TEST_F(DeviceSettingsTest, DeviceServicesAnswerFromTheDescription)
{
    // One object serves all three descriptions, so its answers must follow the current one and not
    // the one it first saw.
    DevicePlatformServices services;
    Describe("iPad2,5", "7.1");
    EXPECT_EQ(services.DeviceGenerationFromModel(), 15);
    EXPECT_TRUE(services.IsSystemVersionInRange("7.0", "8.0"));
    // The upper end is exclusive: the version is 7.1, and a range up to 7.1 does not contain it.
    EXPECT_FALSE(services.IsSystemVersionInRange("4.0", "7.1"));
    Describe("AppleTV5,3");
    EXPECT_EQ(services.DeviceGenerationFromModel(), 0);
    Describe("iPhone9,1");
    EXPECT_EQ(services.DeviceGenerationFromModel(), 10001);
}

TEST_F(DeviceSettingsTest, ScreenDensityOfTheModelAndScale)
{
    // iPad2,5 and iPad2,4 have the same scale but different densities, so the model has to be
    // looked at. The scale counts as well: the expected 130 at scale 1 and 260 at scale 2 are in
    // step with it. A model of no known family gets 160 at scale 1.
    const struct
    {
        const char* model;
        float scale;
        float dpi;
    } cases[] = {
        {"iPad2,5", 1.0f, 163.0f},   {"iPad2,4", 1.0f, 130.0f},    {"iPad3,4", 2.0f, 260.0f},
        {"iPhone5,1", 2.0f, 320.0f}, {"AppleTV5,3", 1.0f, 160.0f},
    };
    for (const auto& c : cases)
    {
        Describe(c.model, "8.0", c.scale);
        EXPECT_EQ(GetScreenDPI(), c.dpi) << c.model;
        // Asking again must give the same value, and the next round's description must not be
        // answered with this one.
        EXPECT_EQ(GetScreenDPI(), c.dpi) << c.model << " (cached)";
    }
}

TEST_F(DeviceSettingsTest, TargetResolutionSizes)
{
    // The native size is 640 x 960. Setting 3 scales it by 0.6 for generation 8 (384 x 576), by
    // 0.5 for 7 and by 0.75 for 13; setting 4 uses 0.8, 0.75 and 1 for the same three. Setting 7
    // gives 768 x 1024, which does not keep the native proportions. Settings 0 and 9 return the
    // native size.
    const struct
    {
        int32_t setting;
        int32_t generation;
        int32_t width;
        int32_t height;
    } cases[] = {
        {3, 8, 384, 576},   {3, 7, 320, 480},  {3, 13, 480, 720}, {4, 8, 512, 768},
        {4, 7, 480, 720},   {4, 13, 640, 960}, {5, 13, 320, 480}, {6, 13, 640, 960},
        {7, 13, 768, 1024}, {0, 8, 640, 960},  {9, 8, 640, 960},
    };
    for (const auto& c : cases)
    {
        // Starts at a size no case expects, so an output that is never written shows up as a
        // failure.
        int32_t width = -1;
        int32_t height = -1;
        RequestedResolutionForTargetResolution(c.setting, c.generation, 640, 960, width, height);
        EXPECT_EQ(width, c.width) << c.setting << " " << c.generation;
        EXPECT_EQ(height, c.height) << c.setting << " " << c.generation;
    }
    // The generation of iPhone3,1 is the one the factors of 3 are chosen by.
    EXPECT_EQ(DeviceGenerationOfModel("iPhone3,1"), 8);
}

// A fixed address in place of the machine's own, which makes the digest predictable. Its 0x00 and
// its hex letters show that the text form needs leading zeros and upper case.
bool FakeHardwareAddress(uint8_t address[6])
{
    const uint8_t fake[6] = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0xfe};
    memcpy(address, fake, 6);
    return true;
}

TEST_F(DeviceSettingsTest, UniqueIdentifierBeforeAndFromSystemSeven)
{
    TemporaryFolder home;
    // Identifiers are stored below the home folder, so the test works in a temporary one.
    SetPlatformHomeFolder(home.Path());
    ScopedHookOverride<HardwareAddressHooks> address({.readHardwareAddress = FakeHardwareAddress});

    // 32 hex digits and the terminating null.
    char expected[33];
    UniqueIdentifierFromHardwareAddress((const uint8_t[6]){0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0xfe}, expected);
    // md5("00:1A:2B:3C:4D:FE"): the upper-case text of the address is what is digested.
    EXPECT_STREQ(expected, "ebd7768b41abfde5642fa6fc97d7f959");

    Describe("iPhone3,1", "6.1");
    const char* unique = GetDeviceUniqueIdentifier();
    ASSERT_NE(unique, nullptr);
    EXPECT_STREQ(unique, expected);
    // Compares pointers, not text: the second call must return the same stored string.
    EXPECT_EQ(GetDeviceUniqueIdentifier(), unique);

    // 7.0 is the first version to use the vendor identifier; 6.1 above still used the hardware
    // address.
    Describe("iPhone5,1", "7.0");
    // Copied into a string, so that it can still be compared after the device is described again
    // below.
    const std::string vendor = GetVendorIdentifier();
    EXPECT_TRUE(IsUUIDText(vendor));
    // Character 14 opens the third group of a UUID and holds its version; 4 marks a random one.
    EXPECT_EQ(vendor[14], '4');
    EXPECT_STREQ(GetDeviceUniqueIdentifier(), vendor.c_str());
    EXPECT_EQ(GetAdvertisingIdentifier(), nullptr);
    EXPECT_FALSE(IsAdvertisingTrackingEnabled());

    // The vendor identifier outlives the process's cache through the Library folder.
    Describe("iPhone5,1", "8.0");
    EXPECT_EQ(GetVendorIdentifier(), vendor);
}

TEST_F(DeviceSettingsTest, DamagedStoredVendorIdentifierIsReplaced)
{
    TemporaryFolder home;
    SetPlatformHomeFolder(home.Path());
    const std::string path = home.Child("Library/VendorIdentifier");
    // Plain text, hex digits with dashes in the wrong places, and an empty file.
    for (const char* stored : {"not an identifier", "0123456789AB-CDEF-0123-4567-89ABCDEF0", ""})
    {
        // Describing the device again drops the identifier cached in the round before; otherwise
        // the newly damaged file would not be read.
        Describe("iPhone5,1");
        ASSERT_TRUE(CreateDirectoryRecursive(home.Child("Library")));
        ASSERT_TRUE(WriteBytesToFile(stored, strlen(stored), path)) << stored;
        const char* vendor = GetVendorIdentifier();
        ASSERT_NE(vendor, nullptr);
        EXPECT_TRUE(IsUUIDText(vendor)) << stored;
        core::string written;
        ASSERT_TRUE(ReadFileToString(&written, path, INT64_MAX));
        // The new identifier must also be on disk, or the next start would make yet another one.
        EXPECT_STREQ(written.c_str(), vendor);
    }
}

TEST(UUIDText, Shape)
{
    // Digits of either case are accepted. The refused texts each differ in one way: a digit too
    // few, a digit where the first dash belongs, and a letter that is not hexadecimal.
    EXPECT_TRUE(IsUUIDText("01234567-89ab-CDEF-0123-456789abcdef"));
    EXPECT_FALSE(IsUUIDText("01234567-89ab-CDEF-0123-456789abcde"));
    EXPECT_FALSE(IsUUIDText("01234567089ab-CDEF-0123-456789abcdef"));
    EXPECT_FALSE(IsUUIDText("0123456g-89ab-CDEF-0123-456789abcdef"));
}

TEST_F(DeviceSettingsTest, SearchPathFoldersAndSystemAnswers)
{
    TemporaryFolder home;
    SetPlatformHomeFolder(home.Path());
    EXPECT_EQ(GetSearchPathFolder(kSearchPathDocuments).c_str(), home.Child("Documents"));
    EXPECT_EQ(GetSearchPathFolder(kSearchPathLibrary).c_str(), home.Child("Library"));
    EXPECT_EQ(GetSearchPathFolder(kSearchPathCaches).c_str(), home.Child("Library/Caches"));
    EXPECT_EQ(GetSearchPathFolder(1), "");
    EXPECT_EQ(GetApplicationContentsPath(), GetAppBundlePath());
    EXPECT_FALSE(GetApplicationContentsPath().empty());

    // The model keeps its default here, which the IsIPhone check below relies on.
    DeviceDescription device;
    device.systemName = "iPhone OS";
    device.systemVersion = "6.1";
    SetDeviceDescription(device);
    EXPECT_EQ(GetOperatingSystem(), "iPhone OS 6.1");
    EXPECT_TRUE(IsIPhone());
    Describe("iPad2,1");
    EXPECT_FALSE(IsIPhone());
    EXPECT_FALSE(GetProcessorType().empty());
}

TEST_F(DeviceSettingsTest, NoBackupAttributeIsTheOneByteOne)
{
    TemporaryFolder home;
    const std::string path = home.Child("file");
    ASSERT_TRUE(WriteBytesToFile("x", 1, path));
    SetNoBackupAttribute(path.c_str());
    // Larger than the attribute, so a value stored with extra bytes would show in the length.
    char value[4] = {};
    const ssize_t length = getxattr(path.c_str(), kNoBackupAttribute, value, sizeof(value));
    // The setter reports no failure, so an unreadable attribute is taken as a file system without
    // support, and the test is skipped.
    if (length < 0)
        GTEST_SKIP() << "the temporary folder's file system keeps no user attributes";
    EXPECT_EQ(length, 1);
    EXPECT_EQ(value[0], 1);
    ResetNoBackupAttribute(path.c_str());
    EXPECT_LT(getxattr(path.c_str(), kNoBackupAttribute, value, sizeof(value)), 0);
    // A missing file is no error.
    SetNoBackupAttribute(home.Child("missing").c_str());
}
} // namespace
