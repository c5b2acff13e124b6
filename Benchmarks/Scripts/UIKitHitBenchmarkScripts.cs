using VexelEngine;

namespace VexelBenchmarks
{
    // The event camera in its 3D widget mode over a grid of 40 x 40 widgets with the kit's box
    // colliders, a second widget of greater depth over each, seen by an orthographic camera of
    // size 320 (a unit per pixel of the 960 x 640 screen); the points are cell centres. The
    // scene is built once per process, however often the benchmark asks.
    public static class UIKitHitLoops
    {
        const int Queries = 1000;
        static Camera s_Camera;
        static UICamera s_Events;
        static Vector2[] s_Points;

        public static void Setup(int widgets)
        {
            if (s_Points != null)
                return;
            s_Camera = new GameObject("Hit camera").AddComponent<Camera>();
            s_Camera.enabled = true;
            s_Camera.orthographic = true;
            s_Camera.orthographicSize = 320f;
            s_Camera.transform.position = new Vector3(0f, 0f, -10f);
            s_Events = s_Camera.gameObject.AddComponent<UICamera>();
            s_Events.eventType = 1;
            GameObject panel = new GameObject("Hit panel");
            panel.AddComponent<UIPanel>();
            int side = (int)Mathf.Ceil(Mathf.Sqrt(widgets));
            s_Points = new Vector2[widgets];
            for (int i = 0; i < widgets; ++i)
            {
                float x = -400f + 50f * (i % side);
                float y = -250f + 50f * (i / side);
                for (int layer = 0; layer < 2; ++layer)
                {
                    GameObject go = new GameObject("Widget");
                    go.transform.parent = panel.transform;
                    go.transform.localPosition = new Vector3(x, y, 0f);
                    UIWidget w = go.AddComponent<UIWidget>();
                    w.width = 40;
                    w.height = 40;
                    w.depth = layer;
                    UITools.EnsureWidgetCollider(go);
                }
                s_Points[i] = new Vector2(480f + x, 320f + y);
            }
        }

        public static void KitHits()
        {
            for (int i = 0; i < Queries; ++i)
                UICamera.FindHitObject(s_Points[i % s_Points.Length]);
        }

        public static void RawHits()
        {
            float distance = s_Camera.farClipPlane - s_Camera.nearClipPlane;
            int mask = s_Camera.cullingMask & (int)s_Events.eventReceiverMask;
            for (int i = 0; i < Queries; ++i)
            {
                Vector2 p = s_Points[i % s_Points.Length];
                Physics.RaycastAll(s_Camera.ScreenPointToRay(new Vector3(p.x, p.y, 0f)), distance, mask);
            }
        }

        // Every point hits a widget of depth 1 through the kit and two boxes through physics.
        public static bool HitsAgree()
        {
            float distance = s_Camera.farClipPlane - s_Camera.nearClipPlane;
            foreach (Vector2 p in s_Points)
            {
                if (!UICamera.FindHitObject(p) || UICamera.hoveredObject.GetComponent<UIWidget>().depth != 1)
                    return false;
                if (Physics.RaycastAll(s_Camera.ScreenPointToRay(new Vector3(p.x, p.y, 0f)), distance, -1).Length != 2)
                    return false;
            }
            return true;
        }
    }
}
