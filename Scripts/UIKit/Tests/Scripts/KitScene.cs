using VexelEngine;

namespace UIKitTests
{
    // Builds the fixtures' scenes: game objects under a parent and the kit's components on
    // them.
    public static class KitScene
    {
        public static GameObject Object(string name, GameObject parent, float x, float y)
        {
            GameObject go = new GameObject(name);
            if (parent != null)
                go.transform.parent = parent.transform;
            go.transform.localPosition = new Vector3(x, y, 0);
            return go;
        }

        public static UIWidget Widget(string name, GameObject parent, float x, float y, int width, int height)
        {
            UIWidget widget = Object(name, parent, x, y).AddComponent<UIWidget>();
            widget.width = width;
            widget.height = height;
            return widget;
        }

        public static UIPanel Panel(string name, GameObject parent, float x, float y)
        {
            return Object(name, parent, x, y).AddComponent<UIPanel>();
        }

        // An enabled orthographic camera at the origin looking down +z, rendering the layers
        // of the mask. A camera added from a script starts disabled, so it is switched on.
        public static Camera Camera(string name, int cullingMask)
        {
            Camera cam = Object(name, null, 0, 0).AddComponent<Camera>();
            cam.enabled = true;
            cam.orthographic = true;
            cam.orthographicSize = 1;
            cam.cullingMask = cullingMask;
            return cam;
        }
    }
}
