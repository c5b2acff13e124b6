using VexelEngine;

// A widget that draws a text in one of the kit's bitmap fonts.
public class UITextLabel : UIWidget
{
    public UIBitmapFont font;

    public UIBitmapFont GetFont()
    {
        return font;
    }

    public void SetFont(UIBitmapFont value)
    {
        if (font == value)
            return;
        font = value;
        MarkChanged();
    }
}
