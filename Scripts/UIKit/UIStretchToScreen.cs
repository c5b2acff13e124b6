using VexelEngine;

// Sizes its object to the screen by itself, so pixel snapping leaves the object's position and
// scale alone: a widget's size, a panel's area, or the local scale, as a fraction of the
// reference rectangle the screen anchor uses.
public class UIStretchToScreen : MonoBehaviour
{
    public Camera uiCamera;
    public GameObject container;
    // Older reference field: becomes the container at Start.
    public UIWidget widgetContainer;
    Transform m_Transform;
    UIWidget m_Widget;
    UIAtlasSprite m_Sprite;
    UIPanel m_Panel;
    public UIScreenRoot root;
    Animation m_Animation;
    // 0 none, 1 width, 2 height, 3 both, 4 both from the height, 5 cover keeping the designed
    // ratio, 6 fit inside keeping it.
    public int style;
    public bool runOnlyOnce = true;
    public Vector2 relativeSize = Vector2.one;
    public Vector2 designedSize = Vector2.one;
    public Vector2 borderMargin = Vector2.zero;
    Rect m_Rect;
    bool m_Started;

    void Awake()
    {
        m_Transform = transform;
        m_Widget = GetComponent<UIWidget>();
        m_Sprite = GetComponent<UIAtlasSprite>();
        m_Panel = GetComponent<UIPanel>();
        m_Animation = GetComponent<Animation>();
        UICamera.onScreenResize += HandleScreenResize;
    }

    void OnDestroy()
    {
        UICamera.onScreenResize -= HandleScreenResize;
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

    // After a screen size change: a run-only-once stretch sizes itself again.
    public void HandleScreenResize()
    {
        if (m_Started && runOnlyOnce)
            Update();
    }

    void Update()
    {
        if (UIScreenAnchor.IsAnimationPlaying(m_Animation) || style == 0)
            return;
        if (m_Transform == null)
            m_Transform = transform;
        Rect r;
        bool cameraSpace;
        if (!UIScreenAnchor.GetReferenceRect(container, m_Transform.parent, uiCamera, root, out r, out cameraSpace))
            return;
        m_Rect = r;
        float w = r.width, h = r.height;
        float adjustment = cameraSpace && root != null ? root.GetPixelSizeAdjustment() : 1.0f;
        if (adjustment != 1.0f && h > 1.0f)
        {
            float k = root.GetActiveHeight() / h;
            w *= k;
            h *= k;
        }
        Vector3 s = m_Widget != null ? new Vector3(m_Widget.width, m_Widget.height, 0.0f) : m_Transform.localScale;
        float q = w / h, d = designedSize.x / designedSize.y;
        if (style == 4)
        {
            s.x = relativeSize.x * h;
            s.y = relativeSize.y * h;
        }
        else if (style == 5 || style == 6)
        {
            bool byHeight = style == 5 ? d >= q : q >= d;
            if (byHeight)
            {
                s.x = designedSize.x * h / designedSize.y;
                s.y = h;
            }
            else
            {
                s.x = w;
                s.y = designedSize.y * w / designedSize.x;
            }
        }
        else
        {
            if (style != 2)
                s.x = relativeSize.x * w;
            if (style != 1)
                s.y = relativeSize.y * h;
        }
        if (m_Sprite != null)
        {
            // The margin is in atlas pixels.
            UISpriteAtlas atlas = m_Sprite.GetAtlas();
            float p = atlas != null ? atlas.GetPixelSize() : 1.0f;
            s.x -= borderMargin.x * p;
            s.y -= borderMargin.y * p;
            if (style != 2)
                m_Sprite.SetWidth(UIRounding.HalfToEven(s.x));
            if (style != 1)
                m_Sprite.SetHeight(UIRounding.HalfToEven(s.y));
            s = Vector3.one;
        }
        else if (m_Widget != null)
        {
            if (style != 2)
                m_Widget.SetWidth(UIRounding.HalfToEven(s.x));
            if (style != 1)
                m_Widget.SetHeight(UIRounding.HalfToEven(s.y));
            s = Vector3.one;
        }
        else if (m_Panel != null)
        {
            Vector4 clip = m_Panel.GetClipRegion();
            if (style != 2)
                clip.z = s.x - borderMargin.x;
            if (style != 1)
                clip.w = s.y - borderMargin.y;
            m_Panel.SetClipRegion(clip);
            s = Vector3.one;
        }
        else
        {
            if (style != 2)
                s.x -= borderMargin.x;
            if (style != 1)
                s.y -= borderMargin.y;
        }
        if (m_Transform.localScale != s)
            m_Transform.localScale = s;
        if (runOnlyOnce && Application.isPlaying)
            enabled = false;
    }

    // The last reference rectangle.
    public Rect GetWorkRect()
    {
        return m_Rect;
    }
}
