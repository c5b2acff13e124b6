using VexelEngine;

// Draws a whole texture, or a rectangle of it in texture coordinates, in any draw mode of the
// sprite base. Alone in its draw batch and without a material of its own, it swaps its texture
// or shader in place, without the panel re-batching.
public class UITextureWidget : UISpriteBase
{
    public Texture texture;
    public Material material;
    public Shader shader;
    public Rect uvRect = new Rect(0f, 0f, 1f, 1f);
    // Left, bottom, right, top, in texture pixels.
    public Vector4 border = Vector4.zero;
    public bool fitAspect;
    // -1 not yet tested, 0 no, 1 yes.
    [System.NonSerialized] public int premultipliedCache = -1;

    bool SwapsInPlace()
    {
        return drawBatch != null && drawBatch.GetWidgetCount() == 1 && material == null;
    }

    // ---- Texture, material and shader ----

    public override Texture GetMainTexture()
    {
        if (texture != null)
            return texture;
        return material != null ? material.mainTexture : null;
    }

    public override void SetMainTexture(Texture value)
    {
        if (texture == value)
            return;
        if (SwapsInPlace())
        {
            texture = value;
            drawBatch.SetMainTexture(value);
            return;
        }
        DetachFromPanel();
        texture = value;
        premultipliedCache = -1;
        MarkChanged();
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
        shader = null;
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
        if (SwapsInPlace())
        {
            shader = value;
            drawBatch.SetShader(value);
            return;
        }
        DetachFromPanel();
        shader = value;
        premultipliedCache = -1;
        material = null;
        MarkChanged();
    }

    // Only an own material's shader is tested.
    public override bool GetPremultipliedAlpha()
    {
        if (premultipliedCache == -1)
        {
            Shader own = material != null ? material.shader : null;
            premultipliedCache = own != null && own.name.Contains(UIKitTexts.PremultipliedShaderMarker) ? 1 : 0;
        }
        return premultipliedCache == 1;
    }

    // ---- Settings ----

    public Rect GetUVRect()
    {
        return uvRect;
    }

    public void SetUVRect(Rect value)
    {
        if (uvRect == value)
            return;
        uvRect = value;
        MarkChanged();
    }

    public bool GetFitAspect()
    {
        return fitAspect;
    }

    public void SetFitAspect(bool value)
    {
        if (fitAspect == value)
            return;
        fitAspect = value;
        drawArea = new Vector4(0f, 0f, 1f, 1f);
        MarkChanged();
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
        Texture tex = GetMainTexture();
        if (tex != null && GetDrawMode() != SpriteDrawMode.Tiled)
            InsetByPadding(ref x0, ref y0, ref x1, ref y1, tex.width, tex.height, 0f, 0f, 0f, 0f);
        float fw = fitAspect ? 0f : border.x + border.z;
        float fh = fitAspect ? 0f : border.y + border.w;
        return ApplyDrawArea(x0, y0, x1, y1, fw, fh);
    }

    // The texture's size, each side raised to even; the uv rectangle is not considered.
    public override void SnapToPixels()
    {
        base.SnapToPixels();
        SpriteDrawMode mode = GetDrawMode();
        Texture tex = GetMainTexture();
        if (mode == SpriteDrawMode.Tiled || tex == null)
            return;
        if (mode != SpriteDrawMode.Stretched && mode != SpriteDrawMode.Filled && HasBorder())
            return;
        int w = tex.width, h = tex.height;
        SetWidth((w & 1) != 0 ? w + 1 : w);
        SetHeight((h & 1) != 0 ? h + 1 : h);
    }

    protected override void OnRectUpdate()
    {
        base.OnRectUpdate();
        Texture tex = fitAspect ? GetMainTexture() : null;
        if (tex == null)
            return;
        int tw = tex.width, th = tex.height;
        if ((tw & 1) != 0)
            ++tw;
        if ((th & 1) != 0)
            ++th;
        FitDrawAreaToAspect((float)tw / th);
    }

    // ---- Geometry ----

    public override void FillGeometry(BetterList<Vector3> vertices, BetterList<Vector2> uvs,
                                      BetterList<Color32> colours)
    {
        Texture tex = GetMainTexture();
        if (tex == null)
            return;
        float tw = tex.width, th = tex.height;
        Rect outer = new Rect(uvRect.x * tw, uvRect.y * th, uvRect.width * tw, uvRect.height * th);
        Rect inner = outer;
        inner.xMin += border.x;
        inner.yMin += border.y;
        inner.xMax -= border.z;
        inner.yMax -= border.w;
        outer = ToTextureCoordinates(outer, tw, th);
        inner = ToTextureCoordinates(inner, tw, th);
        int first = vertices.count;
        FillGeometry(vertices, uvs, colours, outer, inner);
        if (onPostFill != null)
            onPostFill(this, first, vertices, uvs, colours);
    }

    static Rect ToTextureCoordinates(Rect pixels, float tw, float th)
    {
        float sx = 1f / tw, sy = 1f / th;
        return Rect.MinMaxRect(pixels.xMin * sx, pixels.yMin * sy, pixels.xMax * sx, pixels.yMax * sy);
    }
}
