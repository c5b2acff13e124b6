using VexelEngine;

// A window that leans sideways while it moves and springs back.
public class SampleSpringTilt : MonoBehaviour
{
    public float degreesPerUnit = 30f;

    Transform m_Transform;
    Vector3 m_Last;
    float m_Angle;

    void Start()
    {
        m_Transform = transform;
        m_Last = m_Transform.position;
    }

    void Update()
    {
        Vector3 p = m_Transform.position;
        Vector3 d = p - m_Last;
        m_Last = p;
        m_Angle += d.x * degreesPerUnit;
        m_Angle = UIMath.SpringLerpFloat(m_Angle, 0f, 20f, Time.deltaTime);
        m_Transform.localRotation = Quaternion.Euler(0f, 0f, -m_Angle);
    }
}
