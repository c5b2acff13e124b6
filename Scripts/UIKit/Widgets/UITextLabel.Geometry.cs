using VexelEngine;

// The text widget's geometry: glyph quads with drop or four-way shadows, aligned within the
// widget's rectangle.
public partial class UITextLabel
{
    // ---- Geometry ----

    public override void FillGeometry(BetterList<Vector3> vertices, BetterList<Vector2> uvs,
                                      BetterList<Color32> colours)
    {
        if (!HasFont())
            return;
        int start = vertices.count;
        Color c = color;
        c.a = GetFinalAlpha(Time.frameCount);
        bool premultipliedFont = font != null && font.UsesPremultipliedShader();
        if (premultipliedFont)
            c = UITools.PremultiplyColor(c);
        if (QualitySettings.activeColorSpace == ColorSpace.Linear)
        {
            c.r = Mathf.Pow(c.r, 2.2f);
            c.g = Mathf.Pow(c.g, 2.2f);
            c.b = Mathf.Pow(c.b, 2.2f);
        }
        string shown = GetProcessedText();
        int offset = vertices.count;
        PushLayoutSettings();
        UIText.tintColor = c;
        UIText.EmitText(shown, vertices, uvs, colours);
        ReleaseLayoutFonts();
        AlignVertices(vertices, offset);
        if (font != null && font.UsesChannelPackedShader())
            return;
        if (effectKind != TextEffectKind.NoEffect)
        {
            float ex = effectOffset.x, ey = effectOffset.y;
            int end = vertices.count;
            AddShadowPass(vertices, uvs, colours, start, end, ex, -ey);
            if (effectKind == TextEffectKind.FourWayShadow)
            {
                start = end;
                end = vertices.count;
                AddShadowPass(vertices, uvs, colours, start, end, -ex, ey);
                start = end;
                end = vertices.count;
                AddShadowPass(vertices, uvs, colours, start, end, ex, ey);
                start = end;
                end = vertices.count;
                AddShadowPass(vertices, uvs, colours, start, end, -ex, -ey);
            }
        }
        if (onPostFill != null)
            onPostFill(this, start, vertices, uvs, colours);
    }

    // Turns the block into the shadow and re-adds the text above it.
    public void AddShadowPass(BetterList<Vector3> vertices, BetterList<Vector2> uvs, BetterList<Color32> colours,
                              int start, int end, float x, float y)
    {
        Color ec = effectColor;
        ec.a *= GetFinalAlpha(Time.frameCount);
        bool premultipliedFont = font != null && font.UsesPremultipliedShader();
        if (premultipliedFont)
            ec = UITools.PremultiplyColor(ec);
        Color32 ec32 = ec;
        for (int i = start; i < end; ++i)
        {
            vertices.Add(vertices.items[i]);
            uvs.Add(uvs.items[i]);
            colours.Add(colours.items[i]);
            Vector3 v = vertices.items[i];
            v.x += x;
            v.y += y;
            vertices.items[i] = v;
            Color32 glyph = colours.items[i];
            if (glyph.a == 255)
            {
                colours.items[i] = ec32;
            }
            else
            {
                Color faded = new Color(effectColor.r, effectColor.g, effectColor.b, glyph.a / 255f * ec.a);
                if (premultipliedFont)
                    faded = UITools.PremultiplyColor(faded);
                colours.items[i] = faded;
            }
        }
    }

    public Vector2 AlignVertices(BetterList<Vector3> vertices, int start)
    {
        Vector2 po = GetPivotOffset();
        float fx = Mathf.Lerp(0f, -width, po.x);
        float fy = Mathf.Lerp(height, 0f, po.y) + Mathf.Lerp(printedSize.y - height, 0f, po.y);
        fx = UIRounding.HalfToEven(fx);
        fy = UIRounding.HalfToEven(fy);
        for (int i = start; i < vertices.count; ++i)
        {
            Vector3 v = vertices.items[i];
            v.x += fx;
            v.y += fy;
            vertices.items[i] = v;
        }
        return new Vector2(fx, fy);
    }
}
