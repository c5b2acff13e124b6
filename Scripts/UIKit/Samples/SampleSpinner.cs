using VexelEngine;

// Spins its object: through the transform, or with a rigidbody through its physics
// rotation move in the fixed step.
public class SampleSpinner : MonoBehaviour
{
    public Vector3 rotationsPerSecond = new Vector3(0f, 0.1f, 0f);
    public bool ignoreTimeScale;

    Rigidbody m_Body;
    Transform m_Transform;

    void Start()
    {
        m_Transform = transform;
        m_Body = GetComponent<Rigidbody>();
    }

    void Update()
    {
        if (m_Body == null)
            Spin(ignoreTimeScale ? UIRealClock.GetDeltaTime() : Time.deltaTime);
    }

    void FixedUpdate()
    {
        if (m_Body != null)
            Spin(Time.deltaTime);
    }

    public void Spin(float delta)
    {
        if (m_Transform == null)
            m_Transform = transform;
        Quaternion step = Quaternion.Euler(rotationsPerSecond * delta * 360f);
        if (m_Body == null)
            m_Transform.rotation = m_Transform.rotation * step;
        else
            m_Body.MoveRotation(m_Body.rotation * step);
    }
}
