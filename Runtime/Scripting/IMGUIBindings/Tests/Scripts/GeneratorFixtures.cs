using System;
using System.Reflection;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace IMGUIBindingTests
{
    // The script text generator over the font the native test loads.
    public static class GeneratorFixtures
    {
        static bool Populate(TextGenerator g, Font font, string text, int size, int fitMode, TextAnchor anchor,
                             Vector2 extents)
        {
            return g.Populate(text, font, Color.white, size, FontStyle.Normal, false, fitMode, anchor, extents,
                              new Vector2(0, 1));
        }

        static int FirstLineHeight(TextGenerator g)
        {
            var lines = new UILineInfo[Math.Max(1, g.lineCount)];
            g.GetLines(lines);
            return lines[0].height;
        }

        public static double[] Generate(Font font)
        {
            Begin();
            var g = new TextGenerator();
            // Mode 0: five characters, four vertices a position with the end's; a short array
            // takes its length.
            Add(Populate(g, font, "Hello", 16, 0, TextAnchor.UpperLeft, new Vector2(200, 100)));
            Add(g.vertexCount);
            Add(g.characterCount >= 5);
            Add(g.lineCount);
            var all = new UIVertex[20];
            g.GetVerts(all);
            var some = new UIVertex[8];
            g.GetVerts(some);
            Add(some[7].position == all[7].position && some[7].uv0 == all[7].uv0);
            Add(all[0].position.y <= 0);
            int baseHeight = FirstLineHeight(g);
            // Mode 4: fits at 16, so it grows and keeps the last size that fitted.
            Add(Populate(g, font, "Hi", 16, 4, TextAnchor.UpperLeft, new Vector2(400, 60)));
            int grown = FirstLineHeight(g);
            Add(grown > baseHeight && grown <= 60);
            g.Dispose();
            g.Dispose();
            return End();
        }

        // A font of stored boxes: every character advances 5, lines are 12 high.
        public static double[] StoredFont(Font font)
        {
            Begin();
            var g = new TextGenerator();
            Add(Populate(g, font, "Hello", 0, 1, TextAnchor.UpperLeft, new Vector2(3, 3)));
            Add(g.rectExtents.width); Add(g.rectExtents.height);
            // Shrinking needs a dynamic font: here it lays out once at the size asked for.
            Add(Populate(g, font, "Hello", 0, 2, TextAnchor.UpperLeft, new Vector2(200, 0.5f)));
            Add(g.vertexCount > 0);
            g.Dispose();
            return End();
        }

        public static string[] Refusals()
        {
            var texts = new System.Collections.Generic.List<string>();
            var g = new TextGenerator();
            g.Dispose();
            texts.Add(StyleFixtures.Describe(() => { int n = g.vertexCount; }));
            texts.Add(StyleFixtures.Describe(() => { Rect r = g.rectExtents; }));
            texts.Add(StyleFixtures.Describe(() => { g.GetVerts(new UIVertex[1]); }));
            var fresh = new TextGenerator();
            texts.Add(StyleFixtures.Describe(() => { fresh.Populate("x", null, Color.white, 0, FontStyle.Normal, false,
                                                                    0, TextAnchor.UpperLeft, Vector2.one,
                                                                    Vector2.zero); }));
            texts.Add(fresh.vertexCount.ToString());
            return texts.ToArray();
        }

        public static double[] Sizes()
        {
            Begin();
            Add(System.Runtime.InteropServices.Marshal.SizeOf(typeof(UIVertex)));
            Add(System.Runtime.InteropServices.Marshal.SizeOf(typeof(UICharInfo)));
            Add(System.Runtime.InteropServices.Marshal.SizeOf(typeof(UILineInfo)));
            Add(System.Runtime.InteropServices.Marshal.SizeOf(typeof(CharacterInfo)));
            return End();
        }
    }
}
