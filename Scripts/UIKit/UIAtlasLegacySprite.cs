using VexelEngine;

// An atlas record of the older format: outer and inner rectangles in the atlas's legacy units
// and the paddings as fractions of the outer size. An atlas converts these once, on first use.
[System.Serializable]
public class UIAtlasLegacySprite
{
    public string name = UIKitTexts.DefaultLegacySpriteName;
    public Rect outer = new Rect(0f, 0f, 1f, 1f);
    public Rect inner = new Rect(0f, 0f, 1f, 1f);
    public bool rotated;
    public float paddingLeft;
    public float paddingRight;
    public float paddingTop;
    public float paddingBottom;

    public bool HasPadding()
    {
        return paddingLeft != 0f || paddingRight != 0f || paddingTop != 0f || paddingBottom != 0f;
    }
}
