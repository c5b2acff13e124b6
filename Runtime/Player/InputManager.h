#pragma once

// The global manager that turns raw device input into what game code asks for: the list
// of named virtual axes (m_Axes, the only stored field) and the live state of the current
// frame (held keys and the keys that went down or up this frame, as bit sets by key code;
// mouse position and movement; joystick axis values; text-input and application flags).
//
// The platform layer writes raw input between frames, the player loop calls ProcessInput
// once per frame after time has advanced and ClearFrameState at the frame's end, the script
// API reads. All of it on the main thread; the manager takes no lock.

#include <cstdint>

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Objects/Managers/GameManager.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Player/InputAxis.h"
#include "Runtime/Player/KeyBitSet.h"
#include "Runtime/Serialize/ObjectTransfer.h"

class InputManager : public GlobalGameManager
{
public:
    using Axes = core::vector<InputAxis, kMemInput>;

    // Row 0 merges all joysticks, rows 1-11 are joysticks 1-11; a column is one joystick axis.
    static constexpr int32_t kJoystickRows = 12;
    static constexpr int32_t kJoystickColumns = 20;
    static constexpr int32_t kDefaultAxisCount = 15;

    // Starts with the default axes.
    explicit InputManager(MemoryLabel label);

    // The stored form is the axis list; reading replaces it.
    DECLARE_OBJECT_SERIALIZE(InputManager)
    int32_t GetClassID() const override { return ClassID::InputManager; }
    // Clears all input state after loading.
    void CheckConsistency() override { ResetInputAxes(); }
    // Back to the default axes.
    void Reset() override;

    // Frame operations, called by the player loop.
    // Merges the joystick rows into row 0, then updates every axis with the time manager's
    // delta time.
    void ProcessInput();
    void ProcessInput(float deltaTime);
    // Clears the keys that went down or up this frame, the mouse movement and the typed text.
    void ClearFrameState();
    // Zeroes every axis, key, joystick value and the mouse movement.
    void ResetInputAxes();

    // Raw input, written by the platform layer. State 1 presses the key, anything else
    // releases it. A press while held gives no second key-down, a release of a key not held
    // no key-up; 0 (no key) and codes outside 1-569 are ignored.
    void SetKeyState(int32_t key, int32_t state);
    // Rows and columns outside the table are ignored when written and read as 0.
    void SetJoystickPosition(int32_t row, int32_t column, float value);
    float GetJoystickPosition(int32_t row, int32_t column) const;
    void SetMousePosition(const Vector2f& position) { m_MousePos = position; }
    // x, y and wheel movement during this frame.
    void SetMouseDelta(const Vector3f& delta) { m_MouseDelta = delta; }
    const Vector3f& GetMouseDelta() const { return m_MouseDelta; }

    // Queries. Axis names compare exactly; an unknown name gives 0 or false.
    // Of all axes with the name, the value of largest magnitude (the first on ties).
    float GetAxis(core::string_view name) const;
    float GetAxisRaw(core::string_view name) const;
    // Any of the four buttons of any axis of the name is held or went down this frame.
    bool GetButton(core::string_view name) const;
    // The same over key axes only, for the keys that went down (up) this frame.
    bool GetButtonDown(core::string_view name) const;
    bool GetButtonUp(core::string_view name) const;
    // Held or went down this frame. Mouse button n is key kMouseButtonKeyBase + n.
    bool GetKey(int32_t key) const { return m_CurrentKeyState.Test(key) || m_ThisFrameKeyDown.Test(key); }
    bool GetKeyDown(int32_t key) const { return m_ThisFrameKeyDown.Test(key); }
    bool GetKeyUp(int32_t key) const { return m_ThisFrameKeyUp.Test(key); }
    bool GetAnyKey() const { return m_CurrentKeyState.Any() || m_ThisFrameKeyDown.Any(); }
    bool GetAnyKeyThisFrame() const { return m_ThisFrameKeyDown.Any(); }
    Vector3f GetMousePosition() const { return Vector3f(m_MousePos.x, m_MousePos.y, 0.0f); }

    Axes& GetAxes() { return m_Axes; }
    const Axes& GetAxes() const { return m_Axes; }

    bool GetTextFieldInput() const { return m_TextFieldInput; }
    void SetTextFieldInput(bool textFieldInput) { m_TextFieldInput = textFieldInput; }
    bool GetSimulateMouseWithTouches() const { return m_SimulateMouseWithTouches; }
    void SetSimulateMouseWithTouches(bool simulate) { m_SimulateMouseWithTouches = simulate; }
    int32_t GetIMECompositionMode() const { return m_IMECompositionMode; }
    void SetIMECompositionMode(int32_t mode) { m_IMECompositionMode = mode; }
    const Vector2f& GetCompositionCursorPos() const { return m_CompositionCursorPos; }
    void SetCompositionCursorPos(const Vector2f& position) { m_CompositionCursorPos = position; }
    // The application asked to quit; the platform's frame step shuts down when it is set.
    bool GetShouldQuit() const { return m_ShouldQuit; }
    void SetShouldQuit(bool quit) { m_ShouldQuit = quit; }
    const core::string& GetInputString() const { return m_InputString; }
    // Text typed since the last frame's end, written by the platform layer.
    void AppendInputString(core::string_view text) { m_InputString.append(text.data(), text.size()); }
    const core::string& GetCompositionString() const { return m_CompositionString; }
    // What a composing input method has typed but not committed yet (UTF-8).
    void SetCompositionString(core::string_view text)
    {
        m_CompositionString.assign(text.data(), text.size());
    }
    bool GetIMEIsSelected() const { return m_IMEIsSelected; }
    // True when set, or else while the GUI shows a modal window.
    bool GetEatKeyPressOnTextFieldFocus() const;
    void SetEatKeyPressOnTextFieldFocus(bool eat) { m_EatKeyPressOnTextFieldFocus = eat; }

private:
    // Whether any of the axis's four buttons has its bit in the set.
    static bool AnyButtonIn(const InputAxis& axis, const KeyBitSet& keys);
    // The same for any key axis of the name.
    bool AnyKeyAxisButtonIn(core::string_view name, const KeyBitSet& keys) const;
    template <class Pick> float LargestMagnitude(core::string_view name, Pick pick) const;
    void MergeJoysticks();

    Axes m_Axes;
    KeyBitSet m_CurrentKeyState;
    KeyBitSet m_ThisFrameKeyDown;
    KeyBitSet m_ThisFrameKeyUp;
    Vector3f m_MouseDelta;
    Vector2f m_MousePos;
    float m_JoystickAxes[kJoystickRows][kJoystickColumns] = {};
    core::string m_InputString;
    core::string m_CompositionString;
    Vector2f m_CompositionCursorPos;
    // Set by the GUI while a text field takes keyboard input.
    bool m_TextFieldInput = false;
    bool m_EatKeyPressOnTextFieldFocus = true;
    int32_t m_IMECompositionMode = 0;
    bool m_IMEIsSelected = false;
    bool m_ShouldQuit = false;
    // The platform layer drives the mouse from touches.
    bool m_SimulateMouseWithTouches = true;
};

// The manager at manager-context index 1; it must exist.
InputManager& GetInputManager();
// The same manager, or null in a host that never made one.
InputManager* GetInputManagerPtr();
