using VexelEngine;

public enum TextLogStyle
{
    LogFromTop = 0,
    LogFromBottom = 1,
}

// A scrolling log on a text label: entries are wrapped to the label's width once, the oldest
// is recycled at the limit, and the label shows the lines that fit its height from a scroll
// position in 0..1 (driven by the wheel, drags or an optional fill bar).
public class UITextLog : MonoBehaviour
{
    public class Entry
    {
        public string text;
        public string[] lines;
    }

    const int kUnboundedHeight = 1000000;

    public UITextLabel label;
    public UIFillBar scrollBar;
    public char[] lineSeparator = { '\n' };
    [System.NonSerialized] public BetterList<Entry> entries = new BetterList<Entry>();
    public TextLogStyle style = TextLogStyle.LogFromTop;
    public int entryLimit = 50;
    [System.NonSerialized] public float scroll;
    [System.NonSerialized] public int totalLines;
    [System.NonSerialized] public int lastWidth;
    [System.NonSerialized] public int lastHeight;

    public void AddLine(string text)
    {
        // A limit of 0 or less keeps one entry rather than removing one that is not there.
        int limit = Mathf.Max(1, entryLimit);
        Entry entry;
        if (entries.count < limit)
        {
            entry = new Entry();
        }
        else
        {
            entry = entries.items[0];
            entries.RemoveAt(0);
        }
        entry.text = text;
        entries.Add(entry);
        Rebuild();
    }

    public void ClearLines()
    {
        entries.Clear();
        totalLines = 0;
        ShowVisibleLines();
    }

    public float GetScroll()
    {
        return scroll;
    }

    public void SetScroll(float v)
    {
        v = Mathf.Clamp01(v);
        if (!HasUsableLabel() || v == scroll)
            return;
        if (scrollBar != null)
        {
            scrollBar.SetValue(v);
        }
        else
        {
            scroll = v;
            ShowVisibleLines();
        }
    }

    public bool HasUsableLabel()
    {
        return label != null && label.GetAnyFont() != null;
    }

    // At least 1, so a font size of 0 or a negative spacing cannot divide by zero.
    public int GetLineHeight()
    {
        if (label == null)
            return 20;
        return Mathf.Max(1, label.fontSize + label.spacingY);
    }

    public int GetHiddenLineCount()
    {
        if (!HasUsableLabel())
            return 0;
        return Mathf.Max(0, totalLines - Mathf.FloorToInt((float)label.height / GetLineHeight()));
    }

    void Rebuild()
    {
        if (!HasUsableLabel())
            return;
        totalLines = 0;
        for (int i = 0; i < entries.count; ++i)
        {
            Entry entry = entries.items[i];
            string wrapped;
            label.WrapInto(entry.text ?? "", out wrapped, kUnboundedHeight);
            entry.lines = wrapped.Split(lineSeparator);
            totalLines += entry.lines.Length;
        }
        UIScrollHandle handle = scrollBar as UIScrollHandle;
        if (handle != null)
            handle.SetBarSize(totalLines == 0 ? 1f : 1f - (float)GetHiddenLineCount() / totalLines);
        ShowVisibleLines();
    }

    void ShowVisibleLines()
    {
        if (!HasUsableLabel())
            return;
        if (totalLines == 0 || entries.count == 0)
        {
            label.SetText("");
            return;
        }
        int room = Mathf.FloorToInt((float)label.height / GetLineHeight());
        int skip = Mathf.Max(0, Mathf.RoundToInt(scroll * Mathf.Max(0, totalLines - room)));
        System.Text.StringBuilder sb = new System.Text.StringBuilder();
        for (int i = 0; i < entries.count && room > 0; ++i)
        {
            string[] lines = entries.items[i].lines;
            if (lines == null)
                continue;
            for (int j = 0; j < lines.Length && room > 0; ++j)
            {
                if (skip > 0)
                {
                    --skip;
                    continue;
                }
                if (sb.Length > 0)
                    sb.Append(UIKitTexts.InputLineBreak);
                sb.Append(lines[j]);
                --room;
            }
        }
        label.SetText(sb.ToString());
    }

    protected void OnUIScroll(float delta)
    {
        int hidden = GetHiddenLineCount();
        if (hidden != 0)
            SetScroll(scroll - delta * GetLineHeight() / hidden);
    }

    protected void OnUIDrag(Vector2 delta)
    {
        int hidden = GetHiddenLineCount();
        if (hidden != 0)
            SetScroll(scroll + delta.y / GetLineHeight() / hidden);
    }

    public void OnScrollBarChanged()
    {
        if (UIFillBar.current != null)
            scroll = UIFillBar.current.GetValue();
        ShowVisibleLines();
    }

    protected void Start()
    {
        if (label == null)
            label = GetComponent<UITextLabel>();
        if (scrollBar != null)
            UICallbackEntry.AddToList(scrollBar.onChange, OnScrollBarChanged);
        if (label != null)
        {
            label.SetFitMode(TextFitMode.FitClip);
            label.SetPivot(style == TextLogStyle.LogFromBottom ? UIPivot.BottomLeft : UIPivot.TopLeft);
        }
        SetScroll(style == TextLogStyle.LogFromBottom ? 1f : 0f);
    }

    protected void Update()
    {
        if (!HasUsableLabel())
            return;
        if (label.width != lastWidth || label.height != lastHeight)
        {
            lastWidth = label.width;
            lastHeight = label.height;
            Rebuild();
        }
    }
}
