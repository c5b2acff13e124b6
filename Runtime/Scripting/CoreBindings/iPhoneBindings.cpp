// VexelEngine.iPhone and VexelEngine.iPhoneInput: the device's generation, backup exclusion and
// identifiers, and the older records of touches and acceleration samples over the same
// platform services as VexelEngine.Input (the same range tests and messages).

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/PlatformServices/PlatformServices.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Platform/Device/TouchInput.h"
#include "Runtime/Platform/DeviceIdentifiers.h"
#include "Runtime/Platform/LocationService.h"
#include "Runtime/Platform/MotionSensors.h"
#include "Runtime/Platform/SystemServices.h"
#include "Runtime/Scripting/CoreBindings/Internal/BindingTables.h"

namespace
{
// The managed iPhoneTouch: a Touch without the raw position.
struct OlderTouch
{
    // The fields are written straight into managed memory, so their order and types must follow
    // the managed struct.
    int32_t id;
    Vector2f position;
    Vector2f deltaPosition;
    float deltaTime;
    int32_t tapCount;
    int32_t phase;
};
// 4 + 8 + 8 + 4 + 4 + 4 = 32 bytes, without padding. The assertion catches a changed size but not
// two swapped fields of equal size.
static_assert(sizeof(OlderTouch) == 32, "the managed iPhoneTouch's layout");

// The managed iPhoneAccelerationEvent.
struct OlderAccelerationEvent
{
    Vector3f acceleration;
    float deltaTime;
};
// 12 bytes of vector and 4 of time make 16.
static_assert(sizeof(OlderAccelerationEvent) == 16, "the managed iPhoneAccelerationEvent's layout");

// Has two separate failures: an index outside 0 to count - 1, and a touch that cannot be fetched
// although its index is in range. result is written only after both tests have passed.
void GetOlderTouch(int32_t index, OlderTouch* result)
{
    const TouchInput& input = GetTouchInput();
    if (index < 0 || index >= input.GetTouchCount())
        RaiseVexelException("Index out of bounds.");
    Touch touch;
    if (!input.GetTouch(index, touch))
        RaiseVexelException("Internal error.");
    // Copied field by field, because Touch also has a raw position and cannot be copied over this
    // smaller layout as a block.
    result->id = touch.id;
    result->position = touch.position;
    result->deltaPosition = touch.deltaPosition;
    result->deltaTime = touch.deltaTime;
    result->tapCount = touch.tapCount;
    result->phase = touch.phase;
}

void GetOlderAccelerationEvent(int32_t index, OlderAccelerationEvent* result)
{
    *result = OlderAccelerationEvent{};
    AccelerationSample sample;
    const TouchInput& input = GetTouchInput();
    // The range tests stand first, so GetAcceleration is reached only with a valid index. Its own
    // failure gives the same message, unlike in GetOlderTouch. On a raise, result holds the zeros
    // set at the top.
    if (index < 0 || index >= input.GetAccelerationCount() || !input.GetAcceleration(index, sample))
        RaiseVexelException("Index out of bounds.");
    result->acceleration = sample.acceleration;
    result->deltaTime = sample.deltaTime;
}

// A service that is not running only causes a log message; the data is still written, so the
// script receives whatever GetLocationData returns.
void LastLocation(LocationData* info)
{
    if (GetLocationServiceStatus() != kLocationServiceRunning)
        LogPrintf("Location service updates are not enabled. Check Handheld.locationServiceStatus before "
                  "querying last location.\n");
    *info = GetLocationData();
}

const ScriptingClassCalls kIPhone("VexelEngine.iPhone");

// The converted path in the two backup calls is a temporary that lives until the call ends, so its
// c_str() is valid for the call only.
const ScriptingInternalCall kIPhoneCalls[] = {
    kIPhone.Call("get_generation", [] { return DeviceGenerationFromModel(); }),
    kIPhone.Call("SetNoBackupFlag",
                 [](ScriptingStringPtr path) { SetNoBackupAttribute(ScriptingStringToStd(path).c_str()); }),
    kIPhone.Call("ResetNoBackupFlag",
                 [](ScriptingStringPtr path) { ResetNoBackupAttribute(ScriptingStringToStd(path).c_str()); }),
    kIPhone.Call("get_vendorIdentifier", [] { return NewScriptingString(GetVendorIdentifier()); }),
    kIPhone.Call("get_advertisingIdentifier", [] { return NewScriptingString(GetAdvertisingIdentifier()); }),
    kIPhone.Call("get_advertisingTrackingEnabled", [] { return IsAdvertisingTrackingEnabled(); }),
};

const ScriptingClassCalls kIPhoneInput("VexelEngine.iPhoneInput");

// The touch, count and acceleration calls read the TouchInput from GetTouchInput anew each time. A
// count is therefore only as fresh as its call, and the two indexed getters test the index again.
const ScriptingInternalCall kIPhoneInputCalls[] = {
    kIPhoneInput.Call("INTERNAL_CALL_GetTouch", &GetOlderTouch),
    kIPhoneInput.Call("get_touchCount", [] { return GetTouchInput().GetTouchCount(); }),
    kIPhoneInput.Call("get_multiTouchEnabled", [] { return IsMultiTouchEnabled(); }),
    kIPhoneInput.Call("set_multiTouchEnabled", [](bool enabled) { SetMultiTouchEnabled(enabled); }),
    kIPhoneInput.Call("INTERNAL_CALL_GetAccelerationEvent", &GetOlderAccelerationEvent),
    kIPhoneInput.Call("get_accelerationEventCount", [] { return GetTouchInput().GetAccelerationCount(); }),
    kIPhoneInput.Call("INTERNAL_get_acceleration",
                      [](Vector3f* acceleration) { *acceleration = GetTouchInput().GetLastAcceleration(); }),
    kIPhoneInput.Call("get_orientation", [] { return GetDeviceOrientation(); }),
    kIPhoneInput.Call("INTERNAL_get_lastLocation", &LastLocation),
};
} // namespace

// Registers both classes, since each table belongs to one managed class name.
void AddIPhoneInternalCalls()
{
    AddScriptingInternalCalls(kIPhoneCalls);
    AddScriptingInternalCalls(kIPhoneInputCalls);
}
