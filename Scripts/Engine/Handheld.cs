using System.Runtime.CompilerServices;

namespace VexelEngine
{
    // The handheld device's own services: full-screen movies, vibration, the loading
    // activity indicator, the display buffer's depth and the compiled-shader cache.
    public sealed class Handheld
    {
        public static bool PlayFullScreenMovie(string path, Color bgColor, int controlMode, int scalingMode)
        {
            return INTERNAL_CALL_PlayFullScreenMovie(path, ref bgColor, controlMode, scalingMode);
        }

        public static bool PlayFullScreenMovie(string path, Color bgColor, int controlMode)
        {
            return INTERNAL_CALL_PlayFullScreenMovie(path, ref bgColor, controlMode, 1);
        }

        public static bool PlayFullScreenMovie(string path, Color bgColor)
        {
            return INTERNAL_CALL_PlayFullScreenMovie(path, ref bgColor, 0, 1);
        }

        public static bool PlayFullScreenMovie(string path)
        {
            Color black = new Color(0f, 0f, 0f, 1f);
            return INTERNAL_CALL_PlayFullScreenMovie(path, ref black, 0, 1);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool INTERNAL_CALL_PlayFullScreenMovie(string path, ref Color bgColor, int controlMode,
                                                             int scalingMode);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Vibrate();

        public static extern bool use32BitDisplayBuffer
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public static void SetActivityIndicatorStyle(int style)
        {
            SetActivityIndicatorStyleImpl(style);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetActivityIndicatorStyleImpl(int style);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int GetActivityIndicatorStyle();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void StartActivityIndicator();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void StopActivityIndicator();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void ClearShaderCache();
    }
}
