using VexelEngine;

// Turns an object with its horizontal place in the view: -degrees at the left edge, 0 in
// the middle, +degrees at the right edge.
public class SampleYawByViewPosition : MonoBehaviour
{
    public Camera uiCamera;
    public float degrees = 20f;

    Transform m_Transform;

    void Start()
    {
        if (uiCamera == null)
            uiCamera = UITools.FindCameraForLayer(gameObject.layer);
        m_Transform = transform;
    }

    void OnDisable()
    {
        transform.localRotation = Quaternion.identity;
    }

    void Update()
    {
        if (uiCamera == null)
            return;
        Vector3 v = uiCamera.WorldToViewportPoint(m_Transform.position);
        m_Transform.localRotation = Quaternion.Euler(0f, (v.x * 2f - 1f) * degrees, 0f);
    }
}
