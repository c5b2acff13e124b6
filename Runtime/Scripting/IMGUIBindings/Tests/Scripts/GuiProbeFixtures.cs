using VexelEngine;

namespace IMGUIBindingTests
{
    // A game script's whole GUI: a fixed button, then an area laid out automatically with a
    // label, a button, a text field and a scroll view of twenty labels.
    public class GuiProbe : MonoBehaviour
    {
        public static int buttonClicks;
        public static int buttonChanges;
        public static int layoutClicks;
        public static int layoutChanges;
        public static string field = "";
        public static Rect buttonRect, fieldRect, scrollRect;
        static Vector2 s_Scroll;

        void OnGUI()
        {
            if (GUI.Button(new Rect(10, 10, 100, 30), ""))
            {
                ++buttonClicks;
                buttonChanges += GUI.changed ? 1 : 0;
            }
            GUILayout.BeginArea(new Rect(0, 100, 320, 200));
            GUILayout.Label("layout");
            if (GUILayout.Button("tap"))
            {
                ++layoutClicks;
                layoutChanges += GUI.changed ? 1 : 0;
            }
            bool repaint = Event.current.type == EventType.Repaint;
            if (repaint)
                buttonRect = GUILayoutUtility.LastRect();
            field = GUILayout.TextField(field);
            if (repaint)
                fieldRect = GUILayoutUtility.LastRect();
            s_Scroll = GUILayout.BeginScrollView(s_Scroll);
            for (int i = 0; i < 20; ++i)
                GUILayout.Label("row " + i);
            GUILayout.EndScrollView();
            if (repaint)
                scrollRect = GUILayoutUtility.LastRect();
            GUILayout.EndArea();
        }
    }

    public static class GuiProbeFixtures
    {
        public static string Field() { return GuiProbe.field; }

        // Clicks and changes of both buttons.
        public static double[] Counts()
        {
            return new double[] { GuiProbe.buttonClicks, GuiProbe.buttonChanges, GuiProbe.layoutClicks,
                                  GuiProbe.layoutChanges };
        }

        // The layout button's, the field's and the scroll view's rectangles on the screen.
        public static double[] Rects()
        {
            var values = new System.Collections.Generic.List<double>();
            foreach (Rect r in new[] { GuiProbe.buttonRect, GuiProbe.fieldRect, GuiProbe.scrollRect })
                values.AddRange(new double[] { r.x, r.y + 100, r.width, r.height });
            return values.ToArray();
        }
    }
}
