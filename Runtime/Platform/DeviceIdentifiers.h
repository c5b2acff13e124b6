#pragma once

// Who the device is: its unique identifier, the identifier it has for this application's
// vendor and the advertising identifier. Each is made once and cached for the process; a new
// device description (SetDeviceDescription) forgets them. Main thread.

#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"

// The file in the Library folder that keeps the vendor identifier across runs.
constexpr const char* kVendorIdentifierFileName = "VendorIdentifier";

// Reads the hardware address of the network interface "en0". The platform layer owns the
// table; tests install a fake address. An empty entry reads the interface list (getifaddrs).
struct HardwareAddressHooks
{
    bool (*readHardwareAddress)(uint8_t address[6]) = nullptr;
};

// Before system version 7.0: the MD5 digest of the hardware address written as
// "%02X:%02X:%02X:%02X:%02X:%02X", as 32 lower-case hex digits. From 7.0 on, or without a
// hardware address, the vendor identifier.
const char* GetDeviceUniqueIdentifier();
// A random (version 4) UUID in upper-case text, made on first use and stored in the Library
// folder; the stored one is used while it reads back as a UUID. Null when no random bytes
// could be had.
const char* GetVendorIdentifier();
// The advertising framework does not exist here: null, and tracking is off.
const char* GetAdvertisingIdentifier();
bool IsAdvertisingTrackingEnabled();

// The digest text of the 17-character address text, into 33 bytes with the terminator.
void UniqueIdentifierFromHardwareAddress(const uint8_t address[6], char identifier[33]);
// "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX" in hex digits of either case.
bool IsUUIDText(core::string_view text);

// Called when the device description changes.
void ForgetDeviceIdentifiers();
