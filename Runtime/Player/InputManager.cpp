#include "Runtime/Player/InputManager.h"

#include <cmath>

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Player/GUIModalHooks.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
struct DefaultAxis
{
    const char* name;
    int32_t type;
    int32_t axis;
    const char* positive;
    const char* negative;
    const char* altPositive;
    const char* altNegative;
    float gravity;
    float dead;
    float sensitivity;
    bool snap;
    bool invert;
};

// clang-format off
constexpr DefaultAxis kDefaultAxes[InputManager::kDefaultAxisCount] = {
    {"Horizontal",        kKeyOrMouseButton, 0, "right",             "left", "d",       "a", 3.0f,    0.001f, 3.0f,    true,  false},
    {"Vertical",          kKeyOrMouseButton, 0, "up",                "down", "w",       "s", 3.0f,    0.001f, 3.0f,    true,  false},
    {"Fire1",             kKeyOrMouseButton, 0, "left ctrl",         "",     "mouse 0", "",  1000.0f, 0.001f, 1000.0f, false, false},
    {"Fire2",             kKeyOrMouseButton, 0, "left alt",          "",     "mouse 1", "",  1000.0f, 0.001f, 1000.0f, false, false},
    {"Fire3",             kKeyOrMouseButton, 0, "left cmd",          "",     "mouse 2", "",  1000.0f, 0.001f, 1000.0f, false, false},
    {"Jump",              kKeyOrMouseButton, 0, "space",             "",     "",        "",  1000.0f, 0.001f, 1000.0f, false, false},
    {"Mouse X",           kMouseMovement,    0, "",                  "",     "",        "",  0.0f,    0.0f,   0.1f,    false, false},
    {"Mouse Y",           kMouseMovement,    1, "",                  "",     "",        "",  0.0f,    0.0f,   0.1f,    false, false},
    {"Mouse ScrollWheel", kMouseMovement,    2, "",                  "",     "",        "",  0.0f,    0.0f,   0.1f,    false, false},
    {"Horizontal",        kJoystickAxis,     0, "",                  "",     "",        "",  0.0f,    0.19f,  1.0f,    false, false},
    {"Vertical",          kJoystickAxis,     1, "",                  "",     "",        "",  0.0f,    0.19f,  1.0f,    false, true},
    {"Fire1",             kKeyOrMouseButton, 0, "joystick button 0", "",     "",        "",  1000.0f, 0.001f, 1000.0f, false, false},
    {"Fire2",             kKeyOrMouseButton, 0, "joystick button 1", "",     "",        "",  1000.0f, 0.001f, 1000.0f, false, false},
    {"Fire3",             kKeyOrMouseButton, 0, "joystick button 2", "",     "",        "",  1000.0f, 0.001f, 1000.0f, false, false},
    {"Jump",              kKeyOrMouseButton, 0, "joystick button 3", "",     "",        "",  1000.0f, 0.001f, 1000.0f, false, false},
};
// clang-format on

void AppendDefaultAxes(InputManager::Axes& axes)
{
    for (const DefaultAxis& entry : kDefaultAxes)
    {
        InputAxis& axis = axes.emplace_back(entry.name);
        axis.type = entry.type;
        axis.axis = entry.axis;
        axis.positiveButton = StringToKey(entry.positive);
        axis.negativeButton = StringToKey(entry.negative);
        axis.altPositiveButton = StringToKey(entry.altPositive);
        axis.altNegativeButton = StringToKey(entry.altNegative);
        axis.gravity = entry.gravity;
        axis.dead = entry.dead;
        axis.sensitivity = entry.sensitivity;
        axis.snap = entry.snap;
        axis.invert = entry.invert;
    }
}

bool IsValidJoystickCell(int32_t row, int32_t column)
{
    return row >= 0 && row < InputManager::kJoystickRows && column >= 0 &&
           column < InputManager::kJoystickColumns;
}
} // namespace

IMPLEMENT_OBJECT_SERIALIZE(InputManager)

template <class TransferFunction> void InputManager::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Axes, "m_Axes", kMetaSimpleEditor);
}

InputManager::InputManager(MemoryLabel label) : GlobalGameManager(label)
{
    AppendDefaultAxes(m_Axes);
}

void InputManager::Reset()
{
    GlobalGameManager::Reset();
    m_Axes.clear();
    m_CompositionString.clear();
    AppendDefaultAxes(m_Axes);
}

void InputManager::ProcessInput()
{
    ProcessInput(GetTimeManager().GetDeltaTime());
}

void InputManager::ProcessInput(float deltaTime)
{
    MergeJoysticks();
    for (InputAxis& axis : m_Axes)
        axis.Update(deltaTime, *this);
}

void InputManager::MergeJoysticks()
{
    float* merged = m_JoystickAxes[0];
    for (int32_t column = 0; column < kJoystickColumns; ++column)
        merged[column] = 0.0f;
    // Only a strictly larger magnitude replaces, so the lower-numbered joystick wins ties.
    for (int32_t row = 1; row < kJoystickRows; ++row)
    {
        for (int32_t column = 0; column < kJoystickColumns; ++column)
        {
            const float value = m_JoystickAxes[row][column];
            if (std::fabs(value) > std::fabs(merged[column]))
                merged[column] = value;
        }
    }
}

void InputManager::ClearFrameState()
{
    m_ThisFrameKeyDown.Clear();
    m_ThisFrameKeyUp.Clear();
    m_MouseDelta = Vector3f();
    m_InputString.clear();
}

void InputManager::ResetInputAxes()
{
    for (InputAxis& axis : m_Axes)
    {
        axis.value = 0.0f;
        axis.rawValue = 0.0f;
    }
    m_CurrentKeyState.Clear();
    m_ThisFrameKeyDown.Clear();
    m_ThisFrameKeyUp.Clear();
    for (auto& row : m_JoystickAxes)
    {
        for (float& value : row)
            value = 0.0f;
    }
    m_MouseDelta = Vector3f();
}

void InputManager::SetKeyState(int32_t key, int32_t state)
{
    // Code 0 is "no key": storing it would press every unassigned button of every axis.
    if (key == 0 || !KeyBitSet::IsValidKey(key))
        return;
    const bool pressed = state == 1;
    const bool held = m_CurrentKeyState.Test(key);
    if (pressed && !held)
        m_ThisFrameKeyDown.Set(key, true);
    else if (!pressed && held)
        m_ThisFrameKeyUp.Set(key, true);
    m_CurrentKeyState.Set(key, pressed);
}

void InputManager::SetJoystickPosition(int32_t row, int32_t column, float value)
{
    if (IsValidJoystickCell(row, column))
        m_JoystickAxes[row][column] = value;
}

float InputManager::GetJoystickPosition(int32_t row, int32_t column) const
{
    return IsValidJoystickCell(row, column) ? m_JoystickAxes[row][column] : 0.0f;
}

template <class Pick> float InputManager::LargestMagnitude(core::string_view name, Pick pick) const
{
    float best = 0.0f;
    for (const InputAxis& axis : m_Axes)
    {
        if (!axis.IsNamed(name))
            continue;
        const float value = pick(axis);
        if (std::fabs(value) > std::fabs(best))
            best = value;
    }
    return best;
}

float InputManager::GetAxis(core::string_view name) const
{
    return LargestMagnitude(name, [](const InputAxis& axis) { return axis.GetValue(); });
}

float InputManager::GetAxisRaw(core::string_view name) const
{
    return LargestMagnitude(name, [](const InputAxis& axis) { return axis.GetValueRaw(); });
}

bool InputManager::GetEatKeyPressOnTextFieldFocus() const
{
    if (m_EatKeyPressOnTextFieldFocus)
        return true;
    auto hasModalWindow = HookSlot<GUIModalHooks>::Get().hasModalWindow;
    return hasModalWindow != nullptr && hasModalWindow();
}

bool InputManager::AnyButtonIn(const InputAxis& axis, const KeyBitSet& keys)
{
    return keys.Test(axis.positiveButton) || keys.Test(axis.negativeButton) ||
           keys.Test(axis.altPositiveButton) || keys.Test(axis.altNegativeButton);
}

bool InputManager::GetButton(core::string_view name) const
{
    for (const InputAxis& axis : m_Axes)
    {
        if (axis.IsNamed(name) &&
            (AnyButtonIn(axis, m_CurrentKeyState) || AnyButtonIn(axis, m_ThisFrameKeyDown)))
            return true;
    }
    return false;
}

bool InputManager::AnyKeyAxisButtonIn(core::string_view name, const KeyBitSet& keys) const
{
    for (const InputAxis& axis : m_Axes)
    {
        if (axis.type == kKeyOrMouseButton && axis.IsNamed(name) && AnyButtonIn(axis, keys))
            return true;
    }
    return false;
}

bool InputManager::GetButtonDown(core::string_view name) const
{
    return AnyKeyAxisButtonIn(name, m_ThisFrameKeyDown);
}

bool InputManager::GetButtonUp(core::string_view name) const
{
    return AnyKeyAxisButtonIn(name, m_ThisFrameKeyUp);
}

InputManager& GetInputManager()
{
    InputManager* manager = GetInputManagerPtr();
    VexelAssert(manager != nullptr);
    return *manager;
}

InputManager* GetInputManagerPtr()
{
    return static_cast<InputManager*>(GetManagerPtrFromContext(kInputManagerIndex));
}
