using VexelEngine;
using static VexelTesting.CaseResults;

namespace UIKitTests
{
    // The real clock, the panel spring and the debug overlay, on the driver's frames.
    public static class SpringMoverCases
    {
        static void AddRounded(float value)
        {
            Add(System.Math.Round((double)value, 5));
        }

        static UIPanel ClippedPanel(string name)
        {
            UIPanel panel = KitScene.Panel(name, null, 0, 0);
            panel.clipping = PanelClipMode.SoftClip;
            return panel;
        }

        public static double[] Movers()
        {
            Begin();
            // The game paused through the time scale: real time and the mover go on.
            Time.timeScale = 0f;
            UIPanel paused = ClippedPanel("Paused");
            UISpringMover mover = UISpringMover.Begin(paused.gameObject, new Vector3(100f, 0f, 0f), 10f);
            Add(mover.target.x);
            Add(mover.strength);
            Add(mover.onFinished == null);
            Frames.Step(0.016f);
            AddRounded(UIRealClock.GetDeltaTime());
            Add(paused.transform.localPosition.x > 0f);
            Time.timeScale = 1f;
            Object.DestroyImmediate(paused.gameObject);

            // 0.05 from the target: snaps, disables itself, one callback with itself as current.
            UIPanel near = ClippedPanel("Near");
            near.transform.localPosition = new Vector3(0.05f, 0f, 0f);
            int calls = 0;
            bool currentInside = false;
            mover = UISpringMover.Begin(near.gameObject, Vector3.zero, 10f);
            UISpringMover started = mover;
            mover.onFinished = delegate
            {
                ++calls;
                currentInside = UISpringMover.current == started;
            };
            Frames.Step(0.016f);
            Frames.Step(0.016f);
            Add(near.transform.localPosition.x);
            Add(mover.enabled);
            Add(calls);
            Add(currentInside);
            Add(UISpringMover.current == null);
            // A finished mover is enabled again by Begin, with no callback.
            Add(UISpringMover.Begin(near.gameObject, Vector3.one, 10f) == started);
            Add(started.enabled);
            Add(started.onFinished == null);
            Object.DestroyImmediate(near.gameObject);

            // A step of (3, -2, 0) shifts the clip offset by (-3, +2).
            UIPanel shifted = ClippedPanel("Shifted");
            shifted.SetClipOffset(new Vector2(10f, 10f));
            UISpringMover.Begin(shifted.gameObject, new Vector3(3f, -2f, 0f), 1000f);
            Frames.Step(0.016f);
            Add(shifted.transform.localPosition);
            Add(shifted.GetClipOffset());
            Object.DestroyImmediate(shifted.gameObject);

            // A callback that begins again starts a new movement.
            UIPanel again = ClippedPanel("Again");
            mover = UISpringMover.Begin(again.gameObject, new Vector3(0.01f, 0f, 0f), 10f);
            UISpringMover first = mover;
            mover.onFinished = delegate { UISpringMover.Begin(first.gameObject, new Vector3(50f, 0f, 0f), 10f); };
            Frames.Step(0.016f);
            Add(first.enabled);
            Add(first.target.x);
            Frames.Step(0.016f);
            Add(again.transform.localPosition.x > 0.01f);
            Object.DestroyImmediate(again.gameObject);

            // No panel: moves and finishes without clip compensation.
            GameObject bare = KitScene.Object("Bare", null, 0, 0);
            calls = 0;
            mover = UISpringMover.Begin(bare, new Vector3(0.02f, 0f, 0f), 10f);
            mover.onFinished = delegate { ++calls; };
            Frames.Step(0.016f);
            AddRounded(bare.transform.localPosition.x);
            Add(calls);
            Add(mover.enabled);
            Object.DestroyImmediate(bare);

            // A throwing callback leaves no current mover behind.
            UIPanel throwing = ClippedPanel("Throwing");
            mover = UISpringMover.Begin(throwing.gameObject, new Vector3(0.01f, 0f, 0f), 10f);
            mover.onFinished = delegate { throw new System.InvalidOperationException("from the callback"); };
            Frames.Step(0.016f);
            Add(UISpringMover.current == null);
            Add(mover.enabled);
            Object.DestroyImmediate(throwing.gameObject);
            return End();
        }

        public static string[] Overlay()
        {
            System.Collections.Generic.List<string> results = new System.Collections.Generic.List<string>();
            // Not playing: the line goes to the engine log; no overlay, no flag.
            Native.SetPlaying(0);
            UIDebugOverlay.Log("not kept");
            UIDebugOverlay.SetShowHovered(true);
            results.Add("not playing: lines " + UIDebugOverlay.GetLineCount() + ", overlay " +
                        (GameObject.Find(UIKitTexts.DebugOverlayName) != null) + ", hovered " +
                        UIDebugOverlay.GetShowHovered());
            Native.SetPlaying(1);

            for (int i = 1; i <= 22; ++i)
                UIDebugOverlay.Log("line " + i);
            UIDebugOverlay overlay = UIDebugOverlay.GetInstance();
            results.Add("lines " + UIDebugOverlay.GetLineCount() + ": " + UIDebugOverlay.GetLine(0) + " .. " +
                        UIDebugOverlay.GetLine(UIDebugOverlay.GetLineCount() - 1) + ", overlay " +
                        (overlay != null && overlay.gameObject.name == UIKitTexts.DebugOverlayName));
            // The overlay's GUI lays its labels out with GUILayout, which works only inside a
            // GUI pass: the GUI pass tests of the engine draw it (LayoutPassTests).

            UIDebugOverlay.ClearLines();
            UIDebugOverlay.LogValues(1, "a", 2.5f, null);
            results.Add("values: " + UIDebugOverlay.GetLine(0));
            UIDebugOverlay.ClearLines();

            int before = Native.DebugLineCount();
            UIDebugOverlay.DrawBounds(new Bounds(new Vector3(0f, 0f, 1f), new Vector3(2f, 4f, 0f)));
            for (int line = before; line < Native.DebugLineCount(); ++line)
            {
                string text = "line";
                for (int value = 0; value < 12; ++value)
                    text += " " + Native.DebugLineValue(line, value);
                results.Add(text);
            }
            Native.SetPlaying(-1);
            return results.ToArray();
        }
    }
}
