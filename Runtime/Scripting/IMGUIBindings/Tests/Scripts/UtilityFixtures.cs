using System.Reflection;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace IMGUIBindingTests
{
    // The GUI state, tooltips, control IDs and the copy buffer called from scripts inside the
    // GUI pass the native test sets up.
    public static class UtilityFixtures
    {
        const BindingFlags kStatic = BindingFlags.Static | BindingFlags.NonPublic | BindingFlags.Public;

        // The engine-internal properties, through reflection.
        static string MouseTooltip()
        {
            return (string)typeof(GUI).GetProperty("mouseTooltip", kStatic).GetValue(null, null);
        }

        static string CopyBufferText
        {
            get { return (string)typeof(GUIUtility).GetProperty("systemCopyBuffer", kStatic).GetValue(null, null); }
            set { typeof(GUIUtility).GetProperty("systemCopyBuffer", kStatic).SetValue(null, value, null); }
        }

        public static double[] StateRoundTrips()
        {
            Begin();
            GUI.color = new Color(0.5f, 1, 1, 0.25f); Add(GUI.color.r); Add(GUI.color.a);
            GUI.backgroundColor = Color.red; Add(GUI.backgroundColor.g);
            GUI.contentColor = Color.blue; Add(GUI.contentColor.b);
            GUI.enabled = false; Add(GUI.enabled);
            GUI.changed = true; Add(GUI.changed);
            GUI.depth = 7; Add(GUI.depth);
            GUIUtility.keyboardControl = 12; Add(GUIUtility.keyboardControl);
            GUIUtility.hotControl = 5; Add(GUIUtility.hotControl);
            GUIUtility.hotControl = 0;
            int first = GUIUtility.GetPermanentControlID();
            int second = GUIUtility.GetPermanentControlID();
            Add(second - first);
            Add(GUIUtility.GetControlID(FocusType.Passive) - second);
            return End();
        }

        public static string[] Tooltips()
        {
            var texts = new System.Collections.Generic.List<string>();
            texts.Add(GUI.tooltip);
            texts.Add(MouseTooltip() ?? "null");
            GUI.tooltip = "both";
            texts.Add(GUI.tooltip);
            texts.Add(MouseTooltip() ?? "null");
            return texts.ToArray();
        }

        public static string ReadTooltips()
        {
            return GUI.tooltip + "|" + (MouseTooltip() ?? "null");
        }

        public static string[] CopyBuffer()
        {
            var texts = new System.Collections.Generic.List<string>();
            texts.Add("[" + CopyBufferText + "]");
            CopyBufferText = "copied text \u00e9";
            texts.Add(CopyBufferText);
            return texts.ToArray();
        }
    }
}
