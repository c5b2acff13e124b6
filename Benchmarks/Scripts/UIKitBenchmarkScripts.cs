using System;
using VexelEngine;

namespace VexelBenchmarks
{
    // The UI kit's hot loops, each a pass of the native benchmark, beside the plain C# loop
    // that does the same arithmetic without the kit or the engine.
    public static class UIKitLoops
    {
        public const int kVertices = 1000;
        public const int kTransforms = 1000;
        public const int kWidgets = 500;
        public const int kCameraCalls = 10000;
        const int kGroups = 37;
        const int kLeavesPerGroup = 26;

        static readonly BetterList<Vector3> s_Vertices = new BetterList<Vector3>();
        static readonly Vector3[] s_RawVertices = new Vector3[kVertices];
        static Transform s_Root;
        // The world corners of every widget, four each, as the walk would fold them.
        static readonly Vector3[] s_CachedCorners = new Vector3[4 * kWidgets];
        static int s_Layer;

        // A root with 37 groups of 26 leaves (1,000 transforms); every other transform below
        // the root carries a widget (500), placed and sized apart so the box is not trivial.
        // An event camera renders the layer the camera lookups ask for.
        public static void Setup()
        {
            GameObject root = new GameObject("Root");
            s_Root = root.transform;
            int created = 0, widgets = 0;
            for (int g = 0; g < kGroups; ++g)
            {
                GameObject group = Node("Group", root, g * 10f, 0f, created++, ref widgets);
                for (int l = 0; l < kLeavesPerGroup; ++l)
                    Node("Leaf", group, l * 3f, l * 2f, created++, ref widgets);
            }
            if (created + 1 != kTransforms || widgets != kWidgets)
                throw new InvalidOperationException("unexpected tree shape");
            int corner = 0;
            UIWidget[] all = root.GetComponentsInChildren<UIWidget>();
            for (int i = 0; i < all.Length; ++i)
            {
                Vector3[] corners = all[i].GetWorldCorners();
                for (int j = 0; j < 4; ++j)
                    s_CachedCorners[corner++] = corners[j];
            }

            s_Layer = 8;
            GameObject eye = new GameObject("EventCamera");
            Camera camera = eye.AddComponent<Camera>();
            camera.cullingMask = 1 << s_Layer;
            eye.AddComponent<UICamera>();
            if (UITools.FindCameraForLayer(s_Layer) != camera)
                throw new InvalidOperationException("the event camera is not found");
        }

        static GameObject Node(string name, GameObject parent, float x, float y, int index, ref int widgets)
        {
            GameObject go = new GameObject(name);
            go.transform.parent = parent.transform;
            go.transform.localPosition = new Vector3(x, y, 0f);
            if (index % 2 == 0)
            {
                UIWidget widget = go.AddComponent<UIWidget>();
                widget.width = 10 + index % 7;
                widget.height = 8 + index % 5;
                ++widgets;
            }
            return go;
        }

        // Refilling the reused list, one Add per vertex.
        public static int ListAdds()
        {
            BetterList<Vector3> list = s_Vertices;
            list.Clear();
            for (int i = 0; i < kVertices; ++i)
                list.Add(new Vector3(i, 1f, 0f));
            return list.count;
        }

        // The same stores into a plain array.
        public static int ArrayStores()
        {
            Vector3[] items = s_RawVertices;
            int count = 0;
            for (int i = 0; i < kVertices; ++i)
                items[count++] = new Vector3(i, 1f, 0f);
            return count;
        }

        public static Bounds WidgetBounds()
        {
            return UIMath.GetWidgetBounds(s_Root);
        }

        // The arithmetic of the walk over corners gathered beforehand: into the root's space,
        // widened into the box.
        public static Bounds CachedCornerBounds()
        {
            Matrix4x4 toLocal = s_Root.worldToLocalMatrix;
            Vector3 vMin = new Vector3(float.MaxValue, float.MaxValue, float.MaxValue);
            Vector3 vMax = new Vector3(-float.MaxValue, -float.MaxValue, -float.MaxValue);
            Vector3[] corners = s_CachedCorners;
            for (int i = 0; i < corners.Length; ++i)
            {
                Vector3 p = toLocal.MultiplyPoint3x4(corners[i]);
                vMax = Vector3.Max(p, vMax);
                vMin = Vector3.Min(p, vMin);
            }
            Bounds bounds = new Bounds(vMin, Vector3.zero);
            bounds.Encapsulate(vMax);
            return bounds;
        }

        public static int CameraLookups()
        {
            int found = 0;
            for (int i = 0; i < kCameraCalls; ++i)
                if (UITools.FindCameraForLayer(s_Layer) != null)
                    ++found;
            return found;
        }

        // The bytes the managed heap gave this thread over kCameraCalls lookups.
        public static long CameraLookupAllocations()
        {
            long before = GC.GetAllocatedBytesForCurrentThread();
            CameraLookups();
            return GC.GetAllocatedBytesForCurrentThread() - before;
        }
    }
}
