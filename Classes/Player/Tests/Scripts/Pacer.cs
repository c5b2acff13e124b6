using System.Runtime.CompilerServices;

// The test bundle's script: sets the target frame rates and screen orientations the test asks
// for in its Awake (before the display link exists) and in its Updates, logs in its Awake
// whether the engine's copy shader is found by name, remembers the last
// frame as a preference, logs each Update with the frame's delta time and the host's refresh
// (and, in a frame with a touch or a mouse press, the first touch and the mouse; in a frame
// where a key went down or up or text was typed, those; with external screens, their sizes
// once), and quits in the frame the test chose.
namespace PlayerTests
{
    public static class Native
    {
        // Implemented by the test player.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Log(string text);
        // The target frame rate to set in the frame (0 for Awake), -1 for none.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int FrameRateToSetIn(int frame);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int QuitInFrame();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Quit();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetTargetFrameRate(int frameRate);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetPreference(string key, int value);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern float DeltaTime();
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int Refresh();
        // The screen orientation to request in the frame (0 for Awake), -1 for none.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int OrientationToRequestIn(int frame);
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void RequestOrientation(int orientation);
    }

    public class Pacer : VexelEngine.MonoBehaviour
    {
        int frames;

        static void SetFrameRateFor(int frame)
        {
            int rate = Native.FrameRateToSetIn(frame);
            if (rate != -1)
                Native.SetTargetFrameRate(rate);
            int orientation = Native.OrientationToRequestIn(frame);
            if (orientation != -1)
                Native.RequestOrientation(orientation);
        }

        // "Shader.Find Hidden/BlitCopy found" (or "null"): the engine's own shaders are known by
        // name in a built player, as the game's are.
        void Awake()
        {
            SetFrameRateFor(0);
            Native.Log("Shader.Find Hidden/BlitCopy " + (VexelEngine.Shader.Find("Hidden/BlitCopy") != null ? "found" : "null"));
        }

        // "Input refresh <r> touches <n> phase <p> at <x> <y> mouse <x> <y> down <0|1>"; the
        // phase and position are the first touch's (-1 and 0 0 without one).
        static void LogInput()
        {
            int phase = -1;
            VexelEngine.Vector2 at = new VexelEngine.Vector2(0, 0);
            if (VexelEngine.Input.touchCount > 0)
            {
                VexelEngine.Touch touch = VexelEngine.Input.GetTouch(0);
                phase = (int)touch.phase;
                at = touch.position;
            }
            VexelEngine.Vector3 mouse = VexelEngine.Input.mousePosition;
            Native.Log("Input refresh " + Native.Refresh() + " touches " + VexelEngine.Input.touchCount + " phase " + phase +
                       " at " + at.x.ToString("F1") + " " + at.y.ToString("F1") + " mouse " + mouse.x.ToString("F1") + " " +
                       mouse.y.ToString("F1") + " down " + (VexelEngine.Input.GetMouseButtonDown(0) ? 1 : 0));
        }

        static readonly string[] keys = { "escape", "return", "up", "left shift", "a", "1" };

        // "Keys refresh <r>[ <key> down| <key> up]...[ text <typed>][ wheel <scroll axis>]".
        static void LogKeys()
        {
            string line = "";
            foreach (string key in keys)
            {
                if (VexelEngine.Input.GetKeyDown(key))
                    line += " " + key + " down";
                if (VexelEngine.Input.GetKeyUp(key))
                    line += " " + key + " up";
            }
            if (VexelEngine.Input.inputString.Length > 0)
                line += " text " + VexelEngine.Input.inputString;
            float wheel = VexelEngine.Input.GetAxisRaw("Mouse ScrollWheel");
            if (wheel != 0)
                line += " wheel " + wheel.ToString("F2");
            if (line.Length > 0)
                Native.Log("Keys refresh " + Native.Refresh() + line);
        }

        // With external screens, once (in the second frame, when the display list is in place):
        // "Displays <n>" and " <system width>x<system height>" of each screen but the main one,
        // whose first use makes its window.
        static void LogDisplays()
        {
            VexelEngine.Display[] displays = VexelEngine.Display.displays;
            if (displays.Length < 2)
                return;
            string line = "Displays " + displays.Length;
            for (int i = 1; i < displays.Length; ++i)
                line += " " + displays[i].systemWidth + "x" + displays[i].systemHeight;
            Native.Log(line);
        }

        void Update()
        {
            ++frames;
            if (frames == 2)
                LogDisplays();
            SetFrameRateFor(frames);
            Native.SetPreference("LastFrame", frames);
            Native.Log("Update " + frames + " refresh " + Native.Refresh() + " dt " + Native.DeltaTime().ToString("F6"));
            if (VexelEngine.Input.touchCount > 0 || VexelEngine.Input.GetMouseButtonDown(0))
                LogInput();
            LogKeys();
            if (frames == Native.QuitInFrame())
                Native.Quit();
        }
    }
}
