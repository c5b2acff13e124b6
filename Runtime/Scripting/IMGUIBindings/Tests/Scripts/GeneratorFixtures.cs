using System;
using System.Reflection;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace IMGUIBindingTests
{
    // The script text generator over the font the native test loads.
    public static class GeneratorFixtures
    {
        internal static TextGenerationSettings Settings(Font font, int size, int fitMode, TextAnchor anchor,
                                                        Vector2 extents, Vector2 pivot)
        {
            return new TextGenerationSettings {color = Color.white, fontSize = size, fitMode = fitMode,
                                               textAnchor = anchor, generationExtents = extents, pivot = pivot,
                                               font = font};
        }

        // Always lays out, so the native generator runs for every call.
        static bool Populate(TextGenerator g, Font font, string text, int size, int fitMode, TextAnchor anchor,
                             Vector2 extents, Vector2 pivot)
        {
            return g.PopulateAlways(text, Settings(font, size, fitMode, anchor, extents, pivot));
        }

        static bool Populate(TextGenerator g, Font font, string text, int size, int fitMode, TextAnchor anchor,
                             Vector2 extents)
        {
            return Populate(g, font, text, size, fitMode, anchor, extents, new Vector2(0, 1));
        }

        static int FirstLineHeight(TextGenerator g)
        {
            return g.lines.Count > 0 ? g.lines[0].height : 0;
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
            Internals.Call(g, "GetVerts", all);
            var some = new UIVertex[8];
            Internals.Call(g, "GetVerts", some);
            Add(some[7].position == all[7].position && some[7].uv0 == all[7].uv0);
            Add(all[0].position.y <= 0);
            int baseHeight = FirstLineHeight(g);
            // Mode 4: fits at 16, so it grows and keeps the last size that fitted; its glyphs stay
            // inside the rectangle, which reaches down from the pivot at its top.
            Add(Populate(g, font, "Hi", 16, 4, TextAnchor.UpperLeft, new Vector2(400, 60)));
            int grown = FirstLineHeight(g);
            Add(grown > baseHeight && Inside(g, new Rect(0, -60, 400, 60)));
            g.Dispose();
            g.Dispose();
            return End();
        }

        static bool Inside(TextGenerator g, Rect r)
        {
            ResizableList<UIVertex> vertices = g.verts;
            foreach (UIVertex v in vertices)
            {
                if (v.position.x < r.xMin || v.position.x > r.xMax || v.position.y < r.yMin || v.position.y > r.yMax)
                    return false;
            }
            return vertices.Count > 0;
        }

        static Vector2 FirstVertex(TextGenerator g)
        {
            UIVertex first = g.verts.Count > 0 ? g.verts[0] : new UIVertex();
            return new Vector2(first.position.x, first.position.y);
        }

        static bool SameVertices(TextGenerator a, TextGenerator b)
        {
            ResizableList<UIVertex> first = a.verts, second = b.verts;
            if (first.Count != second.Count)
                return false;
            for (int i = 0; i < first.Count; ++i)
            {
                if (first[i].position != second[i].position)
                    return false;
            }
            return true;
        }

        // Size fitting on a dynamic font, the ceiling, the anchor of a short rectangle and the
        // placement by pivot.
        public static double[] Fitting(Font font)
        {
            Begin();
            var g = new TextGenerator();
            var other = new TextGenerator();
            var box = new Vector2(400, 60);
            // Growing from a size that fits and shrinking from one far too large meet at the
            // largest size that fits.
            Add(Populate(g, font, "Hi", 16, 4, TextAnchor.UpperLeft, box));
            Add(Populate(other, font, "Hi", 300, 2, TextAnchor.UpperLeft, box));
            Add(FirstLineHeight(g) == FirstLineHeight(other) && FirstLineHeight(g) > 16);
            // Grow-to-fit from the same size keeps the same.
            Add(Populate(other, font, "Hi", 16, 3, TextAnchor.UpperLeft, box));
            Add(SameVertices(g, other));

            // Nothing fits a rectangle half a pixel high: no result, every count 0.
            Add(Populate(g, font, "Hi", 16, 2, TextAnchor.UpperLeft, new Vector2(400, 0.5f)));
            Add(g.vertexCount); Add(g.characterCount); Add(g.lineCount);

            // Growing stops at 1,000 px and keeps that size, however much room there is.
            var room = new Vector2(100000, 100000);
            Add(Populate(g, font, "i", 998, 3, TextAnchor.UpperLeft, room));
            Add(Populate(other, font, "i", 1000, 0, TextAnchor.UpperLeft, room));
            Add(FirstLineHeight(g) == FirstLineHeight(other));

            // A one-line text in a rectangle lower than its line: the lower centre anchor places
            // it as the upper centre one; in a rectangle with room it goes to the bottom.
            Populate(g, font, "Hi", 16, 0, TextAnchor.LowerCenter, new Vector2(200, 5));
            Populate(other, font, "Hi", 16, 0, TextAnchor.UpperCenter, new Vector2(200, 5));
            Add(SameVertices(g, other));
            Populate(g, font, "Hi", 16, 0, TextAnchor.LowerCenter, new Vector2(200, 100));
            Populate(other, font, "Hi", 16, 0, TextAnchor.UpperCenter, new Vector2(200, 100));
            Add(FirstVertex(g).y < FirstVertex(other).y);

            // y up: moving the pivot from the top edge to the bottom one raises every vertex by
            // the rectangle's height; from the left edge to the right one moves it left by the
            // width.
            var extents = new Vector2(200, 100);
            Populate(g, font, "Hi", 16, 0, TextAnchor.UpperLeft, extents, new Vector2(0, 1));
            Populate(other, font, "Hi", 16, 0, TextAnchor.UpperLeft, extents, new Vector2(1, 0));
            Add(FirstVertex(other) - FirstVertex(g));
            g.Dispose();
            other.Dispose();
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
            // So do growing and the best fit: each places the text as keeping does.
            var kept = new TextGenerator();
            Populate(kept, font, "Hello", 0, 0, TextAnchor.UpperLeft, new Vector2(200, 0.5f));
            foreach (int mode in new[] {2, 3, 4})
            {
                Populate(g, font, "Hello", 0, mode, TextAnchor.UpperLeft, new Vector2(200, 0.5f));
                Add(SameVertices(g, kept));
            }
            kept.Dispose();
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
            texts.Add(StyleFixtures.Describe(() => { Internals.Call(g, "GetVerts", new UIVertex[1]); }));
            var fresh = new TextGenerator();
            texts.Add(StyleFixtures.Describe(() => { Populate(fresh, null, "x", 0, 0, TextAnchor.UpperLeft, Vector2.one,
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
        static TextGenerationSettings Plain(Font font, Color color)
        {
            TextGenerationSettings settings = Settings(font, 16, 0, TextAnchor.UpperLeft, new Vector2(200, 100),
                                                       new Vector2(0, 1));
            settings.color = color;
            return settings;
        }

        // Equal inputs regenerate nothing and keep the lists; Invalidate forces a layout.
        public static double[] Caching(Font font)
        {
            Begin();
            var g = new TextGenerator();
            var grey = new Color(0.5f, 0.5f, 0.5f, 1);
            Add(g.Populate("Hello", Plain(font, grey)));
            ResizableList<UIVertex> verts = g.verts;
            int count = verts.Count;
            Add(g.Populate("Hello", Plain(font, grey)));
            Add(ReferenceEquals(g.verts, verts) && g.verts.Count == count && count == 24);
            Add(g.Populate("Hello", Plain(font, new Color(0.501f, 0.5f, 0.5f, 1))));
            g.Invalidate();
            Add(g.Populate("Hello", Plain(font, grey)));
            Add(g.Populate("Hullo", Plain(font, grey)));
            Add(g.Populate("Hullo", Plain(font, Color.white)));
            g.Dispose();
            return End();
        }

        // What a font that is not dynamic is laid out with.
        public static double[] StaticFontSettings(Font font)
        {
            Begin();
            var g = new TextGenerator();
            TextGenerationSettings asked = Settings(font, 14, 4, TextAnchor.UpperLeft, new Vector2(200, 100),
                                                    new Vector2(0, 1));
            asked.fontStyle = FontStyle.Bold;
            var used = (TextGenerationSettings)Internals.Call(g, "ValidatedSettings", asked);
            Add(used.fontSize);
            Add((int)used.fontStyle);
            Add(used.fitMode);
            Add(g.PopulateAlways("Hi", asked));
            g.Dispose();
            return End();
        }

        static TextGenerator s_Lazy;

        // Populates without a font; the test counts the native copies of the lists.
        public static void LazyPopulate()
        {
            if (s_Lazy == null)
                s_Lazy = new TextGenerator();
            s_Lazy.PopulateAlways("x", Settings(null, 0, 0, TextAnchor.UpperLeft, Vector2.one, Vector2.zero));
        }

        public static int LazyVertices()
        {
            return s_Lazy.verts.Count;
        }

        // The lists the generator fills: read-only to scripts, searched and indexed within
        // their count.
        public static string[] Lists()
        {
            var list = new ResizableList<UILineInfo>(4);
            UILineInfo[] buffer = list.GetBuffer();
            for (int i = 0; i < buffer.Length; ++i)
                buffer[i].startCharIdx = i;
            list.Resize(2, true);
            var beyond = new UILineInfo {startCharIdx = 3};
            var inside = new UILineInfo {startCharIdx = 1};
            var texts = new System.Collections.Generic.List<string> {
                StyleFixtures.Describe(() => list.Add(inside)),
                StyleFixtures.Describe(() => list.Clear()),
                list.IndexOf(beyond) + " " + list.IndexOf(inside) + " " + list.Contains(beyond),
                StyleFixtures.Describe(() => { UILineInfo l = list[2]; }),
                StyleFixtures.Describe(() => { UILineInfo l = list[-1]; }),
            };
            list.EnsureCapacity(9, true);
            texts.Add(list.Capacity + " " + list[1].startCharIdx);
            var empty = new ResizableList<UILineInfo>(0);
            empty.EnsureCapacity(3, false);
            texts.Add(empty.Capacity.ToString());
            list.SetCapacity(1, true);
            texts.Add(list.Count + " " + list.Capacity + " " + list[0].startCharIdx);
            list.Resize(1, true);
            typeof(ResizableList<UILineInfo>).GetField("m_Count", BindingFlags.NonPublic | BindingFlags.Instance)
                .SetValue(list, 5);
            texts.Add(StyleFixtures.Describe(() => list.CopyTo(new UILineInfo[8], 0)));
            return texts.ToArray();
        }
    }
}
