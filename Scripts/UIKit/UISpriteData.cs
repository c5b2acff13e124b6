// One sprite of an atlas: its pixel rectangle in the atlas texture (rows from the top), the
// nine-slice border and the transparent padding that was trimmed around it.
[System.Serializable]
public class UISpriteData
{
    public string name = UIKitTexts.DefaultSpriteName;
    public int x;
    public int y;
    public int width;
    public int height;
    public int borderLeft;
    public int borderRight;
    public int borderTop;
    public int borderBottom;
    public int paddingLeft;
    public int paddingRight;
    public int paddingTop;
    public int paddingBottom;

    public bool HasBorder()
    {
        return (borderLeft | borderRight | borderTop | borderBottom) != 0;
    }

    public bool HasPadding()
    {
        return (paddingLeft | paddingRight | paddingTop | paddingBottom) != 0;
    }

    public void SetRect(int left, int top, int w, int h)
    {
        x = left;
        y = top;
        width = w;
        height = h;
    }

    public void SetBorder(int left, int bottom, int right, int top)
    {
        borderLeft = left;
        borderBottom = bottom;
        borderRight = right;
        borderTop = top;
    }

    public void SetPadding(int left, int bottom, int right, int top)
    {
        paddingLeft = left;
        paddingBottom = bottom;
        paddingRight = right;
        paddingTop = top;
    }

    public void CopyFrom(UISpriteData other)
    {
        name = other.name;
        x = other.x;
        y = other.y;
        width = other.width;
        height = other.height;
        CopyBorderFrom(other);
        paddingLeft = other.paddingLeft;
        paddingRight = other.paddingRight;
        paddingTop = other.paddingTop;
        paddingBottom = other.paddingBottom;
    }

    public void CopyBorderFrom(UISpriteData other)
    {
        borderLeft = other.borderLeft;
        borderRight = other.borderRight;
        borderTop = other.borderTop;
        borderBottom = other.borderBottom;
    }
}
