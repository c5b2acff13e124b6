using System;
using System.Reflection;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace IMGUIBindingTests
{
    // The style, style state and offset script API over their native records; each method
    // returns its table's results in order.
    public static class StyleFixtures
    {
        public static double[] OffsetArithmetic()
        {
            Begin();
            var offset = new RectOffset(3, 4, 1, 2);
            Add(offset.horizontal);
            Add(offset.vertical);
            var rect = new Rect(10, 20, 30, 40);
            Rect grown = offset.Add(rect);
            Add(grown.x); Add(grown.y); Add(grown.width); Add(grown.height);
            Rect back = offset.Remove(grown);
            Add(back.x == rect.x && back.y == rect.y && back.width == rect.width && back.height == rect.height);
            offset.left = -5; Add(offset.left);
            return End();
        }

        public static double[] FieldsRoundTrip()
        {
            Begin();
            var style = new GUIStyle();
            Add(style.richText);
            Add(style.stretchWidth);
            Add(style.stretchHeight);
            Add(style.normal.textColor.a);
            Add(style.normal.background == null);
            style.name = "box"; Add(style.name == "box");
            style.fontSize = 14; Add(style.fontSize);
            style.wordWrap = true; Add(style.wordWrap);
            style.alignment = TextAnchor.MiddleCenter; Add((int)style.alignment);
            style.clipping = TextClipping.Clip; Add((int)style.clipping);
            style.imagePosition = ImagePosition.ImageOnly; Add((int)style.imagePosition);
            style.fixedWidth = 50.5f; Add(style.fixedWidth);
            style.contentOffset = new Vector2(2, -3); Add(style.contentOffset.x); Add(style.contentOffset.y);
            style.padding.left = 6; Add(style.padding.left);
            style.margin = new RectOffset(1, 1, 9, 1); Add(style.margin.top);
            Add(style.padding.left);
            style.hover.textColor = new Color(0.5f, 0.25f, 1, 1); Add(style.hover.textColor.g);
            var state = new GUIStyleState();
            state.textColor = Color.red;
            style.onActive = state; Add(style.onActive.textColor.r);
            state.textColor = Color.green; Add(style.onActive.textColor.r);
            style.font = null; Add(style.font == null);
            return End();
        }

        // A copy keeps its own record: changing it leaves the source.
        public static double[] CopiesAreIndependent()
        {
            Begin();
            var source = new GUIStyle();
            source.fontSize = 12;
            source.normal.textColor = Color.blue;
            var copy = new GUIStyle(source);
            Add(copy.fontSize);
            Add(copy.normal.textColor.b);
            copy.fontSize = 30;
            copy.normal.textColor = Color.white;
            Add(source.fontSize);
            Add(source.normal.textColor.r);
            return End();
        }

        public static double[] NullBackgroundStoresNothing(GUIStyle style)
        {
            Begin();
            style.normal.background = null;
            Add(style.normal.background == null);
            return End();
        }

        // The argument records the native drawing reads: the rectangle right after the style
        // pointer, and their whole sizes.
        public static double[] ArgumentRecords()
        {
            Begin();
            foreach (string name in new[] { "Internal_DrawArguments", "Internal_DrawWithTextSelectionArguments" })
            {
                Type record = typeof(GUIStyle).GetNestedType(name, BindingFlags.NonPublic);
                Add((int)System.Runtime.InteropServices.Marshal.OffsetOf(record, "position") == IntPtr.Size);
                Add(System.Runtime.InteropServices.Marshal.SizeOf(record) - IntPtr.Size);
            }
            return End();
        }

        public static GUIStyle NewStyle() { return new GUIStyle(); }

        public static double[] BackgroundIsNull(GUIStyle style)
        {
            Begin();
            Add(style.normal.background == null);
            return End();
        }

        // The exception type and message of each call the table names.
        public static string[] Refusals()
        {
            var texts = new System.Collections.Generic.List<string>();
            var style = new GUIStyle();
            MethodInfo statePtr = typeof(GUIStyle).GetMethod("GetStyleStatePtr", BindingFlags.NonPublic | BindingFlags.Instance);
            MethodInfo offsetPtr = typeof(GUIStyle).GetMethod("GetRectOffsetPtr", BindingFlags.NonPublic | BindingFlags.Instance);
            MethodInfo assignState = typeof(GUIStyle).GetMethod("AssignStyleState", BindingFlags.NonPublic | BindingFlags.Instance);
            var state = new GUIStyleState();
            IntPtr statePointer = (IntPtr)typeof(GUIStyleState).GetField("m_Ptr", BindingFlags.NonPublic | BindingFlags.Instance).GetValue(state);
            texts.Add(Describe(() => statePtr.Invoke(style, new object[] { 8 })));
            texts.Add(Describe(() => statePtr.Invoke(style, new object[] { -1 })));
            texts.Add(Describe(() => assignState.Invoke(style, new object[] { 9, statePointer })));
            texts.Add(Describe(() => offsetPtr.Invoke(style, new object[] { 4 })));
            texts.Add(Describe(() => statePtr.Invoke(style, new object[] { 7 })));
            // A style whose record is gone.
            FieldInfo pointer = typeof(GUIStyle).GetField("m_Ptr", BindingFlags.NonPublic | BindingFlags.Instance);
            var broken = new GUIStyle();
            IntPtr kept = (IntPtr)pointer.GetValue(broken);
            pointer.SetValue(broken, IntPtr.Zero);
            texts.Add(Describe(() => { int size = broken.fontSize; }));
            texts.Add(Describe(() => { broken.name = "x"; }));
            texts.Add(Describe(() => { GC.KeepAlive(new GUIStyle(broken)); }));
            pointer.SetValue(broken, kept);
            var offset = new RectOffset();
            FieldInfo offsetPointer = typeof(RectOffset).GetField("m_Ptr", BindingFlags.NonPublic | BindingFlags.Instance);
            IntPtr keptOffset = (IntPtr)offsetPointer.GetValue(offset);
            offsetPointer.SetValue(offset, IntPtr.Zero);
            texts.Add(Describe(() => { int h = offset.horizontal; }));
            GUILayer noLayer = null;
            texts.Add(Describe(() => noLayer.HitTest(Vector3.zero)));
            offsetPointer.SetValue(offset, keptOffset);
            return texts.ToArray();
        }

        internal static string Describe(Action call)
        {
            try
            {
                call();
                return "none";
            }
            catch (TargetInvocationException e)
            {
                return e.InnerException.GetType().Name;
            }
            catch (Exception e)
            {
                return e.GetType().Name + ": " + e.Message;
            }
        }
    }
}
