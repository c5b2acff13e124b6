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
public static class UIText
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

    // ---- Inline markup ----

    static Dictionary<string, int> TagTable(ref Dictionary<string, int> table, string[] texts)
    {
        if (table == null)
        {
            table = new Dictionary<string, int>();
            for (int i = 0; i < texts.Length; ++i)
                table.Add(texts[i], i);
        }
        return table;
    }

    static bool LookUpTag(string text, int index, int length, ref Dictionary<string, int> table, string[] texts,
                          out int tagCase)
    {
        return TagTable(ref table, texts).TryGetValue(text.Substring(index, length), out tagCase);
    }

    static void SetStyle(int tagCase, bool value, ref bool bold, ref bool italic, ref bool underline, ref bool strike,
                         ref bool ignoreColor)
    {
        switch (tagCase)
        {
        case 0: bold = value; break;
        case 1: italic = value; break;
        case 2: underline = value; break;
        case 3: strike = value; break;
        case 4: ignoreColor = value; break;
        }
    }

    // True when a tag starts at index: index then points just after it and the state is
    // updated. False leaves both alone.
    public static bool ParseMarkupFull(string text, ref int index, BetterList<Color> colors, bool premultiply,
                                       ref int scriptMode, ref bool bold, ref bool italic, ref bool underline,
                                       ref bool strike, ref bool ignoreColor)
    {
        int n = text.Length;
        if (index + 3 > n || text[index] != '[')
            return false;
        int tagCase;
        if (text[index + 2] == ']')
        {
            if (text[index + 1] == '-')
            {
                if (colors != null && colors.count > 1)
                    colors.RemoveAt(colors.count - 1);
                index += 3;
                return true;
            }
            if (LookUpTag(text, index, 3, ref s_Tags3, UIKitTexts.StyleOnTags, out tagCase))
            {
                SetStyle(tagCase, true, ref bold, ref italic, ref underline, ref strike, ref ignoreColor);
                index += 3;
                return true;
            }
        }
        if (index + 4 > n)
            return false;
        if (text[index + 3] == ']')
        {
            if (LookUpTag(text, index, 4, ref s_Tags4, UIKitTexts.StyleOffTags, out tagCase))
            {
                SetStyle(tagCase, false, ref bold, ref italic, ref underline, ref strike, ref ignoreColor);
                index += 4;
                return true;
            }
            char high = text[index + 1], low = text[index + 2];
            if (IsHexDigit(high) && IsHexDigit(low))
            {
                markupAlpha = (16 * UIMath.HexDigitValue(high) + UIMath.HexDigitValue(low)) / 255f;
                index += 4;
                return true;
            }
        }
        if (index + 5 > n)
            return false;
        if (text[index + 4] == ']' && LookUpTag(text, index, 5, ref s_Tags5, UIKitTexts.ScriptOnTags, out tagCase))
        {
            scriptMode = tagCase == 0 ? 1 : 2;
            index += 5;
            return true;
        }
        if (index + 6 > n)
            return false;
        if (text[index + 5] == ']' && LookUpTag(text, index, 6, ref s_Tags6, UIKitTexts.ScriptOffTags, out tagCase))
        {
            if (tagCase != 2)
                scriptMode = 0;
            index += 6;
            return true;
        }
        if (string.CompareOrdinal(text, index + 1, UIKitTexts.LinkTagStart, 0, UIKitTexts.LinkTagStart.Length) == 0)
        {
            int end = text.IndexOf(']', index + 4);
            index = end >= 0 ? end + 1 : n;
            return true;
        }
        if (index + 8 > n)
            return false;
        if (text[index + 7] == ']')
        {
            Color col = ParseColorHex24(text, index + 1);
            if (EncodeColorHex24(col) != text.Substring(index + 1, 6).ToUpperInvariant())
                return false;
            if (colors != null)
            {
                col.a = colors.items[colors.count - 1].a;
                if (premultiply && col.a != 1f)
                    col = Color.Lerp(transparentBlack, col, col.a);
                colors.Add(col);
            }
            index += 8;
            return true;
        }
        if (index + 10 > n)
            return false;
        if (text[index + 9] == ']')
        {
            Color col = ParseColorHex32(text, index + 1);
            if (EncodeColorHex32(col) != text.Substring(index + 1, 8).ToUpperInvariant())
                return false;
            if (colors != null)
            {
                if (premultiply && col.a != 1f)
                    col = Color.Lerp(transparentBlack, col, col.a);
                colors.Add(col);
            }
            index += 10;
            return true;
        }
        return false;
    }

    public static bool ParseMarkupSimple(string text, ref int index)
    {
        int scriptMode = 1;
        bool bold = false, italic = false, underline = false, strike = false, ignoreColor = false;
        return ParseMarkupFull(text, ref index, null, false, ref scriptMode, ref bold, ref italic, ref underline,
                               ref strike, ref ignoreColor);
    }

    // A text without tags is answered as it is.
    public static string StripMarkup(string text)
    {
        if (text == null)
            return null;
        if (text.IndexOf('[') < 0)
            return text;
        StringBuilder kept = null;
        int copied = 0;
        for (int i = 0; i < text.Length;)
        {
            int j = i;
            if (text[i] == '[' && ParseMarkupSimple(text, ref j))
            {
                if (kept == null)
                    kept = new StringBuilder(text.Length);
                kept.Append(text, copied, i - copied);
                copied = j;
                i = j;
            }
            else
            {
                ++i;
            }
        }
        if (kept == null)
            return text;
        kept.Append(text, copied, text.Length - copied);
        return kept.ToString();
    }

    public static bool IsHexDigit(char ch)
    {
        return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
    }

    public static float ParseAlphaHex(string text, int index)
    {
        int value = (UIMath.HexDigitValue(text[index + 1]) << 4) | UIMath.HexDigitValue(text[index + 2]);
        return Mathf.Clamp01(value / 255f);
    }

    public static Color ParseColorHex(string text, int offset)
    {
        return ParseColorHex24(text, offset);
    }

    static float HexByte(string text, int offset)
    {
        const float k = 1f / 255f;
        return ((UIMath.HexDigitValue(text[offset]) << 4) | UIMath.HexDigitValue(text[offset + 1])) * k;
    }

    public static Color ParseColorHex24(string text, int offset)
    {
        return new Color(HexByte(text, offset), HexByte(text, offset + 2), HexByte(text, offset + 4), 1f);
    }

    public static Color ParseColorHex32(string text, int offset)
    {
        return new Color(HexByte(text, offset), HexByte(text, offset + 2), HexByte(text, offset + 4),
                         HexByte(text, offset + 6));
    }

    public static string EncodeColor(Color colour)
    {
        return EncodeColorHex24(colour);
    }

    public static string EncodeColorHex24(Color colour)
    {
        return UIMath.Int24ToHex((UIMath.ColorToInt(colour) >> 8) & 0xFFFFFF);
    }

    public static string EncodeColorHex32(Color colour)
    {
        return UIMath.Int32ToHex(UIMath.ColorToInt(colour));
    }

    public static string AlphaToHex(float alpha)
    {
        return UIMath.ByteToHex(Mathf.Clamp(NearestInt(alpha * 255f), 0, 255));
    }

    // ---- Wrapping and measuring ----

    public static bool IsSpaceChar(int ch)
    {
        return ch == ' ' || ch == 0x2009 || ch == 0x200A || ch == 0x200B;
    }

    public static void TerminateLine(ref StringBuilder s)
    {
        int last = s.Length - 1;
        if (last > 0 && IsSpaceChar(s[last]))
            s[last] = '\n';
        else
            s.Append('\n');
    }

    public static void SpaceToNewline(ref StringBuilder s)
    {
        int last = s.Length - 1;
        if (last > 0 && IsSpaceChar(s[last]))
            s[last] = '\n';
    }

    static void EndLine(ref StringBuilder s, bool keepCharCount)
    {
        if (keepCharCount)
            SpaceToNewline(ref s);
        else
            TerminateLine(ref s);
    }

    public static bool WrapText(string text, out string finalText)
    {
        return WrapTextEx(text, out finalText, false);
    }

    public static bool WrapTextEx(string text, out string finalText, bool keepCharCount)
    {
        if (wrapWidth < 1 || wrapHeight < 1 || lineStep < 1f)
        {
            finalText = "";
            return false;
        }
        float height = lineLimit > 0 ? Mathf.Min(wrapHeight, lineStep * lineLimit) : wrapHeight;
        int maxLines = lineLimit > 0 ? lineLimit : 1000000;
        maxLines = Mathf.FloorToInt(Mathf.Min(maxLines, height / lineStep) + 0.01f);
        if (maxLines == 0)
        {
            finalText = "";
            return false;
        }
        if (string.IsNullOrEmpty(text))
            text = kEmptyPlaceholder;
        RequestGlyphs(text);

        StringBuilder s = s_Builder;
        s.Length = 0;
        int n = text.Length;
        float remaining = wrapWidth;
        int start = 0, offset = 0, lineCount = 1, prev = 0;
        bool lineIsEmpty = true, fits = true, eastern = false;

        for (; offset < n; ++offset)
        {
            char ch = text[offset];
            if (ch > 0x2FFF)
                eastern = true;
            if (ch == '\n')
            {
                if (lineCount == maxLines)
                    break;
                remaining = wrapWidth;
                if (start < offset)
                    s.Append(text, start, offset - start + 1);
                else
                    s.Append(ch);
                lineIsEmpty = true;
                ++lineCount;
                start = offset + 1;
                prev = 0;
                continue;
            }
            if (SkipTag(text, ref offset))
                continue;
            BitmapFontSymbol symbol = symbolsEnabled ? MatchInlineSymbol(text, offset, n) : null;
            float glyphWidth;
            if (symbol == null)
            {
                float w = MeasureGlyph(ch, prev);
                if (w == 0f)
                    continue;
                glyphWidth = advanceSpacing + w;
            }
            else
            {
                glyphWidth = advanceSpacing + symbol.GetAdvance() * textScale;
            }
            remaining -= glyphWidth;

            if (IsSpaceChar(ch) && !eastern && start < offset)
            {
                int count = offset - start + 1;
                if (lineCount == maxLines && remaining <= 0f && offset < n)
                    --count;
                s.Append(text, start, count);
                lineIsEmpty = false;
                start = offset + 1;
                prev = ch;
            }

            if (NearestInt(remaining) < 0)
            {
                if (lineIsEmpty || lineCount == maxLines)
                {
                    if (offset > start)
                        s.Append(text, start, offset - start);
                    bool space = IsSpaceChar(ch);
                    if (!space && !eastern)
                        fits = false;
                    if (lineCount++ == maxLines)
                    {
                        start = offset;
                        break;
                    }
                    EndLine(ref s, keepCharCount);
                    lineIsEmpty = true;
                    if (space)
                    {
                        start = offset + 1;
                        remaining = wrapWidth;
                    }
                    else
                    {
                        start = offset;
                        remaining = wrapWidth - glyphWidth;
                    }
                    prev = 0;
                }
                else
                {
                    lineIsEmpty = true;
                    remaining = wrapWidth;
                    offset = start - 1;
                    prev = 0;
                    if (lineCount++ == maxLines)
                        break;
                    EndLine(ref s, keepCharCount);
                    continue;
                }
            }
            else
            {
                prev = ch;
            }

            if (symbol != null)
            {
                offset += symbol.GetSequenceLength() - 1;
                prev = 0;
            }
        }
        if (start < offset)
            s.Append(text, start, offset - start);
        finalText = s.ToString();
        return fits && (offset == n || lineCount <= Mathf.Min(lineLimit, maxLines));
    }

    public static Vector2 MeasureText(string text)
    {
        if (string.IsNullOrEmpty(text))
            return Vector2.zero;
        if (parseMarkup)
            text = StripMarkup(text);
        RequestGlyphs(text);
        // The kit font's data looked up once, not for every glyph (an engine-object test each).
        BitmapFontData data = uiFont != null ? uiFont.GetFontData() : null;
        float x = 0f, y = 0f, maxX = 0f;
        int prev = 0;
        int n = text.Length;
        for (int i = 0; i < n; ++i)
        {
            char ch = text[i];
            if (ch == '\n')
            {
                if (x > maxX)
                    maxX = x;
                x = 0f;
                y += lineStep;
                prev = 0;
                continue;
            }
            if (ch < ' ')
                continue;
            BitmapFontSymbol symbol = symbolsEnabled ? MatchInlineSymbol(text, i, n) : null;
            float w;
            if (symbol != null)
            {
                w = advanceSpacing + symbol.GetAdvance() * textScale;
                i += symbol.GetSequenceLength() - 1;
                prev = 0;
            }
            else
            {
                w = data != null ? MeasureBitmapGlyph(data, ch, prev) : MeasureGlyph(ch, prev);
                if (w == 0f)
                    continue;
                w += advanceSpacing;
                prev = ch;
            }
            if (NearestInt(x + w) > wrapWidth)
            {
                if (x > maxX)
                    maxX = x - advanceSpacing;
                x = w;
                y += lineStep;
            }
            else
            {
                x += w;
            }
        }
        return new Vector2(x > maxX ? x - advanceSpacing : maxX, y + lineStep);
    }

    public static int CountCharsToSkip(string text)
    {
        if (string.IsNullOrEmpty(text) || wrapWidth < 1)
            return 0;
        RequestGlyphs(text);
        int prev = 0;
        int n = text.Length;
        for (int i = 0; i < n; ++i)
        {
            BitmapFontSymbol symbol = symbolsEnabled ? MatchInlineSymbol(text, i, n) : null;
            if (symbol != null)
            {
                advanceList.Add(advanceSpacing + symbol.GetAdvance() * textScale);
                int length = symbol.GetSequenceLength();
                for (int k = 1; k < length; ++k)
                    advanceList.Add(0f);
                i += length - 1;
                prev = 0;
                continue;
            }
            char ch = text[i];
            float w = MeasureGlyph(ch, prev);
            // One entry per character, so that the count below is a count of characters.
            advanceList.Add(w != 0f ? advanceSpacing + w : 0f);
            prev = ch;
        }
        float remaining = wrapWidth;
        int index = advanceList.count;
        while (index > 0 && remaining > 0f)
            remaining -= advanceList.items[--index];
        advanceList.Clear();
        if (remaining < 0f)
            ++index;
        return index;
    }

    public static string GetFittingTail(string text)
    {
        return text.Substring(CountCharsToSkip(text));
    }

    // ---- Printing ----

    public static void AlignLine(BetterList<Vector3> verts, int firstIndex, float lineWidth)
    {
        AlignLineGroups(verts, firstIndex, lineWidth, 4);
    }

    // Justified lines move whole groups of vertices: quads are groups of four, character boxes
    // groups of two (their two corners), boundaries groups of two (the pair of a character),
    // so that hit tests follow the printed glyphs. Each group keeps its width.
    public static void AlignLineGroups(BetterList<Vector3> verts, int firstIndex, float lineWidth, int groupSize)
    {
        float w = boxWidth;
        Vector3[] v = verts.items;
        int count = verts.count;
        switch (lineAlign)
        {
        case LineAlign.Right:
        {
            float pad = w - lineWidth;
            if (pad < 0f)
                return;
            for (int i = firstIndex; i < count; ++i)
                v[i].x += pad;
            return;
        }
        case LineAlign.Center:
        {
            float pad = (w - lineWidth) * 0.5f;
            if (pad < 0f)
                return;
            int diff = NearestInt(w - lineWidth);
            int whole = NearestInt(w);
            if (((diff ^ whole) & 1) != 0)
                pad += 0.5f * textScale;
            for (int i = firstIndex; i < count; ++i)
                v[i].x += pad;
            return;
        }
        case LineAlign.Justified:
        {
            if (lineWidth < w * kJustifyFill || (w - lineWidth) * 0.5f < 1f)
                return;
            int groups = (count - firstIndex) / groupSize;
            if (groups < 1)
                return;
            float step = 1f / (groups - 1);
            float scale = w / lineWidth;
            int last = groupSize - 1;
            for (int k = 1; k < groups; ++k)
            {
                int i = firstIndex + k * groupSize;
                float x0 = v[i].x;
                float x1 = v[i + (groupSize == 4 ? 2 : last)].x;
                float gw = x1 - x0;
                float a0 = x0 * scale, a1 = a0 + gw;
                float b1 = x1 * scale, b0 = b1 - gw;
                float t = k * step;
                float nx0 = Nearest(Mathf.Lerp(a0, b0, t));
                float nx1 = Nearest(Mathf.Lerp(a1, b1, t));
                if (groupSize == 4)
                {
                    v[i].x = v[i + 1].x = nx0;
                    v[i + 2].x = v[i + 3].x = nx1;
                }
                else
                {
                    v[i].x = nx0;
                    v[i + last].x = nx1;
                }
            }
            return;
        }
        default:
            return;
        }
    }

    static void AlignIfNeeded(BetterList<Vector3> verts, int first, float lineWidth, int groupSize)
    {
        if (lineAlign != LineAlign.Left && lineAlign != LineAlign.Auto)
            AlignLineGroups(verts, first, lineWidth, groupSize);
    }

    static void AddQuad(BetterList<Vector3> verts, float x0, float y0, float x1, float y1)
    {
        verts.Add(new Vector3(x0, y0, 0f));
        verts.Add(new Vector3(x0, y1, 0f));
        verts.Add(new Vector3(x1, y1, 0f));
        verts.Add(new Vector3(x1, y0, 0f));
    }

    static void AddSlanted(BetterList<Vector3> verts, float x0, float y0, float x1, float y1, float slant, float dx,
                           float dy)
    {
        verts.Add(new Vector3(x0 + dx - slant, y0 + dy, 0f));
        verts.Add(new Vector3(x0 + dx + slant, y1 + dy, 0f));
        verts.Add(new Vector3(x1 + dx + slant, y1 + dy, 0f));
        verts.Add(new Vector3(x1 + dx - slant, y0 + dy, 0f));
    }

    static void AddColor(BetterList<Color32> cols, Color32 c, int times)
    {
        for (int i = 0; i < times; ++i)
            cols.Add(c);
    }

    static void ToImageUV(ref Vector2 uv, Rect r, float sx, float sy)
    {
        uv.x = r.x + sx * uv.x;
        uv.y = (r.y + r.height) - sy * uv.y;
    }

    // Sets gradientBottomColor and gradientTopColor for a glyph box between y0 and y1.
    static void GradientPair(Color bottom, Color top, float y0, float y1, float sizePD)
    {
        if (sizePD > 0f)
        {
            float tb = (sizePD + y0 / textScale) / sizePD;
            float tt = (sizePD + y1 / textScale) / sizePD;
            gradientBottomColor = Color.Lerp(bottom, top, tb);
            gradientTopColor = Color.Lerp(bottom, top, tt);
        }
        else
        {
            // Without a size there is no box to blend over.
            gradientBottomColor = bottom;
            gradientTopColor = top;
        }
    }

    static void AddGradient(BetterList<Color32> cols, int passes)
    {
        for (int p = 0; p < passes; ++p)
        {
            cols.Add(gradientBottomColor);
            cols.Add(gradientTopColor);
            cols.Add(gradientTopColor);
            cols.Add(gradientBottomColor);
        }
    }

    public static void EmitText(string text, BetterList<Vector3> verts, BetterList<Vector2> uvs,
                                BetterList<Color32> cols)
    {
        if (string.IsNullOrEmpty(text))
            return;
        int lineStart = verts.count;
        RequestGlyphs(text);

        colorStack.Add(Color.white);
        markupAlpha = 1f;
        float x = 0f, y = 0f;
        int prev = 0;
        int scriptMode = 0;
        bool bold = false, italic = false, underline = false, strike = false, ignoreColor = false;

        Color gradBottom = tintColor * gradientLow;
        Color gradTop = tintColor * gradientHigh;
        Color32 current = tintColor;

        Rect r = new Rect();
        float sx = 0f, sy = 0f;
        // The font is resolved once for the whole text: comparing engine objects per glyph
        // would call into the engine each time.
        bool bitmap = uiFont != null;
        BitmapFontData bitmapData = null;
        if (bitmap)
        {
            bitmapData = uiFont.GetFontData();
            r = uiFont.GetTextureRect();
            sx = r.width / uiFont.GetGlyphTextureWidth();
            sy = r.height / uiFont.GetGlyphTextureHeight();
        }
        float sizePD = requestSize * EffectivePixelAdjust();
        float s = textScale;
        int n = text.Length;

        for (int i = 0; i < n; ++i)
        {
            int ch = text[i];
            float startX = x;

            if (ch == '\n')
            {
                if (lineAlign != LineAlign.Left)
                {
                    AlignIfNeeded(verts, lineStart, x - advanceSpacing, 4);
                    lineStart = verts.count;
                }
                x = 0f;
                y += lineStep;
                prev = 0;
                continue;
            }
            if (ch < ' ')
            {
                prev = ch;
                continue;
            }
            if (parseMarkup)
            {
                int after = i;
                if (ParseMarkupFull(text, ref after, colorStack, premultiplyMarkup, ref scriptMode, ref bold,
                                    ref italic, ref underline, ref strike, ref ignoreColor))
                {
                    Color fc;
                    if (ignoreColor)
                    {
                        fc = colorStack.items[colorStack.count - 1];
                        fc.a *= markupAlpha * tintColor.a;
                    }
                    else
                    {
                        fc = tintColor * colorStack.items[colorStack.count - 1];
                        fc.a *= markupAlpha;
                    }
                    current = fc;
                    for (int b = 0, below = colorStack.count - 2; b < below; ++b)
                        fc.a *= colorStack.items[b].a;
                    if (useGradient)
                    {
                        gradBottom = gradientLow * fc;
                        gradTop = gradientHigh * fc;
                    }
                    i = after - 1;
                    continue;
                }
            }

            BitmapFontSymbol symbol = symbolsEnabled ? MatchInlineSymbol(text, i, n) : null;
            if (symbol != null)
            {
                float c0x = x + symbol.GetOffsetX() * s;
                float c1x = c0x + symbol.GetWidth() * s;
                float c1y = -(y + symbol.GetOffsetY() * s);
                float c0y = c1y - symbol.GetHeight() * s;
                if (NearestInt(x + symbol.GetAdvance() * s) > wrapWidth)
                {
                    if (x == 0f)
                    {
                        colorStack.Clear();
                        return;
                    }
                    if (lineAlign != LineAlign.Left && lineStart < verts.count)
                    {
                        AlignIfNeeded(verts, lineStart, x - advanceSpacing, 4);
                        lineStart = verts.count;
                    }
                    c0x -= x;
                    c1x -= x;
                    c0y -= lineStep;
                    c1y -= lineStep;
                    x = 0f;
                    y += lineStep;
                }
                AddQuad(verts, c0x, c0y, c1x, c1y);
                x += advanceSpacing + symbol.GetAdvance() * s;
                i += symbol.GetSequenceLength() - 1;
                prev = 0;
                if (uvs != null)
                {
                    Rect u = symbol.GetUVRect();
                    uvs.Add(new Vector2(u.x, u.y));
                    uvs.Add(new Vector2(u.x, u.y + u.height));
                    uvs.Add(new Vector2(u.x + u.width, u.y + u.height));
                    uvs.Add(new Vector2(u.x + u.width, u.y));
                }
                if (cols != null)
                {
                    if (symbolMode == SymbolMode.Tinted)
                        AddColor(cols, current, 4);
                    else
                        AddColor(cols, new Color32(255, 255, 255, current.a), 4);
                }
                continue;
            }

            GlyphQuad g = bitmap ? FetchBitmapGlyph(bitmapData, ch, prev) : FetchEngineGlyph(ch, prev);
            if (g == null)
                continue;
            prev = ch;
            if (scriptMode != 0)
            {
                g.corner0 *= 0.75f;
                g.corner1 *= 0.75f;
                float shift = scriptMode == 1 ? -s * textSize * 0.4f : s * textSize * 0.05f;
                g.corner0.y += shift;
                g.corner1.y += shift;
            }
            float gx0 = g.corner0.x + x;
            float gy0 = g.corner0.y - y;
            float gx1 = g.corner1.x + x;
            float gy1 = g.corner1.y - y;

            float fitWidth = g.advance;
            if (advanceSpacing < 0f)
                fitWidth += advanceSpacing;
            if (NearestInt(x + fitWidth) > wrapWidth)
            {
                if (x == 0f)
                {
                    colorStack.Clear();
                    return;
                }
                if (lineAlign != LineAlign.Left && lineStart < verts.count)
                {
                    AlignIfNeeded(verts, lineStart, x - advanceSpacing, 4);
                    lineStart = verts.count;
                }
                gx0 -= x;
                gx1 -= x;
                gy0 -= lineStep;
                gy1 -= lineStep;
                x = 0f;
                startX = 0f;
                y += lineStep;
            }

            int read = ch;
            if (IsSpaceChar(ch))
            {
                if (underline)
                    ch = '_';
                else if (strike)
                    ch = '-';
            }
            float advance = advanceSpacing + g.advance;
            x += scriptMode != 0 ? advance * 0.75f : advance;
            if (IsSpaceChar(ch))
                continue;

            int passes = bold ? 4 : 1;
            if (uvs != null)
            {
                Vector2 uv0 = g.uv0, uv1 = g.uv1;
                if (bitmap)
                {
                    ToImageUV(ref uv0, r, sx, sy);
                    ToImageUV(ref uv1, r, sx, sy);
                }
                for (int p = 0; p < passes; ++p)
                {
                    uvs.Add(uv0);
                    if (g.uvsRotated)
                    {
                        uvs.Add(new Vector2(uv1.x, uv0.y));
                        uvs.Add(uv1);
                        uvs.Add(new Vector2(uv0.x, uv1.y));
                    }
                    else
                    {
                        uvs.Add(new Vector2(uv0.x, uv1.y));
                        uvs.Add(uv1);
                        uvs.Add(new Vector2(uv1.x, uv0.y));
                    }
                }
            }
            if (cols != null)
            {
                if (g.channel == 0 || g.channel == 15)
                {
                    if (useGradient)
                    {
                        GradientPair(gradBottom, gradTop, g.corner0.y, g.corner1.y, sizePD);
                        AddGradient(cols, passes);
                    }
                    else
                    {
                        AddColor(cols, current, 4 * passes);
                    }
                }
                else
                {
                    Color col = (Color)current * 0.49f;
                    switch (g.channel)
                    {
                    case 1: col.b += 0.51f; break;
                    case 2: col.g += 0.51f; break;
                    case 4: col.r += 0.51f; break;
                    case 8: col.a += 0.51f; break;
                    }
                    AddColor(cols, col, 4 * passes);
                }
            }
            float slant = 0f;
            if (italic)
                slant = textSize * 0.1f * ((gy1 - gy0) / textSize);
            if (bold)
            {
                for (int p = 0; p < 4; ++p)
                    AddSlanted(verts, gx0, gy0, gx1, gy1, slant, boldOffsets[2 * p], boldOffsets[2 * p + 1]);
            }
            else
            {
                AddSlanted(verts, gx0, gy0, gx1, gy1, slant, 0f, 0f);
            }

            if (underline || strike)
            {
                int line = strike ? '-' : '_';
                GlyphQuad d = bitmap ? FetchBitmapGlyph(bitmapData, line, read) : FetchEngineGlyph(line, read);
                if (d == null)
                    continue;
                if (uvs != null)
                {
                    Vector2 uv0 = d.uv0, uv1 = d.uv1;
                    if (bitmap)
                    {
                        ToImageUV(ref uv0, r, sx, sy);
                        ToImageUV(ref uv1, r, sx, sy);
                    }
                    float cx = (uv0.x + uv1.x) * 0.5f;
                    for (int p = 0; p < passes; ++p)
                    {
                        uvs.Add(new Vector2(cx, uv0.y));
                        uvs.Add(new Vector2(cx, uv1.y));
                        uvs.Add(new Vector2(cx, uv1.y));
                        uvs.Add(new Vector2(cx, uv0.y));
                    }
                }
                float d0y = -y + d.corner0.y;
                float d1y = -y + d.corner1.y;
                if (bold)
                {
                    for (int p = 0; p < 4; ++p)
                        AddSlanted(verts, startX, d0y, x, d1y, 0f, boldOffsets[2 * p], boldOffsets[2 * p + 1]);
                }
                else
                {
                    AddQuad(verts, startX, d0y, x, d1y);
                }
                if (cols != null)
                {
                    if (useGradient)
                    {
                        GradientPair(gradBottom, gradTop, d.corner0.y, d.corner1.y, sizePD);
                        AddGradient(cols, passes);
                    }
                    else
                    {
                        AddColor(cols, current, 4 * passes);
                    }
                }
            }
        }
        if (lineAlign != LineAlign.Left && lineStart < verts.count)
            AlignIfNeeded(verts, lineStart, x - advanceSpacing, 4);
        colorStack.Clear();
    }

    // ---- Character positions, caret, selection and hit tests ----

    // The width of the character at i (a symbol covering its whole sequence), without
    // advanceSpacing; 0 for a character without a glyph. Sets the symbol's length in span.
    static float PositionWidth(string text, int i, int n, int prev, out int span)
    {
        span = 1;
        BitmapFontSymbol symbol = symbolsEnabled ? MatchInlineSymbol(text, i, n) : null;
        if (symbol != null)
        {
            span = symbol.GetSequenceLength();
            return symbol.GetAdvance() * textScale;
        }
        return MeasureGlyph(text[i], prev);
    }

    // With markup on, a tag at i is skipped: i moves to its last character.
    static bool SkipTag(string text, ref int i)
    {
        if (!parseMarkup)
            return false;
        int after = i;
        if (!ParseMarkupSimple(text, ref after))
            return false;
        i = after - 1;
        return true;
    }

    // What one character of a position walk is: a line break, nothing to place (a control
    // character, a skipped tag, a character without a glyph) or a glyph of that width.
    enum PositionStep
    {
        LineBreak,
        Skip,
        Glyph
    }

    // Classifies the character at i for the position walks. A line break and a control
    // character end the kerning pair; a tag moves i to its last character. A glyph's width
    // is without advanceSpacing, and span is its symbol's length (1 for a plain character).
    static PositionStep StepAt(string text, ref int i, int n, ref int prev, out float width, out int span)
    {
        width = 0f;
        span = 1;
        char ch = text[i];
        if (ch == '\n' || ch < ' ')
        {
            prev = 0;
            return ch == '\n' ? PositionStep.LineBreak : PositionStep.Skip;
        }
        if (SkipTag(text, ref i))
            return PositionStep.Skip;
        width = PositionWidth(text, i, n, prev, out span);
        return width == 0f ? PositionStep.Skip : PositionStep.Glyph;
    }

    // Moves past a placed glyph: a symbol's whole sequence, which kerns with nothing.
    static void StepPast(char ch, int span, ref int i, ref int prev)
    {
        if (span > 1)
        {
            i += span - 1;
            prev = 0;
        }
        else
        {
            prev = ch;
        }
    }

    // Ends a line of the boundary and box walks: aligns the vertex pairs it placed and starts
    // the next line after them.
    static void EndPositionLine(BetterList<Vector3> verts, ref int lineStart, float x)
    {
        AlignIfNeeded(verts, lineStart, x - advanceSpacing, 2);
        lineStart = verts.count;
    }

    // The text the position walks measure (an empty one as the placeholder), its glyphs requested.
    static string PositionText(string text)
    {
        if (string.IsNullOrEmpty(text))
            text = kEmptyPlaceholder;
        RequestGlyphs(text);
        return text;
    }

    public static void EmitCharBoundaries(string text, BetterList<Vector3> verts, BetterList<int> indices)
    {
        text = PositionText(text);
        float half = textSize * textScale * 0.5f;
        float x = 0f, y = 0f;
        int prev = 0, lineStart = verts.count, n = text.Length;
        for (int i = 0; i < n; ++i)
        {
            char ch = text[i];
            verts.Add(new Vector3(x, -y - half, 0f));
            indices.Add(i);
            float w;
            int span;
            PositionStep step = StepAt(text, ref i, n, ref prev, out w, out span);
            if (step == PositionStep.LineBreak)
            {
                EndPositionLine(verts, ref lineStart, x);
                x = 0f;
                y += lineStep;
                continue;
            }
            if (step == PositionStep.Skip)
                continue;
            w += advanceSpacing;
            if (NearestInt(x + w) > wrapWidth)
            {
                if (x == 0f)
                    return;
                EndPositionLine(verts, ref lineStart, x);
                x = w;
                y += lineStep;
            }
            else
            {
                x += w;
            }
            verts.Add(new Vector3(x, -y - half, 0f));
            indices.Add(i + 1);
            StepPast(ch, span, ref i, ref prev);
        }
        if (lineStart < verts.count)
            AlignIfNeeded(verts, lineStart, x - advanceSpacing, 2);
    }

    public static void EmitCharBoxes(string text, BetterList<Vector3> verts, BetterList<int> indices)
    {
        text = PositionText(text);
        float h = textSize * textScale;
        float x = 0f, y = 0f;
        int prev = 0, lineStart = verts.count, n = text.Length;
        for (int i = 0; i < n; ++i)
        {
            char ch = text[i];
            float w;
            int span;
            PositionStep step = StepAt(text, ref i, n, ref prev, out w, out span);
            if (step == PositionStep.LineBreak)
            {
                EndPositionLine(verts, ref lineStart, x);
                x = 0f;
                y += lineStep;
                continue;
            }
            if (step == PositionStep.Skip)
                continue;
            w += advanceSpacing;
            if (NearestInt(x + w) > wrapWidth)
            {
                if (x == 0f)
                    return;
                if (lineStart < verts.count)
                    EndPositionLine(verts, ref lineStart, x);
                x = 0f;
                y += lineStep;
                prev = 0;
                --i;
                continue;
            }
            indices.Add(i);
            verts.Add(new Vector3(x, -y - h, 0f));
            verts.Add(new Vector3(x + w, -y, 0f));
            x += w;
            StepPast(ch, span, ref i, ref prev);
        }
        if (lineStart < verts.count)
            AlignIfNeeded(verts, lineStart, x - advanceSpacing, 2);
    }

    public static void EmitCaretAndHighlight(string text, int start, int end, BetterList<Vector3> caret,
                                             BetterList<Vector3> highlight)
    {
        text = PositionText(text);
        int caretPos = end;
        if (start > end)
        {
            int swap = start;
            start = end;
            end = swap;
        }
        float h = textSize * textScale;
        float x = 0f, y = 0f;
        int prev = 0, n = text.Length;
        int caretStart = caret != null ? caret.count : 0;
        int highlightStart = highlight != null ? highlight.count : 0;
        bool highlighting = false, caretPlaced = false;
        Vector2 last0 = Vector2.zero, last1 = Vector2.zero;
        BetterList<Vector3> caretList = caret;

        for (int i = 0; i < n; ++i)
        {
            char ch = text[i];
            if (caretList != null && !caretPlaced && caretPos <= i)
            {
                AddQuad(caretList, x - 1f, -y - h, x + 1f, -y);
                caretPlaced = true;
            }
            float w;
            int span;
            PositionStep step = StepAt(text, ref i, n, ref prev, out w, out span);
            if (step == PositionStep.LineBreak)
            {
                CloseLine(text, i, start, end, x, ref caretList, caretStart, caretPlaced, highlight,
                          ref highlightStart, ref highlighting, last0, last1, y, h);
                x = 0f;
                y += lineStep;
                continue;
            }
            if (step == PositionStep.Skip)
                continue;
            float v0x = x, v1x = x + w, v0y = -y - h, v1y = -y;
            if (NearestInt(x + w + advanceSpacing) > wrapWidth)
            {
                if (x == 0f)
                    return;
                CloseLine(text, i, start, end, x, ref caretList, caretStart, caretPlaced, highlight,
                          ref highlightStart, ref highlighting, last0, last1, y, h);
                v0x -= x;
                v1x -= x;
                v0y -= lineStep;
                v1y -= lineStep;
                x = 0f;
                y += lineStep;
            }
            x += w + advanceSpacing;
            if (highlight != null)
            {
                if (i < start || i >= end)
                {
                    if (highlighting)
                    {
                        highlight.Add(new Vector3(last1.x, last1.y, 0f));
                        highlight.Add(new Vector3(last0.x, last0.y, 0f));
                        highlighting = false;
                    }
                }
                else if (!highlighting)
                {
                    highlight.Add(new Vector3(v0x, v0y, 0f));
                    highlight.Add(new Vector3(v0x, v1y, 0f));
                    highlighting = true;
                }
            }
            last0 = new Vector2(v1x, v0y);
            last1 = new Vector2(v1x, v1y);
            StepPast(ch, span, ref i, ref prev);
        }
        if (caretList != null)
        {
            if (!caretPlaced)
                AddQuad(caretList, x - 1f, -y - h, x + 1f, -y);
            AlignIfNeeded(caretList, caretStart, x - advanceSpacing, 4);
        }
        if (highlight != null)
        {
            if (highlighting)
            {
                highlight.Add(new Vector3(last1.x, last1.y, 0f));
                highlight.Add(new Vector3(last0.x, last0.y, 0f));
            }
            else if (start < n && end == n)
            {
                AddQuad(highlight, x, -y - h, x + 2f, -y);
            }
            AlignIfNeeded(highlight, highlightStart, x - advanceSpacing, 4);
        }
    }

    // Ends a line of EmitCaretAndHighlight: aligns the placed caret and stops adding to its
    // list, closes the open selection run (or marks a selected line end) and aligns it.
    static void CloseLine(string text, int i, int start, int end, float x, ref BetterList<Vector3> caretList,
                          int caretStart, bool caretPlaced, BetterList<Vector3> highlight, ref int highlightStart,
                          ref bool highlighting, Vector2 last0, Vector2 last1, float y, float h)
    {
        if (caretList != null && caretPlaced)
        {
            AlignIfNeeded(caretList, caretStart, x - advanceSpacing, 4);
            caretList = null;
        }
        if (highlight == null)
            return;
        if (highlighting)
        {
            highlight.Add(new Vector3(last1.x, last1.y, 0f));
            highlight.Add(new Vector3(last0.x, last0.y, 0f));
            highlighting = false;
        }
        else if (start <= i && i < end)
        {
            AddQuad(highlight, x, -y - h, x + 2f, -y);
        }
        if (highlight.count > highlightStart)
            AlignIfNeeded(highlight, highlightStart, x - advanceSpacing, 4);
        highlightStart = highlight.count;
    }

    // Outside every box the answer is 0, which callers rely on.
    public static int GetExactCharIndex(BetterList<Vector3> verts, BetterList<int> indices, Vector2 point)
    {
        for (int k = 0; k < indices.count; ++k)
        {
            Vector3 a = verts.items[2 * k];
            Vector3 b = verts.items[2 * k + 1];
            if (a.x <= point.x && point.x <= b.x && a.y <= point.y && point.y <= b.y)
                return indices.items[k];
        }
        return 0;
    }

    // The nearest line first, then the nearest boundary on it; the earlier vertex among equals.
    // Empty lists answer 0.
    public static int GetNearestCharIndex(BetterList<Vector3> verts, BetterList<int> indices, Vector2 point)
    {
        if (verts.count == 0 || indices.count == 0)
            return 0;
        float bestY = float.MaxValue, bestX = float.MaxValue;
        int best = 0;
        for (int k = 0; k < verts.count; ++k)
        {
            Vector3 v = verts.items[k];
            float dy = Mathf.Abs(point.y - v.y);
            if (dy > bestY)
                continue;
            float dx = Mathf.Abs(point.x - v.x);
            if (dy < bestY)
            {
                best = k;
                bestY = dy;
                bestX = dx;
            }
            else if (dx < bestX)
            {
                best = k;
                bestX = dx;
            }
        }
        return indices.items[best];
    }
}
