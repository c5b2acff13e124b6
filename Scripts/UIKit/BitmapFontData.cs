using System.Collections.Generic;

// A bitmap font as its UI font asset stores it: the font's size and image, and its glyphs,
// looked up by character code through an index built from the list on first use.
[System.Serializable]
public class BitmapFontData
{
    public int size = 16;
    public int baseline;
    public int textureWidth;
    public int textureHeight;
    public string spriteName;
    public List<BMGlyph> glyphs = new List<BMGlyph>();

    // Not stored with the asset. Once filled it is only emptied by Clear, so glyphs added to
    // the list by other means are not seen until then.
    [System.NonSerialized]
    Dictionary<int, BMGlyph> glyphIndex = new Dictionary<int, BMGlyph>();

    public int GetSize() { return size; }
    public void SetSize(int value) { size = value; }
    public int GetBaseline() { return baseline; }
    public void SetBaseline(int value) { baseline = value; }
    public int GetTextureWidth() { return textureWidth; }
    public void SetTextureWidth(int value) { textureWidth = value; }
    public int GetTextureHeight() { return textureHeight; }
    public void SetTextureHeight(int value) { textureHeight = value; }
    public string GetSpriteName() { return spriteName; }
    public void SetSpriteName(string value) { spriteName = value; }
    public List<BMGlyph> GetGlyphs() { return glyphs; }

    public bool IsValid()
    {
        return glyphs.Count != 0;
    }

    public int GetGlyphCount()
    {
        return IsValid() ? glyphs.Count : 0;
    }

    public BMGlyph GetGlyphEx(int code, bool createIfMissing)
    {
        if (glyphIndex == null)
            glyphIndex = new Dictionary<int, BMGlyph>();
        if (glyphIndex.Count == 0)
        {
            // A later glyph of the same code replaces an earlier one.
            for (int i = 0, count = glyphs.Count; i < count; ++i)
            {
                BMGlyph stored = glyphs[i];
                if (stored != null)
                    glyphIndex[stored.code] = stored;
            }
        }
        BMGlyph glyph;
        if (glyphIndex.TryGetValue(code, out glyph))
            return glyph;
        if (!createIfMissing)
            return null;
        glyph = new BMGlyph();
        glyph.code = code;
        glyphs.Add(glyph);
        glyphIndex[code] = glyph;
        return glyph;
    }

    public BMGlyph GetGlyph(int code)
    {
        return GetGlyphEx(code, false);
    }

    public void Clear()
    {
        if (glyphIndex != null)
            glyphIndex.Clear();
        glyphs.Clear();
    }

    public void TrimGlyphs(int xMin, int yMin, int xMax, int yMax)
    {
        for (int i = 0, count = glyphs.Count; i < count; ++i)
        {
            BMGlyph glyph = glyphs[i];
            if (glyph != null)
                glyph.Trim(xMin, yMin, xMax, yMax);
        }
    }
}
