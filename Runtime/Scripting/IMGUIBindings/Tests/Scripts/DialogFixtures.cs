using System.Collections;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace IMGUIBindingTests
{
    // What the user-authorization dialog showed: its window, the rows its window function laid
    // out and where its buttons are, read from the engine's layout trees by name.
    public static class DialogFixtures
    {
        const int kWindowID = 0;
        static int s_ProbeCalls;

        public static void CountProbeCalls()
        {
            s_ProbeCalls = 0;
            GUIProbe.body = () => ++s_ProbeCalls;
        }

        public static double[] ProbeCalls()
        {
            Begin();
            Add(s_ProbeCalls);
            return End();
        }

        public static double[] WindowRect(object dialog)
        {
            Begin();
            Rect r = (Rect)Internals.Get(dialog, "m_WindowRect");
            Add(r.x); Add(r.y); Add(r.width); Add(r.height);
            return End();
        }

        static IList Rows()
        {
            var caches = (IDictionary)Internals.Get(typeof(GUILayoutUtility), "s_WindowCaches");
            object root = Internals.Get(caches[kWindowID], "rootGroup");
            return (IList)Internals.Get(root, "children");
        }

        // The window's entries in order: a row gives the count of its entries, anything else -1.
        public static double[] Layout()
        {
            Begin();
            IList rows = Rows();
            Add(rows.Count);
            foreach (object row in rows)
            {
                bool isRow = Internals.TypeOf("GUILayoutGroup").IsInstanceOfType(row);
                Add(isRow ? ((IList)Internals.Get(row, "children")).Count : -1);
            }
            return End();
        }

        // The screen centres of the buttons in the last row: deny, always allow, (the space),
        // allow.
        public static double[] ButtonCentres(object dialog)
        {
            Begin();
            Rect window = (Rect)Internals.Get(dialog, "m_WindowRect");
            IList rows = Rows();
            var buttons = (IList)Internals.Get(rows[rows.Count - 1], "children");
            foreach (int i in new[] {0, 1, 3})
            {
                Rect r = (Rect)Internals.Get(buttons[i], "rect");
                Add(window.x + r.center.x);
                Add(window.y + r.center.y);
            }
            return End();
        }
    }
}
