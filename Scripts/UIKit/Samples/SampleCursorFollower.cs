using VexelEngine;

// An icon that follows the pointer and shows the item in hand. One at a time.
public class SampleCursorFollower : MonoBehaviour
{
    public Camera uiCamera;

    static SampleCursorFollower s_Instance;

    Transform m_Transform;
    UIAtlasSprite m_Icon;
    UISpriteAtlas m_InitialAtlas;
    string m_InitialName;

    public static SampleCursorFollower GetInstance() { return s_Instance; }

    void Awake()
    {
        s_Instance = this;
    }

    void OnDestroy()
    {
        if (s_Instance == this)
            s_Instance = null;
    }

    void Start()
    {
        m_Transform = transform;
        m_Icon = GetComponentInChildren<UIAtlasSprite>();
        if (uiCamera == null)
            uiCamera = UITools.FindCameraForLayer(gameObject.layer);
        if (m_Icon != null)
        {
            m_InitialAtlas = m_Icon.GetAtlas();
            m_InitialName = m_Icon.GetSpriteName();
            if (m_Icon.GetDepth() < 100)
                m_Icon.SetDepth(100);
        }
    }

    void Update()
    {
        if (m_Transform == null)
            m_Transform = transform;
        Vector3 p = Input.mousePosition;
        if (uiCamera != null)
        {
            float x = Mathf.Clamp01(p.x / Screen.width);
            float y = Mathf.Clamp01(p.y / Screen.height);
            m_Transform.position = uiCamera.ViewportToWorldPoint(new Vector3(x, y, p.z));
            if (uiCamera.orthographic)
            {
                Vector3 lp = m_Transform.localPosition;
                m_Transform.localPosition = new Vector3(Mathf.Round(lp.x), Mathf.Round(lp.y), lp.z);
            }
        }
        else
        {
            m_Transform.localPosition = new Vector3(Mathf.Round(p.x - Screen.width * 0.5f),
                                                    Mathf.Round(p.y - Screen.height * 0.5f), p.z);
        }
    }

    public static void Set(UISpriteAtlas atlas, string spriteName)
    {
        if (s_Instance == null || s_Instance.m_Icon == null)
            return;
        s_Instance.m_Icon.SetAtlas(atlas);
        s_Instance.m_Icon.SetSpriteName(spriteName);
        s_Instance.m_Icon.SnapToPixels();
        s_Instance.Update();
    }

    public static void Clear()
    {
        if (s_Instance != null && s_Instance.m_Icon != null)
            Set(s_Instance.m_InitialAtlas, s_Instance.m_InitialName);
    }
}
