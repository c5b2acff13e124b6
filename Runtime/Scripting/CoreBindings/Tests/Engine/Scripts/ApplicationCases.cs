using VexelEngine;
using static EngineObjectTests.CaseTexts;

namespace EngineObjectTests
{
    // Application on a running engine with level 0 loaded.
    public static class ApplicationCases
    {
        public static string[] Levels()
        {
            Begin();
            Add(Application.loadedLevel);
            Add(Application.loadedLevelName);
            Add(Application.levelCount);
            Add(Application.GetStreamProgressForLevel(0));
            Add(Application.GetStreamProgressForLevel(Application.levelCount));
            Add(Application.CanStreamedLevelBeLoaded("main"));
            Add(Application.CanStreamedLevelBeLoaded("Nowhere"));
            Add(Application.LoadLevelAsync("Nowhere") == null);
            Application.LoadLevel("Nowhere");
            Add(Application.isLoadingLevel);
            return End();
        }

        public static string[] Settings()
        {
            Begin();
            Application.Quit();
            Application.CancelQuit();
            Add(Application.runInBackground);
            Application.runInBackground = true;
            Add(Application.runInBackground);
            Add(Application.absoluteURL);
            Add(Application.srcValue);
            Application.targetFrameRate = 30;
            Add(Application.targetFrameRate);
            return End();
        }

        public static void Quit() { Application.Quit(); }

        // Keeps the hero; a null target is ignored.
        public static void Keep()
        {
            Application.DontDestroyOnLoad(null);
            Application.DontDestroyOnLoad(VexelEngine.Object.FindObjectOfType<Probe>().gameObject);
        }
    }
}
