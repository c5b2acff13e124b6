using System;
using System.Runtime.CompilerServices;

namespace VexelEngine
{
    // Control IDs, the hot and keyboard controls, the frame of every GUI callback (the engine
    // calls BeginGUI before it and EndGUI or EndGUIFromException after it), the per-control
    // state objects and the conversions between GUI and screen points.
    public class GUIUtility
    {
        // The skin mode and owner of the callback begun last.
        internal static int skinMode;
        internal static int callbackOwnerId;

        // Added to GUI points made screen points; nothing in this player moves it.
        internal static Vector2 screenPointOffset = Vector2.zero;

        // The per-control state objects of the controls that keep any, by control ID.

        static void BeginGUI(int skinMode, int instanceID, int useGUILayout)
        {
            GUIUtility.skinMode = skinMode;
            callbackOwnerId = instanceID;
            GUI.skin = null;
            if (useGUILayout != 0)
            {
                GUILayoutUtility.SelectCache(instanceID, false);
                GUILayoutUtility.BeginLayout(instanceID);
            }
            GUI.changed = false;
        }

        static void EndGUI(int layoutType)
        {
            try
            {
                if (Event.current.type == EventType.Layout)
                {
                    switch (layoutType)
                    {
                        case 1:
                            GUILayoutUtility.PerformLayout();
                            break;
                        case 2:
                            GUILayoutUtility.PerformLayoutFullScreen();
                            break;
                    }
                }
                GUILayoutUtility.SelectCache(callbackOwnerId, false);
                GUIContent.ClearStaticCache();
            }
            finally
            {
                Internal_ExitGUI();
            }
        }

        // True when the callback only left early through ExitGUI (also wrapped in another
        // exception): nothing to report.
        static bool EndGUIFromException(Exception exception)
        {
            if (exception == null)
                return false;
            if (!(exception is ExitGUIException) && !(exception.InnerException is ExitGUIException))
                return false;
            Internal_ExitGUI();
            return true;
        }

        public static int GetControlID(FocusType focus)
        {
            return GetControlID(0, focus);
        }

        public static int GetControlID(int hint, FocusType focus)
        {
            return GetControlID(hint, (int)focus);
        }

        public static int GetControlID(GUIContent contents, FocusType focus)
        {
            return GetControlID(contents.hash, focus);
        }

        public static int GetControlID(FocusType focus, Rect position)
        {
            return Internal_GetNextControlID2(0, focus, position);
        }

        // The ID also remembers the rectangle of a keyboard control.
        public static int GetControlID(int hint, FocusType focus, Rect position)
        {
            return Internal_GetNextControlID2(hint, focus, position);
        }

        public static int GetControlID(GUIContent contents, FocusType focus, Rect position)
        {
            return Internal_GetNextControlID2(contents.hash, focus, position);
        }

        static int Internal_GetNextControlID2(int hint, FocusType focus, Rect position)
        {
            return INTERNAL_CALL_Internal_GetNextControlID2(hint, (int)focus, ref position);
        }

        // The control's state object, made with the type's default constructor on first use.
        public static object GetControlStateObject(Type t, int controlID)
        {
            return GUIControlStateCache.GetControlState(t, controlID);
        }

        // The control's state object when it has one of the type, else null.
        public static object QueryControlStateObject(Type t, int controlID)
        {
            return GUIControlStateCache.QueryControlState(t, controlID);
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

        // Leaves the rest of the running GUI callback.
        public static void ExitGUI()
        {
            throw new ExitGUIException();
        }

        internal static GUISkin GetDefaultSkin()
        {
            return Internal_GetDefaultSkin(skinMode) as GUISkin;
        }

        internal static GUISkin GetBuiltinSkin(int skin)
        {
            return Internal_GetBuiltinSkin(skin) as GUISkin;
        }

        // GUI functions work only inside a GUI callback.
        internal static void CheckOnGUI()
        {
            if (Internal_GetGUIDepth() <= 0)
                throw new ArgumentException("You can only call GUI functions from inside OnGUI.");
        }

        public static Vector2 GUIPointToScreen(Vector2 guiPoint)
        {
            return GUIClip.Unclip(guiPoint) + screenPointOffset;
        }

        public static Rect GUIRectToScreen(Rect guiRect)
        {
            Vector2 corner = GUIPointToScreen(new Vector2(guiRect.x, guiRect.y));
            guiRect.x = corner.x;
            guiRect.y = corner.y;
            return guiRect;
        }

        public static Vector2 ScreenPointToGUI(Vector2 screenPoint)
        {
            return GUIClip.Clip(screenPoint) - screenPointOffset;
        }

        public static Rect ScreenRectToGUI(Rect screenRect)
        {
            Vector2 corner = ScreenPointToGUI(new Vector2(screenRect.x, screenRect.y));
            screenRect.x = corner.x;
            screenRect.y = corner.y;
            return screenRect;
        }

        // Turns the GUI by angle degrees about the pivot, given in GUI coordinates.
        public static void RotateGUIAroundPivot(float angle, Vector2 pivotPoint)
        {
            Matrix4x4 matrix = GUI.matrix;
            GUI.matrix = Matrix4x4.identity;
            Vector2 pivot = GUIClip.Unclip(pivotPoint);
            Vector3 p = new Vector3(pivot.x, pivot.y, 0);
            GUI.matrix = Matrix4x4.TRS(p, Quaternion.Euler(0, 0, angle), Vector3.one) *
                         Matrix4x4.TRS(-p, Quaternion.identity, Vector3.one) * matrix;
        }

        // Scales the GUI about the pivot, given in GUI coordinates.
        public static void ScaleGUIAroundPivot(Vector2 scale, Vector2 pivotPoint)
        {
            Matrix4x4 matrix = GUI.matrix;
            Vector2 pivot = GUIClip.Unclip(pivotPoint);
            Vector3 p = new Vector3(pivot.x, pivot.y, 0);
            GUI.matrix = Matrix4x4.TRS(p, Quaternion.identity, new Vector3(scale.x, scale.y, 1)) *
                         Matrix4x4.TRS(-p, Quaternion.identity, Vector3.one) * matrix;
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

        // The built-in skin of the skin mode, and of any slot (null for an empty one).
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Object Internal_GetDefaultSkin(int skinMode);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Object Internal_GetBuiltinSkin(int skin);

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
