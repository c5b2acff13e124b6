using VexelEngine;
using static VexelTesting.CaseResults;

namespace UIKitTests
{
    public static class ScreenRootCases
    {
        // Rounded to 6 places, so float quotients compare as written.
        static void AddRounded(float value)
        {
            Add(System.Math.Round((double)value, 6));
        }

        // Each row: style (0 flexible, 1 constrained), fit width, fit height, shrink portrait,
        // screen width, height; the active height and the adjustment are recorded.
        public static double[] ActiveHeights()
        {
            Begin();
            UIScreenRoot root = KitScene.Object("Root", null, 0, 0).AddComponent<UIScreenRoot>();
            int[,] rows = {
                { 0, 0, 1, 0, 480, 320 },  { 0, 0, 1, 0, 360, 240 },  { 0, 0, 1, 0, 3072, 2048 },
                { 0, 0, 1, 1, 320, 480 },  { 1, 0, 1, 0, 1136, 640 }, { 1, 1, 0, 0, 1024, 768 },
                { 1, 1, 1, 0, 960, 640 },  { 1, 0, 0, 0, 960, 640 },  { 1, 0, 0, 0, 2048, 768 },
                { 1, 0, 1, 0, 0, 640 },    { 0, 0, 1, 0, 480, 0 },
            };
            for (int i = 0; i < rows.GetLength(0); ++i)
            {
                root.scalingStyle = rows[i, 0];
                root.fitWidth = rows[i, 1] != 0;
                root.fitHeight = rows[i, 2] != 0;
                root.shrinkPortraitUI = rows[i, 3] != 0;
                Native.SetScreenSize(rows[i, 4], rows[i, 5]);
                Add(root.GetActiveHeight());
                AddRounded(root.GetPixelSizeAdjustment());
            }
            root.scalingStyle = 0;
            Native.SetScreenSize(480, 320);
            root.UpdateScale();
            AddRounded(root.transform.localScale.x);
            Add(root.GetPixelSizeAdjustmentFor(1));
            Object.DestroyImmediate(root.gameObject);
            return End();
        }

        // A root with an orthographic-camera fit below it leaves its scale and pins the camera.
        public static double[] CameraFitBelow()
        {
            Begin();
            Native.SetScreenSize(480, 320);
            UIScreenRoot root = KitScene.Object("Root", null, 0, 0).AddComponent<UIScreenRoot>();
            GameObject child = KitScene.Object("Fit", root.gameObject, 0, 0);
            Camera cam = child.AddComponent<Camera>();
            cam.orthographicSize = 5f;
            UIOrthoCameraFit fit = child.AddComponent<UIOrthoCameraFit>();
            Frames.Step(0.02f);
            Add(fit.enabled);
            Add(cam.orthographicSize);
            Add(root.transform.localScale.x);
            Object.DestroyImmediate(root.gameObject);
            return End();
        }
    }

    public static class AnimatorCases
    {
        // Rounded to 6 places, so float products compare as written.
        static void AddRounded(float value)
        {
            Add(System.Math.Round((double)value, 6));
        }

        // Steps a spring until it stops; the distance left on the step before it snapped.
        static float RunSpring(UISizeAnimator s, bool world)
        {
            float last = 0f;
            for (int i = 0; i < 2000 && s.enabled; ++i)
            {
                Vector3 p = world ? s.transform.position : s.transform.localPosition;
                last = (s.target - p).magnitude;
                Frames.Step(0.02f);
            }
            return last;
        }

        public static double[] Springs()
        {
            Begin();
            GameObject parent = KitScene.Object("Parent", null, 0, 0);
            GameObject go = KitScene.Object("Mover", parent, 0, 0);
            UISizeAnimator s = UISizeAnimator.Begin(go, new Vector3(100f, 0f, 0f), 10f);
            s.worldSpace = true;
            Frames.Step(0.02f);
            Add(s.threshold);
            float worldLeft = RunSpring(s, true);
            Add(worldLeft * worldLeft > 10f);
            Add(go.transform.position.x);
            s = UISizeAnimator.Begin(go, new Vector3(0f, 0f, 0f), 10f);
            s.worldSpace = false;
            Frames.Step(0.02f);
            AddRounded(s.threshold);
            // Retargeting keeps the threshold of the first target.
            UISizeAnimator.Begin(go, new Vector3(1000f, 0f, 0f), 10f);
            Frames.Step(0.02f);
            AddRounded(s.threshold);
            s.enabled = false;
            // A target equal to the position: snaps at once, notifies once, disables.
            int finished = 0;
            s = UISizeAnimator.Begin(go, go.transform.localPosition, 10f);
            s.onFinished = delegate { ++finished; };
            Frames.Step(0.02f);
            Frames.Step(0.02f);
            Add(finished);
            Add(s.enabled);
            Object.DestroyImmediate(parent);
            return End();
        }

        public static double[] Alpha()
        {
            Begin();
            GameObject go = KitScene.Object("Faded", null, 0, 0);
            UIPanel panel = go.AddComponent<UIPanel>();
            UIWidget widget = go.AddComponent<UIWidget>();
            UIAlphaAnimator a = go.AddComponent<UIAlphaAnimator>();
            a.alpha = 0.25f;
            Frames.Step(0.02f);
            Add(widget.GetAlpha());
            Add(panel.GetAlpha());
            a.alpha = 0.5f;
            Frames.Step(0.02f);
            Add(widget.GetAlpha());
            Add(panel.GetAlpha());
            Object.DestroyImmediate(go);
            return End();
        }
    }
}
