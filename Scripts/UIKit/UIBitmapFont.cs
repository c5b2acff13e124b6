using System.Collections.Generic;
using VexelEngine;

// The kit's bitmap font asset: the font description with its glyphs, the atlas its image may
// live in, and its inline symbols. A font with a replacement hands the questions of the text
// layout to it.
public class UIBitmapFont : MonoBehaviour
{
    public BitmapFontData fontData = new BitmapFontData();
    public UISpriteAtlas atlas;
    public UIBitmapFont replacement;
    public List<BitmapFontSymbol> symbols = new List<BitmapFontSymbol>();

    static readonly Rect kWholeTexture = new Rect(0f, 0f, 1f, 1f);

    // The atlas the font image lives in (the last of the replacement chain's).
    public UISpriteAtlas GetAtlas()
    {
        return replacement != null ? replacement.GetAtlas() : atlas;
    }

    public void SetAtlas(UISpriteAtlas value)
    {
        if (replacement != null)
        {
            replacement.SetAtlas(value);
            return;
        }
        atlas = value;
    }

    public BitmapFontData GetFontData()
    {
        return replacement != null ? replacement.GetFontData() : fontData;
    }

    public bool HasSymbols()
    {
        if (replacement != null)
            return replacement.HasSymbols();
        return symbols != null && symbols.Count != 0;
    }

    // The first symbol, in stored order, whose sequence is the text's characters at offset
    // and that has a sprite in the font's atlas.
    public BitmapFontSymbol MatchSymbol(string text, int offset, int textLength)
    {
        if (replacement != null)
            return replacement.MatchSymbol(text, offset, textLength);
        if (symbols == null)
            return null;
        for (int s = 0, count = symbols.Count; s < count; ++s)
        {
            BitmapFontSymbol symbol = symbols[s];
            int length = symbol.GetSequenceLength();
            if (length == 0 || offset + length > textLength)
                continue;
            if (string.CompareOrdinal(text, offset, symbol.sequence, 0, length) != 0)
                continue;
            if (symbol.Validate(atlas))
                return symbol;
        }
        return null;
    }

    // The font image inside its texture: the atlas sprite's rectangle, or the whole texture.
    public Rect GetUVRect()
    {
        if (replacement != null)
            return replacement.GetUVRect();
        BitmapFontData data = fontData;
        if (atlas == null || data == null || string.IsNullOrEmpty(data.spriteName))
            return kWholeTexture;
        UISpriteData sprite = atlas.FindSprite(data.spriteName);
        Texture texture = atlas.GetTexture();
        if (sprite == null || texture == null)
            return kWholeTexture;
        return UIMath.PixelRectToUV(new Rect(sprite.x, sprite.y, sprite.width, sprite.height), texture.width,
                                    texture.height);
    }

    public int GetTextureWidth()
    {
        BitmapFontData data = GetFontData();
        return data != null ? data.textureWidth : 1;
    }

    public int GetTextureHeight()
    {
        BitmapFontData data = GetFontData();
        return data != null ? data.textureHeight : 1;
    }
}
