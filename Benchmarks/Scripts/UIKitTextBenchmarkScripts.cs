using System;
using VexelEngine;

namespace VexelBenchmarks
{
    // The text label's work beside its plain peers, on a bitmap font of 8 x 8 glyph cells
    // (advance 8, size 8) over a 64 x 64 texture. A pass is 100 operations:
    // - SetText of a 40-character text (two that differ, so each set lays out) on a
    //   single-line FitClip label, against UIText.WrapTextEx of the same texts under the
    //   label's own settings;
    // - the layout of a FitShrink label that fits at no size (every second size from 16 down
    //   to 2 tried), against one wrap of its text;
    // - the geometry fill of a 40-character label with a four-way shadow, against the fill of
    //   the same label without an effect plus four Array.Copy of its glyph block.
    public static class UIKitTextLoops
    {
        const int kPasses = 100;
        const string kGlyphs = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 .,'-_*";

        static readonly string[] s_Texts = {
            "the quick brown fox jumps over a lazy do", "the quick brown fox jumps over a lazy dg"};
        static UITextLabel s_Single;
        static UITextLabel s_Shrink;
        static UITextLabel s_Plain;
        static UITextLabel s_Shadowed;
        static readonly BetterList<Vector3> s_Vertices = new BetterList<Vector3>();
        static readonly BetterList<Vector2> s_Uvs = new BetterList<Vector2>();
        static readonly BetterList<Color32> s_Colours = new BetterList<Color32>();
        static Vector3[] s_VertexCopy;
        static Vector2[] s_UvCopy;
        static Color32[] s_ColourCopy;

        static UIBitmapFont MakeFont(int size)
        {
            UIBitmapFont font = new GameObject("Benchmark font").AddComponent<UIBitmapFont>();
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

        static UITextLabel Label(UIBitmapFont font, int width, int height, TextFitMode fit)
        {
            UITextLabel label = new GameObject("Benchmark label").AddComponent<UITextLabel>();
            label.width = width;
            label.height = height;
            label.fitMode = fit;
            label.fontSize = font.GetDefaultSize();
            label.SetFont(font);
            return label;
        }

        public static void Setup()
        {
            UIBitmapFont font = MakeFont(8);
            s_Single = Label(font, 400, 20, TextFitMode.FitClip);
            s_Single.maxLines = 1;
            s_Single.SetText(s_Texts[0]);

            // At size p the text is one line 20 p wide and p high: in a 40 x 2 box only size 2
            // fits, so the shrink wraps at 16, 14, ..., 2.
            s_Shrink = Label(MakeFont(16), 40, 2, TextFitMode.FitShrink);
            s_Shrink.text = s_Texts[0];

            s_Plain = Label(font, 400, 20, TextFitMode.FitClip);
            s_Plain.SetText(s_Texts[0]);
            s_Shadowed = Label(font, 400, 20, TextFitMode.FitClip);
            s_Shadowed.effectKind = TextEffectKind.FourWayShadow;
            s_Shadowed.SetText(s_Texts[0]);
            int glyphVertices = s_Texts[0].Length * 4;
            s_VertexCopy = new Vector3[glyphVertices * 5];
            s_UvCopy = new Vector2[glyphVertices * 5];
            s_ColourCopy = new Color32[glyphVertices * 5];
            for (int i = 0; i < 4; ++i)
            {
                PlainFillAndCopies();
                ShadowFill();
            }
        }

        public static float SetTexts()
        {
            for (int i = 0; i < kPasses; ++i)
                s_Single.SetText(s_Texts[i & 1]);
            return s_Single.printedSize.x;
        }

        // The wraps the label's layout makes, under its settings.
        public static int WrapPeer()
        {
            s_Single.PushLayoutSettings();
            UIText.UpdateSettings(false);
            int length = 0;
            string wrapped;
            for (int i = 0; i < kPasses; ++i)
            {
                UIText.WrapTextEx(s_Texts[i & 1], out wrapped, true);
                length += wrapped.Length;
            }
            return length;
        }

        // The size the shrink settles on, 2 (answered by the driver's check).
        public static float ShrinkSize()
        {
            s_Shrink.LayOutText(false, true);
            return UIText.textScale * s_Shrink.fontSize;
        }

        public static float ShrinkLayouts()
        {
            for (int i = 0; i < kPasses; ++i)
                s_Shrink.LayOutText(false, true);
            return UIText.textScale;
        }

        // One wrap of the shrinking label's text at the size it fits at.
        public static int ShrinkWrapPeer()
        {
            s_Shrink.printedFontSize = s_Shrink.fontSize;
            s_Shrink.PushLayoutSettings();
            UIText.textScale = 2f / s_Shrink.fontSize;
            UIText.UpdateSettings(false);
            int length = 0;
            string wrapped;
            for (int i = 0; i < kPasses; ++i)
            {
                UIText.WrapTextEx(s_Shrink.text, out wrapped, true);
                length += wrapped.Length;
            }
            return length;
        }

        static void Clear()
        {
            s_Vertices.Clear();
            s_Uvs.Clear();
            s_Colours.Clear();
        }

        static int ShadowFill()
        {
            Clear();
            s_Shadowed.FillGeometry(s_Vertices, s_Uvs, s_Colours);
            return s_Vertices.count;
        }

        static int PlainFillAndCopies()
        {
            Clear();
            s_Plain.FillGeometry(s_Vertices, s_Uvs, s_Colours);
            int n = s_Vertices.count;
            for (int copy = 1; copy <= 4; ++copy)
            {
                Array.Copy(s_Vertices.items, 0, s_VertexCopy, copy * n, n);
                Array.Copy(s_Uvs.items, 0, s_UvCopy, copy * n, n);
                Array.Copy(s_Colours.items, 0, s_ColourCopy, copy * n, n);
            }
            return n;
        }

        public static int ShadowFills()
        {
            int count = 0;
            for (int i = 0; i < kPasses; ++i)
                count += ShadowFill();
            return count;
        }

        public static int PlainFillCopies()
        {
            int count = 0;
            for (int i = 0; i < kPasses; ++i)
                count += PlainFillAndCopies();
            return count;
        }

        // The shadowed fill is the plain one's glyph quads five times over (the spaces draw
        // none).
        public static bool CheckFills()
        {
            int plain = PlainFillAndCopies();
            return plain > 0 && ShadowFill() == 5 * plain;
        }
    }
}
