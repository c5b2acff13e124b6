using System.Runtime.CompilerServices;
using VexelEngine;

namespace VexelBenchmarks
{
    // A GUI callback of nothing, of 100 buttons at fixed rectangles, or of the same buttons
    // laid out by the layout engine.
    public class ButtonsGUIBehaviour : MonoBehaviour
    {
        public static int kind;
        static GUIStyle s_Style;
        static readonly GUIContent s_Content = new GUIContent("OK");

        public void OnGUI()
        {
            if (kind == 0)
                return;
            if (s_Style == null)
                s_Style = new GUIStyle();
            for (int i = 0; i < 100; ++i)
            {
                Rect r = kind == 1 ? new Rect(0, i * 4, 100, 4) : GUILayoutUtility.GetSizedRect(100, 4, s_Style);
                GUI.Button(r, s_Content, s_Style);
            }
        }
    }

    // Control IDs asked for from a script loop inside a GUI callback, against the same loop of
    // an empty internal call of the same arguments.
    public static class GUIControlIDs
    {
        public static int ControlIDs(int count)
        {
            int sum = 0;
            for (int i = 0; i < count; ++i)
                sum += GUIUtility.GetControlID(i % 7 + 1, FocusType.Passive);
            return sum;
        }

        public static int EmptyCalls(int count)
        {
            int sum = 0;
            for (int i = 0; i < count; ++i)
                sum += EmptyCall(i % 7 + 1, (int)FocusType.Passive);
            return sum;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int EmptyCall(int hint, int focusType);
    }
}
