using VexelEngine;

// The text layout's printing: glyph quads with alignment, justification, gradient, bold,
// italic and scripts.
public static partial class UIText
{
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
}
