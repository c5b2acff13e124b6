using VexelEngine;

// Trails its parent's rotation.
public class SampleDelayedTurn : MonoBehaviour
{
    public float speed = 10f;
    public bool ignoreTimeScale;

    Transform m_Transform;
    Quaternion m_Offset;
    Quaternion m_Rotation;

    void Awake()
    {
        m_Transform = transform;
        m_Offset = m_Transform.localRotation;
        m_Rotation = m_Transform.rotation;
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
        Quaternion target = parent.rotation * m_Offset;
        m_Rotation = Quaternion.Slerp(m_Rotation, target, Mathf.Clamp01(delta * speed));
        m_Transform.rotation = m_Rotation;
    }
}
