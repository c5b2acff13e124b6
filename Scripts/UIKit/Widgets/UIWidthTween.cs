using VexelEngine;

// Tweens the width of the object's widget in whole pixels, asking the table layout above to
// reposition when told to.
public class UIWidthTween : UIWidgetSizeTween
{
    protected override int ReadSide(UIWidget widget) { return widget.GetWidth(); }
    protected override void WriteSide(UIWidget widget, int value) { widget.SetWidth(value); }

    public int GetWidth() { return GetValue(); }
    public void SetWidth(int value) { SetValue(value); }

    public static UIWidthTween Begin(UIWidget widget, float duration, int width)
    {
        return BeginOn<UIWidthTween>(widget, duration, width);
    }
}
