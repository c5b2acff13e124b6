using System.Runtime.CompilerServices;

namespace VexelEngine
{
    // The older names of the handheld's movie and vibration calls; the movie player tells a
    // URL from a file path itself.
    public sealed class iPhoneUtils
    {
        public static void PlayMovie(string path, Color bgColor, int controlMode, int scalingMode)
        {
            INTERNAL_CALL_PlayMovie(path, ref bgColor, controlMode, scalingMode);
        }

        public static void PlayMovie(string path, Color bgColor, int controlMode)
        {
            INTERNAL_CALL_PlayMovie(path, ref bgColor, controlMode, 1);
        }

        public static void PlayMovie(string path, Color bgColor)
        {
            INTERNAL_CALL_PlayMovie(path, ref bgColor, 0, 1);
        }

        public static void PlayMovieURL(string url, Color bgColor, int controlMode, int scalingMode)
        {
            INTERNAL_CALL_PlayMovieURL(url, ref bgColor, controlMode, scalingMode);
        }

        public static void PlayMovieURL(string url, Color bgColor, int controlMode)
        {
            INTERNAL_CALL_PlayMovieURL(url, ref bgColor, controlMode, 1);
        }

        public static void PlayMovieURL(string url, Color bgColor)
        {
            INTERNAL_CALL_PlayMovieURL(url, ref bgColor, 0, 1);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_PlayMovie(string path, ref Color bgColor, int controlMode, int scalingMode);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_PlayMovieURL(string url, ref Color bgColor, int controlMode,
                                                      int scalingMode);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Vibrate();
    }
}
