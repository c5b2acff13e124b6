using VexelEngine;
using static VexelTesting.CaseResults;

namespace IMGUIBindingTests
{
    // Toolbars and selection grids through real GUI passes, and the layout entries of scroll
    // groups, grids and aspect ratios.
    public static class GridFixtures
    {
        static readonly string[] kThree = {"a", "b", "c"};
        static readonly string[] kFive = {"a", "b", "c", "d", "e"};
        static int s_Selected;
        static bool s_Enabled = true;

        public static double[] Results()
        {
            GUIProbe.body = null;
            return End();
        }

        static GUIStyle WithMargin(int margin)
        {
            var style = new GUIStyle();
            style.margin = new RectOffset(margin, margin, margin, margin);
            return style;
        }

        // On the release: the selection and the changed flag.
        static void Run(System.Func<int, int> grid, int selected)
        {
            Begin();
            s_Selected = selected;
            s_Enabled = true;
            GUIProbe.body = () =>
            {
                EventType type = Event.current.type;
                GUI.enabled = s_Enabled;
                s_Selected = grid(s_Selected);
                if (type == EventType.MouseUp)
                {
                    Add(s_Selected);
                    Add(GUI.changed);
                }
            };
        }

        // Three buttons in (0, 0, 300, 30).
        public static void Toolbar(int selected, int margin)
        {
            GUIStyle style = WithMargin(margin);
            Run(s => GUI.Toolbar(new Rect(0, 0, 300, 30), s, kThree, style), selected);
        }

        public static void Grid(int selected, int columns)
        {
            GUIStyle style = WithMargin(0);
            Run(s => GUI.SelectionGrid(new Rect(0, 0, 200, 90), s, kFive, columns, style), selected);
        }

        public static void SetEnabled(bool enabled)
        {
            s_Enabled = enabled;
        }

        public static double[] GridCells()
        {
            Begin();
            GUIStyle style = WithMargin(0);
            var rects = (Rect[])Internals.Call(typeof(GUI).Assembly.GetType("VexelEngine.GUIButtonGrid"), "Rects",
                                               new Rect(0, 0, 200, 90), 5, 2, 100f, 30f, style, style, style, style,
                                               false);
            Add(rects.Length);
            Add(rects[4].x);
            Add(rects[4].y);
            Add(rects[3].x);
            return End();
        }

        static GUIContent[] Contents(int count)
        {
            var contents = new GUIContent[count];
            for (int i = 0; i < count; ++i)
                contents[i] = new GUIContent("x" + i);
            return contents;
        }

        static object GridSizer(int count, int columns, GUIStyle style, params object[] options)
        {
            return Internals.New("GUIGridSizer", Contents(count), columns, style,
                                 options.Length > 0 ? Internals.Options(options) : null);
        }

        static void AddSizes(object entry)
        {
            Add(Internals.F(entry, "minWidth"));
            Add(Internals.F(entry, "minHeight"));
        }

        public static double[] Sizers()
        {
            Begin();
            // A scroll group over content 300 wide.
            object group = Internals.New("GUIScrollGroup");
            object content = Internals.New("GUILayoutEntry", 300f, 300f, 50f, 50f, GUIStyle.none);
            Internals.Call(group, "AddEntry", content);
            Internals.Call(group, "ComputeWidth");
            Add(Internals.F(group, "minWidth"));
            Internals.Call(group, "PlaceHorizontally", 0f, 200f);
            Add((bool)Internals.Get(group, "showsHorizontalBar"));
            Add(((Rect)Internals.Get(content, "rect")).width);
            Add(((Rect)Internals.Get(group, "rect")).width);
            Add(Internals.F(group, "viewWidth"));

            // Grids: 5 in 2 columns with margins 4, cells fixed at 50 x 20.
            GUIStyle fixedCells = WithMargin(4);
            fixedCells.fixedWidth = 50;
            fixedCells.fixedHeight = 20;
            object grid = GridSizer(5, 2, fixedCells);
            Add((int)Internals.Get(grid, "rows"));
            AddSizes(grid);
            Add(Internals.F(grid, "maxCellHeight"));

            // Only a maximum height: the cells share 100 less the spacing.
            GUIStyle measured = WithMargin(4);
            object capped = GridSizer(5, 2, measured, Internals.Option(5, 100f));
            float tallest = 0;
            foreach (GUIContent c in Contents(5))
                tallest = Mathf.Max(tallest, measured.CalcSize(c).y);
            Add(Internals.F(capped, "maxCellHeight") == 92f / 3f);
            Add(Internals.F(capped, "minCellHeight") == Mathf.Min(tallest, 92f / 3f));

            // Nothing to lay out: 0 by 0.
            AddSizes(GridSizer(5, 0, fixedCells));
            AddSizes(GridSizer(5, -3, fixedCells));
            AddSizes(GridSizer(0, 2, fixedCells));

            // Aspect ratios: 2 at width 100, then ones that give no height.
            foreach (float aspect in new[] {2f, -1f, float.NaN})
            {
                object sizer = Internals.New("GUIAspectRatioSizer", aspect, null);
                Internals.Call(sizer, "PlaceHorizontally", 0f, 100f);
                Internals.Call(sizer, "ComputeHeight");
                Add(Internals.F(sizer, "minHeight"));
            }
            return End();
        }

        // A grid request without columns in the layout event: an empty rectangle, one entry.
        public static void GridRequest()
        {
            Begin();
            GUIProbe.body = () =>
            {
                if (Event.current.type != EventType.Layout)
                    return;
                object root = Internals.Get(Internals.Get(typeof(GUILayoutUtility), "current"), "rootGroup");
                var children = (System.Collections.IList)Internals.Get(root, "children");
                int before = children.Count;
                Rect r = (Rect)Internals.Call(typeof(GUI).Assembly.GetType("VexelEngine.GUIGridSizer"),
                                              "GetGridRect", Contents(3), 0, GUIStyle.none, null);
                Add(r.width);
                Add(r.height);
                Add(children.Count - before);
            };
        }
    }
}
