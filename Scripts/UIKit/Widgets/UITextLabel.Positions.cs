using VexelEngine;

// The text widget's position queries: characters, words and links under a point, caret moves
// by key, the caret and selection meshes, and wrapping into the widget's box.
public partial class UITextLabel
{
    // ---- Position queries ----

    public int GetCharIndexAtLocal(Vector2 local, bool exact)
    {
        if (!HasFont())
            return 0;
        string shown = GetProcessedText();
        if (string.IsNullOrEmpty(shown))
            return 0;
        PushLayoutSettings();
        if (exact)
            UIText.EmitCharBoxes(shown, s_Positions, s_Indices);
        else
            UIText.EmitCharBoundaries(shown, s_Positions, s_Indices);
        int index = 0;
        if (s_Positions.count != 0)
        {
            AlignVertices(s_Positions, 0);
            index = exact ? UIText.GetExactCharIndex(s_Positions, s_Indices, local)
                          : UIText.GetNearestCharIndex(s_Positions, s_Indices, local);
        }
        ReleaseLayoutFonts();
        s_Positions.Clear();
        s_Indices.Clear();
        return index;
    }

    public int GetCharIndexAtLocal(Vector2 local)
    {
        return GetCharIndexAtLocal(local, false);
    }

    public int GetCharIndexAtWorld(Vector3 world, bool exact)
    {
        Vector3 local = GetCachedTransform().InverseTransformPoint(world);
        return GetCharIndexAtLocal(new Vector2(local.x, local.y), exact);
    }

    public int GetCharIndexAtWorld(Vector3 world)
    {
        return GetCharIndexAtWorld(world, false);
    }

    public string GetWordAtIndex(int index)
    {
        string shown = processedText;
        if (shown == null || index < 0 || index >= shown.Length)
            return null;
        int start = Mathf.Max(shown.LastIndexOf(' ', index), shown.LastIndexOf('\n', index)) + 1;
        int end = shown.IndexOfAny(UIKitTexts.WordEndCharacters.ToCharArray(), index);
        if (end == -1)
            end = shown.Length;
        if (start >= end)
            return null;
        return UIText.StripMarkup(shown.Substring(start, end - start));
    }

    public string GetWordAtLocal(Vector2 local)
    {
        return GetWordAtIndex(GetCharIndexAtLocal(local, true));
    }

    public string GetWordAtWorld(Vector3 world)
    {
        return GetWordAtIndex(GetCharIndexAtWorld(world, true));
    }

    public string GetLinkAtIndex(int index)
    {
        string shown = processedText;
        if (shown == null || index < 0 || index >= shown.Length - 6)
            return null;
        string opening = UIKitTexts.LinkOpening;
        int start = string.CompareOrdinal(shown, index, opening, 0, opening.Length) == 0
                        ? index
                        : shown.LastIndexOf(opening, index, System.StringComparison.Ordinal);
        if (start == -1)
            return null;
        int close = shown.IndexOf(UIKitTexts.LinkTagClose, start + opening.Length, System.StringComparison.Ordinal);
        if (close == -1)
            return null;
        int end = shown.IndexOf(UIKitTexts.LinkEnd, close, System.StringComparison.Ordinal);
        if (end == -1 || end >= index)
            return shown.Substring(start + opening.Length, close - start - opening.Length);
        return null;
    }

    public string GetLinkAtLocal(Vector2 local)
    {
        return GetLinkAtIndex(GetCharIndexAtLocal(local, true));
    }

    public string GetLinkAtWorld(Vector3 world)
    {
        return GetLinkAtIndex(GetCharIndexAtWorld(world, true));
    }

    public int MoveCharIndexByKey(int index, int key)
    {
        if (!HasFont())
            return index;
        string shown = GetProcessedText();
        if (string.IsNullOrEmpty(shown))
            return 0;
        int length = shown.Length;
        PushLayoutSettings();
        UIText.EmitCharBoundaries(shown, s_Positions, s_Indices);
        int result = -1;
        if (s_Positions.count != 0)
        {
            AlignVertices(s_Positions, 0);
            for (int i = 0; i < s_Indices.count; ++i)
            {
                if (s_Indices.items[i] != index)
                    continue;
                Vector3 p = s_Positions.items[i];
                float step = GetEffectiveFontSize() + spacingY;
                if (key == KeyUpArrow)
                    p.y += step;
                else if (key == KeyDownArrow)
                    p.y -= step;
                else if (key == KeyHome)
                    p.x -= 1000f;
                else if (key == KeyEnd)
                    p.x += 1000f;
                int nearest = UIText.GetNearestCharIndex(s_Positions, s_Indices, new Vector2(p.x, p.y));
                if (nearest != index)
                    result = nearest;
                break;
            }
        }
        ReleaseLayoutFonts();
        s_Positions.Clear();
        s_Indices.Clear();
        if (result != -1)
            return result;
        if (key == KeyUpArrow || key == KeyHome)
            return 0;
        if (key == KeyDownArrow || key == KeyEnd)
            return length;
        return index;
    }

    public void FillCaretAndSelection(int start, int end, UIMeshBuffers caret, UIMeshBuffers highlight,
                                      Color caretColor, Color highlightColor)
    {
        if (caret != null)
            caret.Clear();
        if (highlight != null)
            highlight.Clear();
        if (!HasFont() || caret == null)
            return;
        PushLayoutSettings();
        string shown = GetProcessedText();
        int caretStart = caret.vertices.count;
        float alpha = GetFinalAlpha(Time.frameCount);
        if (highlight != null && start != end)
        {
            int highlightStart = highlight.vertices.count;
            UIText.EmitCaretAndHighlight(shown, start, end, caret.vertices, highlight.vertices);
            AlignVertices(highlight.vertices, highlightStart);
            Color32 hc = new Color(highlightColor.r, highlightColor.g, highlightColor.b, highlightColor.a * alpha);
            for (int i = highlightStart; i < highlight.vertices.count; ++i)
            {
                highlight.uvs.Add(new Vector2(0.5f, 0.5f));
                highlight.colours.Add(hc);
            }
        }
        else
        {
            UIText.EmitCaretAndHighlight(shown, start, start, caret.vertices, null);
        }
        AlignVertices(caret.vertices, caretStart);
        Color32 cc = new Color(caretColor.r, caretColor.g, caretColor.b, caretColor.a * alpha);
        for (int i = caretStart; i < caret.vertices.count; ++i)
        {
            caret.uvs.Add(new Vector2(0.5f, 0.5f));
            caret.colours.Add(cc);
        }
        ReleaseLayoutFonts();
    }

    public bool WrapInto(string value, out string wrapped, int maxHeight = kUnbounded)
    {
        PushLayoutSettings();
        UIText.boxHeight = maxHeight;
        UIText.wrapHeight = maxHeight;
        bool fits = UIText.WrapText(value, out wrapped);
        ReleaseLayoutFonts();
        return fits;
    }

    public int GetFitStartIndex(string value)
    {
        PushLayoutSettings();
        UIText.parseMarkup = false;
        UIText.symbolMode = UIText.SymbolMode.Off;
        int index = UIText.CountCharsToSkip(value);
        ReleaseLayoutFonts();
        return index;
    }
}
