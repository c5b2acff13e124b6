using VexelEngine;

// A character sequence in text (an emoticon, say) drawn as an atlas sprite instead of glyphs.
// Its metrics are copied from the sprite at validation and kept until Invalidate.
[System.Serializable]
public class BitmapFontSymbol
{
    public string sequence;
    public string spriteName;

    [System.NonSerialized]
    public UISpriteData sprite;
    bool isValid;
    int sequenceLength;
    int offsetX;
    int offsetY;
    int width;
    int height;
    int advance;
    Rect uvRect;

    public int GetOffsetX() { return offsetX; }
    public int GetOffsetY() { return offsetY; }
    public int GetWidth() { return width; }
    public int GetHeight() { return height; }
    public int GetAdvance() { return advance; }
    public Rect GetUVRect() { return uvRect; }

    // A symbol without a sequence has length 0 and never matches text.
    public int GetSequenceLength()
    {
        if (sequenceLength == 0)
            sequenceLength = sequence != null ? sequence.Length : 0;
        return sequenceLength;
    }

    public void Invalidate()
    {
        isValid = false;
    }

    // A valid symbol answers from its cached sprite whichever atlas is passed.
    public bool Validate(UISpriteAtlas atlas)
    {
        if (atlas == null)
            return false;
        if (!isValid)
        {
            if (string.IsNullOrEmpty(spriteName))
                return false;
            sprite = atlas.FindSprite(spriteName);
            if (sprite != null)
            {
                Texture texture = atlas.GetTexture();
                if (texture == null)
                {
                    sprite = null;
                }
                else
                {
                    uvRect = UIMath.PixelRectToUV(new Rect(sprite.x, sprite.y, sprite.width, sprite.height),
                                                  texture.width, texture.height);
                    offsetX = sprite.paddingLeft;
                    offsetY = sprite.paddingTop;
                    width = sprite.width;
                    height = sprite.height;
                    advance = sprite.width + sprite.paddingLeft + sprite.paddingRight;
                    isValid = true;
                }
            }
        }
        return sprite != null;
    }
}
