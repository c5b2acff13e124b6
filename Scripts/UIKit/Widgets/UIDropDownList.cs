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

    const float AnimationSeconds = 0.15f;
    const float HighlightSeconds = 0.1f;
    public const string OpenListName = "Drop-down list";

    // The label of item i at the position, growing to its text, at the list's scale.
    UITextLabel AddItemLabel(int i, int labelSize, Vector3 position, float scale)
    {
        string item = items[i];
        UITextLabel label = UITools.CreateWidget<UITextLabel>(openList);
        label.gameObject.name = i.ToString();
        label.SetPivot(UIPivot.TopLeft);
        label.SetFont(uiFont);
        label.SetEngineFont(engineFont);
        label.SetFontSize(labelSize);
        label.SetFontStyle((int)fontStyle);
        label.SetText(localizeItems ? UILocalizationTable.Lookup(item) : item);
        label.SetColor(textColor);
        label.transform.localPosition = position;
        label.fitMode = TextFitMode.FitGrowBoth;
        label.SetAlignment(labelAlignment);
        label.SnapToPixels();
        if (scale != 1f)
            label.transform.localScale = new Vector3(scale, scale, scale);
        return label;
    }

    // An item's trigger box, 3D or 2D, across the list's width cx and one row high.
    static void FitItemCollider(UITextLabel label, float cx, float fontHeight, float rowHeight)
    {
        UITools.EnsureWidgetCollider(label.gameObject);
        label.autoResizeCollider = false;
        BoxCollider box = label.GetComponent<BoxCollider>();
        if (box != null)
        {
            box.center = new Vector3(cx * 0.5f, -fontHeight * 0.5f, box.center.z);
            box.size = new Vector3(cx, rowHeight, 1f);
            return;
        }
        BoxCollider2D box2 = label.GetComponent<BoxCollider2D>();
        if (box2 != null)
        {
            box2.center = new Vector2(cx * 0.5f, -fontHeight * 0.5f);
            box2.size = new Vector2(cx, rowHeight);
        }
    }

    // Lays the open list out: background, highlight and one label per item in a column,
    // below or above the object, animated in when asked for.
    void BuildList()
    {
        SuspendKeyNavigation(true);
        Transform own = transform;
        Transform parent = own.parent;
        Bounds b = parent != null ? UIMath.GetWidgetBoundsRelative(parent, own) : UIMath.GetWidgetBounds(own);

        openList = new GameObject(OpenListName);
        openList.layer = gameObject.layer;
        Transform listTransform = openList.transform;
        listTransform.parent = parent;
        listTransform.localPosition = b.min;
        listTransform.localRotation = Quaternion.identity;
        listTransform.localScale = Vector3.one;

        backgroundWidget = UITools.CreateAtlasSprite(openList, atlas, backgroundSprite);
        backgroundWidget.SetPivot(UIPivot.TopLeft);
        backgroundWidget.SetDepth(UITools.GetNextFreeDepth(panel.gameObject));
        backgroundWidget.SetColor(backgroundColor);
        Vector4 border = backgroundWidget.GetBorder();
        backgroundBottomBorder = border.y;
        backgroundWidget.transform.localPosition = new Vector3(0f, border.y, 0f);

        highlightWidget = UITools.CreateAtlasSprite(openList, atlas, highlightSprite);
        highlightWidget.SetPivot(UIPivot.TopLeft);
        highlightWidget.SetColor(highlightColor);
        UISpriteData hlRecord = highlightWidget.GetSpriteData();
        if (hlRecord == null)
            return;

        float h = hlRecord.borderTop;
        float fontHeight = GetActiveFontSize();
        float scale = GetActiveFontScale();
        float labelHeight = fontHeight * scale;
        float x = 0f, y = -padding.y;
        int labelSize = uiFont != null ? uiFont.GetDefaultSize() : fontSize;
        float inset = border.x + padding.x;

        for (int i = 0; i < items.Count; ++i)
        {
            string item = items[i];
            UITextLabel label = AddItemLabel(i, labelSize, new Vector3(inset, y, -1f), scale);
            y -= labelHeight;
            y -= padding.y;
            x = Mathf.Max(x, label.GetPrintedSize().x);

            UIEventSink sink = UIEventSink.GetOrAdd(label.gameObject);
            sink.onHover = OnItemHover;
            sink.onPress = OnItemPress;
            sink.onClick = OnItemClick;
            if (item == value || (i == 0 && string.IsNullOrEmpty(value)))
                HighlightLabel(label, true);
            labels.Add(label);
        }

        x = Mathf.Max(x, b.size.x * scale - inset * 2f);
        float cx = x / scale;
        for (int i = 0; i < labels.Count; ++i)
            FitItemCollider(labels[i], cx, fontHeight, (labelHeight + padding.y) / scale);

        int labelWidth = Mathf.RoundToInt(x);
        x += inset * 2f;
        y -= border.y;
        backgroundWidget.SetWidth(Mathf.RoundToInt(x));
        backgroundWidget.SetHeight(Mathf.RoundToInt(-y + border.y));
        for (int i = 0; i < labels.Count; ++i)
        {
            labels[i].fitMode = TextFitMode.FitShrink;
            labels[i].SetWidth(labelWidth);
        }

        float f = 2f * atlas.GetPixelSize();
        highlightWidget.SetWidth(Mathf.RoundToInt(x - inset * 2f + hlRecord.borderLeft * f));
        highlightWidget.SetHeight(Mathf.RoundToInt(labelHeight + h * f));

        bool above = placement == UIDropPlacement.PlaceAbove;
        if (placement == UIDropPlacement.PlaceAuto)
        {
            UICamera eventCamera = UICamera.FindForLayer(gameObject.layer);
            if (eventCamera != null)
                above = eventCamera.GetComponent<Camera>().WorldToViewportPoint(own.position).y < 0.5f;
        }

        if (animated)
        {
            float bottom = y + labelHeight;
            AnimateItem(highlightWidget, above, bottom);
            for (int i = 0; i < labels.Count; ++i)
                AnimateItem(labels[i], above, bottom);
            FadeInWidget(backgroundWidget);
            GrowInBackground(backgroundWidget, above, bottom);
        }

        if (above)
            listTransform.localPosition = new Vector3(b.min.x, b.max.y - y - border.y, b.min.z);
    }

    void FadeInWidget(UIWidget w)
    {
        Color c = w.color;
        w.SetColor(new Color(c.r, c.g, c.b, 0f));
        UIColorTween.Begin(w.gameObject, AnimationSeconds, c).easing = UITweenEasing.SlowEnd;
    }

    void SlideInWidget(UIWidget w, bool above, float bottom)
    {
        Transform t = w.transform;
        Vector3 target = t.localPosition;
        t.localPosition = new Vector3(target.x, above ? bottom : 0f, target.z);
        UIPositionTween.Begin(w.gameObject, AnimationSeconds, target).easing = UITweenEasing.SlowEnd;
    }

    void GrowInBackground(UIWidget w, bool above, float bottom)
    {
        float s = GetActiveFontSize() * GetActiveFontScale() + backgroundBottomBorder * 2f;
        Transform t = w.transform;
        t.localScale = new Vector3(1f, s / w.height, 1f);
        UIScaleTween.Begin(w.gameObject, AnimationSeconds, Vector3.one).easing = UITweenEasing.SlowEnd;
        if (above)
        {
            Vector3 p = t.localPosition;
            t.localPosition = new Vector3(p.x, p.y - w.height + s, p.z);
            UIPositionTween.Begin(w.gameObject, AnimationSeconds, p).easing = UITweenEasing.SlowEnd;
        }
    }

    void AnimateItem(UIWidget w, bool above, float bottom)
    {
        FadeInWidget(w);
        SlideInWidget(w, above, bottom);
    }

    public void CloseList()
    {
        if (openList == null)
            return;
        labels.Clear();
        SuspendKeyNavigation(false);
        if (animated)
        {
            UIWidget[] widgets = openList.GetComponentsInChildren<UIWidget>();
            for (int i = 0; i < widgets.Length; ++i)
            {
                Color c = widgets[i].color;
                c.a = 0f;
                UIColorTween.Begin(widgets[i].gameObject, AnimationSeconds, c).easing = UITweenEasing.SlowEnd;
            }
            Collider[] colliders = openList.GetComponentsInChildren<Collider>();
            for (int i = 0; i < colliders.Length; ++i)
                colliders[i].enabled = false;
            Collider2D[] colliders2 = openList.GetComponentsInChildren<Collider2D>();
            for (int i = 0; i < colliders2.Length; ++i)
                colliders2[i].enabled = false;
            Destroy(openList, AnimationSeconds);
        }
        else
        {
            Destroy(openList);
        }
        openList = null;
        backgroundWidget = null;
        highlightWidget = null;
    }

    Vector3 GetHighlightPosition()
    {
        UISpriteData record = highlightWidget != null ? highlightWidget.GetSpriteData() : null;
        if (highlightedLabel == null || record == null)
            return Vector3.zero;
        float p = atlas.GetPixelSize();
        return highlightedLabel.transform.localPosition +
               new Vector3(-record.borderLeft * p, record.borderTop * p, 1f);
    }

    public void HighlightLabel(UITextLabel label, bool instant)
    {
        if (highlightWidget == null)
            return;
        highlightedLabel = label;
        if (highlightWidget.GetSpriteData() == null)
            return;
        Vector3 target = GetHighlightPosition();
        if (!instant && animated)
        {
            UIPositionTween.Begin(highlightWidget.gameObject, HighlightSeconds, target).easing = UITweenEasing.SlowEnd;
            if (!highlightFollowing)
            {
                highlightFollowing = true;
                StartCoroutine(FollowHighlight());
            }
        }
        else
        {
            highlightWidget.transform.localPosition = target;
        }
    }

    // Keeps the highlight's tween aimed at its label while the label moves in.
    System.Collections.IEnumerator FollowHighlight()
    {
        while (highlightWidget != null && highlightedLabel != null)
        {
            UIPositionTween tween = highlightWidget.GetComponent<UIPositionTween>();
            if (tween == null || !tween.enabled)
                break;
            tween.to = GetHighlightPosition();
            yield return null;
        }
        highlightFollowing = false;
    }

    void OnItemHover(GameObject go, bool over)
    {
        if (over)
            HighlightLabel(go.GetComponent<UITextLabel>(), false);
    }

    void OnItemPress(GameObject go, bool pressed)
    {
        if (pressed)
            SelectLabel(go.GetComponent<UITextLabel>(), true);
    }

    void OnItemClick(GameObject go) { CloseList(); }

    public void SelectLabel(UITextLabel label, bool instant)
    {
        HighlightLabel(label, instant);
        // An item label is named after its item's index.
        int index;
        bool found = label != null && int.TryParse(label.gameObject.name, out index) && index >= 0 &&
                     index < items.Count;
        SetValue(found ? items[int.Parse(label.gameObject.name)] : null);
        UISoundTrigger[] sounds = GetComponents<UISoundTrigger>();
        for (int i = 0; i < sounds.Length; ++i)
            if (sounds[i].@event == UISoundTriggerEvent.SoundOnClick)
                UITools.PlayClipEx(sounds[i].clip, sounds[i].volume, 1f);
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

    // The kit's language-change message, which the localization table sends to every UI root.
    void OnLocalize()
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
