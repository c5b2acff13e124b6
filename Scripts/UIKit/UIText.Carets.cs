using VexelEngine;

// The text layout's character positions: the boundary, box, caret and selection printers and
// the hit tests that find a character under a point.
public static partial class UIText
{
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
