using System.Collections.Generic;
using System.Reflection;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace IMGUIBindingTests
{
    // Windows shown from a script's GUI callback: the bodies the window pass runs, their
    // rectangles, the modal window and the fixed settings.
    public static class WindowFixtures
    {
        static readonly List<int> s_Ran = new List<int>();
        const BindingFlags kStatic = BindingFlags.Static | BindingFlags.NonPublic | BindingFlags.Public;

        // The engine-internal members, through reflection.
        static object Invoke(System.Type type, string name, params object[] arguments)
        {
            return type.GetMethod(name, kStatic).Invoke(null, arguments);
        }

        static object Get(System.Type type, string name)
        {
            return type.GetProperty(name, kStatic).GetValue(null, null);
        }

        static Rect Window(int id, Rect r, GUIStyle style)
        {
            return (Rect)Invoke(typeof(GUI), "DoWindow", id, r, (GUI.WindowFunction)Body, new GUIContent("t"), style,
                                null, false);
        }

        static Rect Modal(int id, Rect r, GUIStyle style)
        {
            return (Rect)Invoke(typeof(GUI), "DoModalWindow", id, r, (GUI.WindowFunction)Body, GUIContent.none,
                                style, null);
        }

        static Rect WindowRect(int id)
        {
            var rectOf = (System.Func<int, Rect>)System.Delegate.CreateDelegate(
                typeof(System.Func<int, Rect>), typeof(GUILayoutUtility).GetMethod("Internal_GetWindowRect", kStatic));
            return rectOf(id);
        }

        static bool HasModal()
        {
            return (bool)Get(typeof(GUIUtility), "hasModalWindow");
        }

        static void Body(int id)
        {
            s_Ran.Add(id);
            GUI.DragWindow(new Rect(0, 0, 10, 10));
        }

        // One layout pass of the script's own: two windows asked for inside it.
        public static double[] LayoutPass()
        {
            Begin();
            s_Ran.Clear();
            var style = new GUIStyle();
            // A window asked for before the pass is dropped by it.
            Window(7, new Rect(0, 0, 1, 1), style);
            Invoke(typeof(GUI), "Internal_BeginWindows");
            Rect first = Window(1, new Rect(10, 20, 30, 40), style);
            Add(first.x); Add(first.height);
            Window(2, new Rect(50, 5, 10, 10), style);
            Add(HasModal());
            Invoke(typeof(GUI), "Internal_EndWindows");
            Add(s_Ran.Count);
            Add(s_Ran.Contains(1) && s_Ran.Contains(2));
            // Through a delegate, as WindowRect: the runtime's reflection call of an internal
            // call that answers a struct of 9 to 16 bytes (a Rect) expects it through a return
            // address, where the C function answers in two registers, and fails inside the
            // runtime's wrapper.
            var boundsOf = (System.Func<Rect>)System.Delegate.CreateDelegate(
                typeof(System.Func<Rect>), typeof(GUILayoutUtility).GetMethod("GetWindowsBounds", kStatic));
            Rect bounds = boundsOf();
            Add(bounds.x); Add(bounds.y); Add(bounds.width); Add(bounds.height);
            Add(WindowRect(1).y);
            Add(WindowRect(9).width);
            Add(WindowRect(7).width);
            Invoke(typeof(GUILayoutUtility), "Internal_MoveWindow", 1, new Rect(0, 0, 5, 5));
            Add(WindowRect(1).x);
            return End();
        }

        // A modal window: shown, a second refused with the caller's rectangle.
        public static double[] ModalWindows()
        {
            Begin();
            var style = new GUIStyle();
            Modal(3, new Rect(1, 2, 3, 4), style);
            Add(HasModal());
            Rect refused = Modal(4, new Rect(7, 8, 9, 10), style);
            Add(refused.x);
            GUI.FocusWindow(3);
            GUI.UnfocusWindow();
            return End();
        }

        public static double[] Settings()
        {
            Begin();
            Add(new GUISettings().cursorFlashSpeed);
            PropertyInfo textFieldInput = typeof(GUIUtility).GetProperty("textFieldInput", kStatic);
            textFieldInput.SetValue(null, true, null); Add((bool)textFieldInput.GetValue(null, null));
            textFieldInput.SetValue(null, false, null); Add((bool)textFieldInput.GetValue(null, null));
            Invoke(typeof(GUIUtility), "SetDidGUIWindowsEatLastEvent", true);
            Add(Invoke(typeof(GUIUtility), "Internal_GetBuiltinSkin", 5) == null);
            return End();
        }

        public static void DragOutside()
        {
            GUI.DragWindow(new Rect(0, 0, 10, 10));
        }
    }
}
