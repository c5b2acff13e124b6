using VexelEngine;

namespace UIKitTests
{
    // The text tests' bitmap font: 'a'-'z', 'A'-'Z', ' ', '_' and '-', each advance 10, 8 x 12
    // pixels at offsets 1/2, in a 128 x 128 image of size 16; 'V' after 'A' kerns by -2. The
    // settings are reset to size 16, scale 1, pixel adjustment 1 and line spacing 4 (line step 20).
    public static class TextFixture
    {
        public static UIBitmapFont MakeFont()
        {
            UIBitmapFont font = new GameObject("Text font").AddComponent<UIBitmapFont>();
            BitmapFontData data = font.fontData;
            data.textureWidth = 128;
            data.textureHeight = 128;
            data.size = 16;
            for (char c = 'a'; c <= 'z'; ++c)
                data.glyphs.Add(Glyph(c, 10));
            for (char c = 'A'; c <= 'Z'; ++c)
                data.glyphs.Add(Glyph(c, 10));
            data.glyphs.Add(Glyph(' ', 10));
            data.glyphs.Add(Glyph('_', 10));
            data.glyphs.Add(Glyph('-', 10));
            data.GetGlyph('V').SetKerning('A', -2);
            return font;
        }

        public static BMGlyph Glyph(int code, int advance)
        {
            BMGlyph glyph = new BMGlyph();
            glyph.code = code;
            glyph.width = 8;
            glyph.height = 12;
            glyph.offsetX = 1;
            glyph.offsetY = 2;
            glyph.advance = advance;
            return glyph;
        }

        public static void Reset(UIBitmapFont font)
        {
            UIText.uiFont = font;
            UIText.engineFont = null;
            UIText.textSize = 16;
            UIText.textScale = 1f;
            UIText.pixelAdjust = 1f;
            UIText.lineSpacing = 4f;
            UIText.charSpacing = 0f;
            UIText.lineAlign = UIText.LineAlign.Left;
            UIText.tintColor = Color.white;
            UIText.boxWidth = 1000000;
            UIText.wrapWidth = 1000000;
            UIText.wrapHeight = 1000000;
            UIText.lineLimit = 0;
            UIText.useGradient = false;
            UIText.gradientLow = Color.white;
            UIText.gradientHigh = Color.white;
            UIText.parseMarkup = false;
            UIText.premultiplyMarkup = false;
            UIText.symbolMode = UIText.SymbolMode.Off;
            UIText.RefreshSettings();
        }
    }
}
