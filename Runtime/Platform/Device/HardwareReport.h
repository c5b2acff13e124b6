#pragma once

// The hardware statistics report: once per installation, when the graphics have started,
// the player posts a form of device facts (system, processor, graphics chip and driver,
// memory, screen, capability flags) with a digest that lets the receiving service know
// the player's own reports. The report carries the device's identifier, so it is off until
// the application configures an HTTPS endpoint and the digest key; the key is never logged.
// Main thread.

#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"

class WWW;

struct HardwareReportConfiguration
{
    // An "https://" address; empty turns the report off.
    core::string endpoint;
    // Mixed in front of the digest input; the receiving service knows it.
    core::string digestKey;
};

// Replaces the configuration. Until this is called it is read once from the environment
// variables VEXEL_HW_REPORT_ENDPOINT and VEXEL_HW_REPORT_KEY (unset: off).
void SetHardwareReportConfiguration(const HardwareReportConfiguration& configuration);
const HardwareReportConfiguration& GetHardwareReportConfiguration();

// The preference that says the report went out (a yes/no boolean; absent is no).
inline constexpr char kHardwareReportDoneKey[] = "StatsDone";

// What the report says, as collected from the device and the engine.
struct HardwareReportFacts
{
    core::string operatingSystem;
    core::string processorType;
    core::string graphicsName;
    core::string graphicsVendor;
    // As the driver gives it; the report removes the driver text (ReportedGraphicsVersion).
    core::string graphicsVersion;
    core::string graphicsDriver;
    int32_t processorCount = 0;
    int32_t memoryMB = 0;
    int32_t graphicsMemoryMB = 0;
    uint32_t screenWidth = 0;
    uint32_t screenHeight = 0;
    bool hasBuildSettings = false;
    bool nativeDepthTextures = false;
    bool nativeShadowMaps = false;
    core::string applicationIdentifier;
    core::string deviceIdentifier;
    core::string deviceModel;
    core::string engineVersion;
    // "0.0.0" without build settings.
    core::string buildVersion;
};

// The device's and the engine's current answers.
HardwareReportFacts CollectHardwareReportFacts();

// Form encoding: a blank becomes "+"; bytes below 0x20 or above 0x7E and each of
// @ & ; : < > = ? ' / \ ! # % + " become "%" and two lower-case hex digits; the rest is kept.
core::string URLEncodeReportValue(core::string_view text);
// The version without the driver text and the one character before it, when the driver
// text is found at position 2 or later; otherwise the version unchanged.
core::string ReportedGraphicsVersion(core::string_view version, core::string_view driver);
// Bits 6, 7 and 11 always; 1 with build settings; 24 native depth textures; 25 native
// shadow maps.
uint32_t HardwareReportFlags(const HardwareReportFacts& facts);
// 32 lower-case hex digits: MD5 of key + device identifier + system + processor + graphics
// name + vendor + reported version.
core::string HardwareReportDigest(const HardwareReportFacts& facts, core::string_view digestKey);
// The form body in its fixed field order.
core::string BuildHardwareReportBody(const HardwareReportFacts& facts, core::string_view digestKey);

// Whether this launch sends: interactive (no "-batchmode" nor "-automated"), the player
// setting enableHWStatistics on, the report configured, and not sent before.
bool ShouldSendHardwareReport();
// Sends the report when it should: marks it sent first (a failed send is not retried),
// then posts the form. The download to keep until shutdown, or null when none was made.
WWW* SendHardwareReport();
// Releases a download SendHardwareReport gave; null does nothing.
void ReleaseHardwareReport(WWW* download);
