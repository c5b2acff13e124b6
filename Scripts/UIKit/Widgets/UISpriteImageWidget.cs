using VexelEngine;

// Draws one engine sprite, with its own texture, material, shader and border, in any draw mode
// of the sprite base. It can keep the sprite's aspect by shrinking its draw area. Animations
// hand it frames through the pending sprite, applied at its next rect update.
public class UISpriteImageWidget : UISpriteBase
{
    public Sprite sprite;
    public Material material;
    public Shader shader;
    [System.NonSerialized] public Sprite pendingSprite;
    // Left, bottom, right, top, in sprite pixels.
    public Vector4 border = Vector4.zero;
    public bool fitAspect;
    // -1 not yet tested, 0 no, 1 yes.
    [System.NonSerialized] public int premultipliedCache = -1;

    public Sprite GetSprite()
    {
        return sprite;
    }

    public void SetSprite(Sprite value)
    {
        if (sprite == value)
            return;
        DetachFromPanel();
        sprite = value;
        pendingSprite = null;
        EnsurePanel();
    }

    // The trimmed margins of the sprite (left, bottom, right, top), in whole pixels.
    Vector4 Paddings()
    {
        Rect rect = sprite.rect;
        Rect packed = sprite.textureRect;
        Vector2 offset = sprite.textureRectOffset;
        return new Vector4(UIRounding.HalfToEven(offset.x), UIRounding.HalfToEven(offset.y),
                           UIRounding.HalfToEven(rect.width - packed.width - offset.x),
                           UIRounding.HalfToEven(rect.height - packed.height - offset.y));
    }

    // ---- Texture, material and shader ----

    public override Texture GetMainTexture()
    {
        if (sprite != null)
            return sprite.texture;
        return material != null ? material.mainTexture : null;
    }

    public override Material GetMaterial()
    {
        return material;
    }

    public override void SetMaterial(Material value)
    {
        if (material == value)
            return;
        DetachFromPanel();
        material = value;
        premultipliedCache = -1;
        MarkChanged();
    }

    public override Shader GetShader()
    {
        if (material != null)
            return material.shader;
        if (shader == null)
            shader = Shader.Find(UIKitTexts.DefaultShader);
        return shader;
    }

    public override void SetShader(Shader value)
    {
        if (shader == value)
            return;
        DetachFromPanel();
        shader = value;
        if (material == null)
        {
            premultipliedCache = -1;
            MarkChanged();
        }
    }

    public override bool GetPremultipliedAlpha()
    {
        if (premultipliedCache == -1)
        {
            Shader s = GetShader();
            premultipliedCache = s != null && s.name.Contains(UIKitTexts.PremultipliedShaderMarker) ? 1 : 0;
        }
        return premultipliedCache == 1;
    }

    public override Vector4 GetBorder()
    {
        return border;
    }

    public override void SetBorder(float left, float bottom, float right, float top)
    {
        Vector4 value = new Vector4(left, bottom, right, top);
        if (border == value)
            return;
        border = value;
        MarkChanged();
    }

    // ---- Layout ----

    public override Vector4 GetDrawingArea()
    {
        Vector2 offset = GetPivotOffset();
        float x0 = -offset.x * width, y0 = -offset.y * height;
        float x1 = x0 + width, y1 = y0 + height;
        if (sprite != null && GetDrawMode() != SpriteDrawMode.Tiled)
        {
            Rect rect = sprite.rect;
            Vector4 p = Paddings();
            InsetByPadding(ref x0, ref y0, ref x1, ref y1, UIRounding.HalfToEven(rect.width),
                           UIRounding.HalfToEven(rect.height), p.x, p.y, p.z, p.w);
        }
        float fw = fitAspect ? 0f : border.x + border.z;
        float fh = fitAspect ? 0f : border.y + border.w;
        return ApplyDrawArea(x0, y0, x1, y1, fw, fh);
    }

    public override void SnapToPixels()
    {
        base.SnapToPixels();
        SpriteDrawMode mode = GetDrawMode();
        if (mode == SpriteDrawMode.Tiled || GetMainTexture() == null)
            return;
        if (mode != SpriteDrawMode.Stretched && mode != SpriteDrawMode.Filled && HasBorder())
            return;
        if (sprite == null)
            return;
        Rect rect = sprite.rect;
        int w = UIRounding.HalfToEven(rect.width), h = UIRounding.HalfToEven(rect.height);
        SetWidth((w & 1) != 0 ? w + 1 : w);
        SetHeight((h & 1) != 0 ? h + 1 : h);
    }

    protected override void OnRectUpdate()
    {
        if (pendingSprite != null)
        {
            if (pendingSprite != sprite)
                SetSprite(pendingSprite);
            pendingSprite = null;
        }
        base.OnRectUpdate();
        if (!fitAspect || GetMainTexture() == null || sprite == null)
            return;
        Rect rect = sprite.rect;
        Vector4 p = Paddings();
        float w = UIRounding.HalfToEven(rect.width) + p.x + p.z;
        float h = UIRounding.HalfToEven(rect.height) + p.w + p.y;
        FitDrawAreaToAspect(w / h);
    }

    // ---- Geometry ----

    public override void FillGeometry(BetterList<Vector3> vertices, BetterList<Vector2> uvs,
                                      BetterList<Color32> colours)
    {
        Texture tex = GetMainTexture();
        if (tex == null || sprite == null)
            return;
        Rect outer = sprite.textureRect;
        Rect inner = outer;
        inner.xMin += border.x;
        inner.yMin += border.y;
        inner.xMax -= border.z;
        inner.yMax -= border.w;
        float sx = 1f / tex.width, sy = 1f / tex.height;
        outer = Rect.MinMaxRect(outer.xMin * sx, outer.yMin * sy, outer.xMax * sx, outer.yMax * sy);
        inner = Rect.MinMaxRect(inner.xMin * sx, inner.yMin * sy, inner.xMax * sx, inner.yMax * sy);
        int first = vertices.count;
        FillGeometry(vertices, uvs, colours, outer, inner);
        if (onPostFill != null)
            onPostFill(this, first, vertices, uvs, colours);
    }
}
