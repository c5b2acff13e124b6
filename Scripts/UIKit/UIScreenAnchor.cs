using VexelEngine;

// Places its object at a side or corner of the screen by itself, so pixel snapping leaves the
// object's position and scale alone. The reference is a widget, a panel's area, the widgets
// under a container, or the screen seen through a camera.
public class UIScreenAnchor : MonoBehaviour
{
    public Camera uiCamera;
    public GameObject container;
    // Older reference field: becomes the container at Start.
    public UIWidget widgetContainer;
    Transform m_Transform;
    Animation m_Animation;
    public UIScreenRoot root;
    // 0 bottom left, 1 left, 2 top left, 3 top, 4 top right, 5 right, 6 bottom right, 7 bottom,
    // 8 centre.
    public int side = 8;
    public bool runOnlyOnce = true;
    public Vector2 relativeOffset = Vector2.zero;
    public Vector2 pixelOffset = Vector2.zero;
    Rect m_Rect;
    bool m_Started;

    void Awake()
    {
        m_Transform = transform;
        m_Animation = GetComponent<Animation>();
        UICamera.onScreenResize += HandleScreenResize;
    }

    void OnDestroy()
    {
        UICamera.onScreenResize -= HandleScreenResize;
    }

    // An animation that moves this object has the last word while it plays.
    public static bool IsAnimationPlaying(Animation animation)
    {
        return !ReferenceEquals(animation, null) && animation != null && animation.enabled && animation.isPlaying;
    }

    void Start()
    {
        if (container == null && widgetContainer != null)
        {
            container = widgetContainer.gameObject;
            widgetContainer = null;
        }
        root = UITools.FindComponentUpwards<UIScreenRoot>(gameObject);
        if (uiCamera == null)
            uiCamera = UITools.FindCameraForLayer(gameObject.layer);
        Update();
        m_Started = true;
    }

    // After a screen size change: a run-only-once anchor places itself again.
    public void HandleScreenResize()
    {
        if (m_Started && runOnlyOnce)
            Update();
    }

    // The rectangle both the anchor and the stretch measure against (minimum corner and size);
    // false when there is nothing to measure. cameraSpace: in the camera's screen pixels.
    public static bool GetReferenceRect(GameObject container, Transform reference, Camera cam, UIScreenRoot root,
                                        out Rect rect, out bool cameraSpace)
    {
        cameraSpace = false;
        rect = new Rect();
        if (container != null)
        {
            UIWidget widget = container.GetComponent<UIWidget>();
            if (widget != null)
            {
                Bounds b = UIMath.GetWidgetBoundsRelative(reference, widget.transform);
                rect = new Rect(b.min.x, b.min.y, b.size.x, b.size.y);
                return true;
            }
            UIPanel panel = container.GetComponent<UIPanel>();
            if (panel != null)
            {
                if (panel.clipping != PanelClipMode.NoClip)
                {
                    Vector4 r = panel.GetFinalClipRegion();
                    rect = new Rect(r.x - r.z * 0.5f, r.y - r.w * 0.5f, r.z, r.w);
                    return true;
                }
                Vector2 screen = UITools.GetScreenSize();
                float f = root != null && screen.y >= 1.0f ? root.GetActiveHeight() / screen.y * 0.5f : 0.5f;
                float hx = screen.x * f, hy = screen.y * f;
                rect = new Rect(-hx, -hy, hx * 2.0f, hy * 2.0f);
                return true;
            }
            Bounds all = reference != null && reference.parent != null
                             ? UIMath.GetWidgetBoundsRelative(reference.parent, container.transform)
                             : UIMath.GetWidgetBounds(container.transform);
            rect = new Rect(all.min.x, all.min.y, all.size.x, all.size.y);
            return true;
        }
        if (cam != null)
        {
            cameraSpace = true;
            rect = cam.pixelRect;
            return true;
        }
        return false;
    }

    void Update()
    {
        if (IsAnimationPlaying(m_Animation))
            return;
        if (m_Transform == null)
            m_Transform = transform;
        Transform reference = container != null ? container.transform.parent : null;
        Rect r;
        bool cameraSpace;
        if (!GetReferenceRect(container, reference, uiCamera, root, out r, out cameraSpace))
            return;
        m_Rect = r;
        float cx = (r.xMin + r.xMax) * 0.5f, cy = (r.yMin + r.yMax) * 0.5f;
        float x = cx, y = cy;
        if (side != 8)
        {
            x = side == 4 || side == 5 || side == 6 ? r.xMax : side == 3 || side == 7 ? cx : r.xMin;
            y = side == 2 || side == 3 || side == 4 ? r.yMax : side == 1 || side == 5 ? cy : r.yMin;
        }
        x += pixelOffset.x + relativeOffset.x * r.width;
        y += pixelOffset.y + relativeOffset.y * r.height;
        Vector3 point;
        if (cameraSpace)
        {
            if (uiCamera.orthographic)
            {
                x = UIRounding.HalfToEven(x);
                y = UIRounding.HalfToEven(y);
            }
            float z = uiCamera.WorldToScreenPoint(m_Transform.position).z;
            point = uiCamera.ScreenToWorldPoint(new Vector3(x, y, z));
        }
        else
        {
            point = new Vector3(UIRounding.HalfToEven(x), UIRounding.HalfToEven(y), 0.0f);
            UIPanel panel = container.GetComponent<UIPanel>();
            if (panel != null)
                point = panel.GetCachedTransform().TransformPoint(point);
            else if (container.transform.parent != null)
                point = container.transform.parent.TransformPoint(point);
            point.z = m_Transform.position.z;
        }
        if (m_Transform.position != point)
            m_Transform.position = point;
        if (runOnlyOnce && Application.isPlaying)
            enabled = false;
    }

    // The last reference rectangle.
    public Rect GetWorkRect()
    {
        return m_Rect;
    }
}
