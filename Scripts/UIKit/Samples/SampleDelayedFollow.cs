using VexelEngine;

// Trails its parent's position, each axis at its own rate.
public class SampleDelayedFollow : MonoBehaviour
{
    public Vector3 speed = new Vector3(10f, 10f, 10f);
    public bool ignoreTimeScale;

    Transform m_Transform;
    Vector3 m_Offset;
    Vector3 m_Position;

    void Awake()
    {
        m_Transform = transform;
        m_Position = m_Transform.position;
        m_Offset = m_Transform.localPosition;
    }

    // Placed on the target once, at start-up; a later re-enable keeps trailing from where it is.
    void Start()
    {
        Interpolate(1000f);
    }

    void Update()
    {
        Interpolate(ignoreTimeScale ? UIRealClock.GetDeltaTime() : Time.deltaTime);
    }

    public void Interpolate(float delta)
    {
        Transform parent = m_Transform.parent;
        if (parent == null)
            return;
        Vector3 target = parent.position + parent.rotation * m_Offset;
        m_Position.x = Mathf.Lerp(m_Position.x, target.x, Mathf.Clamp01(delta * speed.x));
        m_Position.y = Mathf.Lerp(m_Position.y, target.y, Mathf.Clamp01(delta * speed.y));
        m_Position.z = Mathf.Lerp(m_Position.z, target.z, Mathf.Clamp01(delta * speed.z));
        m_Transform.position = m_Position;
    }
}
