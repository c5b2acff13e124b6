using VexelEngine;

namespace CoreBindingTests
{
    // Handheld and iPhoneUtils over the player settings and the hooks the native test installs.
    public static class HandheldCases
    {
        public static string[] Settings()
        {
            bool before = Handheld.use32BitDisplayBuffer;
            Handheld.use32BitDisplayBuffer = false;
            int styleBefore = Handheld.GetActivityIndicatorStyle();
            Handheld.SetActivityIndicatorStyle(2);
            return new string[] {
                before.ToString(), Handheld.use32BitDisplayBuffer.ToString(),
                styleBefore.ToString(), Handheld.GetActivityIndicatorStyle().ToString(),
            };
        }

        static string Raised(System.Action call)
        {
            try
            {
                call();
                return "no error";
            }
            catch (System.Exception e)
            {
                return e.GetType().Name + ": " + e.Message;
            }
        }

        public static string[] WithoutSettings()
        {
            return new string[] {
                Raised(() => { bool b = Handheld.use32BitDisplayBuffer; }),
                Raised(() => Handheld.use32BitDisplayBuffer = true),
                Raised(() => Handheld.GetActivityIndicatorStyle()),
                Raised(() => Handheld.SetActivityIndicatorStyle(1)),
                Raised(() => Handheld.StartActivityIndicator()),
            };
        }

        public static string[] Devices()
        {
            Handheld.Vibrate();
            iPhoneUtils.Vibrate();
            Handheld.StartActivityIndicator();
            Handheld.StopActivityIndicator();
            Handheld.ClearShaderCache();
            return new string[0];
        }

        public static string[] Movies()
        {
            return new string[] {
                Handheld.PlayFullScreenMovie("intro.mp4", new Color(2f, -1f, 0.5f, float.NaN), 2, 3).ToString(),
                Handheld.PlayFullScreenMovie("intro.mp4").ToString(),
                Handheld.PlayFullScreenMovie("intro.mp4", new Color(0f, 0f, 0f, 1f), 0, 1).ToString(),
                Handheld.PlayFullScreenMovie("http://127.0.0.1/m.mp4", new Color(1f, 1f, 1f, 1f), 1).ToString(),
                PlayUtils(),
            };
        }

        static string PlayUtils()
        {
            iPhoneUtils.PlayMovie("a.mp4", new Color(0.2f, 0.4f, 0.6f, 0.8f));
            iPhoneUtils.PlayMovieURL("http://h/b.mp4", new Color(0f, 0f, 0f, 0f), 3);
            return "done";
        }
    }
}
