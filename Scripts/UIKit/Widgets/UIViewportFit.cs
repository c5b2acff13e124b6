using VexelEngine;

// Sets its camera's viewport to the screen area between two world points seen through a
// source camera, and its orthographic size to the full size times the viewport height.
public class UIViewportFit : MonoBehaviour
{
    // None: the main camera at Start.
    public Camera sourceCamera;
    public Transform topLeft;
    public Transform bottomRight;
    public float fullSize = 1.0f;
    Camera m_Camera;

    void Start()
    {
        if (sourceCamera == null)
            sourceCamera = Camera.main;
        m_Camera = GetComponent<Camera>();
    }

    // Skipped while the screen is below one pixel either way, which would divide by zero.
    void Update()
    {
        if (topLeft == null || bottomRight == null || sourceCamera == null || m_Camera == null)
            return;
        Vector2 screen = UITools.GetScreenSize();
        if (!(screen.x >= 1.0f) || !(screen.y >= 1.0f))
            return;
        Vector3 a = sourceCamera.WorldToScreenPoint(topLeft.position);
        Vector3 b = sourceCamera.WorldToScreenPoint(bottomRight.position);
        Rect viewport = new Rect(a.x / screen.x, b.y / screen.y, (b.x - a.x) / screen.x, (a.y - b.y) / screen.y);
        if (m_Camera.rect != viewport)
            m_Camera.rect = viewport;
        float size = fullSize * viewport.height;
        if (m_Camera.orthographicSize != size)
            m_Camera.orthographicSize = size;
    }
}
