// One sprite of an atlas: its pixel rectangle in the atlas texture (rows from the top) and
// the transparent padding around it.
[System.Serializable]
public class UISpriteData
{
    public string name = "Sprite";
    public int x;
    public int y;
    public int width;
    public int height;
    public int paddingLeft;
    public int paddingRight;
    public int paddingTop;
    public int paddingBottom;
}
