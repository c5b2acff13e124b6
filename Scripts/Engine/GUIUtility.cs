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

        public static int GetControlID(FocusType focus)
        {
            return GetControlID(0, focus);
        }

        public static int GetControlID(int hint, FocusType focus)
        {
            return GetControlID(hint, (int)focus);
        }

        // The ID also remembers the rectangle of a keyboard control.
        public static int GetControlID(int hint, FocusType focus, Rect position)
        {
            return INTERNAL_CALL_Internal_GetNextControlID2(hint, (int)focus, ref position);
        }

        public static int hotControl
        {
            get { return Internal_GetHotControl(); }
            set { Internal_SetHotControl(value); }
        }

        public static extern int keyboardControl
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        internal static extern bool mouseUsed
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        // How deep GUI callbacks are nested now.
        internal static int guiDepth
        {
            get { return Internal_GetGUIDepth(); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int GetControlID(int hint, int focusType);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int INTERNAL_CALL_Internal_GetNextControlID2(int hint, int focusType, ref Rect rect);

        // A fresh ID from the counter controls are numbered from.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int GetPermanentControlID();

        [MethodImpl(MethodImplOptions.InternalCall)] static extern int Internal_GetHotControl();
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_SetHotControl(int value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern int Internal_GetGUIDepth();
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void Internal_ExitGUI();
        [MethodImpl(MethodImplOptions.InternalCall)] internal static extern void UpdateUndoName();

        // Tells the GUI manager whether the windows used the last event.
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern void SetDidGUIWindowsEatLastEvent(bool value);

        // The built-in skin of slot 0, and of any slot (null for an empty one).
        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern Object Internal_GetDefaultSkin();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern Object Internal_GetBuiltinSkin(int skin);

        // Whether a modal window is shown.
        internal static extern bool hasModalWindow
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        // Whether a text field has the keyboard (the on-screen keyboard's cue).
        internal static extern bool textFieldInput
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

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
