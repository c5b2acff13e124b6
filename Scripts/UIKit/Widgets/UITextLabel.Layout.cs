using VexelEngine;

// The text widget's layout: its settings pushed into the shared text layout, the wrap and the
// fit modes, the printed size and the rectangle snapped to the text.
public partial class UITextLabel
{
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
                GrowToPrintedSize(sx, sy, legacy);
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

    // The grow modes size the rectangle to the printed text in even pixels (sx and sy the drawn
    // share of it); an older label takes the printed size and a unit scale.
    void GrowToPrintedSize(float sx, float sy, bool legacy)
    {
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
}
