using VexelEngine;

// Turns smoothly to look at a target.
public class SampleSmoothLook : MonoBehaviour
{
    public Transform target;
    public float speed = 8f;

    Transform m_Transform;

    void Start()
    {
        m_Transform = transform;
    }

    void Update()
    {
        if (target == null)
            return;
        if (m_Transform == null)
            m_Transform = transform;
        Vector3 dir = target.position - m_Transform.position;
        if (dir.magnitude > 0.001f)
            m_Transform.rotation = Quaternion.Slerp(m_Transform.rotation, Quaternion.LookRotation(dir),
                                                    Mathf.Clamp01(speed * Time.deltaTime));
    }
}
