using System;
using System.Runtime.CompilerServices;

namespace VexelEngine
{
    // The engine's entry points around each script GUI callback. The GUI fills them in; until
    // then a callback's exception is never one the GUI handles itself.
    public class GUIUtility
    {
        static void BeginGUI(int skinMode, int instanceID, int useGUILayout) { }
        static void EndGUI(int layoutType) { }
        static bool EndGUIFromException(Exception exception) { return false; }

        // The system clipboard's text, which the text editors copy to and paste from.
        internal static extern string systemCopyBuffer
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
