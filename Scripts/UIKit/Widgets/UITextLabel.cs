using System.Collections.Generic;
using VexelEngine;

public enum TextFitMode
{
    FitShrink = 0,
    FitClip = 1,
    FitGrowBoth = 2,
    FitGrowHeight = 3,
}

public enum TextEffectKind
{
    NoEffect = 0,
    DropShadow = 1,
    FourWayShadow = 2,
}

public enum SharpTextMode
{
    SharpOff = 0,
    SharpAuto = 1,
    SharpOn = 2,
}

// The widget that draws text, in a kit font (bitmap or dynamic) or in an engine font set on the
// label itself. The label owns the text and its settings; laying out is the shared text
// layout's, into which the label pushes its settings and from which it takes the fonts back
// afterwards, so the layout never keeps a font alive. Every text change lays the text out at
// once when the label has a font. Main thread.
public class UITextLabel : UIWidget
{
    public Font engineFont;
    public UIBitmapFont font;
    public string text = "";
    public Material material;
    [System.NonSerialized] public Font registeredEngineFont;
    [System.NonSerialized] public string processedText;
    public SharpTextMode sharpMode = SharpTextMode.SharpAuto;
    public int fontSize = 16;
    public int fontStyle;
    public int alignment;
    public bool markupEnabled = true;
    public int maxLines;
    public TextEffectKind effectKind = TextEffectKind.NoEffect;
    public Color effectColor = Color.black;
    public int symbolStyle = 1;
    public Vector2 effectOffset = Vector2.one;
    public TextFitMode fitMode = TextFitMode.FitShrink;
    public bool gradientEnabled;
    public Color gradientTop = Color.white;
    public Color gradientBottom = new Color(0.7f, 0.7f, 0.7f, 1f);
    public int spacingX;
    public int spacingY;
    public bool legacyShrink;
    public int legacyLineWidth;
    public int legacyLineHeight;
    public float legacyWidth;
    public bool legacyLinesUpgraded = true;
    [System.NonSerialized] public float density = 1f;
    [System.NonSerialized] public bool needsProcessing = true;
    [System.NonSerialized] public bool premultiplied;
    [System.NonSerialized] public Vector2 printedSize = Vector2.zero;
    [System.NonSerialized] public float scale = 1f;
    [System.NonSerialized] public int printedFontSize;
    [System.NonSerialized] public int lastWidth;
    [System.NonSerialized] public int lastHeight;

    // Initialized labels that are not disabled.
    public static BetterList<UITextLabel> activeLabels = new BetterList<UITextLabel>();
    // How many labels are registered under each engine font.
    public static Dictionary<Font, int> engineFontUsers = new Dictionary<Font, int>();
    // Shared by the position queries, emptied before each returns.
    static BetterList<Vector3> s_Positions = new BetterList<Vector3>();
    static BetterList<int> s_Indices = new BetterList<int>();
    // Guards the rebuilt callback against the rebuilds its own requests cause.
    static bool s_RebuildRunning;
    static bool s_RebuildAgain;
    // How many times any label laid its text out; a diagnostic count.
    public static int layOutCount;

    const int kUnbounded = 1000000;
    const int kSnapSize = 100000;
    public const int KeyUpArrow = 273;
    public const int KeyDownArrow = 274;
    public const int KeyHome = 278;
    public const int KeyEnd = 279;

    // ---- Text and fonts ----

    public string GetText()
    {
        return text;
    }

    public void SetText(string value)
    {
        if (text == value)
            return;
        if (string.IsNullOrEmpty(value))
        {
            if (string.IsNullOrEmpty(text))
                return;
            text = "";
        }
        else
        {
            text = value;
        }
        MarkChanged();
        ProcessIfHasFont();
        if (autoResizeCollider)
            ResizeCollider();
    }

    public void ProcessIfHasFont()
    {
        if (GetAnyFont() != null)
            LayOutText(false, true);
    }

    public UIBitmapFont GetFont()
    {
        return font;
    }

    public void SetFont(UIBitmapFont value)
    {
        if (font == value)
            return;
        DetachFromPanel();
        font = value;
        engineFont = null;
        MarkChanged();
    }

    public void SetEngineFont(Font value)
    {
        if (engineFont == value)
            return;
        RegisterEngineFont(null);
        DetachFromPanel();
        engineFont = value;
        SetNeedsProcessing(true);
        font = null;
        RegisterEngineFont(value);
        ProcessIfHasFont();
        if (registeredEngineFont != null)
            base.MarkChanged();
    }

    public void AssignFontObject(Object value)
    {
        UIBitmapFont kitFont = value as UIBitmapFont;
        if (kitFont != null)
            SetFont(kitFont);
        else
            SetEngineFont(value as Font);
    }

    public Font GetEngineFont()
    {
        if (engineFont != null)
            return engineFont;
        return font != null ? font.GetDynamicFont() : null;
    }

    public Object GetAnyFont()
    {
        if (font != null)
            return font;
        return engineFont;
    }

    public bool HasFont()
    {
        return font != null || engineFont != null;
    }

    // ---- Settings ----

    public int GetFontSize() { return fontSize; }

    public void SetFontSize(int value)
    {
        value = Mathf.Clamp(value, 0, 256);
        if (fontSize == value)
            return;
        fontSize = value;
        SetNeedsProcessing(true);
        ProcessIfHasFont();
    }

    public int GetFontStyle() { return fontStyle; }

    public void SetFontStyle(int value)
    {
        if (fontStyle == value)
            return;
        fontStyle = value;
        SetNeedsProcessing(true);
        ProcessIfHasFont();
    }

    public int GetAlignment() { return alignment; }

    public void SetAlignment(int value)
    {
        if (alignment == value)
            return;
        alignment = value;
        SetNeedsProcessing(true);
        ProcessIfHasFont();
    }

    public bool IsGradientEnabled() { return gradientEnabled; }

    public void SetGradientEnabled(bool value)
    {
        if (gradientEnabled == value)
            return;
        gradientEnabled = value;
        MarkChanged();
    }

    public Color GetGradientTop() { return gradientTop; }

    public void SetGradientTop(Color value)
    {
        if (gradientTop == value)
            return;
        gradientTop = value;
        if (gradientEnabled)
            MarkChanged();
    }

    public Color GetGradientBottom() { return gradientBottom; }

    public void SetGradientBottom(Color value)
    {
        if (gradientBottom == value)
            return;
        gradientBottom = value;
        if (gradientEnabled)
            MarkChanged();
    }

    public int GetSpacingX() { return spacingX; }

    public void SetSpacingX(int value)
    {
        if (spacingX == value)
            return;
        spacingX = value;
        MarkChanged();
    }

    public int GetSpacingY() { return spacingY; }

    public void SetSpacingY(int value)
    {
        if (spacingY == value)
            return;
        spacingY = value;
        MarkChanged();
    }

    public bool IsMarkupEnabled() { return markupEnabled; }

    public void SetMarkupEnabled(bool value)
    {
        if (markupEnabled == value)
            return;
        markupEnabled = value;
        SetNeedsProcessing(true);
    }

    public int GetSymbolStyle() { return symbolStyle; }

    public void SetSymbolStyle(int value)
    {
        if (symbolStyle == value)
            return;
        symbolStyle = value;
        SetNeedsProcessing(true);
    }

    public TextFitMode GetFitMode() { return fitMode; }

    public void SetFitMode(TextFitMode value)
    {
        if (fitMode == value)
            return;
        fitMode = value;
        SetNeedsProcessing(true);
    }

    public int GetMaxLines() { return maxLines; }

    public void SetMaxLines(int value)
    {
        value = Mathf.Max(value, 0);
        if (maxLines == value)
            return;
        maxLines = value;
        SetNeedsProcessing(true);
        if (fitMode == TextFitMode.FitShrink)
            SnapToPixels();
    }

    public TextEffectKind GetEffectKind() { return effectKind; }

    public void SetEffectKind(TextEffectKind value)
    {
        if (effectKind == value)
            return;
        effectKind = value;
        SetNeedsProcessing(true);
    }

    public Color GetEffectColor() { return effectColor; }

    public void SetEffectColor(Color value)
    {
        if (effectColor == value)
            return;
        effectColor = value;
        if (effectKind != TextEffectKind.NoEffect)
            SetNeedsProcessing(true);
    }

    public Vector2 GetEffectOffset() { return effectOffset; }

    public void SetEffectOffset(Vector2 value)
    {
        if (effectOffset == value)
            return;
        effectOffset = value;
        SetNeedsProcessing(true);
    }

    public int GetEffectiveFontSize()
    {
        if (GetEngineFont() != null)
            return fontSize;
        return font != null ? font.GetDefaultSize() : 16;
    }

    public int GetLineWidth() { return width; }
    public void SetLineWidth(int value) { SetWidth(value); }
    public int GetLineHeight() { return height; }
    public void SetLineHeight(int value) { SetHeight(value); }

    public bool IsMultiLine()
    {
        return maxLines != 1;
    }

    public void SetMultiLine(bool value)
    {
        if (IsMultiLine() == value)
            return;
        maxLines = value ? 0 : 1;
        SetNeedsProcessing(true);
    }

    public bool IsShrinking()
    {
        return fitMode == TextFitMode.FitShrink;
    }

    public void SetShrinking(bool value)
    {
        if (value)
            SetFitMode(TextFitMode.FitShrink);
    }

    public bool KeepsSharp()
    {
        return GetEngineFont() != null && sharpMode == SharpTextMode.SharpOn;
    }

    public bool NeedsProcessing()
    {
        return needsProcessing;
    }

    public void SetNeedsProcessing(bool value)
    {
        if (value)
        {
            m_Changed = true;
            needsProcessing = true;
        }
        else
        {
            needsProcessing = false;
        }
    }

    // ---- Event targets ----

    public void ShowFillBarValue()
    {
        if (UIFillBar.current != null)
            SetText(UIFillBar.current.GetValue().ToString(UIKitTexts.FillBarValueFormat));
    }

    public void ShowFillBarPercent()
    {
        if (UIFillBar.current != null)
            SetText(UIRounding.HalfToEven(UIFillBar.current.GetValue() * 100f).ToString() +
                    UIKitTexts.FillBarPercentSuffix);
    }

    public void ShowDropDownChoice()
    {
        UIDropDownList list = UIDropDownList.current;
        if (list == null)
            return;
        SetText(list.localizeItems ? UILocalizationTable.Lookup(list.value) : list.value);
    }

    // ---- Engine-font registry ----

    // One registration per label, counted per engine font: a font gets the rebuilt callback
    // with its first label and loses it with its last.
    public void RegisterEngineFont(Font value)
    {
        if (registeredEngineFont == value)
            return;
        if (registeredEngineFont != null)
        {
            int count;
            if (!engineFontUsers.TryGetValue(registeredEngineFont, out count))
            {
                registeredEngineFont.textureRebuildCallback = null;
            }
            else
            {
                count = Mathf.Max(count - 1, 0);
                if (count == 0)
                {
                    registeredEngineFont.textureRebuildCallback = null;
                    engineFontUsers.Remove(registeredEngineFont);
                }
                else
                {
                    engineFontUsers[registeredEngineFont] = count;
                }
            }
        }
        registeredEngineFont = value;
        if (value != null)
        {
            int count;
            if (!engineFontUsers.TryGetValue(value, out count))
                value.textureRebuildCallback = OnEngineFontTextureRebuilt;
            engineFontUsers[value] = count + 1;
        }
    }

    // Every label's characters are requested before any label rebuilds. A rebuild caused by
    // those requests runs both passes once more after this one ends.
    public static void OnEngineFontTextureRebuilt()
    {
        if (s_RebuildRunning)
        {
            s_RebuildAgain = true;
            return;
        }
        s_RebuildRunning = true;
        try
        {
            do
            {
                s_RebuildAgain = false;
                for (int i = 0; i < activeLabels.count; ++i)
                {
                    UITextLabel label = activeLabels.items[i];
                    Font f = label != null ? label.GetEngineFont() : null;
                    if (f != null)
                        f.RequestCharactersInTexture(label.text, label.printedFontSize, label.fontStyle);
                }
                for (int i = 0; i < activeLabels.count; ++i)
                {
                    UITextLabel label = activeLabels.items[i];
                    if (label == null || label.GetEngineFont() == null)
                        continue;
                    label.DetachFromPanel();
                    label.EnsurePanel();
                }
            } while (s_RebuildAgain);
        }
        finally
        {
            s_RebuildRunning = false;
        }
    }

    // ---- Layout settings ----

    public void PushLayoutSettings()
    {
        PushSizes();
        UIText.useGradient = gradientEnabled && !(font != null && font.UsesChannelPackedShader());
        UIText.gradientHigh = gradientTop;
        UIText.gradientLow = gradientBottom;
        UIText.parseMarkup = markupEnabled;
        UIText.premultiplyMarkup = premultiplied;
        UIText.symbolMode = (UIText.SymbolMode)symbolStyle;
        UIText.lineLimit = maxLines;
        UIText.charSpacing = spacingX;
        UIText.lineSpacing = spacingY;
        Font dynamicFont = GetEngineFont();
        UIText.textScale = dynamicFont != null ? scale : FontScale() * scale;
        if (font != null)
        {
            UIBitmapFont last = LastFont(font);
            if (last.IsDynamic())
            {
                UIText.engineFont = last.GetDynamicFont();
                UIText.uiFont = null;
            }
            else
            {
                UIText.uiFont = last;
                UIText.engineFont = null;
            }
        }
        else
        {
            UIText.engineFont = dynamicFont;
            UIText.uiFont = null;
        }
        float pixelDensity = dynamicFont != null && KeepsSharp() ? RootPixelAdjustment() : 1f;
        UIText.pixelAdjust = pixelDensity;
        if (density != pixelDensity)
        {
            LayOutText(false, false);
            PushSizes();
        }
        UIText.lineAlign = (UIText.LineAlign)(alignment == 0 ? AlignmentFromPivot(pivot) : alignment);
        UIText.RefreshSettings();
    }

    void PushSizes()
    {
        UIText.textSize = printedFontSize;
        UIText.dynamicStyle = fontStyle;
        UIText.boxWidth = width;
        UIText.boxHeight = height;
        UIText.wrapWidth = UIRounding.HalfToEven(width * (drawArea.z - drawArea.x));
        UIText.wrapHeight = UIRounding.HalfToEven(height * (drawArea.w - drawArea.y));
    }

    static int AlignmentFromPivot(UIPivot p)
    {
        switch (p)
        {
            case UIPivot.TopLeft:
            case UIPivot.Left:
            case UIPivot.BottomLeft:
                return 1;
            case UIPivot.TopRight:
            case UIPivot.Right:
            case UIPivot.BottomRight:
                return 3;
            default:
                return 2;
        }
    }

    // The font size over the kit font's default size, 1 without a kit font.
    float FontScale()
    {
        int defaultSize = font != null ? font.GetDefaultSize() : 0;
        return defaultSize != 0 ? (float)fontSize / defaultSize : 1f;
    }

    static UIBitmapFont LastFont(UIBitmapFont f)
    {
        for (int hops = 0; f.replacement != null && hops < UITools.MaxChainHops; ++hops)
            f = f.replacement;
        return f;
    }

    float RootPixelAdjustment()
    {
        UIScreenRoot root = GetScreenRoot();
        return root != null ? root.GetPixelSizeAdjustment() : 1f;
    }

    static void ReleaseLayoutFonts()
    {
        UIText.uiFont = null;
        UIText.engineFont = null;
    }

    // ---- Layout and fitting ----

    public void LayOutText(bool legacy, bool full)
    {
        if (!HasFont())
            return;
        ++layOutCount;
        m_Changed = true;
        needsProcessing = false;
        float sx = drawArea.z - drawArea.x;
        float sy = drawArea.w - drawArea.y;
        int boxW = legacy ? (legacyLineWidth != 0 ? legacyLineWidth : kUnbounded) : width;
        int boxH = legacy ? (legacyLineHeight != 0 ? legacyLineHeight : kUnbounded) : height;
        int regionW = sx != 1f ? UIRounding.HalfToEven(boxW * sx) : boxW;
        int regionH = sy != 1f ? UIRounding.HalfToEven(boxH * sy) : boxH;
        int s = legacy ? UIRounding.HalfToEven(GetCachedTransform().localScale.x) : GetEffectiveFontSize();
        printedFontSize = Mathf.Abs(s);
        scale = 1f;
        if (regionW < 1 || regionH < 0)
        {
            processedText = "";
            return;
        }
        bool dynamic = GetEngineFont() != null;
        density = dynamic && KeepsSharp() ? RootPixelAdjustment() : 1f;
        if (full)
            PushLayoutSettings();
        UIText.boxWidth = boxW;
        UIText.boxHeight = boxH;
        UIText.wrapWidth = regionW;
        UIText.wrapHeight = regionH;
        if (fitMode == TextFitMode.FitGrowBoth)
        {
            UIText.boxWidth = kUnbounded;
            UIText.wrapWidth = kUnbounded;
        }
        if (fitMode == TextFitMode.FitGrowBoth || fitMode == TextFitMode.FitGrowHeight)
        {
            UIText.boxHeight = kUnbounded;
            UIText.wrapHeight = kUnbounded;
        }
        if (printedFontSize > 0)
        {
            bool sharp = KeepsSharp();
            int startSize = printedFontSize;
            for (int p = startSize; p > 0;)
            {
                if (sharp)
                {
                    printedFontSize = p;
                    UIText.textSize = p;
                }
                else
                {
                    scale = (float)p / startSize;
                    UIText.textScale = dynamic ? scale : FontScale() * scale;
                }
                UIText.UpdateSettings(false);
                bool fits = UIText.WrapTextEx(text, out processedText, true);
                if (fitMode == TextFitMode.FitShrink && !fits)
                {
                    // Two sizes down each try; the last wrap stays when nothing fits.
                    if (--p <= 1)
                        break;
                    --p;
                    continue;
                }
                printedSize = UIText.MeasureText(processedText);
                if (fitMode == TextFitMode.FitGrowBoth)
                {
                    int w = Mathf.Max(GetMinWidth(), UIRounding.HalfToEven(printedSize.x));
                    if (sx != 1f)
                        w = UIRounding.HalfToEven(w / sx);
                    int h = Mathf.Max(GetMinHeight(), UIRounding.HalfToEven(printedSize.y));
                    if (sy != 1f)
                        h = UIRounding.HalfToEven(h / sy);
                    width = (w & 1) == 1 ? w + 1 : w;
                    height = (h & 1) == 1 ? h + 1 : h;
                }
                else if (fitMode == TextFitMode.FitGrowHeight)
                {
                    int h = Mathf.Max(GetMinHeight(), UIRounding.HalfToEven(printedSize.y));
                    if (sy != 1f)
                        h = UIRounding.HalfToEven(h / sy);
                    height = (h & 1) == 1 ? h + 1 : h;
                }
                if (legacy)
                {
                    SetWidth(UIRounding.HalfToEven(printedSize.x));
                    SetHeight(UIRounding.HalfToEven(printedSize.y));
                    GetCachedTransform().localScale = Vector3.one;
                }
                break;
            }
        }
        else
        {
            GetCachedTransform().localScale = Vector3.one;
            processedText = "";
            scale = 1f;
        }
        if (full)
            ReleaseLayoutFonts();
    }

    void LayOutIfFlagged()
    {
        if (needsProcessing)
            LayOutText(false, true);
    }

    public string GetProcessedText()
    {
        if (lastWidth != width || lastHeight != height)
        {
            lastWidth = width;
            lastHeight = height;
            needsProcessing = true;
        }
        LayOutIfFlagged();
        return processedText;
    }

    public Vector2 GetPrintedSize()
    {
        LayOutIfFlagged();
        return printedSize;
    }

    // The rectangle grows to the printed text and never shrinks; the fit mode is kept.
    public override void SnapToPixels()
    {
        if (!HasFont())
        {
            base.SnapToPixels();
            return;
        }
        Transform t = GetCachedTransform();
        t.localPosition = UITools.RoundVector(t.localPosition);
        t.localScale = Vector3.one;
        if (fitMode == TextFitMode.FitGrowBoth)
        {
            FitToText();
            return;
        }
        int w = width, h = height;
        TextFitMode mode = fitMode;
        if (mode != TextFitMode.FitGrowHeight)
            width = kSnapSize;
        height = kSnapSize;
        fitMode = TextFitMode.FitShrink;
        LayOutText(false, true);
        fitMode = mode;
        width = Mathf.Max(w, Mathf.Max(UIRounding.HalfToEven(printedSize.x), 2));
        height = Mathf.Max(h, Mathf.Max(UIRounding.HalfToEven(printedSize.y), 2));
        MarkChanged();
    }

    public void FitToText()
    {
        if (!HasFont())
            return;
        width = kSnapSize;
        height = kSnapSize;
        LayOutText(false, true);
        int w = UIRounding.HalfToEven(printedSize.x), h = UIRounding.HalfToEven(printedSize.y);
        width = (w & 1) == 1 ? w + 1 : w;
        height = (h & 1) == 1 ? h + 1 : h;
        MarkChanged();
    }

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

    // ---- Widget overrides ----

    public override bool HasVerticalAnchor()
    {
        return base.HasVerticalAnchor() || fitMode == TextFitMode.FitGrowBoth ||
               fitMode == TextFitMode.FitGrowHeight;
    }

    public override bool HasHorizontalAnchor()
    {
        return base.HasHorizontalAnchor() || fitMode == TextFitMode.FitGrowBoth;
    }

    protected override void ApplyAnchors()
    {
        if ((fitMode == TextFitMode.FitGrowBoth && HasAllAnchors()) ||
            (fitMode == TextFitMode.FitGrowHeight && bottomAnchor.target != null && topAnchor.target != null))
            fitMode = TextFitMode.FitShrink;
        base.ApplyAnchors();
    }

    public override Vector3[] GetSideMidpoints(Transform relativeTo)
    {
        LayOutIfFlagged();
        return base.GetSideMidpoints(relativeTo);
    }

    public override Vector3[] GetWorldCorners()
    {
        LayOutIfFlagged();
        return base.GetWorldCorners();
    }

    public override Vector3[] GetLocalCorners()
    {
        LayOutIfFlagged();
        return base.GetLocalCorners();
    }

    public override Vector4 GetDrawingArea()
    {
        LayOutIfFlagged();
        return base.GetDrawingArea();
    }

    public override Vector2 GetLocalSize()
    {
        LayOutIfFlagged();
        return base.GetLocalSize();
    }

    public override void MarkChanged()
    {
        needsProcessing = true;
        base.MarkChanged();
    }

    public override void SetMaterial(Material value)
    {
        if (material == value)
            return;
        DetachFromPanel();
        material = value;
        MarkChanged();
    }

    public override Material GetMaterial()
    {
        if (material != null)
            return material;
        if (font != null)
            return font.GetMaterial();
        return engineFont != null ? engineFont.material : null;
    }

    // Labels sized by their transform scale in an older format take their size from a layout.
    public override void ScaleToSize()
    {
        LayOutText(true, true);
        if (legacyShrink)
        {
            fitMode = TextFitMode.FitShrink;
            maxLines = 0;
        }
        if (legacyLineWidth != 0)
        {
            SetWidth(legacyLineWidth);
            fitMode = maxLines > 0 ? TextFitMode.FitGrowHeight : TextFitMode.FitShrink;
        }
        else
        {
            fitMode = TextFitMode.FitGrowBoth;
        }
        if (legacyLineHeight != 0)
            SetHeight(legacyLineHeight);
        if (font != null)
        {
            int s = font.GetDefaultSize();
            if (height < s)
                SetHeight(s);
            SetFontSize(s);
        }
        legacyLineWidth = 0;
        legacyLineHeight = 0;
        legacyShrink = false;
        UITools.ResizeWidgetColliderEx(GetCachedGameObject(), true);
    }

    protected override void OnRectStart()
    {
        base.OnRectStart();
        if (legacyWidth > 0f && !float.IsNaN(legacyWidth))
        {
            legacyLineWidth = UIRounding.HalfToEven(legacyWidth);
            legacyWidth = 0f;
        }
        if (!legacyLinesUpgraded)
        {
            maxLines = 1;
            legacyLinesUpgraded = true;
        }
        Material m = GetMaterial();
        Shader shader = m != null ? m.shader : null;
        premultiplied = shader != null && shader.name.Contains(UIKitTexts.PremultipliedShaderMarker);
        ProcessIfHasFont();
    }

    protected override void Initialize()
    {
        base.Initialize();
        activeLabels.Add(this);
        RegisterEngineFont(GetEngineFont());
    }

    protected override void OnDisable()
    {
        RegisterEngineFont(null);
        activeLabels.Remove(this);
        base.OnDisable();
    }
}
