/*
 * Runs the on-screen keyboard as a set of state flags driven by script hooks, host input and
 * simulated platform notifications. Show fills the input in use and posts ShowUI, which makes that
 * input first responder and posts the shown notification; KeyboardDidShow then lays the views out
 * above the keyboard and records the area that scripts poll. Hide works at once, without posting.
 * Posted steps check the state again when they run, because a hide or another show may have come
 * in between. The hide-input switch lives outside the instance, so it can be set before a keyboard
 * exists.
 */
#include "Classes/UI/KeyboardDelegate.h"

#include <algorithm>

#include "Classes/Host/RunLoop.h"
#include "Classes/UI/KeyboardArea.h"
#include "Classes/Vexel/ShellAssert.h"
#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"

namespace
{
// Main thread: the one instance, made once and kept for the process.
KeyboardDelegate* g_Instance = nullptr;
// Main thread: the process-wide hide-input switch, and whether it changed since it was
// last applied.
bool g_HideInputSwitch = false;
bool g_HideInputPending = false;

constexpr float kToolbarHeight = 48.0f;
constexpr float kPortraitKeyboardHeight = 216.0f;
constexpr float kLandscapeKeyboardHeight = 162.0f;
constexpr int32_t kReturnKeyDefault = 0;
constexpr int32_t kReturnKeyDone = 9;
constexpr int32_t kKeyboardTypeCount = 8;
// This platform draws no status bar.
constexpr float kStatusBarHeight = 0.0f;

// The layouts whose input line the hide-input switch suppresses: default, ASCII-capable,
// numbers and punctuation, URL and e-mail. The pads keep theirs.
bool InputLineCanBeHidden(int32_t keyboardType)
{
    return keyboardType == 0 || keyboardType == 1 || keyboardType == 2 || keyboardType == 3 ||
           keyboardType == 7;
}

Rectf Union(const Rectf& a, const Rectf& b)
{
    // Empty rectangles count as well: a zero rectangle stretches the result to the origin.
    const float left = std::min(a.x, b.x);
    const float top = std::min(a.y, b.y);
    const float right = std::max(a.x + a.width, b.x + b.width);
    const float bottom = std::max(a.y + a.height, b.y + b.height);
    return {left, top, right - left, bottom - top};
}

// The hooks capture nothing and look the instance up on each call. Only show may create it. The
// switch hooks work without one, and the others then do nothing or answer with false, empty text
// or a zero area.
const OnScreenKeyboardHooks kKeyboardHooks{
    .show = [](const KeyboardShowRequest& request) { KeyboardDelegate::Instance().Show(request); },
    .hide = [] { KeyboardDelegate::HideIfExists(); },
    .setText =
        [](const core::string& text)
    {
        if (KeyboardDelegate* keyboard = KeyboardDelegate::Existing())
            keyboard->SetText(text);
    },
    .getText =
        []
    {
        const KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
        return keyboard != nullptr ? keyboard->GetText() : core::string();
    },
    .isActive = []
    { return KeyboardDelegate::Existing() != nullptr && KeyboardDelegate::Existing()->IsActive(); },
    .isDone = []
    { return KeyboardDelegate::Existing() != nullptr && KeyboardDelegate::Existing()->IsDone(); },
    .isCanceled = []
    { return KeyboardDelegate::Existing() != nullptr && KeyboardDelegate::Existing()->IsCanceled(); },
    .setInputHidden = [](bool hidden) { KeyboardDelegate::SetInputHiddenSwitch(hidden); },
    .isInputHidden = [] { return KeyboardDelegate::GetInputHiddenSwitch(); },
    .area =
        []
    {
        const KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
        return keyboard != nullptr ? keyboard->AreaInRenderPixels() : Rectf();
    },
};
} // namespace

void KeyboardDelegate::Initialize()
{
    // Any earlier call to Instance(), not just a second Initialize, trips this check.
    if (g_Instance != nullptr)
        ShellAssertionFailed("[KeyboardDelegate Initialize] called after creating keyboard");
    Instance();
}

KeyboardDelegate& KeyboardDelegate::Instance()
{
    if (g_Instance == nullptr)
        g_Instance = new KeyboardDelegate();
    return *g_Instance;
}

KeyboardDelegate* KeyboardDelegate::Existing()
{
    return g_Instance;
}

KeyboardDelegate::KeyboardDelegate()
{
    m_TextView.frame = {0.0f, 480.0f, 480.0f, 30.0f};
    m_TextView.fontSize = 18.0f;
    m_TextView.hidden = true;
    m_TextField.frame = {0.0f, 0.0f, 120.0f, 30.0f};
    m_TextField.fontSize = 20.0f;
    m_Toolbar.frame = {0.0f, 160.0f, 320.0f, 64.0f};
    m_Toolbar.hidden = true;
    // g_Instance is still null here, so Existing() reports no keyboard until the constructor has
    // returned.
    HookSlot<OnScreenKeyboardHooks>::Install(kKeyboardHooks);
}

void KeyboardDelegate::StartReorientation()
{
    KeyboardDelegate* keyboard = Existing();
    if (keyboard == nullptr || !keyboard->m_Active)
        return;
    if (keyboard->m_Multiline)
        keyboard->m_TextView.hidden = true;
    keyboard->m_Toolbar.hidden = true;
}

void KeyboardDelegate::FinishReorientation()
{
    KeyboardDelegate* keyboard = Existing();
    if (keyboard == nullptr || !keyboard->m_Active)
        return;
    if (keyboard->m_Multiline)
        keyboard->m_TextView.hidden = false;
    keyboard->m_Toolbar.hidden = false;
    // Giving up first responder and taking it again posts a new KeyboardDidShow, which lays
    // everything out from the geometry after the rotation. m_Active stays true throughout, so
    // scripts don't see the keyboard close.
    keyboard->ResignFirstResponder();
    keyboard->BecomeFirstResponder();
}

void KeyboardDelegate::HideIfExists()
{
    if (KeyboardDelegate* keyboard = Existing())
        keyboard->Hide();
}

void KeyboardDelegate::AttachView(RunLoop& runLoop, std::function<KeyboardViewGeometry()> geometry)
{
    // Only a pointer to the run loop is kept, so the loop must stay alive until DetachView.
    m_RunLoop = &runLoop;
    m_Geometry = std::move(geometry);
}

void KeyboardDelegate::DetachView()
{
    m_RunLoop = nullptr;
    m_Geometry = nullptr;
}

void KeyboardDelegate::Show(const KeyboardShowRequest& request)
{
    // The old session must close before m_Multiline changes below, because Hide uses that flag to
    // pick the view it takes down. The done flag that Hide sets is cleared again further on.
    if (m_Active)
        Hide();
    int32_t keyboardType = request.keyboardType;
    if (keyboardType < 0 || keyboardType >= kKeyboardTypeCount)
    {
        ErrorString(
            Format("Keyboard type %d is not one of 0-7: the default keyboard is shown.", keyboardType));
        keyboardType = 0;
    }
    // Kept apart from the live text, so GetText can return it after a cancel whatever was typed.
    m_InitialText = request.text != nullptr ? request.text : "";
    m_Multiline = request.multiline != 0;
    m_KeyboardType = keyboardType;
    // InputInUse chooses by m_Multiline, so the mode has to be set first.
    TextInput& input = InputInUse();
    if (!m_Multiline)
        input.placeholder = request.placeholder != nullptr ? request.placeholder : "";
    input.text = m_InitialText;
    input.keyboardType = keyboardType;
    input.autocorrectionType = request.autocorrectionType;
    input.secure = request.secure != 0;
    input.keyboardAppearance = request.keyboardAppearance;
    m_HasInputView = true;
    m_Toolbar.items = m_Multiline ? KeyboardToolbar::Items::kView : KeyboardToolbar::Items::kField;
    // Reads m_Multiline and m_KeyboardType, so both must already describe the new request.
    ShouldHideInput(g_HideInputSwitch);
    m_Toolbar.hidden = true;
    m_Done = false;
    m_Canceled = false;
    // Active from the request on, not from the moment the views are up: a script that polls right
    // after show already sees an open keyboard.
    m_Active = true;
    Post([this] { ShowUI(); });
}

void KeyboardDelegate::ShowUI()
{
    // A keyboard hidden before its views came up stays down.
    if (!m_Active)
        return;
    m_Toolbar.inGameView = true;
    if (m_Multiline)
        m_TextView.inGameView = true;
    BecomeFirstResponder();
}

void KeyboardDelegate::Hide()
{
    KeyboardWillHide();
    ResignFirstResponder();
    if (m_Multiline)
        m_TextView.inGameView = false;
    m_Toolbar.inGameView = false;
    // Set for each way of closing, cancel included: after Escape both done and canceled are true,
    // after Return only done.
    m_Done = true;
}

bool KeyboardDelegate::TextFieldShouldReturn()
{
    Hide();
    return true;
}

void KeyboardDelegate::TextInputDone()
{
    Hide();
}

void KeyboardDelegate::TextInputCancel()
{
    m_Canceled = true;
    Hide();
}

void KeyboardDelegate::KeyboardDidShow(const Rectf* endFrame)
{
    if (endFrame == nullptr || !m_HasInputView)
        return;
    const Rectf frame = m_Geometry ? *endFrame : Rectf();
    PositionInput(frame, frame.x, frame.y);
    m_Active = true;
}

void KeyboardDelegate::KeyboardDidChangeFrame(const Rectf* endFrame)
{
    // A frame whose top is at or below the view's bottom is off screen: in a 480-point-high view,
    // y = 480 means dismissed and y = 264 visible. Without a view both values are 0, which also
    // counts as dismissed. This path does not set m_Done.
    m_Active = true;
    const Rectf frame = m_Geometry && endFrame != nullptr ? *endFrame : Rectf();
    const float viewBottom = m_Geometry ? m_Geometry().height : 0.0f;
    if (frame.y >= viewBottom)
    {
        m_Active = false;
        HideInputViews();
        return;
    }
    PositionInput(frame, frame.x, frame.y);
}

void KeyboardDelegate::KeyboardWillHide()
{
    // Cleared before the early return, so the reported keyboard area is zero even if no input was
    // ever set up.
    m_Area = Rectf();
    if (!m_HasInputView)
        return;
    HideInputViews();
    m_Active = false;
}

void KeyboardDelegate::PositionInput(const Rectf& frame, float x, float y)
{
    if (m_Multiline)
    {
        // Views stack upward from the keyboard's top edge. With y = 264 the toolbar starts at 216,
        // and the text view at 116 when it is 100 points high or at 141 when it is 75.
        m_Toolbar.frame = {0.0f, y - kToolbarHeight, frame.width, kToolbarHeight};
        const float dpi = m_Geometry ? m_Geometry().screenDPI : 0.0f;
        const float height = dpi > 300.0f ? 75.0f : 100.0f;
        m_TextView.frame = {0.0f, y - kToolbarHeight - height, frame.width, height};
        m_TextView.hidden = false;
    }
    else
    {
        const float statusBar = static_cast<float>(static_cast<int32_t>(kStatusBarHeight));
        m_Toolbar.frame = {0.0f, y - kToolbarHeight - statusBar, frame.width, kToolbarHeight};
        // Only the width follows the keyboard: 320 points leave 320 - 154 = 166 for the field. The
        // rest of its frame stays as the constructor set it.
        m_TextField.frame.width = frame.width - 54.0f - 100.0f;
    }
    m_Area = {x, y, frame.width, frame.height};
    UpdateInputHidden();
}

void KeyboardDelegate::ShouldHideInput(bool hide)
{
    // All three conditions must hold: with the switch on, a one-line field of type 0 is hidden,
    // while type 4 or a multi-line input stays visible.
    m_InputHidden = hide && !m_Multiline && InputLineCanBeHidden(m_KeyboardType);
}

void KeyboardDelegate::UpdateInputHidden()
{
    // A switch change is folded in once; without one, the value computed by Show stands. Hiding
    // the line takes the whole toolbar away, Done item included, and the return key becomes the
    // done key.
    if (g_HideInputPending)
    {
        ShouldHideInput(g_HideInputSwitch);
        g_HideInputPending = false;
    }
    InputInUse().returnKeyType = m_InputHidden ? kReturnKeyDone : kReturnKeyDefault;
    m_Toolbar.hidden = m_InputHidden;
}

Rectf KeyboardDelegate::QueryArea() const
{
    // With the keyboard at y = 264, 216 high, and the toolbar at 216, 48 high, the result starts
    // at 216 and is 264 high.
    return m_Toolbar.hidden ? m_Area : Union(m_Area, m_Toolbar.frame);
}

Rectf KeyboardDelegate::AreaInRenderPixels() const
{
    if (!m_Geometry)
        return Rectf();
    const KeyboardViewGeometry view = m_Geometry();
    const Rectf area = QueryArea();
    return KeyboardAreaInRenderPixels(&area, view.targetWidth, view.targetHeight, view.width, view.height);
}

core::string KeyboardDelegate::GetText() const
{
    return m_Canceled ? m_InitialText : InputInUse().text;
}

void KeyboardDelegate::SetText(const core::string& text)
{
    InputInUse().text = text;
}

void KeyboardDelegate::TypeText(const core::string& text)
{
    // Active alone is not enough: between Show and ShowUI the input is not yet first responder,
    // and text arriving then is dropped, though HostTextTaken still reports it taken.
    if (m_Active && InputInUse().firstResponder)
        InputInUse().text += text;
}

bool KeyboardDelegate::HostKeyTaken(core::string_view keyName, bool down)
{
    KeyboardDelegate* keyboard = Existing();
    if (keyboard == nullptr || !keyboard->m_Active)
        return false;
    // Other keys and key releases are reported taken too, without effect. The release after Return
    // or Escape is not, because the press has already made the keyboard inactive.
    if (down && keyName == "return")
        keyboard->TextInputDone();
    else if (down && keyName == "escape")
        keyboard->TextInputCancel();
    return true;
}

bool KeyboardDelegate::HostTextTaken(core::string_view text)
{
    KeyboardDelegate* keyboard = Existing();
    if (keyboard == nullptr || !keyboard->m_Active)
        return false;
    keyboard->TypeText(core::string(text));
    return true;
}

void KeyboardDelegate::SetInputHiddenSwitch(bool hidden)
{
    // An active keyboard takes the change at once. Otherwise it stays pending until the next
    // UpdateInputHidden; Show reads the switch itself in any case.
    g_HideInputSwitch = hidden;
    g_HideInputPending = true;
    if (g_Instance != nullptr && g_Instance->m_Active)
        g_Instance->UpdateInputHidden();
}

bool KeyboardDelegate::GetInputHiddenSwitch()
{
    return g_HideInputSwitch;
}

void KeyboardDelegate::HideInputViews()
{
    // The text field needs no flag of its own here, as it sits inside the toolbar. PositionInput
    // makes the text view visible again.
    m_Toolbar.hidden = true;
    m_TextView.hidden = true;
}

void KeyboardDelegate::BecomeFirstResponder()
{
    TextInput& input = InputInUse();
    input.firstResponder = true;
    // The platform keyboard comes up one pass later; a keyboard dismissed meanwhile is not
    // reported shown.
    Post(
        [this, multiline = m_Multiline]
        {
            // The mode is captured by value, so a task left from a multi-line session does not
            // report for a one-line one that replaced it, or the reverse. The responder check
            // covers a plain dismissal.
            if (m_Multiline != multiline || !InputInUse().firstResponder)
                return;
            const Rectf frame = SimulatedKeyboardFrame();
            KeyboardDidShow(&frame);
        });
}

void KeyboardDelegate::ResignFirstResponder()
{
    // Both are cleared, so the result does not depend on the current mode.
    m_TextView.firstResponder = false;
    m_TextField.firstResponder = false;
}

Rectf KeyboardDelegate::SimulatedKeyboardFrame() const
{
    if (!m_Geometry)
        return Rectf();
    const KeyboardViewGeometry view = m_Geometry();
    const float height = view.landscape ? kLandscapeKeyboardHeight : kPortraitKeyboardHeight;
    // The top edge is measured from the view's bottom: a portrait view 480 points high gives y =
    // 480 - 216 = 264.
    return {0.0f, view.height - height, view.width, height};
}

void KeyboardDelegate::Post(std::function<void()> task)
{
    // Without a run loop the task is dropped, not kept for a later AttachView.
    if (m_RunLoop != nullptr)
        m_RunLoop->Post(std::move(task));
}
