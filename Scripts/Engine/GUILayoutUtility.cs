using System.Runtime.CompilerServices;

namespace VexelEngine
{
    // The layout's view of the windows: where each is and the box around them all.
    public class GUILayoutUtility
    {
        // (0, 0, 0, 0) for a window not shown.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern Rect Internal_GetWindowRect(int windowID);

        internal static void Internal_MoveWindow(int windowID, Rect r)
        {
            INTERNAL_CALL_Internal_MoveWindow(windowID, ref r);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_Internal_MoveWindow(int windowID, ref Rect r);

        // The union of the window rectangles; (0, 0, 0, 0) without windows.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern Rect GetWindowsBounds();
    }
}
