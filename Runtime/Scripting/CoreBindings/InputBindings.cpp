// VexelEngine.Input and its sensor classes (Gyroscope, LocationService, Compass): keys, axes
// and the mouse from the input manager, touches and acceleration from the platform's touch
// input, motion, location and heading from the platform's sensor services.

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingAccessors.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Platform/Device/GameControllers.h"
#include "Runtime/Platform/Device/TouchInput.h"
#include "Runtime/Platform/LocationService.h"
#include "Runtime/Platform/MotionSensors.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/KeyNames.h"
#include "Runtime/Scripting/CoreBindings/Internal/BindingTables.h"

namespace
{
// A host that never made an input manager (a tool, a test without the player's managers)
// gets a managed error from every key, axis and mouse call rather than a null dereference.
InputManager& Input()
{
    // Looked up again on each call and not cached, so calls made before the manager exists raise,
    // and later ones work as soon as it does.
    InputManager* input = GetInputManagerPtr();
    if (input == nullptr)
        RaiseVexelException("There is no input: the input manager was never created.");
    return *input;
}

// Passed as a template argument to ScriptingGetter and ScriptingSetter, which thereby name the
// accessor and not a manager: building the tables needs no input manager, and a property call gets
// the same managed error as the functions below.
constexpr auto kInput = &Input;

using KeyTest = bool (InputManager::*)(int32_t) const;

// Codes 1-569 are keys; 0 is no key.
template <KeyTest Test> bool KeyByCode(int32_t key)
{
    // One unsigned comparison checks both ends of the range. Key 1 becomes 0 and key 569 becomes
    // 568, the largest value accepted; 570 becomes 569 and fails, while 0 and a negative code such
    // as -5 wrap to huge values and fail too.
    if (static_cast<uint32_t>(key - 1) > static_cast<uint32_t>(kKeyCodeCount - 2))
    {
        // Key 0 is answered without touching the input manager, so it gives false even in a host
        // that has none. Any other code that failed the range check raises.
        if (key == 0)
            return false;
        RaiseVexelException("Invalid KeyCode enum.");
    }
    // Test is a pointer to a member function fixed at compile time, so one body serves the held,
    // pressed and released queries.
    return (Input().*Test)(key);
}

// The name is copied out of its string before raising, which would skip the destructor.
template <KeyTest Test> bool KeyByName(ScriptingStringPtr name)
{
    char unknown[1024];
    int32_t key = 0;
    {
        // The inner block exists for this string: it is destroyed at the closing brace, and only
        // the key number and the plain character buffer, which need no destructor, outlive it.
        const core::string text = ScriptingStringToStd(name);
        key = StringToKey(text);
        if (key == 0)
        {
            // Leaves room for the terminator: of a name of 2000 bytes the first 1023 are kept for
            // the message.
            const size_t length = std::min(text.size(), sizeof(unknown) - 1);
            std::memcpy(unknown, text.data(), length);
            unknown[length] = '\0';
        }
    }
    // Tested a second time, outside the block, because the raise must wait until the string is
    // gone. An unknown name is an error here, whereas KeyByCode quietly answers false for key 0.
    if (key == 0)
        RaiseVexelException("Input Key named: %s is unknown", unknown);
    return (Input().*Test)(key);
}

// Button n is key kMouseButtonKeyBase + n; codes outside the keys answer false rather than
// reading past the key sets.
template <KeyTest Test> bool MouseButton(int32_t button)
{
    // Added in 64 bits because the button number comes straight from the script: 2147483647 plus
    // the base would overflow an int32_t. Once the range check has passed, the cast back to 32
    // bits loses nothing.
    const int64_t key = int64_t{kMouseButtonKeyBase} + button;
    if (key < 1 || key >= kKeyCodeCount)
        return false;
    return (Input().*Test)(static_cast<int32_t>(key));
}

// Scripts ask by name every frame: the name goes through one kept buffer (main thread), so an
// ASCII name asks for no memory once the buffer has held one as long.
template <auto Query> auto ByAxisName(ScriptingStringPtr name)
{
    // A static inside a function template exists once per instantiation, so GetAxis, GetAxisRaw
    // and the three button queries each keep a buffer of their own. Being static, it is also not
    // lost when Input() raises below with the name already converted.
    static core::string s_Name;
    ScriptingStringToStdOut(s_Name, name);
    return (Input().*Query)(s_Name);
}

void GetTouchAt(int32_t index, Touch* touch)
{
    const TouchInput& input = GetTouchInput();
    // With no touches the count is 0 and every index raises. The valid indices run from 0 to the
    // count minus 1.
    if (index < 0 || index >= input.GetTouchCount())
        RaiseVexelException("Index out of bounds.");
    // An index within the count can still fail to deliver a touch; the different message keeps
    // that case apart from a script's bad index.
    if (!input.GetTouch(index, *touch))
        RaiseVexelException("Internal error.");
}

// The sample is reset before anything is checked, so the script's variable holds default values
// and not leftovers when the call raises.
void GetAccelerationAt(int32_t index, AccelerationSample* sample)
{
    *sample = AccelerationSample();
    const TouchInput& input = GetTouchInput();
    // The order of the tests matters: GetAcceleration is called only with an index already known
    // to be in range. Unlike in GetTouchAt, a failed read raises the same message as a bad index.
    if (index < 0 || index >= input.GetAccelerationCount() || !input.GetAcceleration(index, *sample))
        RaiseVexelException("Index out of bounds.");
}

// The connected game controllers' names, in the framework's order.
ScriptingArrayPtr JoystickNames()
{
    // Read once, so that the array's length and the loop's bound agree. With no controllers the
    // script gets an empty array, not null.
    const int32_t count = GetGameControllerCount();
    ScriptingArrayPtr names = NewScriptingArray(GetScriptingManager().GetCommonClasses().string, count);
    for (int32_t i = 0; i < count; ++i)
    {
        // The buffer's size goes along with it, so a name has at most these 128 bytes, terminator
        // included.
        char name[128];
        GetGameControllerName(i, name, sizeof(name));
        // The cast is needed because strings and objects have separate native pointer types,
        // although a managed string is an object.
        SetScriptingArrayObjectElement(names, i,
                                       reinterpret_cast<ScriptingObjectPtr>(NewScriptingStringFromStd(name)));
    }
    return names;
}

const ScriptingClassCalls kInputClass("VexelEngine.Input");

// Keys can be asked for by code, by name or by mouse button, and all three ways end in the same
// InputManager tests. They differ on bad input: an invalid code or an unknown name raises, a
// button outside the key range gives false. The touch, acceleration, orientation and gyroscope
// entries do not go through Input(), so they do not depend on an input manager.
const ScriptingInternalCall kInputCalls[] = {
    kInputClass.Call("GetKeyInt", &KeyByCode<&InputManager::GetKey>),
    kInputClass.Call("GetKeyDownInt", &KeyByCode<&InputManager::GetKeyDown>),
    kInputClass.Call("GetKeyUpInt", &KeyByCode<&InputManager::GetKeyUp>),
    kInputClass.Call("GetKeyString", &KeyByName<&InputManager::GetKey>),
    kInputClass.Call("GetKeyDownString", &KeyByName<&InputManager::GetKeyDown>),
    kInputClass.Call("GetKeyUpString", &KeyByName<&InputManager::GetKeyUp>),
    kInputClass.Call("GetAxis", &ByAxisName<&InputManager::GetAxis>),
    kInputClass.Call("GetAxisRaw", &ByAxisName<&InputManager::GetAxisRaw>),
    kInputClass.Call("GetButton", &ByAxisName<&InputManager::GetButton>),
    kInputClass.Call("GetButtonDown", &ByAxisName<&InputManager::GetButtonDown>),
    kInputClass.Call("GetButtonUp", &ByAxisName<&InputManager::GetButtonUp>),
    kInputClass.Call("get_anyKey", ScriptingGetter<kInput, &InputManager::GetAnyKey>),
    kInputClass.Call("get_anyKeyDown", ScriptingGetter<kInput, &InputManager::GetAnyKeyThisFrame>),
    kInputClass.Call("get_inputString", [] { return NewScriptingStringFromStd(Input().GetInputString()); }),
    // Nothing on this platform resets the axes at a script's request.
    kInputClass.Call("ResetInputAxes", [] {}),
    kInputClass.Call("GetJoystickNames", &JoystickNames),
    kInputClass.Call("GetMouseButton", &MouseButton<&InputManager::GetKey>),
    kInputClass.Call("GetMouseButtonDown", &MouseButton<&InputManager::GetKeyDown>),
    kInputClass.Call("GetMouseButtonUp", &MouseButton<&InputManager::GetKeyUp>),
    kInputClass.Call("INTERNAL_get_mousePosition", ScriptingGetter<kInput, &InputManager::GetMousePosition>),
    kInputClass.Call("get_mousePresent", [] { return true; }),
    kInputClass.Call("get_simulateMouseWithTouches",
                     ScriptingGetter<kInput, &InputManager::GetSimulateMouseWithTouches>),
    kInputClass.Call("set_simulateMouseWithTouches",
                     ScriptingSetter<kInput, &InputManager::SetSimulateMouseWithTouches>),
    kInputClass.Call("get_touchCount", [] { return GetTouchInput().GetTouchCount(); }),
    kInputClass.Call("INTERNAL_CALL_GetTouch", &GetTouchAt),
    kInputClass.Call("get_multiTouchEnabled", [] { return IsMultiTouchEnabled(); }),
    kInputClass.Call("set_multiTouchEnabled", [](bool enabled) { SetMultiTouchEnabled(enabled); }),
    kInputClass.Call("get_accelerationEventCount", [] { return GetTouchInput().GetAccelerationCount(); }),
    kInputClass.Call("INTERNAL_CALL_GetAccelerationEvent", &GetAccelerationAt),
    kInputClass.Call("INTERNAL_get_acceleration",
                     [](Vector3f* acceleration) { *acceleration = GetTouchInput().GetLastAcceleration(); }),
    kInputClass.Call("get_deviceOrientation", [] { return GetDeviceOrientation(); }),
    kInputClass.Call("get_compensateSensors", [] { return GetCompensateSensors(); }),
    kInputClass.Call("set_compensateSensors", [](bool compensate) { SetCompensateSensors(compensate); }),
    kInputClass.Call("get_isGyroAvailable", [] { return IsGyroscopeAvailable(); }),
    kInputClass.Call("mainGyroIndex_Internal", [] { return int32_t{0}; }),
    kInputClass.Call("get_imeCompositionMode", ScriptingGetter<kInput, &InputManager::GetIMECompositionMode>),
    kInputClass.Call("set_imeCompositionMode", ScriptingSetter<kInput, &InputManager::SetIMECompositionMode>),
    kInputClass.Call("get_compositionString",
                     [] { return NewScriptingStringFromStd(Input().GetCompositionString()); }),
    kInputClass.Call("get_imeIsSelected", ScriptingGetter<kInput, &InputManager::GetIMEIsSelected>),
    kInputClass.Call("INTERNAL_get_compositionCursorPos",
                     ScriptingGetter<kInput, &InputManager::GetCompositionCursorPos>),
    kInputClass.Call("INTERNAL_set_compositionCursorPos",
                     ScriptingSetter<kInput, &InputManager::SetCompositionCursorPos>),
    kInputClass.Call("get_eatKeyPressOnTextFieldFocus",
                     ScriptingGetter<kInput, &InputManager::GetEatKeyPressOnTextFieldFocus>),
    kInputClass.Call("set_eatKeyPressOnTextFieldFocus",
                     ScriptingSetter<kInput, &InputManager::SetEatKeyPressOnTextFieldFocus>),
};

// The one gyroscope; its index is ignored.
template <Vector3f MotionData::*Reading> void GyroVector(int32_t, Vector3f* value)
{
    *value = GetMotionData().*Reading;
}

const ScriptingClassCalls kGyroscope("VexelEngine.Gyroscope");

// Each entry takes the gyroscope index first and ignores it; mainGyroIndex_Internal hands scripts
// a constant 0. The attitude has its own lambda because GyroVector accepts only members of type
// Vector3f.
const ScriptingInternalCall kGyroscopeCalls[] = {
    kGyroscope.Call("rotationRate_Internal", &GyroVector<&MotionData::rotationRate>),
    kGyroscope.Call("rotationRateUnbiased_Internal", &GyroVector<&MotionData::rotationRateUnbiased>),
    kGyroscope.Call("gravity_Internal", &GyroVector<&MotionData::gravity>),
    kGyroscope.Call("userAcceleration_Internal", &GyroVector<&MotionData::userAcceleration>),
    kGyroscope.Call("attitude_Internal",
                    [](int32_t, Quaternionf* attitude) { *attitude = GetMotionData().attitude; }),
    kGyroscope.Call("getEnabled_Internal", [](int32_t) { return IsGyroscopeEnabled(); }),
    kGyroscope.Call("setEnabled_Internal", [](int32_t, bool enabled) { SetGyroscopeEnabled(enabled); }),
    kGyroscope.Call("getUpdateInterval_Internal", [](int32_t) { return GetGyroscopeUpdateInterval(); }),
    kGyroscope.Call("setUpdateInterval_Internal",
                    [](int32_t, float seconds) { SetGyroscopeUpdateInterval(seconds); }),
};

void LastLocation(LocationData* info)
{
    // A service that is not running only causes a log line, not an exception: the location data is
    // still copied out afterwards, so a script that needs a current position has to check the
    // status itself.
    if (GetLocationServiceStatus() != kLocationServiceRunning)
        LogPrintf("Location service updates are not enabled. Check Handheld.locationServiceStatus before "
                  "querying last location.\n");
    *info = GetLocationData();
}

const ScriptingClassCalls kLocationService("VexelEngine.LocationService");

// The object parameter is the managed LocationService instance, which the entries ignore, since
// the state lives in the platform service and all instances see the same one. The status is cast
// so that the entry returns a plain 32-bit integer.
const ScriptingInternalCall kLocationServiceCalls[] = {
    kLocationService.Call("get_isEnabledByUser",
                          [](ScriptingObjectPtr) { return IsLocationServiceEnabledByUser(); }),
    kLocationService.Call("get_status", [](ScriptingObjectPtr)
                          { return static_cast<int32_t>(GetLocationServiceStatus()); }),
    kLocationService.Call("INTERNAL_get_lastData", &LastLocation),
    kLocationService.Call("Start", [](ScriptingObjectPtr, float desiredAccuracy, float distanceFilter)
                          { StartLocationUpdates(desiredAccuracy, distanceFilter); }),
    kLocationService.Call("Stop", [](ScriptingObjectPtr) { StopLocationUpdates(); }),
};

const ScriptingClassCalls kCompass("VexelEngine.Compass");

// Each property fetches the heading data anew, so nothing here ties a heading and a timestamp read
// by two separate calls to the same reading.
const ScriptingInternalCall kCompassCalls[] = {
    kCompass.Call("get_magneticHeading", [](ScriptingObjectPtr) { return GetHeadingData().magneticHeading; }),
    kCompass.Call("get_trueHeading", [](ScriptingObjectPtr) { return GetHeadingData().trueHeading; }),
    kCompass.Call("get_headingAccuracy", [](ScriptingObjectPtr) { return GetHeadingData().accuracy; }),
    kCompass.Call("INTERNAL_get_rawVector", [](Vector3f* raw) { *raw = GetHeadingData().raw; }),
    kCompass.Call("get_timestamp", [](ScriptingObjectPtr) { return GetHeadingData().timestamp; }),
    kCompass.Call("get_enabled", [](ScriptingObjectPtr) { return AreHeadingUpdatesRunning(); }),
    kCompass.Call("set_enabled", [](ScriptingObjectPtr, bool running) { SetHeadingUpdatesRunning(running); }),
};
} // namespace

void AddInputInternalCalls()
{
    // Each managed class has its own table, so a new table in this file takes effect only once it
    // is added here as well.
    AddScriptingInternalCalls(kInputCalls);
    AddScriptingInternalCalls(kGyroscopeCalls);
    AddScriptingInternalCalls(kLocationServiceCalls);
    AddScriptingInternalCalls(kCompassCalls);
}
