using VexelEngine;

// Tweens the width of the object's widget in whole pixels, asking the table layout above to
// reposition when told to.
public class UIWidthTween : UITweenBase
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
        return widget != null ? widget.GetWidth() : 0;
    }

    public void SetValue(int value)
    {
        UIWidget widget = GetWidget();
        if (widget != null)
            widget.SetWidth(value);
    }

    public int GetWidth() { return GetValue(); }
    public void SetWidth(int value) { SetValue(value); }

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

    public static UIWidthTween Begin(UIWidget widget, float duration, int width)
    {
        UIWidthTween tween = StartOn<UIWidthTween>(widget.gameObject, duration);
        tween.from = widget.GetWidth();
        tween.to = width;
        if (duration <= 0.0f)
        {
            tween.ApplyAt(1.0f, true);
            tween.enabled = false;
        }
        return tween;
    }
}
