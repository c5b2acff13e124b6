using VexelEngine;

namespace GameTests
{
    // Ad managers as a scene would hold them: the fields are set after Awake and before
    // Start, which the next frame runs.
    public static class AdBannerFixtures
    {
        static AdMobManager current;

        // Rows of the driver's table: the iPad ad unit and the test devices.
        static readonly string[] IPadIds = { "P", "P", "", "P", "P", "P" };
        static readonly string[][] TestIds = { new string[0], new string[0], new[] { "a", "b" }, new string[0],
                                               new string[0], new string[0] };

        public static void Install(int row)
        {
            current = Make(IPadIds[row], TestIds[row]);
            Native.StepFrame();
        }

        public static void DestroyCurrent()
        {
            Object.DestroyImmediate(current.gameObject);
        }

        // A second manager, as a later scene brings one.
        public static double[] InstallSecond()
        {
            AdMobManager second = Make("P", new string[0]);
            Native.StepFrame();
            return new double[] { second == null && AdMobManager.GetInstance() == current ? 1 : 0 };
        }

        public static double[] IsRecorded()
        {
            return new double[] { AdMobManager.GetInstance() == current ? 1 : 0 };
        }

        static AdMobManager Make(string iPadId, string[] testIds)
        {
            AdMobManager manager = new GameObject("ads").AddComponent<AdMobManager>();
            if (manager == null)
                return null;
            manager.iPhoneAdUnitId = "IPH";
            manager.iPadAdUnitId = iPadId;
            manager.androidAdUnitId = "AND";
            manager.testDeviceIds = testIds;
            manager.position = AdMobManager.Position.BottomCenter;
            return manager;
        }
    }
}

namespace GameTests
{
    // The engine's pause message, as the player sends it when the application pauses or resumes.
    public static class PauseFixtures
    {
        public static void Send(bool paused)
        {
            Native.SendApplicationPause(paused);
        }
    }
}
