using VexelEngine;

// The everyday image widget: one named sprite of an atlas, in any draw mode of the sprite
// base. The record is looked up lazily by name and cached until the atlas or the name changes.
public class UIAtlasSprite : UISpriteBase
{
    public UISpriteAtlas atlas;
    public string spriteName;
    [System.NonSerialized] public UISpriteData cachedSprite;
    // Saved by older widgets: false means the centre cell is not drawn. Converted at start.
    public bool legacyFillCenter = true;
    [System.NonSerialized] public bool resolved;

    // ---- Atlas and name ----

    public UISpriteAtlas GetAtlas()
    {
        return atlas;
    }

    public string GetSpriteName()
    {
        return spriteName;
    }

    public void SetAtlas(UISpriteAtlas value)
    {
        if (atlas == value)
            return;
        DetachFromPanel();
        atlas = value;
        resolved = false;
        cachedSprite = null;
        if (string.IsNullOrEmpty(spriteName) && atlas != null)
        {
            System.Collections.Generic.List<UISpriteData> list = atlas.GetSpriteList();
            if (list != null && list.Count > 0)
                SetCachedSprite(list[0]);
        }
        if (!string.IsNullOrEmpty(spriteName))
        {
            string name = spriteName;
            spriteName = "";
            SetSpriteName(name);
            MarkChanged();
        }
    }

    // Sets only the rect's changed flag: the record is looked up at the next fill or query.
    public void SetSpriteName(string value)
    {
        if (string.IsNullOrEmpty(value))
        {
            if (string.IsNullOrEmpty(spriteName))
                return;
            spriteName = "";
        }
        else
        {
            if (string.CompareOrdinal(spriteName, value) == 0)
                return;
            spriteName = value;
        }
        cachedSprite = null;
        m_Changed = true;
        resolved = false;
    }

    public UISpriteData GetSpriteData()
    {
        if (!resolved)
            cachedSprite = null;
        if (cachedSprite == null && atlas != null)
        {
            if (!string.IsNullOrEmpty(spriteName))
            {
                UISpriteData found = atlas.FindSprite(spriteName);
                if (found == null)
                    return null;
                SetCachedSprite(found);
            }
            else
            {
                System.Collections.Generic.List<UISpriteData> list = atlas.GetSpriteList();
                if (list != null && list.Count > 0)
                    SetCachedSprite(list[0]);
            }
        }
        return cachedSprite;
    }

    void SetCachedSprite(UISpriteData sprite)
    {
        m_Changed = true;
        resolved = true;
        if (sprite != null)
        {
            cachedSprite = sprite;
            spriteName = sprite.name;
        }
        else
        {
            spriteName = cachedSprite != null ? cachedSprite.name : "";
            cachedSprite = null;
        }
    }

    public bool IsValid()
    {
        return GetSpriteData() != null;
    }

    public bool GetFillCenter()
    {
        return centreMode != SpriteRegionMode.RegionHidden;
    }

    public void SetFillCenter(bool value)
    {
        if (value == GetFillCenter())
            return;
        centreMode = value ? SpriteRegionMode.RegionStretched : SpriteRegionMode.RegionHidden;
        MarkChanged();
    }

    // ---- What the base asks ----

    public override Material GetMaterial()
    {
        return atlas != null ? atlas.GetMaterial() : null;
    }

    public override float GetPixelSize()
    {
        return atlas != null ? atlas.GetPixelSize() : 1f;
    }

    public override bool GetPremultipliedAlpha()
    {
        return atlas != null && atlas.GetPremultipliedAlpha();
    }

    // (left, bottom, right, top) in atlas pixels.
    public override Vector4 GetBorder()
    {
        UISpriteData sprite = GetSpriteData();
        if (sprite == null)
            return Vector4.zero;
        return new Vector4(sprite.borderLeft, sprite.borderBottom, sprite.borderRight, sprite.borderTop);
    }

    public override int GetMinWidth()
    {
        return MinimumWith(true);
    }

    public override int GetMinHeight()
    {
        return MinimumWith(false);
    }

    int MinimumWith(bool across)
    {
        int least = across ? base.GetMinWidth() : base.GetMinHeight();
        SpriteDrawMode mode = GetDrawMode();
        if (mode != SpriteDrawMode.NineSlice && mode != SpriteDrawMode.PerSide)
            return least;
        Vector4 b = GetBorder() * GetPixelSize();
        int size = UIRounding.HalfToEven(across ? b.x + b.z : b.y + b.w);
        UISpriteData sprite = GetSpriteData();
        if (sprite != null)
            size += across ? sprite.paddingLeft + sprite.paddingRight : sprite.paddingTop + sprite.paddingBottom;
        if ((size & 1) != 0)
            ++size;
        return Mathf.Max(least, size);
    }

    public override Vector4 GetDrawingArea()
    {
        Vector2 offset = GetPivotOffset();
        float x0 = -offset.x * width, y0 = -offset.y * height;
        float x1 = x0 + width, y1 = y0 + height;
        UISpriteData sprite = GetSpriteData();
        if (sprite != null && GetDrawMode() != SpriteDrawMode.Tiled)
        {
            int w = sprite.width + sprite.paddingLeft + sprite.paddingRight;
            int h = sprite.height + sprite.paddingBottom + sprite.paddingTop;
            InsetByPadding(ref x0, ref y0, ref x1, ref y1, w, h, sprite.paddingLeft, sprite.paddingBottom,
                           sprite.paddingRight, sprite.paddingTop);
        }
        Vector4 br = atlas != null ? GetBorder() * GetPixelSize() : Vector4.zero;
        return ApplyDrawArea(x0, y0, x1, y1, br.x + br.z, br.y + br.w);
    }

    // The sprite's pixel size, plus padding, rounded up to even; sliced sprites keep their size.
    public override void SnapToPixels()
    {
        if (!IsValid())
            return;
        base.SnapToPixels();
        SpriteDrawMode mode = GetDrawMode();
        if (mode == SpriteDrawMode.Tiled)
            return;
        UISpriteData sprite = GetSpriteData();
        if (sprite == null || GetMainTexture() == null)
            return;
        if (mode != SpriteDrawMode.Stretched && mode != SpriteDrawMode.Filled && sprite.HasBorder())
            return;
        float pixelSize = GetPixelSize();
        int w = UIRounding.HalfToEven(pixelSize * (sprite.width + sprite.paddingLeft + sprite.paddingRight));
        int h = UIRounding.HalfToEven(pixelSize * (sprite.height + sprite.paddingTop + sprite.paddingBottom));
        if ((w & 1) != 0)
            ++w;
        if ((h & 1) != 0)
            ++h;
        SetWidth(w);
        SetHeight(h);
    }

    // ---- Geometry ----

    public override void FillGeometry(BetterList<Vector3> vertices, BetterList<Vector2> uvs,
                                      BetterList<Color32> colours)
    {
        Texture texture = GetMainTexture();
        if (texture == null)
            return;
        if (cachedSprite == null)
            cachedSprite = atlas != null ? atlas.FindSprite(spriteName) : null;
        UISpriteData s = cachedSprite;
        if (s == null)
            return;
        Rect outer = new Rect(s.x, s.y, s.width, s.height);
        Rect inner = new Rect(s.x + s.borderLeft, s.y + s.borderTop, s.width - s.borderLeft - s.borderRight,
                              s.height - s.borderBottom - s.borderTop);
        outer = UIMath.PixelRectToUV(outer, texture.width, texture.height);
        inner = UIMath.PixelRectToUV(inner, texture.width, texture.height);
        int first = vertices.count;
        FillGeometry(vertices, uvs, colours, outer, inner);
        if (onPostFill != null)
            onPostFill(this, first, vertices, uvs, colours);
    }

    // ---- Life cycle ----

    protected override void Initialize()
    {
        if (!legacyFillCenter)
        {
            legacyFillCenter = true;
            centreMode = SpriteRegionMode.RegionHidden;
        }
        base.Initialize();
    }

    protected override void OnRectUpdate()
    {
        base.OnRectUpdate();
        if (m_Changed || !resolved)
        {
            resolved = true;
            cachedSprite = null;
            m_Changed = true;
        }
    }
}
