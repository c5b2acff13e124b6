using System.Collections.Generic;
using System.Text;
using VexelEngine;

public enum TextInputKind
{
    PlainInput = 0,
    AutoCorrectInput = 1,
    SecretInput = 2,
}

public enum ReturnKeyAction
{
    ReturnDefault = 0,
    ReturnSubmits = 1,
    ReturnNewLine = 2,
}

public enum InputCharRule
{
    AnyChar = 0,
    IntegerChars = 1,
    DecimalChars = 2,
    LetterDigitChars = 3,
    UserNameChars = 4,
    PersonNameChars = 5,
}

// Turns a text label into an editable field: value and default text, masking, character
// rules and limit, its own caret and selection highlight, horizontal scrolling of a clipped
// single-line label, the on-screen keyboard, and submit and change callbacks. One input is
// selected at a time.
public class UITextInput : MonoBehaviour
{
    public delegate char CharValidator(string text, int index, char c);

    const float kBlinkInterval = 0.5f;
    const char kBackspace = (char)8;

    public UITextLabel label;
    public string savedValueKey;
    public Object legacyObject;
    public List<UICallbackEntry> onSubmit = new List<UICallbackEntry>();
    public List<UICallbackEntry> onChange = new List<UICallbackEntry>();
    [System.NonSerialized] public CharValidator customValidator;
    public string value;
    public string defaultText = "";
    [System.NonSerialized] public UITextureWidget highlight;
    [System.NonSerialized] public UITextureWidget caret;
    [System.NonSerialized] public Texture2D blankTexture;
    [System.NonSerialized] public string keyboardText = "";
    public TextInputKind inputKind = TextInputKind.PlainInput;
    public ReturnKeyAction returnKey = ReturnKeyAction.ReturnDefault;
    public int keyboardType;
    public bool hideInput;
    public InputCharRule charRule = InputCharRule.AnyChar;
    public int charLimit;
    public Color activeColor = Color.white;
    public Color caretColor = new Color(1f, 1f, 1f, 0.8f);
    public Color selectionColor = new Color(1f, 0.8745098f, 0.5529412f, 0.5f);
    public Color defaultColor = Color.white;
    [System.NonSerialized] public bool needsInitialization = true;
    [System.NonSerialized] public int initialPivot;
    [System.NonSerialized] public bool loadAtStart = true;
    [System.NonSerialized] public int selectionStart;
    [System.NonSerialized] public int selectionEnd;
    [System.NonSerialized] public float nextBlink;
    [System.NonSerialized] public float lastAlpha;
    [System.NonSerialized] public int selectionFrame = -1;

    public static UITextInput current;
    public static UITextInput selection;
    public static int scrollOffset;
    public static string lastComposition = "";
    public static TouchScreenKeyboard keyboard;
    public static bool waitingForKeyboard;

    // ---- Value ----

    public string GetValue()
    {
        return value;
    }

    public void SetValue(string newValue)
    {
        EnsureInitialized();
        scrollOffset = 0;
        newValue = ValidateText(newValue);
        if (IsSelected() && keyboard != null && keyboardText != newValue)
        {
            keyboard.text = newValue;
            keyboardText = newValue;
        }
        if (value == newValue)
            return;
        value = newValue;
        loadAtStart = false;
        if (IsSelected())
        {
            int end = string.IsNullOrEmpty(newValue) ? 0 : newValue.Length;
            selectionStart = end;
            selectionEnd = end;
        }
        else
        {
            StoreValue(newValue);
        }
        RefreshLabel();
        RunChangeCallbacks();
    }

    public string text
    {
        get { return GetValue(); }
        set { SetValue(value); }
    }

    public string GetDefaultText()
    {
        return defaultText;
    }

    public void SetDefaultText(string newText)
    {
        defaultText = newText;
        RefreshLabel();
    }

    // ---- Selection ----

    public bool IsSelected()
    {
        return selection == this;
    }

    public void SetSelected(bool selected)
    {
        if (selected)
            UICamera.Select(gameObject);
        else if (IsSelected())
            UICamera.Select(null);
    }

    public void Deselect()
    {
        SetSelected(false);
    }

    int ValueLength()
    {
        return value == null ? 0 : value.Length;
    }

    bool KitDrawsCaret()
    {
        return keyboard == null || UsesHiddenKeyboardInput();
    }

    public int GetCaretIndex()
    {
        if (keyboard != null && !UsesHiddenKeyboardInput())
            return ValueLength();
        return IsSelected() ? selectionEnd : ValueLength();
    }

    public void SetCaretIndex(int index)
    {
        if (IsSelected() && KitDrawsCaret())
        {
            selectionEnd = index;
            RefreshLabel();
        }
    }

    public int GetSelectionStart()
    {
        if (keyboard != null && !UsesHiddenKeyboardInput())
            return 0;
        return IsSelected() ? selectionStart : ValueLength();
    }

    public void SetSelectionStart(int index)
    {
        if (IsSelected() && KitDrawsCaret())
        {
            selectionStart = index;
            RefreshLabel();
        }
    }

    public bool UsesHiddenKeyboardInput()
    {
        return hideInput && label != null && label.GetMaxLines() == 1 && inputKind != TextInputKind.SecretInput;
    }

    public UITextureWidget GetCaretWidget()
    {
        return caret;
    }

    string GetTextBeforeSelection()
    {
        if (string.IsNullOrEmpty(value))
            return "";
        return value.Substring(0, Mathf.Clamp(Mathf.Min(selectionStart, selectionEnd), 0, value.Length));
    }

    string GetTextAfterSelection()
    {
        if (string.IsNullOrEmpty(value))
            return "";
        int from = Mathf.Clamp(Mathf.Max(selectionStart, selectionEnd), 0, value.Length);
        return value.Substring(from);
    }

    public string GetSelectedText()
    {
        if (string.IsNullOrEmpty(value))
            return "";
        int from = Mathf.Clamp(Mathf.Min(selectionStart, selectionEnd), 0, value.Length);
        int to = Mathf.Clamp(Mathf.Max(selectionStart, selectionEnd), 0, value.Length);
        return value.Substring(from, to - from);
    }

    // ---- Initialization and storage ----

    void EnsureInitialized()
    {
        if (!needsInitialization || label == null)
            return;
        needsInitialization = false;
        defaultText = label.GetText();
        defaultColor = label.color;
        label.SetMarkupEnabled(false);
        if (label.GetAlignment() == 4)
        {
            label.SetAlignment(1);
            Debug.LogWarning(UIKitTexts.TextInputCentredWarning, this);
        }
        initialPivot = (int)label.GetPivot();
        RefreshLabel();
    }

    protected void Start()
    {
        MigrateLegacyObject();
        if (loadAtStart && !string.IsNullOrEmpty(savedValueKey))
            LoadStoredValue();
        else
            SetValue(StoredToValue(value));
    }

    // The older stored form's next object under the down key becomes a key-focus component's
    // down link, unless the object has key focus already; the old field is cleared either way.
    void MigrateLegacyObject()
    {
        if (legacyObject == null)
            return;
        if (GetComponent<UIKeyFocus>() == null)
        {
            GameObject link = legacyObject as GameObject;
            Component component = legacyObject as Component;
            if (link == null && component != null)
                link = component.gameObject;
            gameObject.AddComponent<UIKeyFocus>().down = link;
        }
        legacyObject = null;
    }

    static string StoredToValue(string stored)
    {
        return stored == null ? null : stored.Replace(UIKitTexts.LineBreakEscape, UIKitTexts.InputLineBreak);
    }

    public void LoadStoredValue()
    {
        string loaded = StoredToValue(value);
        value = "";
        if (PlayerPrefs.HasKey(savedValueKey))
            loaded = PlayerPrefs.GetString(savedValueKey);
        SetValue(loaded);
    }

    public void StoreCurrentValue()
    {
        StoreValue(value);
    }

    void StoreValue(string stored)
    {
        if (string.IsNullOrEmpty(savedValueKey))
            return;
        if (string.IsNullOrEmpty(stored))
            PlayerPrefs.DeleteKey(savedValueKey);
        else
            PlayerPrefs.SetString(savedValueKey, stored);
    }

    // ---- Character rules ----

    char Validate(string textSoFar, int index, char c)
    {
        if (customValidator != null)
            return customValidator(textSoFar, index, c);
        if (charRule != InputCharRule.AnyChar)
            return ValidateChar(textSoFar, index, c);
        return c;
    }

    public string ValidateText(string input)
    {
        if (string.IsNullOrEmpty(input))
            return input;
        if (customValidator == null && charRule == InputCharRule.AnyChar)
            return charLimit > 0 && input.Length > charLimit ? input.Substring(0, charLimit) : input;
        StringBuilder sb = new StringBuilder(input.Length);
        for (int i = 0; i < input.Length; ++i)
        {
            char c = Validate(sb.ToString(), sb.Length, input[i]);
            if (c != 0)
                sb.Append(c);
        }
        if (charLimit > 0 && sb.Length > charLimit)
            sb.Length = charLimit;
        return sb.ToString();
    }

    public char ValidateChar(string textSoFar, int index, char c)
    {
        if (charRule == InputCharRule.AnyChar || !enabled)
            return c;
        switch (charRule)
        {
        case InputCharRule.IntegerChars:
        case InputCharRule.DecimalChars:
            if (c >= '0' && c <= '9')
                return c;
            if (c == '-' && index == 0 && !textSoFar.Contains(UIKitTexts.MinusLiteral))
                return c;
            if (charRule == InputCharRule.DecimalChars && c == '.' &&
                !textSoFar.Contains(UIKitTexts.DecimalPointLiteral))
                return c;
            return (char)0;
        case InputCharRule.LetterDigitChars:
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
                return c;
            return (char)0;
        case InputCharRule.UserNameChars:
            if (c >= 'A' && c <= 'Z')
                return (char)(c - 'A' + 'a');
            if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
                return c;
            return (char)0;
        case InputCharRule.PersonNameChars:
            return ValidatePersonNameChar(textSoFar, index, c);
        default:
            return (char)0;
        }
    }

    static char ValidatePersonNameChar(string textSoFar, int index, char c)
    {
        int length = textSoFar.Length;
        char last = length == 0 ? ' ' : textSoFar[Mathf.Clamp(index, 0, length - 1)];
        char next = length == 0 ? '\n' : textSoFar[Mathf.Clamp(index + 1, 0, length - 1)];
        if (c >= 'a' && c <= 'z')
            return last == ' ' ? (char)(c - 'a' + 'A') : c;
        if (c >= 'A' && c <= 'Z')
            return last != ' ' && last != '\'' ? (char)(c - 'A' + 'a') : c;
        if (c == '\'')
        {
            if (last != ' ' && last != '\'' && next != '\'' && !textSoFar.Contains(UIKitTexts.ApostropheLiteral))
                return c;
            return (char)0;
        }
        if (c == ' ')
        {
            if (last != ' ' && last != '\'' && next != ' ' && next != '\'')
                return c;
            return (char)0;
        }
        return (char)0;
    }

    // ---- Editing ----

    // Replaces the selection with the text. A backspace inside the text removes the last
    // character typed so far (or, at the start, the one before the selection); the text after
    // the selection is never touched and the value changes once, at the end.
    public virtual void InsertText(string inserted)
    {
        string before = GetTextBeforeSelection();
        string after = GetTextAfterSelection();
        // Only a rule or a validator looks at the text so far; the plain field skips the copies.
        bool filtered = customValidator != null || charRule != InputCharRule.AnyChar;
        StringBuilder sb = new StringBuilder(before, before.Length + inserted.Length + after.Length);
        for (int i = 0; i < inserted.Length; ++i)
        {
            char c = inserted[i];
            if (c == kBackspace)
            {
                if (sb.Length > 0)
                    sb.Length = sb.Length - 1;
                continue;
            }
            if (charLimit > 0 && sb.Length + after.Length >= charLimit)
                break;
            if (filtered)
                c = Validate(sb.ToString(), sb.Length, c);
            if (c != 0)
                sb.Append(c);
        }
        selectionStart = sb.Length;
        selectionEnd = sb.Length;
        if (!filtered)
            sb.Append(after);
        else
            for (int i = 0; i < after.Length; ++i)
            {
                char c = Validate(sb.ToString(), sb.Length, after[i]);
                if (c != 0)
                    sb.Append(c);
            }
        value = sb.ToString();
        RefreshLabel();
        RunChangeCallbacks();
    }

    public void DeleteBackward()
    {
        if (string.IsNullOrEmpty(value))
            return;
        if (selectionStart == selectionEnd)
        {
            if (selectionStart < 1)
                return;
            selectionEnd -= 1;
        }
        InsertText("");
    }

    void DeleteForward()
    {
        if (string.IsNullOrEmpty(value))
            return;
        if (selectionStart == selectionEnd)
        {
            if (selectionStart >= value.Length)
                return;
            selectionEnd += 1;
        }
        InsertText("");
    }

    public virtual bool OnKeyEvent(Event ev)
    {
        if (label == null || ev == null)
            return false;
        bool control = ev.control && !ev.alt;
        bool shift = ev.shift;
        int length = ValueLength();
        bool moved = true;
        switch (ev.keyCode)
        {
        case KeyCode.Backspace:
            ev.Use();
            DeleteBackward();
            return true;
        case KeyCode.Delete:
            ev.Use();
            DeleteForward();
            return true;
        case KeyCode.LeftArrow:
            selectionEnd = Mathf.Max(selectionEnd - 1, 0);
            break;
        case KeyCode.RightArrow:
            selectionEnd = Mathf.Min(selectionEnd + 1, length);
            break;
        case KeyCode.PageUp:
            selectionEnd = 0;
            break;
        case KeyCode.PageDown:
            selectionEnd = length;
            break;
        case KeyCode.Home:
            selectionEnd = label.IsMultiLine() ? label.MoveCharIndexByKey(selectionEnd, UITextLabel.KeyHome) : 0;
            break;
        case KeyCode.End:
            selectionEnd =
                label.IsMultiLine() ? label.MoveCharIndexByKey(selectionEnd, UITextLabel.KeyEnd) : length;
            break;
        case KeyCode.UpArrow:
        {
            int index = label.MoveCharIndexByKey(selectionEnd, UITextLabel.KeyUpArrow);
            selectionEnd = index != 0 ? index + scrollOffset : index;
            break;
        }
        case KeyCode.DownArrow:
        {
            int index = label.MoveCharIndexByKey(selectionEnd, UITextLabel.KeyDownArrow);
            string processed = label.GetProcessedText();
            selectionEnd = index == (processed == null ? 0 : processed.Length) ? length : index + scrollOffset;
            break;
        }
        case KeyCode.A:
        case KeyCode.C:
        case KeyCode.V:
        case KeyCode.X:
            if (control)
                OnEditShortcut(ev, length);
            return true;
        case KeyCode.Return:
        case KeyCode.KeypadEnter:
            OnReturnKey(ev, control);
            return true;
        default:
            moved = false;
            break;
        }
        if (!moved)
            return false;
        ev.Use();
        if (length == 0)
        {
            selectionEnd = 0;
            return true;
        }
        if (!shift)
            selectionStart = selectionEnd;
        RefreshLabel();
        return true;
    }

    // Control with A, C, V or X: select all, copy, paste, cut.
    void OnEditShortcut(Event ev, int length)
    {
        ev.Use();
        switch (ev.keyCode)
        {
        case KeyCode.A:
            selectionStart = 0;
            selectionEnd = length;
            RefreshLabel();
            break;
        case KeyCode.C:
            UITools.SetClipboardText(GetSelectedText());
            break;
        case KeyCode.V:
            InsertText(UITools.GetClipboardText() ?? "");
            break;
        case KeyCode.X:
            UITools.SetClipboardText(GetSelectedText());
            InsertText("");
            break;
        }
    }

    // A line break where the input takes one, else the submit, as the controller's key.
    void OnReturnKey(Event ev, bool control)
    {
        ev.Use();
        if (ReturnInsertsLineBreak(control))
        {
            InsertText(UIKitTexts.InputLineBreak);
        }
        else
        {
            UICamera.currentScheme = UICamera.ControllerScheme;
            UICamera.currentKey = ev.keyCode;
            Submit();
            UICamera.currentKey = KeyCode.None;
        }
    }

    bool ReturnInsertsLineBreak(bool control)
    {
        if (returnKey == ReturnKeyAction.ReturnNewLine)
            return true;
        return returnKey == ReturnKeyAction.ReturnDefault && label.IsMultiLine() && !control &&
               label.GetFitMode() != TextFitMode.FitClip && charRule == InputCharRule.AnyChar;
    }

    protected void OnGUI()
    {
        Event ev = Event.current;
        if (IsSelected() && ev != null && ev.rawType == EventType.KeyDown)
            OnKeyEvent(ev);
    }

    // ---- Display ----

    string MaskFor(int count)
    {
        string mask = UIKitTexts.SecretMask;
        UIBitmapFont font = label.GetFont();
        if (font != null && font.GetFontData() != null && font.GetFontData().GetGlyph(42) == null)
            mask = UIKitTexts.SecretMaskFallback;
        StringBuilder sb = new StringBuilder(count * mask.Length);
        for (int i = 0; i < count; ++i)
            sb.Append(mask);
        return sb.ToString();
    }

    public void RefreshLabel()
    {
        if (label == null)
            return;
        EnsureInitialized();
        bool selected = IsSelected();
        string composition = Input.compositionString ?? "";
        bool empty = string.IsNullOrEmpty(value) && composition.Length == 0;
        label.SetColor(empty && !selected ? defaultColor : activeColor);
        if (empty)
        {
            label.SetText(selected ? "" : defaultText);
            RestoreLabelPivot();
        }
        else
        {
            string shown = inputKind == TextInputKind.SecretInput ? MaskFor(ValueLength()) : (value ?? "");
            int p = selected ? Mathf.Clamp(GetCaretIndex(), 0, shown.Length) : 0;
            if (selected && composition.Length > 0)
                shown = shown.Substring(0, p) + composition + shown.Substring(p);
            if (selected && label.GetMaxLines() == 1 && label.GetFitMode() == TextFitMode.FitClip)
            {
                int f = label.GetFitStartIndex(shown);
                if (f == 0)
                {
                    scrollOffset = 0;
                    RestoreLabelPivot();
                }
                else
                {
                    int o = scrollOffset;
                    if (p < o)
                    {
                        scrollOffset = p;
                        PivotLabelLeft();
                    }
                    else if (f < o)
                    {
                        scrollOffset = f;
                        PivotLabelLeft();
                    }
                    else
                    {
                        int g = label.GetFitStartIndex(shown.Substring(0, p));
                        if (g > o)
                        {
                            scrollOffset = g;
                            PivotLabelRight();
                        }
                    }
                }
                if (scrollOffset != 0)
                    shown = shown.Substring(Mathf.Min(scrollOffset, shown.Length));
            }
            else
            {
                scrollOffset = 0;
                RestoreLabelPivot();
            }
            label.SetText(shown);
        }
        if (selected && KitDrawsCaret())
            DrawCaretAndHighlight();
        else
            HideCaret();
    }

    void EnsureBlankTexture()
    {
        // Made again whenever it is missing, since hiding the caret destroys it.
        if (blankTexture != null)
            return;
        blankTexture = new Texture2D(2, 2, TextureFormat.RGBA32, false);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                blankTexture.SetPixel(x, y, Color.white);
        blankTexture.Apply();
    }

    UITextureWidget MakeReady(UITextureWidget widget, string objectName)
    {
        if (widget == null)
        {
            widget = UITools.CreateWidget<UITextureWidget>(label.gameObject);
            widget.name = objectName;
            widget.fillGeometry = false;
            widget.SetPivot(label.GetPivot());
            widget.AnchorTo(label.transform);
        }
        else
        {
            widget.SetPivot(label.GetPivot());
            widget.MarkChanged();
            widget.enabled = true;
        }
        widget.SetMainTexture(blankTexture);
        return widget;
    }

    void DrawCaretAndHighlight()
    {
        int s = selectionStart - scrollOffset;
        int e = selectionEnd - scrollOffset;
        EnsureBlankTexture();
        if (s != e)
            highlight = MakeReady(highlight, UIKitTexts.HighlightObjectName);
        caret = MakeReady(caret, UIKitTexts.CaretObjectName);
        if (s == e)
        {
            label.FillCaretAndSelection(s, e, caret.geometry, null, caretColor, selectionColor);
            if (highlight != null)
                highlight.enabled = false;
        }
        else
        {
            label.FillCaretAndSelection(s, e, caret.geometry, highlight.geometry, caretColor, selectionColor);
            highlight.enabled = highlight.geometry.HasVertices();
        }
        nextBlink = UIRealClock.GetTime() + kBlinkInterval;
        lastAlpha = label.GetFinalAlpha(Time.frameCount);
    }

    public virtual void HideCaret()
    {
        if (highlight != null)
            highlight.enabled = false;
        if (caret != null)
            caret.enabled = false;
        if (blankTexture != null)
        {
            UITools.DestroyObject(blankTexture);
            blankTexture = null;
        }
    }

    void PivotLabelColumn(float column)
    {
        Vector2 offset = UIMath.PivotToOffset((UIPivot)initialPivot);
        offset.x = column;
        label.SetPivot(UIMath.OffsetToPivot(offset));
    }

    void PivotLabelLeft()
    {
        PivotLabelColumn(0f);
    }

    void PivotLabelRight()
    {
        PivotLabelColumn(1f);
    }

    void RestoreLabelPivot()
    {
        if (label != null && (int)label.GetPivot() != initialPivot)
            label.SetPivot((UIPivot)initialPivot);
    }

    bool IsActiveBehaviour()
    {
        return enabled && gameObject.activeInHierarchy;
    }

    // ---- Callbacks ----

    public void Submit()
    {
        if (!IsActiveBehaviour())
            return;
        if (current == null)
        {
            current = this;
            UICallbackEntry.RunList(onSubmit);
            current = null;
        }
        StoreValue(value);
    }

    void RunChangeCallbacks()
    {
        if (current == null && UICallbackEntry.ListHasValid(onChange))
        {
            current = this;
            UICallbackEntry.RunList(onChange);
            current = null;
        }
    }

    // ---- Events and frame ----

    public virtual void OnUISelect(bool selected)
    {
        if (selected)
            OnSelected();
        else
            OnDeselected();
    }

    void OnSelected()
    {
        selection = this;
        EnsureInitialized();
        if (label != null && IsActiveBehaviour())
            selectionFrame = Time.frameCount;
    }

    void OnDeselected()
    {
        EnsureInitialized();
        if (label != null && IsActiveBehaviour())
        {
            if (keyboard != null)
            {
                waitingForKeyboard = false;
                keyboard.active = false;
                keyboard = null;
            }
            if (string.IsNullOrEmpty(value))
            {
                label.SetText(defaultText);
                label.SetColor(defaultColor);
            }
            else
            {
                label.SetText(value);
            }
            Input.imeCompositionMode = 0;
            RestoreLabelPivot();
        }
        if (selection == this)
            selection = null;
        RefreshLabel();
    }

    public virtual void Update()
    {
        if (!IsSelected())
            return;
        EnsureInitialized();
        if (waitingForKeyboard)
        {
            if (keyboard != null && !keyboard.active)
                return;
            waitingForKeyboard = false;
        }
        if (selectionFrame != -1 && selectionFrame != Time.frameCount)
        {
            selectionFrame = -1;
            selectionStart = 0;
            selectionEnd = ValueLength();
            scrollOffset = 0;
            if (label != null)
                label.SetColor(activeColor);
            OpenKeyboard();
            RefreshLabel();
            string pending = Input.inputString;
            if (string.IsNullOrEmpty(pending))
                return;
        }
        string composition = Input.compositionString ?? "";
        if (keyboard != null)
        {
            ReadKeyboard();
        }
        else
        {
            if (composition.Length == 0)
            {
                string typed = Input.inputString ?? "";
                for (int i = 0; i < typed.Length; ++i)
                {
                    char c = typed[i];
                    if (c >= ' ' && (c < (char)0xF700 || c > (char)0xF703))
                        InsertText(c.ToString());
                }
            }
            if (composition != lastComposition)
            {
                selectionEnd = composition.Length == 0 ? selectionStart : ValueLength() + composition.Length;
                lastComposition = composition;
                RefreshLabel();
                RunChangeCallbacks();
            }
        }
        if (caret != null && UIRealClock.GetTime() > nextBlink)
        {
            nextBlink = UIRealClock.GetTime() + kBlinkInterval;
            caret.enabled = !caret.enabled;
        }
        if (IsSelected() && label != null && label.GetFinalAlpha(Time.frameCount) != lastAlpha)
            RefreshLabel();
    }

    void OpenKeyboard()
    {
        if (label == null)
            return;
        if (inputKind == TextInputKind.SecretInput)
        {
            TouchScreenKeyboard.hideInput = false;
            selectionStart = selectionEnd;
            keyboard = TouchScreenKeyboard.Open(value ?? "", 0, false, false, true);
        }
        else
        {
            bool drawn = UsesHiddenKeyboardInput();
            TouchScreenKeyboard.hideInput = drawn;
            string initial = drawn ? UIKitTexts.KeyboardPlaceholder : (value ?? "");
            if (!drawn)
                selectionStart = selectionEnd;
            keyboard = TouchScreenKeyboard.Open(initial, keyboardType, !drawn && inputKind == TextInputKind.AutoCorrectInput,
                                                label.IsMultiLine() && !hideInput, false, false, defaultText);
        }
        // Where no on-screen keyboard came up (a desktop without one), the field takes the
        // typed text of Input.inputString instead.
        if (!keyboard.active)
        {
            keyboard = null;
            return;
        }
        waitingForKeyboard = true;
    }

    void ReadKeyboard()
    {
        string t = keyboard.text ?? "";
        if (UsesHiddenKeyboardInput())
        {
            if (t != UIKitTexts.KeyboardPlaceholder)
            {
                if (t.Length > 0)
                    InsertText(t.Substring(1));
                else
                    DeleteBackward();
                keyboard.text = UIKitTexts.KeyboardPlaceholder;
            }
        }
        else if (t != keyboardText)
        {
            keyboardText = t;
            SetValue(t);
        }
        if (keyboard != null && (keyboard.done || !keyboard.active))
        {
            if (!keyboard.wasCanceled)
                Submit();
            keyboard = null;
            Deselect();
            keyboardText = "";
        }
    }

    int GetCharIndexUnderPointer()
    {
        Vector3[] corners = label.GetWorldCorners();
        Ray ray = UICamera.GetCurrentRay();
        Plane plane = new Plane(corners[0], corners[1], corners[2]);
        float distance;
        if (!plane.Raycast(ray, out distance))
            return 0;
        return scrollOffset + label.GetCharIndexAtWorld(ray.GetPoint(distance));
    }

    static bool PointerScheme()
    {
        return UICamera.currentScheme == UICamera.MouseScheme || UICamera.currentScheme == UICamera.TouchScheme;
    }

    public virtual void OnUIPress(bool pressed)
    {
        if (!pressed || !IsSelected() || label == null || !PointerScheme())
            return;
        selectionEnd = GetCharIndexUnderPointer();
        if (!Input.GetKey(KeyCode.LeftShift) && !Input.GetKey(KeyCode.RightShift))
            selectionStart = selectionEnd;
        RefreshLabel();
    }

    public virtual void OnUIDrag(Vector2 delta)
    {
        if (label == null || !PointerScheme())
            return;
        selectionEnd = GetCharIndexUnderPointer();
        RefreshLabel();
    }

    protected void OnDisable()
    {
        HideCaret();
    }
}
