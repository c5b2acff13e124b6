using VexelEngine;

// Tweens the height of the object's widget in whole pixels, asking the table layout above to
// reposition when told to.
public class UIHeightTween : UIWidgetSizeTween
{
    protected override int ReadSide(UIWidget widget) { return widget.GetHeight(); }
    protected override void WriteSide(UIWidget widget, int value) { widget.SetHeight(value); }

    public int GetHeight() { return GetValue(); }
    public void SetHeight(int value) { SetValue(value); }

    public static UIHeightTween Begin(UIWidget widget, float duration, int height)
    {
        return BeginOn<UIHeightTween>(widget, duration, height);
    }
}
