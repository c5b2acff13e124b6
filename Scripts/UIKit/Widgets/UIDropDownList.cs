using System.Collections.Generic;
using VexelEngine;

public enum UIDropPlacement
{
    PlaceAuto = 0,
    PlaceAbove = 1,
    PlaceBelow = 2,
}

public enum UIDropOpenTrigger
{
    OpenOnClick = 0,
    OpenOnRightClick = 1,
    OpenOnDoubleClick = 2,
    OpenManually = 3,
}

// A pop-up list of text items attached to a clickable object. Every value change is published:
// the list is `current` while the value callback, the change callbacks and (for older setups)
// a message to one receiver run. The items may be keys of the localization table.
public class UIDropDownList : UIWidgetGroupBase
{
    public delegate void ValueCallback(string value);

    // The list whose change callbacks are running; none outside a notification.
    public static UIDropDownList current;

    // Pointer id of the mouse's right button in the event camera.
    const int RightButtonId = -2;
    const int KeyUp = 273;
    const int KeyDown = 274;
    const int KeyEscape = 27;

    public UISpriteAtlas atlas;
    public UIBitmapFont uiFont;
    public Font engineFont;
    public string backgroundSprite;
    public string highlightSprite;
    public List<string> items = new List<string>();
    public List<object> itemData = new List<object>();
    public List<UICallbackEntry> onChange = new List<UICallbackEntry>();
    // The chosen item's text.
    public string value;
    public UIPanel panel;
    public GameObject openList;
    public UIAtlasSprite backgroundWidget;
    public UIAtlasSprite highlightWidget;
    public UITextLabel highlightedLabel;
    public List<UITextLabel> labels = new List<UITextLabel>();
    public GameObject eventReceiver;
    public string functionName = "OnSelectionChange";
    public UIBitmapFont legacyFont;
    public UITextLabel legacyTextLabel;
    public ValueCallback valueCallback;
    public int fontSize = 16;
    public FontStyle fontStyle = FontStyle.Normal;
    public UIDropPlacement placement = UIDropPlacement.PlaceAuto;
    public int labelAlignment = 1;
    public Vector2 padding = new Vector2(4f, 4f);
    public Color textColor = Color.white;
    public Color backgroundColor = Color.white;
    public Color highlightColor = new Color(225f / 255f, 200f / 255f, 150f / 255f, 1f);
    public bool animated = true;
    // Items are keys of the localization table.
    public bool localizeItems;
    public UIDropOpenTrigger openTrigger = UIDropOpenTrigger.OpenOnClick;
    public float backgroundBottomBorder;
    public float legacyTextScale;
    public bool dynamicFont;
    public bool highlightFollowing;

    public Object GetFont()
    {
        if (engineFont != null)
            return engineFont;
        if (uiFont != null)
            return uiFont;
        return legacyFont;
    }

    public void SetFont(Object font)
    {
        Font engine = font as Font;
        UIBitmapFont kit = font as UIBitmapFont;
        if (engine != null)
        {
            engineFont = engine;
            uiFont = null;
            legacyFont = null;
        }
        else if (kit != null)
        {
            uiFont = kit;
            engineFont = null;
            legacyFont = null;
        }
    }

    public ValueCallback GetValueCallback() { return valueCallback; }
    public void SetValueCallback(ValueCallback callback) { valueCallback = callback; }

    public bool IsOpen() { return openList != null; }

    public string GetValue() { return value; }
    public string GetSelection() { return value; }

    // Notifies even when the text did not change; none clears the value quietly.
    public void SetValue(string text)
    {
        value = text;
        if (text != null)
            NotifyChange();
    }

    public void SetSelection(string text) { SetValue(text); }

    // None when the value is not among the items or has no data object.
    public object GetValueData()
    {
        int index = value != null ? items.IndexOf(value) : -1;
        return index >= 0 && index < itemData.Count ? itemData[index] : null;
    }

    public bool HasFont() { return uiFont != null || engineFont != null; }

    bool UsesFontSize() { return engineFont != null || uiFont == null; }

    public int GetActiveFontSize()
    {
        return UsesFontSize() ? fontSize : uiFont.GetDefaultSize();
    }

    // 1 also for a font reporting a default size below 1, which would otherwise divide by 0.
    public float GetActiveFontScale()
    {
        if (UsesFontSize())
            return 1f;
        int size = uiFont.GetDefaultSize();
        return size < 1 ? 1f : (float)fontSize / size;
    }

    public void ClearItems()
    {
        items.Clear();
        itemData.Clear();
    }

    public void AddItem(string text)
    {
        items.Add(text);
        itemData.Add(null);
    }

    public void AddItemWithData(string text, object data)
    {
        items.Add(text);
        itemData.Add(data);
    }

    public bool IsKeyNavigationOff()
    {
        UIKeyFocus focus = GetComponent<UIKeyFocus>();
        return focus == null || !focus.enabled;
    }

    public void SuspendKeyNavigation(bool suspend)
    {
        UIKeyFocus focus = GetComponent<UIKeyFocus>();
        if (focus != null)
            focus.enabled = !suspend;
    }

    // Publishes the value once; a change made while this list is already current does not
    // notify again.
    void NotifyChange()
    {
        if (ReferenceEquals(current, this))
            return;
        UIDropDownList previous = current;
        current = this;
        try
        {
            if (valueCallback != null)
                valueCallback(value);
            if (UICallbackEntry.ListHasValid(onChange))
                UICallbackEntry.RunList(onChange);
            else if (eventReceiver != null && !string.IsNullOrEmpty(functionName))
                eventReceiver.SendMessage(functionName, value, SendMessageOptions.DontRequireReceiver);
        }
        finally
        {
            current = previous;
        }
    }

    bool CanOpen()
    {
        return enabled && gameObject.activeInHierarchy && openList == null && atlas != null && HasFont() &&
               items.Count > 0;
    }

    public void ShowList()
    {
        if (!CanOpen())
        {
            CloseList();
            return;
        }
        labels.Clear();
        if (panel == null)
            panel = UIPanel.FindForTransform(transform);
        if (panel == null)
            return;
        if (value != null && !items.Contains(value))
            value = null;
        BuildList();
    }

    // Builds the open list's objects; the list stays closed while no layout is available.
    void BuildList()
    {
    }

    public void CloseList()
    {
        if (openList == null)
            return;
        labels.Clear();
        SuspendKeyNavigation(false);
        Destroy(openList);
        openList = null;
        backgroundWidget = null;
        highlightWidget = null;
    }

    public void HighlightLabel(UITextLabel label, bool instant)
    {
        if (highlightWidget == null)
            return;
        highlightedLabel = label;
    }

    public void SelectLabel(UITextLabel label, bool instant)
    {
        HighlightLabel(label, instant);
        // An item label is named after its item's index.
        int index;
        bool found = label != null && int.TryParse(label.gameObject.name, out index) && index >= 0 &&
                     index < items.Count;
        SetValue(found ? items[int.Parse(label.gameObject.name)] : null);
    }

    void OnEnable()
    {
        if (UICallbackEntry.ListHasValid(onChange))
        {
            eventReceiver = null;
            functionName = null;
        }
        if (legacyFont != null)
        {
            if (legacyFont.IsDynamic())
            {
                engineFont = legacyFont.GetDynamicFont();
                fontStyle = (FontStyle)legacyFont.GetDynamicStyle();
                dynamicFont = true;
            }
            else if (uiFont == null)
            {
                uiFont = legacyFont;
                dynamicFont = false;
            }
            legacyFont = null;
        }
        if (legacyTextScale != 0f)
        {
            fontSize = uiFont != null ? Mathf.RoundToInt(uiFont.GetDefaultSize() * legacyTextScale) : 16;
            legacyTextScale = 0f;
        }
        if (engineFont == null && uiFont != null && uiFont.IsDynamic())
        {
            engineFont = uiFont.GetDynamicFont();
            uiFont = null;
        }
    }

    void Start()
    {
        if (legacyTextLabel != null)
        {
            UICallbackEntry.AddToList(onChange, legacyTextLabel.ShowDropDownChoice);
            legacyTextLabel = null;
        }
        if (!Application.isPlaying)
            return;
        if (string.IsNullOrEmpty(value))
        {
            if (items.Count > 0)
                SetValue(items[0]);
        }
        else
        {
            string kept = value;
            value = null;
            SetValue(kept);
        }
    }

    void OnDisable() { CloseList(); }

    void OnLanguageChange()
    {
        if (localizeItems)
            NotifyChange();
    }

    void OnUIClick()
    {
        if (openTrigger == UIDropOpenTrigger.OpenOnClick ||
            (openTrigger == UIDropOpenTrigger.OpenOnRightClick && UICamera.currentTouchID == RightButtonId))
            ShowList();
    }

    void OnUIDoubleClick()
    {
        if (openTrigger == UIDropOpenTrigger.OpenOnDoubleClick)
            ShowList();
    }

    void OnUISelect(bool selected)
    {
        if (!selected)
            CloseList();
    }

    void OnUIKey(KeyCode key)
    {
        if (!enabled || !gameObject.activeInHierarchy || !IsKeyNavigationOff())
            return;
        int i = highlightedLabel != null ? labels.IndexOf(highlightedLabel) : -1;
        if (i < 0)
            i = 0;
        int code = (int)key;
        if (code == KeyUp)
        {
            if (i > 0)
                SelectLabel(labels[i - 1], false);
        }
        else if (code == KeyDown)
        {
            if (i + 1 < labels.Count)
                SelectLabel(labels[i + 1], false);
        }
        else if (code == KeyEscape)
        {
            OnUISelect(false);
        }
    }
}
