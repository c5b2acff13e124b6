/*
 * Decides whether the hardware statistics form goes out, gathers its facts, encodes them and posts
 * them. Sending runs the checks first, then marks the report as done, then turns one collected set
 * of facts into the body. The digest and the form both take the graphics version through the same
 * reduction, so the two agree. The configuration is shared state, filled by an explicit call or on
 * first read from the environment.
 */
#include "Runtime/Platform/Device/HardwareReport.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/PlatformServices/PlatformServices.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Core/Utilities/Hash.h"
#include "Runtime/Core/Utilities/Version.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/ScreenManager.h"
#include "Runtime/Loading/WWW.h"
#include "Runtime/Platform/DeviceIdentifiers.h"
#include "Runtime/Platform/DeviceSettings.h"
#include "Runtime/Platform/PreferenceValues.h"
#include "Runtime/Platform/SystemServices.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/PlayerSettings.h"

namespace
{
// The number of this player's platform in the report.
constexpr int kReportPlatform = 8;

// Kept apart from the configuration's contents, so that one deliberately set to empty strings
// still counts as configured and the environment is not consulted.
bool g_Configured = false;
HardwareReportConfiguration g_Configuration;

const char* EnvironmentText(const char* name)
{
    // getenv gives null for an unset variable, and a string must not be built from null.
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool IsReservedReportCharacter(unsigned char c)
{
    // strchr also matches the terminating zero, so a zero byte would count as reserved; the
    // encoder has already caught it with its test for bytes below 0x20.
    return std::strchr("@&;:<>=?'/\\!#%+\"", c) != nullptr;
}

void AppendDecimal(core::string& body, int64_t value)
{
    // The longest 64-bit value, -9223372036854775808, needs 20 characters and the terminator.
    char text[24];
    std::snprintf(text, sizeof(text), "%" PRId64, value);
    body += text;
}
} // namespace

void SetHardwareReportConfiguration(const HardwareReportConfiguration& configuration)
{
    g_Configuration = configuration;
    g_Configured = true;
}

const HardwareReportConfiguration& GetHardwareReportConfiguration()
{
    if (!g_Configured)
    {
        g_Configuration.endpoint = EnvironmentText("VEXEL_HW_REPORT_ENDPOINT");
        g_Configuration.digestKey = EnvironmentText("VEXEL_HW_REPORT_KEY");
        g_Configured = true;
    }
    return g_Configuration;
}

HardwareReportFacts CollectHardwareReportFacts()
{
    // Sources that may be absent leave a usable value: no screen manager gives 0 x 0, no player
    // settings an empty application identifier, a null device identifier an empty string.
    HardwareReportFacts facts;
    facts.operatingSystem = GetOperatingSystem();
    facts.processorType = GetProcessorType();
    const GraphicsCaps& caps = GetGraphicsCaps();
    facts.graphicsName = caps.rendererName;
    facts.graphicsVendor = caps.vendorName;
    facts.graphicsVersion = caps.versionString;
    facts.graphicsDriver = caps.driverVersion;
    facts.graphicsMemoryMB = static_cast<int32_t>(caps.videoMemoryMB);
    facts.nativeDepthTextures = caps.hasNativeDepthTexture;
    facts.nativeShadowMaps = caps.hasNativeShadowMap;
    facts.processorCount = GetProcessorCount();
    facts.memoryMB = GetPhysicalMemoryMB();
    if (const ScreenManager* screen = GetScreenManager())
    {
        facts.screenWidth = static_cast<uint32_t>(screen->GetWidth());
        facts.screenHeight = static_cast<uint32_t>(screen->GetHeight());
    }
    if (const PlayerSettings* settings = TryGetPlayerSettings())
        facts.applicationIdentifier = settings->iPhoneBundleIdentifier;
    const char* identifier = GetDeviceUniqueIdentifier();
    facts.deviceIdentifier = identifier != nullptr ? identifier : "";
    facts.deviceModel = GetDeviceDescription().model;
    facts.engineVersion = kVexelVersion;
    const BuildSettings* build = TryGetBuildSettings();
    // Recorded separately from the version text because it sets bit 1 of the flags.
    facts.hasBuildSettings = build != nullptr;
    facts.buildVersion = build != nullptr ? build->GetVersion() : core::string("0.0.0");
    return facts;
}

core::string URLEncodeReportValue(core::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    core::string encoded;
    // A lower bound only: an escaped byte takes three characters, so the string may still grow.
    encoded.reserve(text.size());
    for (const char ch : text)
    {
        // char may be signed; without the cast, bytes from 0x80 up could turn negative and index
        // outside the hex table. As an example, "Foo 4/5" becomes "Foo+4%2f5".
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == ' ')
            encoded += '+';
        else if (c < 0x20 || c > 0x7E || IsReservedReportCharacter(c))
        {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 15];
        }
        else
            encoded += ch;
    }
    return encoded;
}

core::string ReportedGraphicsVersion(core::string_view version, core::string_view driver)
{
    if (driver.empty())
        return core::string(version);
    const size_t at = version.find(driver);
    // Below 2 the version would be left with no text in front of the driver, and at position 0 the
    // subtraction below would wrap around.
    if (at == core::string_view::npos || at < 2)
        return core::string(version);
    // Version "2.1 [7.0]" with driver "[7.0]" is found at 4: the first 3 characters stay, the
    // blank goes with the driver text, and "2.1" remains. Only the first occurrence is removed.
    core::string reported(version.substr(0, at - 1));
    reported += version.substr(at + driver.size());
    return reported;
}

uint32_t HardwareReportFlags(const HardwareReportFacts& facts)
{
    // The fixed bits add up to 64 + 128 + 2048 = 2240; build settings make it 2242.
    uint32_t flags = (1u << 6) | (1u << 7) | (1u << 11);
    if (facts.hasBuildSettings)
        flags |= 1u << 1;
    if (facts.nativeDepthTextures)
        flags |= 1u << 24;
    if (facts.nativeShadowMaps)
        flags |= 1u << 25;
    return flags;
}

core::string HardwareReportDigest(const HardwareReportFacts& facts, core::string_view digestKey)
{
    // The values are joined raw, without separators or form encoding. Their order is part of the
    // result: a receiver that checks the digest must join the same texts in the same order.
    core::string input(digestKey);
    input += facts.deviceIdentifier;
    input += facts.operatingSystem;
    input += facts.processorType;
    input += facts.graphicsName;
    input += facts.graphicsVendor;
    input += ReportedGraphicsVersion(facts.graphicsVersion, facts.graphicsDriver);
    uint8_t digest[16];
    ComputeMD5(input.data(), input.size(), digest);
    static constexpr char kHex[] = "0123456789abcdef";
    core::string text;
    for (const uint8_t byte : digest)
    {
        // Two digits for each byte, so 0x0a gives "0a" and the text keeps its 32 characters.
        text += kHex[byte >> 4];
        text += kHex[byte & 15];
    }
    return text;
}

core::string BuildHardwareReportBody(const HardwareReportFacts& facts, core::string_view digestKey)
{
    char screen[32];
    // Two 10-digit numbers and " x " take 23 characters, which fits. The blanks are encoded later:
    // 1024 by 768 is sent as "1024+x+768".
    std::snprintf(screen, sizeof(screen), "%u x %u", facts.screenWidth, facts.screenHeight);
    core::string body = "os=" + URLEncodeReportValue(facts.operatingSystem);
    body += "&cpu=" + URLEncodeReportValue(facts.processorType);
    body += "&gfxname=" + URLEncodeReportValue(facts.graphicsName);
    body += "&gfxvendor=" + URLEncodeReportValue(facts.graphicsVendor);
    body += "&gfxversion=" +
            URLEncodeReportValue(ReportedGraphicsVersion(facts.graphicsVersion, facts.graphicsDriver));
    body += "&gfxdriver=" + URLEncodeReportValue(facts.graphicsDriver);
    body += "&cpucount=";
    AppendDecimal(body, facts.processorCount);
    body += "&ram=";
    AppendDecimal(body, facts.memoryMB);
    body += "&vram=";
    AppendDecimal(body, facts.graphicsMemoryMB);
    body += "&screen=" + URLEncodeReportValue(screen);
    body += "&platform=";
    AppendDecimal(body, kReportPlatform);
    body += "&flags=";
    AppendDecimal(body, HardwareReportFlags(facts));
    // Needs no encoding, since it holds hex digits only.
    body += "&hash=" + HardwareReportDigest(facts, digestKey);
    body += "&appId=" + URLEncodeReportValue(facts.applicationIdentifier);
    // Identifiers and versions are plain hex, letters, digits, '.', '-' and ',', which the
    // encoding keeps; encoded all the same, so an odd value cannot add fields to the form.
    body += "&uuid=" + URLEncodeReportValue(facts.deviceIdentifier);
    body += "&model=" + URLEncodeReportValue(facts.deviceModel);
    body += "&vexel=" + URLEncodeReportValue(facts.engineVersion);
    body += "&build=" + URLEncodeReportValue(facts.buildVersion);
    return body;
}

bool ShouldSendHardwareReport()
{
    // The checks run from general to specific. An empty endpoint is the normal off state and ends
    // quietly; the two errors are logged only when an endpoint was given but cannot be used.
    if (!IsInteractiveMode())
        return false;
    const PlayerSettings* settings = TryGetPlayerSettings();
    if (settings == nullptr || !settings->enableHWStatistics)
        return false;
    const HardwareReportConfiguration& configuration = GetHardwareReportConfiguration();
    if (configuration.endpoint.empty())
        return false;
    if (!core::string_view(configuration.endpoint).starts_with("https://"))
    {
        LogPrintfError("Hardware report not sent: its endpoint must be an https:// address\n");
        return false;
    }
    if (configuration.digestKey.empty())
    {
        LogPrintfError("Hardware report not sent: no digest key is configured\n");
        return false;
    }
    return !GetPreferenceBool(kHardwareReportDoneKey, false);
}

WWW* SendHardwareReport()
{
    if (!ShouldSendHardwareReport())
        return nullptr;
    // Set before the facts are collected and the download is created, so a second call returns
    // null at the check above whatever becomes of this one.
    SetPreferenceBool(kHardwareReportDoneKey, true);
    const HardwareReportConfiguration& configuration = GetHardwareReportConfiguration();
    const core::string body = BuildHardwareReportBody(CollectHardwareReportFacts(), configuration.digestKey);
    WWWHeaders headers;
    headers["Content-Type"] = "application/x-www-form-urlencoded";
    // The caller owns the returned download and hands it to ReleaseHardwareReport when done.
    return WWW::Create(configuration.endpoint.c_str(), body.data(), body.size(), headers, false, 0, 0);
}

void ReleaseHardwareReport(WWW* download)
{
    if (download != nullptr)
        download->Release();
}
