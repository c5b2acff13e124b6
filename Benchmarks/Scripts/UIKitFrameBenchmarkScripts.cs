using VexelEngine;

namespace VexelBenchmarks
{
    // A panel of idle widgets under an event camera, switched on or off as a whole: with it off
    // a frame runs only the camera's and the host's work, the empty frame the idle one is
    // measured against. Nothing in the panel changes from frame to frame.
    public static class UIKitFrameLoops
    {
        static GameObject s_Root;
        static GameObject s_AnchoredRoot;

        // Kind 0: plain widgets; 1: widgets anchored on all four sides to a frame widget,
        // refreshed every update (the kit's default).
        public static void Setup(int widgets, int kind)
        {
            if (kind == 1)
            {
                if (s_AnchoredRoot == null)
                    s_AnchoredRoot = Panel("Anchored panel", widgets, true);
                s_AnchoredRoot.SetActive(false);
                return;
            }
            if (s_Root != null)
                return;
            Camera cam = new GameObject("Frame camera").AddComponent<Camera>();
            cam.enabled = true;
            cam.orthographic = true;
            cam.orthographicSize = 320f;
            cam.gameObject.AddComponent<UICamera>().eventType = 3;
            s_Root = Panel("Idle panel", widgets, false);
        }

        static GameObject Panel(string name, int widgets, bool anchored)
        {
            GameObject root = new GameObject(name);
            root.AddComponent<UIPanel>();
            UIWidget frame = null;
            if (anchored)
            {
                frame = new GameObject("Frame").AddComponent<UIWidget>();
                frame.transform.parent = root.transform;
                frame.width = 800;
                frame.height = 600;
            }
            for (int i = 0; i < widgets; ++i)
            {
                GameObject go = new GameObject("Idle widget");
                go.transform.parent = root.transform;
                go.transform.localPosition = new Vector3(-400f + 40f * (i % 20), -300f + 40f * (i / 20), 0f);
                UIWidget w = go.AddComponent<UIWidget>();
                w.width = 30;
                w.height = 30;
                w.depth = i;
                if (anchored)
                {
                    int x = 40 * (i % 20), y = 40 * (i / 20);
                    w.AnchorToWithOffsets(frame.gameObject, x, y, x + 30 - 800, y + 30 - 600);
                }
            }
            return root;
        }

        public static void SetShown(int kind, bool shown)
        {
            (kind == 1 ? s_AnchoredRoot : s_Root).SetActive(shown);
        }
    }
}
