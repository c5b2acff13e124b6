using System;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace UIKitTests
{
    // The kit font, the text label and its fitting, geometry and queries, in the order of the
    // driver's table. The label font: a 64 x 64 image of 8 x 8 cells, advance 8, size 8.
    // A label whose first panel refresh during a glyph-texture rebuild reports another
    // rebuild, as a font whose requests overflow its texture does, and notes how many glyph
    // requests had been made right after that inner notice returned.
    public class ReenteringLabel : UITextLabel
    {
        public bool armed;
        public int requestsAfterInner = -1;
        public int refreshes;

        public override void Refresh(bool includeChildren)
        {
            base.Refresh(includeChildren);
            if (!armed)
                return;
            ++refreshes;
            if (refreshes != 1)
                return;
            OnEngineFontTextureRebuilt();
            requestsAfterInner = Native.GlyphRequestCount();
        }
    }

    public static class LabelCases
    {
        const string kGlyphs = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 .,'-_*";

        public static UIBitmapFont MakeFont(string name, int size)
        {
            UIBitmapFont font = new GameObject(name).AddComponent<UIBitmapFont>();
            BitmapFontData data = font.fontData;
            data.textureWidth = 64;
            data.textureHeight = 64;
            data.size = size;
            for (int i = 0; i < kGlyphs.Length; ++i)
            {
                BMGlyph glyph = new BMGlyph();
                glyph.code = kGlyphs[i];
                glyph.x = (i % 8) * 8;
                glyph.y = (i / 8) * 8;
                glyph.width = 8;
                glyph.height = 8;
                glyph.advance = 8;
                data.glyphs.Add(glyph);
            }
            return font;
        }

        static UITextLabel Label(UIBitmapFont font, int width, int height)
        {
            UITextLabel label = new GameObject("Label").AddComponent<UITextLabel>();
            label.width = width;
            label.height = height;
            label.fitMode = TextFitMode.FitClip;
            label.fontSize = font != null ? font.GetDefaultSize() : 16;
            label.SetFont(font);
            return label;
        }

        static UISpriteAtlas Atlas(params string[] spriteNames)
        {
            UISpriteAtlas atlas = new GameObject("Atlas").AddComponent<UISpriteAtlas>();
            Material m = Native.NewMaterial();
            m.mainTexture = Native.NewTexture();
            atlas.spriteMaterial = m;
            for (int i = 0; i < spriteNames.Length; ++i)
            {
                UISpriteData sprite = new UISpriteData();
                sprite.name = spriteNames[i];
                sprite.x = 0;
                sprite.y = 0;
                sprite.width = 32;
                sprite.height = 32;
                atlas.sprites.Add(sprite);
            }
            return atlas;
        }

        static Font DynamicFont(string firstName)
        {
            Font f = Native.NewFont();
            f.fontNames = firstName != null ? new[] { firstName, "Fallback" } : new string[0];
            return f;
        }

        static void Fonts()
        {
            UIBitmapFont a = MakeFont("A", 8), b = MakeFont("B", 12);
            b.material = Native.NewMaterial();
            a.SetReplacementFont(b);
            Add(a.GetMaterial() == b.material && a.GetDefaultSize() == 12 && a.GetFontData() == b.fontData);
            UISpriteAtlas x = Atlas("Glyphs");
            a.SetAtlas(x);
            Add(b.atlas == x && a.atlas == null && a.GetReplacement() == b);

            // A two-step loop is cut at the other font; a font never replaces itself.
            UIBitmapFont c = MakeFont("C", 8), d = MakeFont("D", 8);
            d.SetReplacementFont(c);
            c.SetReplacementFont(d);
            Add(c.replacement == d && d.replacement == null);
            c.SetReplacementFont(c);
            Add(c.replacement == null);

            // A longer loop is refused.
            UIBitmapFont e = MakeFont("E", 8), f = MakeFont("F", 8), g = MakeFont("G", 8);
            e.SetReplacementFont(f);
            f.SetReplacementFont(g);
            g.SetReplacementFont(e);
            Add(g.replacement == null && e.GetDefaultSize() == 8);

            // A font leaving its atlas keeps the atlas material and the sprite rectangle.
            UIBitmapFont s = MakeFont("S", 8);
            UISpriteAtlas atlas = Atlas("Glyphs");
            s.fontData.spriteName = "Glyphs";
            s.SetAtlas(atlas);
            Rect before = s.GetTextureRect();
            s.SetAtlas(null);
            Add(s.material == atlas.spriteMaterial);
            Add(before == s.textureRect);

            // The sprite name falls back to the object's name, then to none.
            UIBitmapFont named = MakeFont("Glyphs", 8);
            named.atlas = Atlas("Glyphs");
            named.fontData.spriteName = "missing";
            UISpriteData found = named.GetSourceSprite();
            Add(found != null && found.name == "Glyphs");
            UIBitmapFont unnamed = MakeFont("Other", 8);
            unnamed.atlas = Atlas("Glyphs");
            unnamed.fontData.spriteName = "missing";
            Add(unnamed.GetSourceSprite() == null && unnamed.fontData.spriteName == "");

            // Dynamic fonts with the same first family are related; a change of one rebuilds
            // the labels of the other.
            UIBitmapFont dynA = new GameObject("DynA").AddComponent<UIBitmapFont>();
            UIBitmapFont dynB = new GameObject("DynB").AddComponent<UIBitmapFont>();
            dynA.engineFont = DynamicFont("DejaVu Sans");
            dynB.engineFont = DynamicFont("DejaVu Sans");
            Add(UIBitmapFont.SharesSource(dynA, dynB));
            UIBitmapFont dynC = new GameObject("DynC").AddComponent<UIBitmapFont>();
            dynC.engineFont = DynamicFont(null);
            UIBitmapFont dynD = new GameObject("DynD").AddComponent<UIBitmapFont>();
            dynD.engineFont = DynamicFont(null);
            Add(UIBitmapFont.SharesSource(dynC, dynD));
            UITextLabel onB = Label(dynB, 100, 20);
            onB.SetNeedsProcessing(false);
            dynA.SetDynamicStyle(1);
            Add(onB.NeedsProcessing() && onB.GetFont() == dynB);
            UnityDestroy(onB);

            UIBitmapFont plainDynamic = new GameObject("Dyn").AddComponent<UIBitmapFont>();
            plainDynamic.engineFont = Native.NewFont();
            Add(plainDynamic.GetDefaultSize());
            Add(plainDynamic.CanDraw());
            UIBitmapFont empty = MakeFont("Empty", 8);
            empty.fontData = null;
            Add(empty.CanDraw());

            UIBitmapFont onAtlas = MakeFont("OnAtlas", 8);
            onAtlas.atlas = Atlas("Glyphs");
            Add(onAtlas.UsesPremultipliedShader() == onAtlas.atlas.GetPremultipliedAlpha() &&
                !onAtlas.UsesChannelPackedShader());
        }

        static void UnityDestroy(Component c)
        {
            c.gameObject.SetActive(false);
        }

        static void Properties()
        {
            UIBitmapFont font = MakeFont("Label font", 8);
            UITextLabel label = Label(font, 200, 40);
            int before = UITextLabel.layOutCount;
            label.SetText("x");
            label.SetText("x");
            Add(UITextLabel.layOutCount - before);
            UITextLabel blank = Label(font, 200, 40);
            before = UITextLabel.layOutCount;
            blank.SetText(null);
            Add(UITextLabel.layOutCount - before);
            blank.SetText("abc");
            before = UITextLabel.layOutCount;
            blank.SetText(null);
            Add(blank.GetText() == "" ? UITextLabel.layOutCount - before : -1);

            label.SetFontSize(300);
            Add(label.GetFontSize());
            label.SetFontSize(-5);
            Add(label.GetFontSize());

            Font engine = Native.NewFont();
            label.SetEngineFont(engine);
            Add(label.GetFont() == null && label.engineFont == engine);
            label.SetFont(font);
            Add(label.engineFont == null && label.GetFont() == font);
            label.RegisterEngineFont(null);

            // Each engine font keeps the rebuilt callback while a label is registered under it.
            Font f1 = Native.NewFont(), f2 = Native.NewFont();
            UITextLabel l1 = Label(font, 100, 20), l2 = Label(font, 100, 20), l3 = Label(font, 100, 20);
            l1.SetEngineFont(f1);
            l2.SetEngineFont(f1);
            l3.SetEngineFont(f2);
            l3.SetEngineFont(null);
            Add(f1.textureRebuildCallback != null && f2.textureRebuildCallback == null);
            l1.RegisterEngineFont(null);
            Add(f1.textureRebuildCallback != null);
            l3.SetEngineFont(f2);
            l2.RegisterEngineFont(null);
            Add(f1.textureRebuildCallback == null && f2.textureRebuildCallback != null &&
                UITextLabel.engineFontUsers.Count == 1);
            l3.RegisterEngineFont(null);
            Add(f2.textureRebuildCallback == null && UITextLabel.engineFontUsers.Count == 0);

            UITextLabel grow = Label(font, 100, 20);
            grow.fitMode = TextFitMode.FitGrowBoth;
            Add(grow.HasHorizontalAnchor() && grow.HasVerticalAnchor());
            grow.fitMode = TextFitMode.FitGrowHeight;
            Add(!grow.HasHorizontalAnchor() && grow.HasVerticalAnchor());
            grow.fitMode = TextFitMode.FitGrowBoth;
            GameObject target = new GameObject("Target");
            grow.AnchorTo(target.transform);
            grow.RefreshAnchors();
            Add(grow.GetFitMode() == TextFitMode.FitShrink);

            UITextLabel aligned = Label(font, 100, 20);
            aligned.pivot = UIPivot.BottomRight;
            aligned.PushLayoutSettings();
            Add((int)UIText.lineAlign);
            UIText.uiFont = null;

            label.maxLines = 2;
            label.SetMaxLines(-3);
            Add(label.GetMaxLines());
            label.SetMultiLine(false);
            Add(label.GetMaxLines());

            UITextLabel old = Label(font, 100, 20);
            old.legacyWidth = 120.6f;
            old.legacyLinesUpgraded = false;
            Frames.Step(0.02f);
            Add(old.legacyLineWidth);
            Add(old.legacyWidth);
            Add(old.GetMaxLines());

            UIFillBar bar = new GameObject("Bar").AddComponent<UIFillBar>();
            bar.value = 0.375f;
            UIFillBar.current = bar;
            label.ShowFillBarPercent();
            UIFillBar.current = null;
            Add(label.GetText() == "38" + UIKitTexts.FillBarPercentSuffix);
        }

        static void Fitting()
        {
            // Nothing fits: two sizes down each try, the last wrap made at the smallest size,
            // the printed size left as it was.
            int[] starts = { 16, 15 };
            foreach (int start in starts)
            {
                UITextLabel shrink = Label(MakeFont("Shrink", start), 2, 2);
                shrink.fontSize = start;
                shrink.fitMode = TextFitMode.FitShrink;
                shrink.text = "ABCDEFGHIJ";
                shrink.printedSize = new Vector2(7f, 7f);
                shrink.LayOutText(false, true);
                Add(Mathf.Round(UIText.textScale * start * 1000f) / 1000f);
                Add(shrink.printedSize);
            }

            UIBitmapFont font = MakeFont("Fit font", 8);
            UITextLabel grow = Label(font, 10, 10);
            grow.fitMode = TextFitMode.FitGrowBoth;
            grow.spacingX = 17;
            grow.spacingY = 9;
            grow.text = "AB";
            grow.LayOutText(false, true);
            Add(grow.printedSize);
            Add(grow.width, grow.height);
            UITextLabel fitted = Label(font, 10, 10);
            fitted.spacingX = 17;
            fitted.spacingY = 9;
            fitted.text = "AB";
            fitted.FitToText();
            Add(fitted.width, fitted.height);

            UITextLabel tall = Label(font, 50, 10);
            tall.fitMode = TextFitMode.FitGrowHeight;
            tall.text = "A\nB\nC";
            tall.LayOutText(false, true);
            Add(tall.width, tall.height);

            UITextLabel half = Label(font, 200, 40);
            half.fitMode = TextFitMode.FitGrowHeight;
            half.drawArea = new Vector4(0f, 0f, 0.5f, 1f);
            half.text = "ABCDEFGHIJKL MNOP";
            half.LayOutText(false, true);
            Add(half.processedText.IndexOf('\n'));

            UITextLabel snap = Label(font, 20, 20);
            snap.text = "ABCDEFGH";
            snap.SnapToPixels();
            Add(snap.width, snap.height);
            Add(snap.GetFitMode() == TextFitMode.FitClip);
        }

        static BetterList<Vector3> s_V = new BetterList<Vector3>();
        static BetterList<Vector2> s_U = new BetterList<Vector2>();
        static BetterList<Color32> s_C = new BetterList<Color32>();

        static void Fill(UITextLabel label)
        {
            s_V.Clear();
            s_U.Clear();
            s_C.Clear();
            label.FillGeometry(s_V, s_U, s_C);
        }

        static void Geometry()
        {
            UIBitmapFont font = MakeFont("Geometry font", 8);
            UITextLabel label = Label(font, 100, 20);
            label.text = "AB";
            label.effectKind = TextEffectKind.DropShadow;
            label.effectColor = new Color(0f, 0f, 0f, 1f);
            Fill(label);
            Add(s_V.count);
            bool shifted = true;
            for (int i = 0; i < 8; ++i)
                shifted &= s_V.items[i] == s_V.items[i + 8] + new Vector3(1f, -1f, 0f) && s_C.items[i].r == 0 &&
                            s_C.items[i].a == 255 && s_C.items[i + 8].r == 255;
            Add(shifted);

            label.effectKind = TextEffectKind.FourWayShadow;
            Fill(label);
            Add(s_V.count);
            Vector3[] offsets = { new Vector3(1, -1, 0), new Vector3(-1, 1, 0), new Vector3(1, 1, 0), new Vector3(-1, -1, 0) };
            bool blocks = true;
            for (int k = 0; k < 4; ++k)
                for (int i = 0; i < 8; ++i)
                    blocks &= s_V.items[8 * k + i] == s_V.items[32 + i] + offsets[k];
            Add(blocks);

            // A half-transparent glyph gives a half-transparent shadow.
            s_V.Clear();
            s_U.Clear();
            s_C.Clear();
            for (int i = 0; i < 4; ++i)
            {
                s_V.Add(Vector3.zero);
                s_U.Add(Vector2.zero);
                s_C.Add(new Color32(255, 255, 255, 128));
            }
            label.AddShadowPass(s_V, s_U, s_C, 0, 4, 1f, -1f);
            Add(s_C.items[0].a);

            Native.SetColorSpace(1);
            label.effectKind = TextEffectKind.NoEffect;
            label.color = new Color(0.5f, 0.5f, 0.5f, 1f);
            Fill(label);
            Native.SetColorSpace(0);
            Add(Mathf.Round(UIText.tintColor.r * 10000f) / 10000f);
        }

        static void Queries()
        {
            UIBitmapFont font = MakeFont("Query font", 8);
            UITextLabel label = Label(font, 200, 100);
            label.SetText("AB\nCD");
            Add(label.MoveCharIndexByKey(4, UITextLabel.KeyDownArrow));
            Add(label.MoveCharIndexByKey(1, UITextLabel.KeyUpArrow));
            label.SetText("[url=X]go[/url] and more");
            Add(label.GetLinkAtIndex(8) == "X");
            Add(label.GetLinkAtIndex(17) == null);
            Add(label.GetWordAtIndex(-1) == null);
            label.SetText("big words here");
            Add(label.GetWordAtIndex(5) == "words");

            // The position queries reuse the shared lists.
            for (int i = 0; i < 10; ++i)
                label.GetCharIndexAtLocal(new Vector2(10f, -4f));
            long before = GC.GetTotalMemory(false);
            for (int i = 0; i < 100; ++i)
                label.GetCharIndexAtLocal(new Vector2(10f, -4f));
            Add(GC.GetTotalMemory(false) - before);
        }

        // A rebuild notice during the callback runs both passes again after it, never inside.
        static void Rebuilds()
        {
            UITextLabel.activeLabels.Clear();
            UIPanel panel = KitScene.Panel("Rebuild panel", null, 0, 0);
            ReenteringLabel label = KitScene.Object("Rebuilt", panel.gameObject, 0, 0).AddComponent<ReenteringLabel>();
            label.text = "Hi";
            Frames.Step(0.02f);
            label.SetEngineFont(Native.NewFont());
            Frames.Step(0.02f);
            label.armed = true;
            int before = Native.GlyphRequestCount();
            UITextLabel.OnEngineFontTextureRebuilt();
            Add(label.requestsAfterInner - before);
            Add(Native.GlyphRequestCount() - before);
            Add(label.refreshes);
            label.armed = false;
        }

        // A one-character FitShrink label whose box is the height given, from the start size
        // (the font's own, so a size prints a line of that height): the size it settles on,
        // for each height from 1 to the start size, in that order. Each answer is the largest
        // size the shrink tried that fits, so the answers show every size tried.
        public static double[] ShrinkSizes(int start)
        {
            Begin();
            UIBitmapFont font = MakeFont("Shrink steps", start);
            for (int height = 1; height <= start; ++height)
            {
                UITextLabel shrink = Label(font, 100, height);
                shrink.fitMode = TextFitMode.FitShrink;
                shrink.text = "A";
                shrink.LayOutText(false, true);
                Add(Mathf.Round(UIText.textScale * start * 1000f) / 1000f);
                VexelEngine.Object.DestroyImmediate(shrink.gameObject);
            }
            return End();
        }

        public static double[] Results()
        {
            Begin();
            Fonts();
            Properties();
            Fitting();
            Geometry();
            Queries();
            Rebuilds();
            return End();
        }
    }
}
