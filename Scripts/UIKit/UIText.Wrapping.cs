using System.Text;
using VexelEngine;

// The text layout's wrapping and measuring: lines broken at spaces within the wrap box, the
// line limit, and the size of a text under the current settings.
public static partial class UIText
{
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

    // The lines the wrap box holds: its height over the line step, within the line limit.
    static int MaxWrapLines()
    {
        float height = lineLimit > 0 ? Mathf.Min(wrapHeight, lineStep * lineLimit) : wrapHeight;
        int maxLines = lineLimit > 0 ? lineLimit : 1000000;
        return Mathf.FloorToInt(Mathf.Min(maxLines, height / lineStep) + 0.01f);
    }

    // The advance of the inline symbol or glyph at offset, advanceSpacing included; false for
    // a character without a glyph.
    static bool WrapAdvance(string text, int offset, int n, int prev, out BitmapFontSymbol symbol,
                            out float glyphWidth)
    {
        symbol = symbolsEnabled ? MatchInlineSymbol(text, offset, n) : null;
        if (symbol != null)
        {
            glyphWidth = advanceSpacing + symbol.GetAdvance() * textScale;
            return true;
        }
        float w = MeasureGlyph(text[offset], prev);
        glyphWidth = advanceSpacing + w;
        return w != 0f;
    }

    // The text from start through the line break at offset.
    static void AppendThroughBreak(StringBuilder s, string text, int start, int offset)
    {
        if (start < offset)
            s.Append(text, start, offset - start + 1);
        else
            s.Append(text[offset]);
    }

    public static bool WrapTextEx(string text, out string finalText, bool keepCharCount)
    {
        int maxLines = wrapWidth < 1 || wrapHeight < 1 || lineStep < 1f ? 0 : MaxWrapLines();
        if (maxLines == 0)
        {
            finalText = "";
            return false;
        }
        text = string.IsNullOrEmpty(text) ? kEmptyPlaceholder : text;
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
                AppendThroughBreak(s, text, start, offset);
                lineIsEmpty = true;
                ++lineCount;
                start = offset + 1;
                prev = 0;
                continue;
            }
            if (SkipTag(text, ref offset))
                continue;
            BitmapFontSymbol symbol;
            float glyphWidth;
            if (!WrapAdvance(text, offset, n, prev, out symbol, out glyphWidth))
                continue;
            remaining -= glyphWidth;

            if (IsSpaceChar(ch) && !eastern && start < offset)
            {
                bool dropSpace = lineCount == maxLines && remaining <= 0f && offset < n;
                s.Append(text, start, dropSpace ? offset - start : offset - start + 1);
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
                    start = space ? offset + 1 : offset;
                    remaining = space ? wrapWidth : wrapWidth - glyphWidth;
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
}
