using System;

namespace VexelEngine
{
    // The physical displays: the engine rebuilds the list whenever displays come or go and
    // then tells the handler in the next frame. Until the first rebuild the list holds one
    // display with a zero handle.
    public sealed class Display
    {
        public delegate void DisplaysUpdatedDelegate();

        // The engine's handle of the display's screen.
        internal IntPtr nativeDisplay;

        public static Display[] displays = new Display[] { new Display(IntPtr.Zero) };
        static Display s_Main = displays[0];

        public static event DisplaysUpdatedDelegate onDisplaysUpdated;

        Display(IntPtr nativeDisplay)
        {
            this.nativeDisplay = nativeDisplay;
        }

        public static Display main
        {
            get { return s_Main; }
        }

        // Called by the engine with one handle per display, the main one first.
        static void RecreateDisplayList(IntPtr[] nativeDisplays)
        {
            displays = new Display[nativeDisplays.Length];
            for (int i = 0; i < nativeDisplays.Length; ++i)
                displays[i] = new Display(nativeDisplays[i]);
            s_Main = displays[0];
        }

        static void FireDisplaysUpdated()
        {
            if (onDisplaysUpdated != null)
                onDisplaysUpdated();
        }
    }
}
