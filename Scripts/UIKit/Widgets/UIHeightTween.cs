using VexelEngine;

// Tweens the height of the object's widget in whole pixels, asking the table layout above to
// reposition when told to.
public class UIHeightTween : UITweenBase
{
    UIWidget m_Widget;
    UITableLayout m_Table;
    public int from = 100;
    public int to = 100;
    public bool repositionTable;

    public UIWidget GetWidget()
    {
        if (m_Widget == null)
            m_Widget = GetComponent<UIWidget>();
        return m_Widget;
    }

    // 0 without a widget, and nothing is written.
    public int GetValue()
    {
        UIWidget widget = GetWidget();
        return widget != null ? widget.GetHeight() : 0;
    }

    public void SetValue(int value)
    {
        UIWidget widget = GetWidget();
        if (widget != null)
            widget.SetHeight(value);
    }

    public int GetHeight() { return GetValue(); }
    public void SetHeight(int value) { SetValue(value); }

    public override void CaptureStartValue() { from = GetValue(); }
    public override void CaptureEndValue() { to = GetValue(); }

    // A half rounds to the even neighbour; not clamped.
    public override void ApplyValue(float shaped, bool finished)
    {
        SetValue(UIRounding.HalfToEven(from * (1.0f - shaped) + to * shaped));
        RepositionTable(ref repositionTable, ref m_Table);
    }

    public void ApplyStartValue() { SetValue(from); }
    public void ApplyEndValue() { SetValue(to); }

    public static UIHeightTween Begin(UIWidget widget, float duration, int height)
    {
        UIHeightTween tween = StartOn<UIHeightTween>(widget.gameObject, duration);
        tween.from = widget.GetHeight();
        tween.to = height;
        if (duration <= 0.0f)
        {
            tween.ApplyAt(1.0f, true);
            tween.enabled = false;
        }
        return tween;
    }
}
