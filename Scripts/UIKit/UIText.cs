using System.Collections.Generic;
using System.Text;
using VexelEngine;

// The kit's text layout: shared settings that a label copies its properties into, and the
// routines that measure, wrap and print text and find characters in it under them. Main
// thread only: the settings and scratch state are shared by every caller without locking, so
// layout jobs must not interleave.
//
// Units are font pixels times textScale; x grows to the right, y upward, the first line's
// top at y 0.
public static partial class UIText
{
    public enum LineAlign
    {
        // The label picks Left, Center or Right from its pivot; layout treats it as Left.
        Auto = 0,
        Left = 1,
        Center = 2,
        Right = 3,
        Justified = 4,
    }

    public enum SymbolMode
    {
        Off = 0,
        // White, with the text's current alpha.
        Plain = 1,
        // In the text's current colour.
        Tinted = 2,
    }

    // One glyph ready for printing, relative to the pen at the line's top.
    public class GlyphQuad
    {
        public Vector2 corner0;
        public Vector2 corner1;
        // Bitmap glyphs: font-image pixels, rows from the top; engine glyphs: texture coordinates.
        public Vector2 uv0;
        public Vector2 uv1;
        public float advance;
        public int channel;
        public bool uvsRotated;

        public GlyphQuad() { }
    }

    // ---- Settings (inputs) ----
    public static UIBitmapFont uiFont;
    public static Font engineFont;
    public static GlyphQuad scratchGlyph;
    public static int textSize;
    public static float textScale;
    public static float pixelAdjust;
    public static int dynamicStyle;
    public static LineAlign lineAlign;
    public static Color tintColor;
    public static int boxWidth;
    public static int boxHeight;
    public static int wrapWidth;
    public static int wrapHeight;
    public static int lineLimit;
    public static bool useGradient;
    public static Color gradientLow;
    public static Color gradientHigh;
    public static bool parseMarkup;
    public static float charSpacing;
    public static float lineSpacing;
    public static bool premultiplyMarkup;
    public static SymbolMode symbolMode;

    // ---- Derived by UpdateSettings ----
    public static int requestSize;
    public static float advanceSpacing;
    public static float lineStep;
    public static float baselineOffset;
    public static bool symbolsEnabled;

    // ---- Scratch ----
    public static Color transparentBlack;
    public static BetterList<Color> colorStack;
    public static float markupAlpha;
    public static CharacterInfo charInfoScratch;
    public static BetterList<float> advanceList;
    public static Color32 gradientBottomColor;
    public static Color32 gradientTopColor;
    // The four passes of synthesised bold, (x, y) each, layout units.
    public static float[] boldOffsets;

    static Dictionary<string, int> s_Tags3;
    static Dictionary<string, int> s_Tags4;
    static Dictionary<string, int> s_Tags5;
    static Dictionary<string, int> s_Tags6;

    // The placeholder laid out for an empty text, so that a caret has a line to stand on.
    const string kEmptyPlaceholder = " ";
    // Holds ")" for its extent below and above the baseline.
    const string kBaselineProbe = "(A)";
    const string kBaselineFallback = "A";
    const float kJustifyFill = 0.65f;

    static readonly StringBuilder s_Builder = new StringBuilder();

    static UIText()
    {
        scratchGlyph = new GlyphQuad();
        textSize = 16;
        textScale = 1f;
        pixelAdjust = 1f;
        lineAlign = LineAlign.Left;
        tintColor = Color.white;
        boxWidth = 1000000;
        boxHeight = 1000000;
        wrapWidth = 1000000;
        wrapHeight = 1000000;
        gradientLow = Color.white;
        gradientHigh = Color.white;
        symbolMode = SymbolMode.Off;
        transparentBlack = new Color(0f, 0f, 0f, 0f);
        colorStack = new BetterList<Color>();
        markupAlpha = 1f;
        advanceList = new BetterList<float>();
        boldOffsets = new float[] { -0.5f, 0f, 0.5f, 0f, 0f, -0.5f, 0f, 0.5f };
    }

    static float Nearest(float value)
    {
        return Mathf.Round(value);
    }

    static int NearestInt(float value)
    {
        return UIRounding.HalfToEven(value);
    }

    // ---- Settings and glyphs ----

    public static void RefreshSettings()
    {
        UpdateSettings(true);
    }

    public static void UpdateSettings(bool requestGlyphs)
    {
        requestSize = NearestInt(textSize / EffectivePixelAdjust());
        advanceSpacing = charSpacing * textScale;
        lineStep = (textSize + lineSpacing) * textScale;
        symbolsEnabled = uiFont != null && uiFont.HasSymbols() && parseMarkup && symbolMode != SymbolMode.Off;
        if (engineFont == null || !requestGlyphs)
            return;
        engineFont.RequestCharactersInTexture(kBaselineProbe, requestSize, dynamicStyle);
        bool found = engineFont.GetCharacterInfo(')', out charInfoScratch, requestSize, dynamicStyle);
        if (!found || charInfoScratch.vert.height == 0f)
        {
            engineFont.RequestCharactersInTexture(kBaselineFallback, requestSize, dynamicStyle);
            if (!engineFont.GetCharacterInfo('A', out charInfoScratch, requestSize, dynamicStyle))
            {
                baselineOffset = 0f;
                return;
            }
        }
        float top = charInfoScratch.vert.y + charInfoScratch.vert.height;
        float bottom = charInfoScratch.vert.y;
        baselineOffset = Nearest(top + (requestSize - top + bottom) * 0.5f);
    }

    // A pixel adjustment that is not a finite positive number counts as none.
    static float EffectivePixelAdjust()
    {
        return (pixelAdjust > 0f && !float.IsInfinity(pixelAdjust)) ? pixelAdjust : 1f;
    }

    public static void RequestGlyphs(string text)
    {
        if (engineFont != null)
            engineFont.RequestCharactersInTexture(text, requestSize, dynamicStyle);
    }

    public static BitmapFontSymbol MatchInlineSymbol(string text, int offset, int textLength)
    {
        return uiFont != null ? uiFont.FindSymbolAt(text, offset, textLength) : null;
    }

    public static float MeasureGlyph(int character, int previous)
    {
        if (uiFont != null)
            return MeasureBitmapGlyph(uiFont.GetFontData(), character, previous);
        if (engineFont != null &&
            engineFont.GetCharacterInfo((char)character, out charInfoScratch, requestSize, dynamicStyle))
            return charInfoScratch.width * textScale * EffectivePixelAdjust();
        return 0f;
    }

    // The advance of a glyph of the kit font's data, a thin space half a space's.
    static float MeasureBitmapGlyph(BitmapFontData data, int character, int previous)
    {
        bool thin = character == 0x2009;
        if (thin)
            character = ' ';
        BMGlyph glyph = data.GetGlyph(character);
        if (glyph == null)
            return 0f;
        int w = thin ? glyph.advance >> 1 : glyph.advance;
        if (previous != 0)
            w += glyph.GetKerning(previous);
        return textScale * w;
    }

    public static GlyphQuad FetchGlyph(int character, int previous)
    {
        return uiFont != null ? FetchBitmapGlyph(uiFont.GetFontData(), character, previous)
                              : FetchEngineGlyph(character, previous);
    }

    // The bitmap font's glyph from its font data, which a printing loop resolves once: each
    // engine-object comparison on the way to it is a call into the engine.
    static GlyphQuad FetchBitmapGlyph(BitmapFontData data, int character, int previous)
    {
        GlyphQuad q = scratchGlyph;
        bool thin = character == 0x2009;
        if (thin)
            character = ' ';
        BMGlyph glyph = data.GetGlyph(character);
        if (glyph == null)
            return null;
        int kern = previous != 0 ? glyph.GetKerning(previous) : 0;
        float x0 = glyph.offsetX + kern;
        float y1 = -glyph.offsetY;
        q.corner0 = new Vector2(x0, y1 - glyph.height);
        q.corner1 = new Vector2(x0 + glyph.width, y1);
        q.uv0 = new Vector2(glyph.x, glyph.y + glyph.height);
        q.uv1 = new Vector2(glyph.x + glyph.width, glyph.y);
        q.advance = (thin ? glyph.advance >> 1 : glyph.advance) + kern;
        q.channel = glyph.channel;
        q.uvsRotated = false;
        if (textScale != 1f)
        {
            q.corner0 *= textScale;
            q.corner1 *= textScale;
            q.advance *= textScale;
        }
        return q;
    }

    static GlyphQuad FetchEngineGlyph(int character, int previous)
    {
        GlyphQuad q = scratchGlyph;
        if (engineFont == null ||
            !engineFont.GetCharacterInfo((char)character, out charInfoScratch, requestSize, dynamicStyle))
            return null;
        Rect vert = charInfoScratch.vert;
        Rect uv = charInfoScratch.uv;
        float c0x = vert.x;
        float c1x = c0x + vert.width;
        float c0y = vert.y + vert.height - baselineOffset;
        float c1y = c0y - vert.height;
        q.corner0 = new Vector2(Nearest(c0x), Nearest(c0y));
        q.corner1 = new Vector2(Nearest(c1x), Nearest(c1y));
        q.uv0 = new Vector2(uv.x, uv.y);
        q.uv1 = new Vector2(uv.x + uv.width, uv.y + uv.height);
        q.advance = charInfoScratch.width;
        q.channel = 0;
        q.uvsRotated = charInfoScratch.flipped;
        float f = textScale * EffectivePixelAdjust();
        if (f != 1f)
        {
            q.corner0 *= f;
            q.corner1 *= f;
            q.advance *= f;
        }
        return q;
    }
}
