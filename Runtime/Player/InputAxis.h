#pragma once

// One named virtual axis of the input manager: keys, mouse buttons, mouse movement or a
// joystick axis mapped to a smoothed value in -1..1 (unbounded for mouse movement). The
// stored form names the four buttons by key name; in memory they are key codes, 0 for none.

#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Player/KeyNames.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferFlags.h"

class InputManager;

enum InputAxisType : int32_t
{
    kKeyOrMouseButton = 0,
    kMouseMovement = 1,
    kJoystickAxis = 2,
};

struct InputAxis
{
    InputAxis() = default;
    explicit InputAxis(core::string_view name) : m_Name(name) {}

    DECLARE_SERIALIZE(InputAxis)

    // One frame's advance. deltaTime is the frame's scaled delta time.
    void Update(float deltaTime, const InputManager& input);

    float GetValue() const { return value; }
    // The unsmoothed value for key axes; the processed value for mouse and joystick axes.
    float GetValueRaw() const { return type == kKeyOrMouseButton ? rawValue : value; }
    bool IsNamed(core::string_view name) const { return name == core::string_view(m_Name); }

    core::string m_Name;
    // Labels of the two directions, stored only.
    core::string descriptiveName;
    core::string descriptiveNegativeName;
    int32_t positiveButton = 0;
    int32_t negativeButton = 0;
    int32_t altPositiveButton = 0;
    int32_t altNegativeButton = 0;
    // Joystick row: 0 all joysticks merged, 1-11 one joystick.
    int32_t joyNum = 0;
    int32_t type = kKeyOrMouseButton;
    // Not stored.
    float value = 0.0f;
    float rawValue = 0.0f;
    // Mouse: 0 x, 1 y, 2 wheel. Joystick: column 0-19.
    int32_t axis = 0;
    // Units per second at which the value returns to 0.
    float gravity = 0.0f;
    // Joystick dead zone.
    float dead = 0.001f;
    // Units per second towards the target for keys; the scale of mouse and joystick input.
    float sensitivity = 0.1f;
    // Pressing the opposite direction first jumps the value to 0.
    bool snap = false;
    bool invert = false;
};

// An axis record is at least seven empty strings, three floats, two bytes padded to four
// and three ints; a stored axis count is checked against that before the list grows.
template <> struct SerializeTraits<InputAxis>
{
    static const char* GetTypeString() { return InputAxis::GetTypeString(); }
    static constexpr size_t kMinimumByteSize = 7 * 4 + 3 * 4 + 4 + 3 * 4;
    template <class TransferFunction> static void Transfer(InputAxis& data, TransferFunction& transfer)
    {
        data.Transfer(transfer);
    }
};

// A button is stored by its key name: code 0 and codes without a name write "", and a
// name that is empty or unknown reads as 0.
template <class TransferFunction>
void TransferKeyName(TransferFunction& transfer, int32_t& key, const char* name)
{
    core::string keyName;
    if constexpr (!TransferFunction::IsReading())
        keyName = KeyToString(key);
    transfer.Transfer(keyName, name, kMetaSimpleEditor);
    if constexpr (TransferFunction::IsReading())
        key = StringToKey(keyName);
}

template <class TransferFunction> void InputAxis::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(3);
    TRANSFER(m_Name);
    TRANSFER(descriptiveName);
    TRANSFER(descriptiveNegativeName);
    TransferKeyName(transfer, negativeButton, "negativeButton");
    TransferKeyName(transfer, positiveButton, "positiveButton");
    TransferKeyName(transfer, altNegativeButton, "altNegativeButton");
    TransferKeyName(transfer, altPositiveButton, "altPositiveButton");
    TRANSFER(gravity);
    TRANSFER(dead);
    transfer.Transfer(sensitivity, "sensitivity", kMetaSimpleEditor);
    TRANSFER(snap);
    TRANSFER(invert);
    transfer.Align();
    transfer.Transfer(type, "type", kMetaSimpleEditor);
    TRANSFER(axis);
    TRANSFER(joyNum);
}
