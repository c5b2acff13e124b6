using System.Runtime.CompilerServices;

namespace VexelEngine
{
    public enum CursorMode
    {
        Auto = 0,
        ForceSoftware = 1,
    }

    public sealed class Cursor
    {
        // A null texture returns to the project's default cursor.
        public static void SetCursor(Texture2D texture, CursorMode cursorMode)
        {
            SetCursor(texture, new Vector2(), cursorMode);
        }

        public static void SetCursor(Texture2D texture, Vector2 hotspot, CursorMode cursorMode)
        {
            INTERNAL_CALL_SetCursor(texture, ref hotspot, cursorMode);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern static void INTERNAL_CALL_SetCursor(Texture2D texture, ref Vector2 hotspot, CursorMode cursorMode);
    }
}
