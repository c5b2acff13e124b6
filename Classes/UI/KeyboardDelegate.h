#pragma once

// The on-screen keyboard's controller, one per process and never destroyed. It shows the
// keyboard with a text input of its own (a one-line text field inside a toolbar, or a
// multi-line text view above the toolbar), follows the keyboard's frame and answers the
// scripts' polling through OnScreenKeyboardHooks, which it installs when it is made. This
// platform has no system keyboard: the text input below stands in for its views, and the
// keyboard's show, frame change and hide arrive one run-loop pass later with a simulated
// frame (216 points high in portrait, 162 in landscape) at the bottom of the game view. Main
// thread.

#include <cstdint>
#include <functional>

#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Scripting/CoreBindings/OnScreenKeyboardHooks.h"

class RunLoop;

// The text field or text view: what the platform's input view would hold.
struct TextInput
{
    Rectf frame;
    float fontSize = 0.0f;
    bool hidden = false;
    bool inGameView = false;
    bool firstResponder = false;
    core::string text;
    core::string placeholder;
    int32_t keyboardType = 0;
    int32_t autocorrectionType = 0;
    int32_t keyboardAppearance = 0;
    // 0 (default) or 9 (done).
    int32_t returnKeyType = 0;
    bool secure = false;
};

struct KeyboardToolbar
{
    enum class Items : uint8_t
    {
        // Done and Cancel.
        kView,
        // The text field, then Done and Cancel.
        kField,
    };
    Rectf frame;
    bool hidden = true;
    bool inGameView = false;
    Items items = Items::kField;
};

// What the keyboard needs of the game view, read when it is used: its bounds in points, its
// orientation, the pixel size of the main surface and the screen density.
struct KeyboardViewGeometry
{
    float width = 0.0f;
    float height = 0.0f;
    bool landscape = false;
    float targetWidth = 0.0f;
    float targetHeight = 0.0f;
    float screenDPI = 0.0f;
};

class KeyboardDelegate
{
public:
    // Makes the instance at launch; a second call is a programming error.
    static void Initialize();
    // The instance, made on first use.
    static KeyboardDelegate& Instance();
    // The instance, or null before it is made.
    static KeyboardDelegate* Existing();

    // Before a rotation, when the instance exists and is active.
    static void StartReorientation();
    // After a rotation, when the instance exists and is active: the keyboard is laid out again.
    static void FinishReorientation();
    // Hides the keyboard when the instance exists (a level load calls it).
    static void HideIfExists();

    // The game view the keyboard shows over: tasks go to its run loop and the geometry is read
    // when needed. Without a view nothing is shown and frames convert to zero.
    void AttachView(RunLoop& runLoop, std::function<KeyboardViewGeometry()> geometry);
    void DetachView();

    void Show(const KeyboardShowRequest& request);
    void ShowUI();
    void Hide();
    bool TextFieldShouldReturn();
    void TextInputDone();
    void TextInputCancel();

    // The platform keyboard's notifications; the end frame in the game view's points (null
    // when the notification carries none).
    void KeyboardDidShow(const Rectf* endFrame);
    void KeyboardDidChangeFrame(const Rectf* endFrame);
    void KeyboardWillHide();

    void ShouldHideInput(bool hide);
    void UpdateInputHidden();
    // The keyboard's area in the game view's points, with the toolbar while it shows.
    Rectf QueryArea() const;
    // The area in pixels of the main surface.
    Rectf AreaInRenderPixels() const;

    // The opening text after Cancel, else the text of the input in use.
    core::string GetText() const;
    void SetText(const core::string& text);
    // Typing from the host: appended to the input in use while the keyboard is up.
    void TypeText(const core::string& text);
    // The host's keys and text while a keyboard is up are the keyboard's: Return is Done,
    // Escape is Cancel, text is typed into the input. True when taken.
    static bool HostKeyTaken(core::string_view keyName, bool down);
    static bool HostTextTaken(core::string_view text);

    static void SetInputHiddenSwitch(bool hidden);
    static bool GetInputHiddenSwitch();

    bool IsActive() const { return m_Active; }
    bool IsDone() const { return m_Done; }
    bool IsCanceled() const { return m_Canceled; }
    bool IsMultiline() const { return m_Multiline; }
    bool IsInputHidden() const { return m_InputHidden; }
    const TextInput& GetTextView() const { return m_TextView; }
    const TextInput& GetTextField() const { return m_TextField; }
    const KeyboardToolbar& GetToolbar() const { return m_Toolbar; }

private:
    KeyboardDelegate();

    TextInput& InputInUse() { return m_Multiline ? m_TextView : m_TextField; }
    const TextInput& InputInUse() const { return m_Multiline ? m_TextView : m_TextField; }
    void PositionInput(const Rectf& frame, float x, float y);
    void HideInputViews();
    void BecomeFirstResponder();
    void ResignFirstResponder();
    // The simulated keyboard's frame at the bottom of the game view.
    Rectf SimulatedKeyboardFrame() const;
    void Post(std::function<void()> task);

    TextInput m_TextView;
    TextInput m_TextField;
    KeyboardToolbar m_Toolbar;
    // The keyboard's rectangle in the game view, zero while hidden.
    Rectf m_Area;
    core::string m_InitialText;
    int32_t m_KeyboardType = 0;
    bool m_HasInputView = false;
    bool m_Multiline = false;
    bool m_InputHidden = false;
    bool m_Active = false;
    bool m_Done = false;
    bool m_Canceled = false;
    RunLoop* m_RunLoop = nullptr;
    std::function<KeyboardViewGeometry()> m_Geometry;
};
