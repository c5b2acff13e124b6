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
public partial class UITextLabel : UIWidget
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
