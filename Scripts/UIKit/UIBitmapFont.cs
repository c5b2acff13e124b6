using System.Collections.Generic;
using VexelEngine;

// The kit's font asset: a bitmap font (glyph metrics plus a texture of its own or one sprite of
// an atlas) or a dynamic font drawn by the engine. A font with a replacement forwards every
// question and change to the last font of its chain, so that one reference font can switch a
// whole interface. The symbol operations and the chain queries act on the font itself. Changes
// that affect drawing re-assign the font to every active label drawing from it. Main thread.
public class UIBitmapFont : MonoBehaviour
{
    public Material material;
    public BitmapFontData fontData = new BitmapFontData();
    public UISpriteAtlas atlas;
    public UIBitmapFont replacement;
    public List<BitmapFontSymbol> symbols = new List<BitmapFontSymbol>();
    public Font engineFont;
    [System.NonSerialized] public UISpriteData cachedSprite;
    public Rect textureRect = new Rect(0f, 0f, 1f, 1f);
    public int dynamicSize = 16;
    public int dynamicStyle;
    [System.NonSerialized] public int premultipliedCache = -1;
    [System.NonSerialized] public int packedCache = -1;

    static readonly Rect kWholeTexture = new Rect(0f, 0f, 1f, 1f);

    public static readonly System.Func<UIBitmapFont, UIBitmapFont> NextInChain = f => f.replacement;

    // The last font of the replacement chain, which answers for this one. A looped chain of
    // stored data is reported and this font answers for itself.
    UIBitmapFont Answering()
    {
        if (replacement == null)
            return this;
        UIBitmapFont current = this;
        for (int hops = 0; current.replacement != null; ++hops)
        {
            if (hops == UITools.MaxChainHops)
            {
                Debug.LogError(UIKitTexts.ReplacementChainTooLong + UITools.GetObjectPath(gameObject));
                return this;
            }
            current = current.replacement;
        }
        return current;
    }

    // ---- Getters ----

    public BitmapFontData GetFontData()
    {
        return Answering().fontData;
    }

    public int GetGlyphTextureWidth()
    {
        BitmapFontData data = GetFontData();
        return data != null ? data.textureWidth : 1;
    }

    public int GetGlyphTextureHeight()
    {
        BitmapFontData data = GetFontData();
        return data != null ? data.textureHeight : 1;
    }

    public bool HasSymbols()
    {
        UIBitmapFont f = Answering();
        return f.symbols != null && f.symbols.Count != 0;
    }

    public List<BitmapFontSymbol> GetSymbolList()
    {
        return Answering().symbols;
    }

    public UISpriteAtlas GetAtlas()
    {
        return Answering().atlas;
    }

    public Material GetMaterial()
    {
        UIBitmapFont f = Answering();
        if (f.atlas != null)
            return f.atlas.GetMaterial();
        if (f.material != null)
        {
            if (f.engineFont != null)
            {
                // A custom material follows the engine font's glyph texture.
                Material own = f.engineFont.material;
                if (own != null && own != f.material)
                    f.material.mainTexture = own.mainTexture;
            }
            return f.material;
        }
        return f.engineFont != null ? f.engineFont.material : null;
    }

    public bool UsesPremultipliedShader()
    {
        UIBitmapFont f = Answering();
        if (f.atlas != null)
            return f.atlas.GetPremultipliedAlpha();
        if (f.premultipliedCache == -1)
            f.premultipliedCache = f.ShaderNameContains(UIKitTexts.PremultipliedShaderMarker) ? 1 : 0;
        return f.premultipliedCache == 1;
    }

    public bool UsesChannelPackedShader()
    {
        UIBitmapFont f = Answering();
        if (f.atlas != null)
            return false;
        if (f.packedCache == -1)
            f.packedCache = f.ShaderNameContains(UIKitTexts.ChannelPackedShaderMarker) ? 1 : 0;
        return f.packedCache == 1;
    }

    bool ShaderNameContains(string marker)
    {
        Material m = GetMaterial();
        Shader shader = m != null ? m.shader : null;
        return shader != null && shader.name.Contains(marker);
    }

    public Texture2D GetTexture()
    {
        Material m = GetMaterial();
        return m != null ? m.mainTexture as Texture2D : null;
    }

    public Rect GetTextureRect()
    {
        UIBitmapFont f = Answering();
        return f.atlas != null && f.GetSourceSprite() != null ? f.textureRect : kWholeTexture;
    }

    public string GetSourceSpriteName()
    {
        BitmapFontData data = GetFontData();
        return data != null ? data.spriteName : null;
    }

    public int GetDefaultSize()
    {
        UIBitmapFont f = Answering();
        if (f.engineFont == null && f.fontData != null)
            return f.fontData.size;
        return f.dynamicSize;
    }

    public UISpriteData GetSourceSprite()
    {
        UIBitmapFont f = Answering();
        if (f != this)
            return f.GetSourceSprite();
        if (cachedSprite != null)
            return cachedSprite;
        if (atlas == null || fontData == null || string.IsNullOrEmpty(fontData.spriteName))
            return null;
        cachedSprite = atlas.FindSprite(fontData.spriteName);
        if (cachedSprite == null)
            cachedSprite = atlas.FindSprite(name);
        if (cachedSprite == null)
            fontData.spriteName = "";
        else
            RefreshSpriteRect();
        for (int i = 0, count = symbols.Count; i < count; ++i)
            symbols[i].Invalidate();
        return cachedSprite;
    }

    // The replacement field itself, not the end of the chain.
    public UIBitmapFont GetReplacement()
    {
        return replacement;
    }

    public bool IsDynamic()
    {
        return Answering().engineFont != null;
    }

    public Font GetDynamicFont()
    {
        return Answering().engineFont;
    }

    public int GetDynamicStyle()
    {
        return Answering().dynamicStyle;
    }

    public Texture GetDynamicTexture()
    {
        UIBitmapFont f = Answering();
        if (f.engineFont == null)
            return null;
        Material m = f.engineFont.material;
        return m != null ? m.mainTexture : null;
    }

    // This font's own fields only.
    public bool CanDraw()
    {
        if (engineFont != null)
            return true;
        return fontData != null && fontData.IsValid();
    }

    // ---- Setters ----

    public void SetFontData(BitmapFontData value)
    {
        Answering().fontData = value;
    }

    public void SetGlyphTextureWidth(int value)
    {
        BitmapFontData data = GetFontData();
        if (data != null)
            data.textureWidth = value;
    }

    public void SetGlyphTextureHeight(int value)
    {
        BitmapFontData data = GetFontData();
        if (data != null)
            data.textureHeight = value;
    }

    // A font that leaves its atlas keeps the atlas's material and its sprite's rectangle, so
    // it goes on drawing the same pixels.
    public void SetAtlas(UISpriteAtlas value)
    {
        UIBitmapFont f = Answering();
        if (f != this)
        {
            f.SetAtlas(value);
            return;
        }
        if (atlas == value)
            return;
        if (value == null)
        {
            if (atlas != null)
                material = atlas.GetMaterial();
            if (GetSourceSprite() != null)
                textureRect = GetTextureRect();
        }
        premultipliedCache = -1;
        packedCache = -1;
        atlas = value;
        NotifyFontChanged();
    }

    public void SetMaterial(Material value)
    {
        UIBitmapFont f = Answering();
        if (f != this)
        {
            f.SetMaterial(value);
            return;
        }
        if (material == value)
            return;
        premultipliedCache = -1;
        packedCache = -1;
        material = value;
        NotifyFontChanged();
    }

    // The atlas sprite governs the rectangle while there is one.
    public void SetTextureRect(Rect value)
    {
        UIBitmapFont f = Answering();
        if (f != this)
        {
            f.SetTextureRect(value);
            return;
        }
        if (GetSourceSprite() != null || textureRect == value)
            return;
        textureRect = value;
        NotifyFontChanged();
    }

    public void SetSourceSpriteName(string value)
    {
        UIBitmapFont f = Answering();
        if (f != this)
        {
            f.SetSourceSpriteName(value);
            return;
        }
        if (fontData == null || fontData.spriteName == value)
            return;
        fontData.spriteName = value;
        NotifyFontChanged();
    }

    public void SetDefaultSize(int value)
    {
        Answering().dynamicSize = value;
    }

    // A replacement whose chain leads back to this font is refused (the one step back is cut
    // at the other font first), so forwarding always ends.
    public void SetReplacementFont(UIBitmapFont value)
    {
        UIBitmapFont r = value;
        if (r == this)
            r = null;
        if (r != replacement)
        {
            if (r != null && r.replacement == this)
                r.SetReplacementFont(null);
            if (r != null && UITools.ChainReaches(r, NextInChain, this, gameObject))
            {
                Debug.LogWarning(UIKitTexts.FontReplacementCycleRefused + UITools.GetObjectPath(gameObject));
                return;
            }
            if (replacement != null)
                NotifyFontChanged();
        }
        replacement = r;
        if (r != null)
        {
            premultipliedCache = -1;
            packedCache = -1;
            material = null;
            fontData = null;
            engineFont = null;
        }
        NotifyFontChanged();
    }

    public void SetDynamicFont(Font value)
    {
        UIBitmapFont f = Answering();
        if (f != this)
        {
            f.SetDynamicFont(value);
            return;
        }
        if (engineFont == value)
            return;
        if (engineFont != null)
            SetMaterial(null);
        engineFont = value;
        NotifyFontChanged();
    }

    public void SetDynamicStyle(int value)
    {
        UIBitmapFont f = Answering();
        if (f != this)
        {
            f.SetDynamicStyle(value);
            return;
        }
        if (dynamicStyle == value)
            return;
        dynamicStyle = value;
        NotifyFontChanged();
    }

    // ---- Sprite rectangle ----

    // The texture rectangle of the glyph sprite grown by its paddings; glyphs are trimmed to
    // the sprite when it is padded.
    public void RefreshSpriteRect()
    {
        Texture texture = atlas != null ? atlas.GetTexture() : null;
        if (texture == null || cachedSprite == null)
            return;
        UISpriteData s = cachedSprite;
        Rect pixels = new Rect(s.x - s.paddingLeft, s.y - s.paddingTop, s.width + s.paddingLeft + s.paddingRight,
                               s.height + s.paddingTop + s.paddingBottom);
        textureRect = UIMath.PixelRectToUV(pixels, texture.width, texture.height);
        if (s.paddingLeft != 0 || s.paddingRight != 0 || s.paddingTop != 0 || s.paddingBottom != 0)
            ClipGlyphsToSprite();
    }

    public void ClipGlyphsToSprite()
    {
        Texture atlasTexture = atlas != null ? atlas.GetTexture() : null;
        Texture2D texture = GetTexture();
        if (atlasTexture == null || texture == null || cachedSprite == null || fontData == null)
            return;
        Rect p = UIMath.UVRectToPixels(textureRect, texture.width, texture.height, true);
        UISpriteData s = cachedSprite;
        int xMin = UIRounding.HalfToEven(s.x - p.x);
        int yMin = UIRounding.HalfToEven(s.y - p.y);
        int xMax = UIRounding.HalfToEven(s.x + s.width - p.x);
        int yMax = UIRounding.HalfToEven(s.y + s.height - p.y);
        fontData.TrimGlyphs(xMin, yMin, xMax, yMax);
    }

    // ---- Change notice and chains ----

    // Every enabled label on an active object that draws from this font, or from a font
    // related to it, is re-assigned the font and so rebuilds.
    public void NotifyFontChanged()
    {
        UIBitmapFont f = Answering();
        if (f != this)
            f.NotifyFontChanged();
        cachedSprite = null;
        UITextLabel[] labels = UITools.FindAllOfType<UITextLabel>();
        for (int i = 0; labels != null && i < labels.Length; ++i)
        {
            UITextLabel label = labels[i];
            if (!label.enabled || !label.gameObject.activeInHierarchy)
                continue;
            UIBitmapFont used = label.GetFont();
            if (!SharesSource(this, used))
                continue;
            label.SetFont(null);
            label.SetFont(used);
        }
        for (int i = 0; symbols != null && i < symbols.Count; ++i)
            symbols[i].Invalidate();
    }

    public bool LeadsTo(UIBitmapFont font)
    {
        if (font == null)
            return false;
        return UITools.ChainReaches(this, NextInChain, font, gameObject);
    }

    public static bool SharesSource(UIBitmapFont a, UIBitmapFont b)
    {
        if (a == null || b == null)
            return false;
        if (a.IsDynamic() && b.IsDynamic())
        {
            string first = FirstFontName(a.GetDynamicFont());
            if (first != null && first == FirstFontName(b.GetDynamicFont()))
                return true;
        }
        return a == b || a.LeadsTo(b) || b.LeadsTo(a);
    }

    static string FirstFontName(Font font)
    {
        string[] names = font != null ? font.fontNames : null;
        return names != null && names.Length != 0 ? names[0] : null;
    }

    // ---- Symbols ----

    public BitmapFontSymbol LookupSymbol(string sequence, bool create)
    {
        for (int i = 0, count = symbols.Count; i < count; ++i)
            if (symbols[i].sequence == sequence)
                return symbols[i];
        if (!create)
            return null;
        BitmapFontSymbol symbol = new BitmapFontSymbol();
        symbol.sequence = sequence;
        symbols.Add(symbol);
        return symbol;
    }

    // The first symbol, in stored order, whose sequence is the text's characters at offset
    // and that has a sprite in the font's atlas; not the longest.
    public BitmapFontSymbol FindSymbolAt(string text, int offset, int textLength)
    {
        if (symbols == null || symbols.Count == 0)
            return null;
        int remaining = textLength - offset;
        for (int s = 0, count = symbols.Count; s < count; ++s)
        {
            BitmapFontSymbol symbol = symbols[s];
            int length = symbol.GetSequenceLength();
            if (length == 0 || length > remaining)
                continue;
            if (string.CompareOrdinal(text, offset, symbol.sequence, 0, length) != 0)
                continue;
            if (symbol.Validate(atlas))
                return symbol;
        }
        return null;
    }

    public void DefineSymbol(string sequence, string spriteName)
    {
        BitmapFontSymbol symbol = LookupSymbol(sequence, true);
        if (symbol != null)
            symbol.spriteName = spriteName;
        NotifyFontChanged();
    }

    public void DeleteSymbol(string sequence)
    {
        BitmapFontSymbol symbol = LookupSymbol(sequence, false);
        if (symbol != null)
            symbols.Remove(symbol);
        NotifyFontChanged();
    }

    public void ChangeSymbolSequence(string sequence, string newSequence)
    {
        BitmapFontSymbol symbol = LookupSymbol(sequence, false);
        if (symbol != null)
            symbol.sequence = newSequence;
        NotifyFontChanged();
    }

    public bool DrawsFromSprite(string spriteName)
    {
        if (string.IsNullOrEmpty(spriteName))
            return false;
        if (spriteName == GetSourceSpriteName())
            return true;
        for (int i = 0, count = symbols.Count; i < count; ++i)
            if (symbols[i].spriteName == spriteName)
                return true;
        return false;
    }
}
