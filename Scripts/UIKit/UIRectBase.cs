using VexelEngine;

// The base of the kit's rectangles, widgets and panels: their cached game object and
// transform, and the link to the rect above them.
public abstract class UIRectBase : MonoBehaviour
{
    GameObject m_CachedGameObject;
    Transform m_CachedTransform;
    UIRectBase m_ParentRect;
    bool m_ParentLookedUp;
    // Start has run.
    protected bool m_Started;

    public GameObject GetCachedGameObject()
    {
        if (m_CachedGameObject == null)
            m_CachedGameObject = gameObject;
        return m_CachedGameObject;
    }

    public Transform GetCachedTransform()
    {
        if (m_CachedTransform == null)
            m_CachedTransform = transform;
        return m_CachedTransform;
    }

    // The nearest rect on the transform's parent or further up, looked up once until the
    // parent changes.
    public UIRectBase GetParentRect()
    {
        if (!m_ParentLookedUp)
        {
            m_ParentLookedUp = true;
            Transform parent = GetCachedTransform().parent;
            m_ParentRect = parent != null ? UITools.FindComponentUpwards<UIRectBase>(parent.gameObject) : null;
        }
        return m_ParentRect;
    }

    // Looks the parent rect up again, after the transform's parent changed.
    public virtual void RefreshParentRect()
    {
        m_ParentLookedUp = false;
        GetParentRect();
    }

    protected virtual void Start()
    {
        m_Started = true;
        OnRectStart();
    }

    protected abstract void OnRectStart();
}
