using VexelEngine;

// The body the height and width tweens share: one side of the object's widget in whole
// pixels, asking the table layout above to reposition when told to. A subclass names the side.
public abstract class UIWidgetSizeTween : UITweenBase
{
    UIWidget m_Widget;
    UITableLayout m_Table;
    public int from = 100;
    public int to = 100;
    public bool repositionTable;

    protected abstract int ReadSide(UIWidget widget);
    protected abstract void WriteSide(UIWidget widget, int value);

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
        return widget != null ? ReadSide(widget) : 0;
    }

    public void SetValue(int value)
    {
        UIWidget widget = GetWidget();
        if (widget != null)
            WriteSide(widget, value);
    }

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

    // Starts a tween of type T on the widget's object from the side's current value.
    protected static T BeginOn<T>(UIWidget widget, float duration, int value) where T : UIWidgetSizeTween
    {
        T tween = StartOn<T>(widget.gameObject, duration);
        tween.from = tween.ReadSide(widget);
        tween.to = value;
        if (duration <= 0.0f)
        {
            tween.ApplyAt(1.0f, true);
            tween.enabled = false;
        }
        return tween;
    }
}
