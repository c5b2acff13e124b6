using VexelEngine;
using static VexelTesting.CaseResults;

namespace IMGUIBindingTests
{
    // The native button and label and the style drawing called from scripts inside the GUI
    // pass the native test sets up.
    public static class ControlFixtures
    {
        static readonly GUIStyle s_Style = new GUIStyle();

        public static double[] Button(float x, float y)
        {
            Begin();
            Add(GUI.Button(new Rect(10, 10, 40, 20), new GUIContent("OK"), s_Style));
            return End();
        }

        public static void TipLabel()
        {
            GUI.Label(new Rect(10, 10, 40, 20), new GUIContent("name", "tip"), s_Style);
        }

        public static void NullContents()
        {
            GUI.Label(new Rect(10, 10, 40, 20), (GUIContent)null, s_Style);
            s_Style.Draw(new Rect(0, 0, 10, 10), (GUIContent)null, false, false, false, false);
            s_Style.Draw(new Rect(0, 0, 10, 10), null, 5);
        }

        public static double[] SizesWithFixedDimensions()
        {
            Begin();
            var style = new GUIStyle();
            style.fixedWidth = 50;
            style.fixedHeight = 12;
            Vector2 size = style.CalcSize(new GUIContent("wide text"));
            Add(size.x);
            Add(size.y);
            Add(style.CalcHeight(new GUIContent("x"), 10));
            float min, max;
            style.CalcMinMaxWidth(new GUIContent("x"), out min, out max);
            Add(min);
            Add(max);
            return End();
        }
    }
}
