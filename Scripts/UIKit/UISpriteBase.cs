using System;
using VexelEngine;

// The base of the sprite widgets: turns the drawing area and two texture rectangles (the whole
// sprite and the sprite without its border) into stretched, nine-slice, tiled, filled or
// per-side quads. A subclass supplies the rectangles, border, pixel size, texture and material.
//
// Texture coordinates grow to the right and upward. Every quad is bottom-left, top-left,
// top-right, bottom-right, with z 0, four uvs in the same order and one colour.
public abstract class UISpriteBase : UIWidget
{
    // A batch draws at most this many vertices (16-bit indices); tiled regions stop before
    // a widget passes it.
    public const int MaxWidgetVertices = 64999;

    public SpriteDrawMode drawMode = SpriteDrawMode.Stretched;
    public SpriteFillDirection fillDirection = SpriteFillDirection.FullSweep;
    public float fillAmount = 1f;
    public bool invertFill;
    public SpriteMirror mirror = SpriteMirror.NoMirror;
    // Written by every FillGeometry call and read only by the fill routines of that call.
    public Rect innerUV;
    public Rect outerUV;
    public SpriteRegionMode centreMode = SpriteRegionMode.RegionStretched;
    public SpriteRegionMode leftMode = SpriteRegionMode.RegionStretched;
    public SpriteRegionMode rightMode = SpriteRegionMode.RegionStretched;
    public SpriteRegionMode bottomMode = SpriteRegionMode.RegionStretched;
    public SpriteRegionMode topMode = SpriteRegionMode.RegionStretched;

    // The corner positions and uvs of the current fill, shared by every sprite (main thread
    // only): rewritten in place so that a fill allocates nothing.
    static readonly Vector2[] s_Positions = new Vector2[4];
    static readonly Vector2[] s_Uvs = new Vector2[4];

    // Set when a tiled fill reached the vertex limit: the rest of that fill appends nothing.
    bool m_TilesStopped;

    // ---- Settings ----

    // Local units per source pixel.
    public virtual float GetPixelSize()
    {
        return 1f;
    }

    // Whether the material expects colours multiplied by their alpha.
    public virtual bool GetPremultipliedAlpha()
    {
        return false;
    }

    public virtual void SetDrawMode(SpriteDrawMode value)
    {
        if (drawMode == value)
            return;
        drawMode = value;
        MarkChanged();
    }

    public virtual SpriteDrawMode GetDrawMode()
    {
        return drawMode;
    }

    public SpriteFillDirection GetFillDirection()
    {
        return fillDirection;
    }

    public float GetFillAmount()
    {
        return fillAmount;
    }

    public bool GetInvertFill()
    {
        return invertFill;
    }

    public SpriteMirror GetMirror()
    {
        return mirror;
    }

    // The fill settings only mark the rect changed: the next geometry update rebuilds it.
    public void SetFillDirection(SpriteFillDirection value)
    {
        if (fillDirection == value)
            return;
        fillDirection = value;
        m_Changed = true;
    }

    public void SetFillAmount(float value)
    {
        value = Mathf.Clamp01(value);
        if (fillAmount == value)
            return;
        fillAmount = value;
        m_Changed = true;
    }

    public void SetInvertFill(bool value)
    {
        if (invertFill == value)
            return;
        invertFill = value;
        m_Changed = true;
    }

    public void SetMirror(SpriteMirror value)
    {
        if (mirror == value)
            return;
        mirror = value;
        MarkChanged();
    }

    public bool HasBorder()
    {
        Vector4 border = GetBorder();
        return border.x != 0f || border.y != 0f || border.z != 0f || border.w != 0f;
    }

    // A bordered mode is at least as wide as both borders, rounded to an even number.
    public override int GetMinWidth()
    {
        Vector4 border = GetBorder();
        return MinimumAcross(border.x, border.z);
    }

    public override int GetMinHeight()
    {
        Vector4 border = GetBorder();
        return MinimumAcross(border.y, border.w);
    }

    int MinimumAcross(float first, float second)
    {
        SpriteDrawMode mode = GetDrawMode();
        if (mode != SpriteDrawMode.NineSlice && mode != SpriteDrawMode.PerSide)
            return 2;
        float pixelSize = GetPixelSize();
        int size = (int)Math.Round(first * pixelSize + second * pixelSize, MidpointRounding.ToEven);
        if ((size & 1) == 1)
            ++size;
        return Math.Max(2, size);
    }

    // The rectangle (x0, y0, x1, y1) cut to the widget's draw area, where a partial area never
    // cuts into the border widths fw and fh.
    protected Vector4 ApplyDrawArea(float x0, float y0, float x1, float y1, float fw, float fh)
    {
        Vector4 d = drawArea;
        return new Vector4(Mathf.Lerp(x0, x1 - fw, d.x), Mathf.Lerp(y0, y1 - fh, d.y), Mathf.Lerp(x0 + fw, x1, d.z),
                           Mathf.Lerp(y0 + fh, y1, d.w));
    }

    // Insets (x0, y0, x1, y1) by the paddings (left, bottom, right, top) of a source of size
    // w x h pixels: scaled to the widget in the stretched and filled modes, where an odd size
    // adds a pixel on the right or top; in source pixels otherwise; mirrored with the sprite.
    protected void InsetByPadding(ref float x0, ref float y0, ref float x1, ref float y1, int w, int h, float pl,
                                  float pb, float pr, float pt)
    {
        float px = 1f, py = 1f;
        SpriteDrawMode mode = GetDrawMode();
        if (w > 0 && h > 0 && (mode == SpriteDrawMode.Stretched || mode == SpriteDrawMode.Filled))
        {
            if ((w & 1) != 0)
                pr += 1f;
            if ((h & 1) != 0)
                pt += 1f;
            px = (1f / w) * width;
            py = (1f / h) * height;
        }
        if (mirror == SpriteMirror.MirrorX || mirror == SpriteMirror.MirrorXY)
        {
            x0 += pr * px;
            x1 -= pl * px;
        }
        else
        {
            x0 += pl * px;
            x1 -= pr * px;
        }
        if (mirror == SpriteMirror.MirrorY || mirror == SpriteMirror.MirrorXY)
        {
            y0 += pt * py;
            y1 -= pb * py;
        }
        else
        {
            y0 += pb * py;
            y1 -= pt * py;
        }
    }

    // The draw area that keeps a source aspect inside the widget, with bars on two sides.
    protected void FitDrawAreaToAspect(float sourceAspect)
    {
        float widgetAspect = (float)width / height;
        if (sourceAspect < widgetAspect)
        {
            float k = (width - height * sourceAspect) / width * 0.5f;
            SetDrawArea(new Vector4(k, 0f, 1f - k, 1f));
        }
        else
        {
            float k = (height - width / sourceAspect) / height * 0.5f;
            SetDrawArea(new Vector4(0f, k, 1f, 1f - k));
        }
    }

    // The outer rectangle as (ua, va, ub, vb), mirrored.
    public Vector4 GetDrawingUVs()
    {
        Rect o = outerUV;
        switch (mirror)
        {
        case SpriteMirror.MirrorX: return new Vector4(o.xMax, o.y, o.x, o.yMax);
        case SpriteMirror.MirrorY: return new Vector4(o.x, o.yMax, o.xMax, o.y);
        case SpriteMirror.MirrorXY: return new Vector4(o.xMax, o.yMax, o.x, o.y);
        default: return new Vector4(o.x, o.y, o.xMax, o.yMax);
        }
    }

    // The colour of every vertex: the widget colour under the final alpha, premultiplied when
    // the material asks, and brought to linear space when rendering is linear.
    public Color32 GetDrawingColor()
    {
        Color c = color;
        c.a = m_FinalAlpha;
        if (GetPremultipliedAlpha())
            c = UITools.PremultiplyColor(c);
        if (QualitySettings.activeColorSpace == ColorSpace.Linear)
        {
            c.r = Mathf.Pow(c.r, 2.2f);
            c.g = Mathf.Pow(c.g, 2.2f);
            c.b = Mathf.Pow(c.b, 2.2f);
        }
        return new Color32(ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    }

    static byte ToByte(float channel)
    {
        // NaN clamps to 0 as well: the comparison below fails for it.
        return channel > 0f ? (byte)(Mathf.Min(channel, 1f) * 255f) : (byte)0;
    }

    // ---- Geometry ----

    // Stores both rectangles (texture coordinates), then appends the draw mode's quads.
    public void FillGeometry(BetterList<Vector3> vertices, BetterList<Vector2> uvs, BetterList<Color32> colours,
                             Rect outer, Rect inner)
    {
        outerUV = outer;
        innerUV = inner;
        m_TilesStopped = false;
        switch (GetDrawMode())
        {
        case SpriteDrawMode.Stretched: FillStretched(vertices, uvs, colours); break;
        case SpriteDrawMode.NineSlice: FillNineSlice(vertices, uvs, colours); break;
        case SpriteDrawMode.Tiled: FillTiled(vertices, uvs, colours); break;
        case SpriteDrawMode.Filled: FillPartial(vertices, uvs, colours); break;
        case SpriteDrawMode.PerSide: FillPerSide(vertices, uvs, colours); break;
        }
    }

    void FillStretched(BetterList<Vector3> vertices, BetterList<Vector2> uvs, BetterList<Color32> colours)
    {
        Vector4 v = GetDrawingArea();
        Vector4 u = GetDrawingUVs();
        AddQuad(vertices, uvs, colours, v.x, v.z, v.y, v.w, u.x, u.z, u.y, u.w, GetDrawingColor());
    }

    Vector4 ScaledBorder()
    {
        return GetBorder() * GetPixelSize();
    }

    static bool IsZero(Vector4 border)
    {
        return border.x == 0f && border.y == 0f && border.z == 0f && border.w == 0f;
    }

    // The 4 x 4 grid of corner positions and uvs; mirroring swaps which border sits on which side.
    void BuildCornerGrid(Vector4 border)
    {
        Vector4 v = GetDrawingArea();
        Rect o = outerUV;
        Rect i = innerUV;
        Vector2[] p = s_Positions;
        Vector2[] t = s_Uvs;
        p[0] = new Vector2(v.x, v.y);
        p[3] = new Vector2(v.z, v.w);
        if (mirror == SpriteMirror.MirrorX || mirror == SpriteMirror.MirrorXY)
        {
            p[1].x = p[0].x + border.z;
            p[2].x = p[3].x - border.x;
            t[0].x = o.xMax;
            t[1].x = i.xMax;
            t[2].x = i.x;
            t[3].x = o.x;
        }
        else
        {
            p[1].x = p[0].x + border.x;
            p[2].x = p[3].x - border.z;
            t[0].x = o.x;
            t[1].x = i.x;
            t[2].x = i.xMax;
            t[3].x = o.xMax;
        }
        if (mirror == SpriteMirror.MirrorY || mirror == SpriteMirror.MirrorXY)
        {
            p[1].y = p[0].y + border.w;
            p[2].y = p[3].y - border.y;
            t[0].y = o.yMax;
            t[1].y = i.yMax;
            t[2].y = i.y;
            t[3].y = o.y;
        }
        else
        {
            p[1].y = p[0].y + border.y;
            p[2].y = p[3].y - border.w;
            t[0].y = o.y;
            t[1].y = i.y;
            t[2].y = i.yMax;
            t[3].y = o.yMax;
        }
    }

    void AddCell(BetterList<Vector3> vertices, BetterList<Vector2> uvs, BetterList<Color32> colours, int x, int y,
                 Color32 c)
    {
        Vector2[] p = s_Positions;
        Vector2[] t = s_Uvs;
        AddQuad(vertices, uvs, colours, p[x].x, p[x + 1].x, p[y].y, p[y + 1].y, t[x].x, t[x + 1].x, t[y].y,
                t[y + 1].y, c);
    }

    void FillNineSlice(BetterList<Vector3> vertices, BetterList<Vector2> uvs, BetterList<Color32> colours)
    {
        Vector4 border = ScaledBorder();
        if (IsZero(border))
        {
            FillStretched(vertices, uvs, colours);
            return;
        }
        Color32 c = GetDrawingColor();
        BuildCornerGrid(border);
        for (int x = 0; x < 3; ++x)
        {
            for (int y = 0; y < 3; ++y)
            {
                if (x == 1 && y == 1 && centreMode == SpriteRegionMode.RegionHidden)
                    continue;
                AddCell(vertices, uvs, colours, x, y, c);
            }
        }
    }

    // The inner rectangle in local units, or zero without a main texture.
    Vector2 TileSize(Texture texture)
    {
        float pixelSize = GetPixelSize();
        return new Vector2(innerUV.width * texture.width * pixelSize, innerUV.height * texture.height * pixelSize);
    }

    void FillTiled(BetterList<Vector3> vertices, BetterList<Vector2> uvs, BetterList<Color32> colours)
    {
        Texture texture = GetMainTexture();
        if (texture == null)
            return;
        Vector2 size = TileSize(texture);
        if (size.x < 2f || size.y < 2f)
            return;
        Rect i = innerUV;
        bool flipX = mirror == SpriteMirror.MirrorX || mirror == SpriteMirror.MirrorXY;
        bool flipY = mirror == SpriteMirror.MirrorY || mirror == SpriteMirror.MirrorXY;
        Vector4 v = GetDrawingArea();
        AddTiles(vertices, uvs, colours, v.x, v.z, v.y, v.w, flipX ? i.xMax : i.x, flipX ? i.x : i.xMax,
                 flipY ? i.yMax : i.y, flipY ? i.y : i.yMax, size.x, size.y, GetDrawingColor());
    }

    void FillPerSide(BetterList<Vector3> vertices, BetterList<Vector2> uvs, BetterList<Color32> colours)
    {
        Texture texture = GetMainTexture();
        if (texture == null)
            return;
        Vector4 border = ScaledBorder();
        if (IsZero(border))
        {
            FillStretched(vertices, uvs, colours);
            return;
        }
        Color32 c = GetDrawingColor();
        Vector2 size = TileSize(texture);
        size.x = Mathf.Max(size.x, 1f);
        size.y = Mathf.Max(size.y, 1f);
        BuildCornerGrid(border);
        Vector2[] p = s_Positions;
        Vector2[] t = s_Uvs;
        for (int x = 0; x < 3; ++x)
        {
            for (int y = 0; y < 3; ++y)
            {
                if (m_TilesStopped)
                    return;
                SpriteRegionMode mode;
                bool alongX = false;
                bool alongY = false;
                if (x == 1 && y == 1)
                {
                    mode = centreMode;
                    alongX = alongY = true;
                }
                else if (x == 1)
                {
                    mode = y == 0 ? bottomMode : topMode;
                    alongX = true;
                }
                else if (y == 1)
                {
                    mode = x == 0 ? leftMode : rightMode;
                    alongY = true;
                }
                else
                {
                    mode = SpriteRegionMode.RegionStretched;
                }
                if (mode == SpriteRegionMode.RegionHidden)
                    continue;
                if (mode != SpriteRegionMode.RegionTiled)
                {
                    AddCell(vertices, uvs, colours, x, y, c);
                    continue;
                }
                // A direction that is not tiled spans the whole cell in one step.
                float stepX = alongX ? size.x : p[x + 1].x - p[x].x;
                float stepY = alongY ? size.y : p[y + 1].y - p[y].y;
                AddTiles(vertices, uvs, colours, p[x].x, p[x + 1].x, p[y].y, p[y + 1].y, t[x].x, t[x + 1].x,
                         t[y].y, t[y + 1].y, stepX, stepY, c);
            }
        }
    }

    // Rows bottom to top, tiles left to right; the last tile of a row and the last row are cut,
    // their uvs cut in proportion.
    void AddTiles(BetterList<Vector3> vertices, BetterList<Vector2> uvs, BetterList<Color32> colours, float x0,
                  float x1, float y0, float y1, float ua, float ub, float va, float vb, float stepX, float stepY,
                  Color32 c)
    {
        if (!(stepX > 0f) || !(stepY > 0f))
            return;
        for (float y = y0; y < y1 && !m_TilesStopped; y += stepY)
        {
            float top = y + stepY;
            float tileVb = vb;
            if (top > y1)
            {
                tileVb = Lerp(va, vb, (y1 - y) / stepY);
                top = y1;
            }
            for (float x = x0; x < x1; x += stepX)
            {
                if (vertices.count + 4 > MaxWidgetVertices)
                {
                    m_TilesStopped = true;
                    Debug.LogError(UIKitTexts.SpriteTilesStopped + UITools.GetObjectPath(GetCachedGameObject()));
                    return;
                }
                float right = x + stepX;
                float tileUb = ub;
                if (right > x1)
                {
                    tileUb = Lerp(ua, ub, (x1 - x) / stepX);
                    right = x1;
                }
                AddQuad(vertices, uvs, colours, x, right, y, top, ua, tileUb, va, tileVb, c);
            }
        }
    }

    protected static void AddQuad(BetterList<Vector3> vertices, BetterList<Vector2> uvs, BetterList<Color32> colours,
                                  float x0, float x1, float y0, float y1, float ua, float ub, float va, float vb,
                                  Color32 c)
    {
        vertices.Add(new Vector3(x0, y0, 0f));
        vertices.Add(new Vector3(x0, y1, 0f));
        vertices.Add(new Vector3(x1, y1, 0f));
        vertices.Add(new Vector3(x1, y0, 0f));
        uvs.Add(new Vector2(ua, va));
        uvs.Add(new Vector2(ua, vb));
        uvs.Add(new Vector2(ub, vb));
        uvs.Add(new Vector2(ub, va));
        colours.Add(c);
        colours.Add(c);
        colours.Add(c);
        colours.Add(c);
    }

    static float Lerp(float a, float b, float s)
    {
        return a + (b - a) * Mathf.Clamp01(s);
    }

    // ---- Filled: bars and sweeps ----

    void FillPartial(BetterList<Vector3> vertices, BetterList<Vector2> uvs, BetterList<Color32> colours)
    {
        float f = fillAmount;
        if (f < 0.001f)
            return;
        Vector4 v = GetDrawingArea();
        Vector4 u = GetDrawingUVs();
        Color32 c = GetDrawingColor();
        if (fillDirection == SpriteFillDirection.HorizontalBar)
        {
            float d = (u.z - u.x) * f;
            if (invertFill)
            {
                v.x = v.z - (v.z - v.x) * f;
                u.x = u.z - d;
            }
            else
            {
                v.z = v.x + (v.z - v.x) * f;
                u.z = u.x + d;
            }
        }
        else if (fillDirection == SpriteFillDirection.VerticalBar)
        {
            float d = (u.w - u.y) * f;
            if (invertFill)
            {
                v.y = v.w - (v.w - v.y) * f;
                u.y = u.w - d;
            }
            else
            {
                v.w = v.y + (v.w - v.y) * f;
                u.w = u.y + d;
            }
        }
        Vector2[] p = s_Positions;
        Vector2[] t = s_Uvs;
        SetCorners(p, v, 0f, 1f, 0f, 1f);
        SetCorners(t, u, 0f, 1f, 0f, 1f);
        if (f < 1f)
        {
            if (fillDirection == SpriteFillDirection.QuarterSweep)
            {
                if (ClipQuadBySweep(p, t, f, invertFill, 0))
                    Emit(vertices, uvs, colours, c);
                return;
            }
            if (fillDirection == SpriteFillDirection.HalfSweep)
            {
                for (int side = 0; side < 2; ++side)
                {
                    float fx0 = side == 0 ? 0f : 0.5f;
                    SetCorners(p, v, fx0, fx0 + 0.5f, 0f, 1f);
                    SetCorners(t, u, fx0, fx0 + 0.5f, 0f, 1f);
                    float s = invertFill ? 2f * f - (1 - side) : 2f * f - side;
                    if (ClipQuadBySweep(p, t, Mathf.Clamp01(s), !invertFill, UIMath.WrapIndex(side + 3, 4)))
                        Emit(vertices, uvs, colours, c);
                }
                return;
            }
            if (fillDirection == SpriteFillDirection.FullSweep)
            {
                for (int q = 0; q < 4; ++q)
                {
                    float fx0 = q < 2 ? 0f : 0.5f;
                    float fy0 = q == 0 || q == 3 ? 0f : 0.5f;
                    SetCorners(p, v, fx0, fx0 + 0.5f, fy0, fy0 + 0.5f);
                    SetCorners(t, u, fx0, fx0 + 0.5f, fy0, fy0 + 0.5f);
                    // The quarter's corner at the widget's centre.
                    int k = UIMath.WrapIndex(q + 2, 4);
                    float s = invertFill ? 4f * f - k : 4f * f - (3 - k);
                    if (ClipQuadBySweep(p, t, Mathf.Clamp01(s), invertFill, k))
                        Emit(vertices, uvs, colours, c);
                }
                return;
            }
        }
        Emit(vertices, uvs, colours, c);
    }

    // The corners of the part (fx0..fx1, fy0..fy1) of the rectangle (x0, y0, x1, y1), in quad order.
    static void SetCorners(Vector2[] q, Vector4 r, float fx0, float fx1, float fy0, float fy1)
    {
        float left = Lerp(r.x, r.z, fx0);
        float right = Lerp(r.x, r.z, fx1);
        float bottom = Lerp(r.y, r.w, fy0);
        float top = Lerp(r.y, r.w, fy1);
        q[0] = new Vector2(left, bottom);
        q[1] = new Vector2(left, top);
        q[2] = new Vector2(right, top);
        q[3] = new Vector2(right, bottom);
    }

    static void Emit(BetterList<Vector3> vertices, BetterList<Vector2> uvs, BetterList<Color32> colours, Color32 c)
    {
        for (int i = 0; i < 4; ++i)
        {
            vertices.Add(new Vector3(s_Positions[i].x, s_Positions[i].y, 0f));
            uvs.Add(s_Uvs[i]);
            colours.Add(c);
        }
    }

    // Cuts the quad to the amount a of a quarter turn about its corner k; false when nothing is
    // left to draw.
    static bool ClipQuadBySweep(Vector2[] p, Vector2[] t, float a, bool invert, int k)
    {
        if (a < 0.001f)
            return false;
        if ((k & 1) == 1)
            invert = !invert;
        if (!invert && a > 0.999f)
            return true;
        float angle = Mathf.Clamp01(a);
        if (invert)
            angle = 1f - angle;
        angle *= 1.5707964f;
        float cs = (float)Math.Cos(angle);
        float sn = (float)Math.Sin(angle);
        ApplySweepToCorners(p, cs, sn, invert, k);
        ApplySweepToCorners(t, cs, sn, invert, k);
        return true;
    }

    static void ApplySweepToCorners(Vector2[] q, float cs, float sn, bool invert, int k)
    {
        int i1 = UIMath.WrapIndex(k + 1, 4);
        int i2 = UIMath.WrapIndex(k + 2, 4);
        int i3 = UIMath.WrapIndex(k + 3, 4);
        if ((k & 1) == 1)
        {
            if (cs < sn)
            {
                cs /= sn;
                sn = 1f;
                if (invert)
                {
                    q[i1].x = Lerp(q[k].x, q[i2].x, cs);
                    q[i2].x = q[i1].x;
                }
            }
            else if (sn < cs)
            {
                sn /= cs;
                cs = 1f;
                if (!invert)
                {
                    q[i2].y = Lerp(q[k].y, q[i2].y, sn);
                    q[i3].y = q[i2].y;
                }
            }
            else
            {
                cs = 1f;
                sn = 1f;
            }
            if (invert)
                q[i1].y = Lerp(q[k].y, q[i2].y, sn);
            else
                q[i3].x = Lerp(q[k].x, q[i2].x, cs);
        }
        else
        {
            if (sn < cs)
            {
                sn /= cs;
                cs = 1f;
                if (!invert)
                {
                    q[i1].y = Lerp(q[k].y, q[i2].y, sn);
                    q[i2].y = q[i1].y;
                }
            }
            else if (cs < sn)
            {
                cs /= sn;
                sn = 1f;
                if (invert)
                {
                    q[i2].x = Lerp(q[k].x, q[i2].x, cs);
                    q[i3].x = q[i2].x;
                }
            }
            else
            {
                cs = 1f;
                sn = 1f;
            }
            if (invert)
                q[i3].y = Lerp(q[k].y, q[i2].y, sn);
            else
                q[i1].x = Lerp(q[k].x, q[i2].x, cs);
        }
    }
}
