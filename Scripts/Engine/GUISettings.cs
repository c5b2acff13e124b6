using System.Runtime.CompilerServices;

namespace VexelEngine
{
    // Settings the GUI's text fields read.
    public sealed class GUISettings
    {
        // Blinks of the text cursor per second.
        public float cursorFlashSpeed
        {
            get { return Internal_GetCursorFlashSpeed(); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern float Internal_GetCursorFlashSpeed();
    }
}
