using System;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace UIKitTests
{
    // Wrapping and measuring, printing to geometry, and character positions, caret, selection
    // and hit tests, in the order of the driver's table.
    public static class UITextLayoutCases
    {
        static UIBitmapFont s_Font;

        static void Reset()
        {
            if (s_Font == null)
                s_Font = TextFixture.MakeFont();
            TextFixture.Reset(s_Font);
        }

        // The font with 'b' 12 and 'c' 8 wide, for the measuring and position cases.
        static void ResetUneven()
        {
            UIBitmapFont font = TextFixture.MakeFont();
            font.fontData.GetGlyph('b').advance = 12;
            font.fontData.GetGlyph('c').advance = 8;
            TextFixture.Reset(font);
        }

        static void Wrap(string text, bool keepCharCount, string expected, bool expectedFits)
        {
            string wrapped;
            bool fits = UIText.WrapTextEx(text, out wrapped, keepCharCount);
            Add(wrapped == expected && fits == expectedFits);
        }

        static void Wrapping()
        {
            Reset();
            UIText.wrapWidth = 45;
            Wrap("aaa bbb", false, "aaa\nbbb", true);
            Wrap("aaa bbb", true, "aaa\nbbb", true);
            Wrap("aaaaaa", false, "aaaa\naa", false);
            Wrap("aaaaaa", true, "aaaaaa", false);
            UIText.parseMarkup = true;
            Wrap("aaa [FF0000]bbb", false, "aaa\n[FF0000]bbb", true);
            UIText.parseMarkup = false;
            UIText.wrapWidth = 25;
            UIText.lineLimit = 2;
            Wrap("aa bb cc", false, "aa\nbb", false);
            UIText.lineLimit = 0;
            UIText.wrapHeight = 15;
            Wrap("aa", false, "", false);
            UIText.wrapHeight = 1000000;
            foreach (char c in "一二三四五六")
                s_Font.fontData.GetGlyphEx(c, true).advance = 10;
            Wrap("一二三四五六", false, "一二\n三四\n五六", true);

            ResetUneven();
            UIText.charSpacing = 1f;
            UIText.UpdateSettings(false);
            Add(UIText.MeasureText("ab"));
            Add(UIText.MeasureText("ab\nc"));
            Reset();
            UIText.wrapWidth = 25;
            Add(UIText.CountCharsToSkip("aaa"));
            UIText.wrapWidth = 30;
            Add(UIText.CountCharsToSkip("aaa"));
            UIText.wrapWidth = 25;
            Add(UIText.CountCharsToSkip("\u0001abc"));
            Add(UIText.GetFittingTail("\u0001abc") == "bc");
            Add(UIText.advanceList.count);
        }

        static readonly BetterList<Vector3> s_Verts = new BetterList<Vector3>();
        static readonly BetterList<Vector2> s_Uvs = new BetterList<Vector2>();
        static readonly BetterList<Color32> s_Cols = new BetterList<Color32>();

        static void Print(string text)
        {
            s_Verts.Clear();
            s_Uvs.Clear();
            s_Cols.Clear();
            UIText.EmitText(text, s_Verts, s_Uvs, s_Cols);
        }

        static void AddColour(Color32 c)
        {
            Add(c.r, c.g, c.b, c.a);
        }

        static float Shift(UIText.LineAlign align, int box, float lineWidth)
        {
            UIText.lineAlign = align;
            UIText.boxWidth = box;
            s_Verts.Clear();
            s_Verts.Add(Vector3.zero);
            UIText.AlignLine(s_Verts, 0, lineWidth);
            return s_Verts[0].x;
        }

        static float JustifiedRightEdge(int box)
        {
            UIText.lineAlign = UIText.LineAlign.Justified;
            UIText.boxWidth = box;
            s_Verts.Clear();
            foreach (float x in new float[] { 0f, 0f, 10f, 10f, 50f, 50f, 60f, 60f })
                s_Verts.Add(new Vector3(x, 0f, 0f));
            UIText.AlignLine(s_Verts, 0, 60f);
            return s_Verts[6].x;
        }

        static void Printing()
        {
            Reset();
            Print("AB");
            Add(s_Verts.count * 10000 + s_Uvs.count * 100 + s_Cols.count);
            Add(s_Uvs[0].x * 128f, s_Uvs[0].y * 128f, s_Uvs[2].x * 128f, s_Uvs[2].y * 128f);
            UIText.parseMarkup = true;
            Print("[b]AB");
            Add(s_Verts.count * 10000 + s_Uvs.count * 100 + s_Cols.count);
            Print("A B");
            Add(s_Verts.count);
            Print("[u]A B");
            Add(s_Verts.count);

            Reset();
            Add(Shift(UIText.LineAlign.Right, 100, 60f));
            Add(Shift(UIText.LineAlign.Right, 100, 120f));
            Add(Shift(UIText.LineAlign.Center, 101, 60f));
            Add(Shift(UIText.LineAlign.Center, 100, 59f));
            Add(JustifiedRightEdge(80));
            Add(JustifiedRightEdge(100));
            Reset();
            UIText.lineAlign = UIText.LineAlign.Right;
            UIText.boxWidth = 100;
            Print("aaaaaa");
            Add(s_Verts[0].x);

            // A glyph spanning the whole line height takes the bottom and top gradient colours.
            UIBitmapFont tall = TextFixture.MakeFont();
            BMGlyph x = tall.fontData.GetGlyph('x');
            x.offsetY = 0;
            x.height = 16;
            TextFixture.Reset(tall);
            UIText.useGradient = true;
            UIText.gradientLow = Color.black;
            UIText.gradientHigh = Color.white;
            Print("x");
            AddColour(s_Cols[0]);
            AddColour(s_Cols[1]);
            UIText.pixelAdjust = 0f;
            UIText.textSize = 0;
            UIText.UpdateSettings(false);
            Print("x");
            AddColour(s_Cols[0]);
            AddColour(s_Cols[1]);

            Reset();
            UIText.parseMarkup = true;
            UIText.tintColor = new Color(1f, 0.5f, 1f, 1f);
            Print("[00FF00]x[-]y");
            AddColour(s_Cols[0]);
            AddColour(s_Cols[4]);

            Reset();
            UIText.parseMarkup = true;
            UIText.wrapWidth = 5;
            Print("[FF0000]abc");
            Add(s_Verts.count * 10 + UIText.colorStack.count);

            Reset();
            UIText.parseMarkup = true;
            Print("[i]a");
            Add(Math.Round(s_Verts[0].x, 4), Math.Round(s_Verts[1].x, 4));
            Print("[sub]a");
            Add(Math.Round(s_Verts[0].x, 4), Math.Round(s_Verts[0].y, 4), Math.Round(s_Verts[1].y, 4));
        }

        static readonly BetterList<int> s_Indices = new BetterList<int>();

        static void AddXs(BetterList<Vector3> verts)
        {
            for (int i = 0; i < verts.count; ++i)
                Add(verts[i].x);
        }

        static void Positions()
        {
            ResetUneven();
            s_Verts.Clear();
            s_Indices.Clear();
            UIText.EmitCharBoundaries("ab", s_Verts, s_Indices);
            AddXs(s_Verts);
            for (int i = 0; i < s_Indices.count; ++i)
                Add(s_Indices[i]);
            s_Verts.Clear();
            s_Indices.Clear();
            UIText.EmitCharBoxes("ab", s_Verts, s_Indices);
            for (int i = 0; i < s_Verts.count; ++i)
                Add(s_Verts[i].x, s_Verts[i].y);
            Add(UIText.GetExactCharIndex(s_Verts, s_Indices, new Vector2(15f, -5f)));
            Add(UIText.GetExactCharIndex(s_Verts, s_Indices, new Vector2(50f, -5f)));

            BetterList<Vector3> caret = new BetterList<Vector3>();
            BetterList<Vector3> highlight = new BetterList<Vector3>();
            UIText.EmitCaretAndHighlight("abc", 3, 3, caret, highlight);
            Add(caret.count * 10 + highlight.count);
            Add(caret[0].x, caret[2].x);
            caret.Clear();
            UIText.EmitCaretAndHighlight("abcd", 1, 3, caret, highlight);
            Add(highlight.count);
            Add(highlight[0].x, highlight[2].x);
            highlight.Clear();
            UIText.EmitCaretAndHighlight("ab\ncd", 1, 4, null, highlight);
            AddXs(highlight);
            highlight.Clear();
            UIText.EmitCaretAndHighlight("a\n\nb", 2, 3, null, highlight);
            AddXs(highlight);

            s_Verts.Clear();
            s_Indices.Clear();
            UIText.EmitCharBoundaries("ab\ncd", s_Verts, s_Indices);
            Add(UIText.GetNearestCharIndex(s_Verts, s_Indices, new Vector2(0f, -25f)));
            Add(UIText.GetNearestCharIndex(s_Verts, s_Indices, new Vector2(21f, -10f)));
            s_Verts.Clear();
            s_Indices.Clear();
            Add(UIText.GetNearestCharIndex(s_Verts, s_Indices, Vector2.zero));
        }

        static void ZeroAllocation()
        {
            Reset();
            string text = new string('a', 200);
            Print(text);
            Print(text);
            long before = GC.GetTotalMemory(false);
            for (int i = 0; i < 100; ++i)
                Print(text);
            Add(GC.GetTotalMemory(false) - before);
        }

        public static double[] Results()
        {
            Begin();
            Wrapping();
            Printing();
            Positions();
            ZeroAllocation();
            return End();
        }
    }
}
