using System;
using VexelEngine;

namespace CoreBindingTests
{
    // Application and AsyncOperation without a running engine; each case's result as a text.
    public static class ApplicationCases
    {
        static string Raised(Action action)
        {
            try
            {
                action();
                return "none";
            }
            catch (Exception e)
            {
                return e.GetType().Name + ": " + e.Message;
            }
        }

        public static string[] Answers()
        {
            return new string[] {
                Application.GetStreamProgressForLevel(-1).ToString(),
                Application.GetStreamProgressForLevel(Application.levelCount).ToString(),
                Application.GetStreamProgressForLevel("anything").ToString(),
                Application.CanStreamedLevelBeLoaded(0).ToString(),
                ((int)Application.platform).ToString(),
                Application.isWebPlayer.ToString(),
                Application.isEditor.ToString(),
                Application.isRunningPlayer.ToString(),
                Application.runInBackground.ToString(),
                Application.streamedBytes.ToString(),
                Application.webSecurityEnabled.ToString(),
                Application.webSecurityHostUrl,
                Application.vexelVersion,
                Application.GetNumericVexelVersion("1.0.0f1").ToString("X"),
                Application.dataPath,
                Application.streamingAssetsPath,
                Application.persistentDataPath,
                Application.temporaryCachePath,
                ((int)Application.systemLanguage).ToString(),
                ((int)Application.internetReachability).ToString(),
            };
        }

        public static string[] IsPlaying()
        {
            return new string[] { Application.isPlaying.ToString() };
        }

        public static string[] ExternalCalls()
        {
            Application.EvalExternal("f()");
            Application.EvalExternal("g();");
            Application.EvalExternal("");
            Application.EvalExternal("100%s%n");
            Application.CallExternal("h", 1, 2.5f, "a\"b\n", null, true, new int[] { 1, 2 }, '"');
            Application.CommitSuicide(7);
            Application.CommitSuicide(1);
            return new string[0];
        }

        public static string[] CommitSuicideAtOnce()
        {
            Application.CommitSuicide(0);
            return new string[0];
        }

        static string Describe(AsyncOperation operation)
        {
            return operation == null ? "null" : operation.isDone + " " + operation.progress;
        }

        public static string[] UserAuthorizationRequests()
        {
            UserAuthorization camera = UserAuthorization.WebCam;
            UserAuthorization other = (UserAuthorization)4;
            AsyncOperation granted = Application.RequestUserAuthorization(camera);
            AsyncOperation pending = Application.RequestUserAuthorization(other);
            string pendingMode = ((int)Application.GetUserAuthorizationRequestMode()).ToString();
            AsyncOperation second = Application.RequestUserAuthorization(other | camera);
            string beforeReply = Describe(pending);
            Application.ReplyToUserAuthorizationRequest(true);
            return new string[] {
                Application.HasUserAuthorization((UserAuthorization)0).ToString(),
                Application.HasUserAuthorization(camera | UserAuthorization.Microphone).ToString(),
                Describe(granted), pendingMode, Describe(second), beforeReply, Describe(pending),
                ((int)Application.GetUserAuthorizationRequestMode()).ToString(),
                Application.HasUserAuthorization(other).ToString(),
            };
        }

        // A level that the player's loader answers with its operation, then the operation's
        // members; the priority is set to 3 and then -5.
        public static string[] LevelOperation()
        {
            AsyncOperation missing = Application.LoadLevelAsync("Missing");
            AsyncOperation found = Application.LoadLevelAsyncAdditive(2);
            string states = Describe(found) + " " + found.priority + " " + found.allowSceneActivation;
            found.priority = 3;
            string three = found.priority.ToString();
            found.priority = -5;
            found.allowSceneActivation = false;
            AsyncOperation empty = new AsyncOperation();
            Application.CaptureScreenshot("shot.png", 40);
            Application.CaptureScreenshot("plain.png");
            return new string[] {
                missing == null ? "null" : "operation", states, three, found.priority.ToString(),
                found.allowSceneActivation.ToString(), Raised(() => { bool done = empty.isDone; }),
                Raised(() => { float progress = empty.progress; }),
            };
        }
    }
}
