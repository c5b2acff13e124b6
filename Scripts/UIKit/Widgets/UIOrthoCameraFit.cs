using VexelEngine;

// Keeps an orthographic camera's size at half its viewport's pixel height times the world
// scale, so one world unit is one screen pixel. A UI root above it disables it and pins the
// camera's size to 1.
public class UIOrthoCameraFit : MonoBehaviour
{
    Camera m_Camera;
    Transform m_Transform;

    void Start()
    {
        m_Camera = GetComponent<Camera>();
        m_Transform = transform;
        if (m_Camera != null)
            m_Camera.orthographic = true;
    }

    void Update()
    {
        if (m_Camera == null)
            return;
        Rect viewport = m_Camera.rect;
        float screenHeight = UITools.GetScreenSize().y;
        float bottom = viewport.y * screenHeight;
        float top = (viewport.y + viewport.height) * screenHeight;
        float size = (top - bottom) * 0.5f * m_Transform.lossyScale.y;
        if (!Mathf.Approximately(m_Camera.orthographicSize, size))
            m_Camera.orthographicSize = size;
    }
}
