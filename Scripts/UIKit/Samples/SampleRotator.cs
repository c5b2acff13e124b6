using VexelEngine;

// Turns a model about its up axis while it is dragged.
public class SampleRotator : MonoBehaviour
{
    public Transform target;
    public float speed = 1f;

    Transform m_Transform;

    void Start()
    {
        m_Transform = transform;
    }

    void OnUIDrag(Vector2 delta)
    {
        if (UICamera.currentTouch != null)
            UICamera.currentTouch.clickNotification = 0;
        Transform t = target != null ? target : (m_Transform != null ? m_Transform : transform);
        t.localRotation = Quaternion.Euler(0f, -0.5f * delta.x * speed, 0f) * t.localRotation;
    }
}
