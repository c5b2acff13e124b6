using VexelEngine;

// A window that leans towards the mouse.
public class SampleMouseTilt : MonoBehaviour
{
    // Degrees of yaw and of pitch at full deflection.
    public Vector2 tiltRange = new Vector2(5f, 3f);
    // The fraction of the half screen that gives full deflection; never below 0.1.
    public float pointerRange = 1f;

    Transform m_Transform;
    Quaternion m_Start;
    Vector2 m_Deflection = Vector2.zero;

    public Vector2 GetDeflection() { return m_Deflection; }

    void Start()
    {
        m_Transform = transform;
        m_Start = m_Transform.localRotation;
    }

    void Update()
    {
        float delta = UIRealClock.GetDeltaTime();
        Vector3 m = Input.mousePosition;
        float hw = Screen.width * 0.5f;
        float hh = Screen.height * 0.5f;
        if (pointerRange < 0.1f)
            pointerRange = 0.1f;
        float x = Mathf.Clamp((m.x - hw) / hw / pointerRange, -1f, 1f);
        float y = Mathf.Clamp((m.y - hh) / hh / pointerRange, -1f, 1f);
        m_Deflection = Vector2.Lerp(m_Deflection, new Vector2(x, y), Mathf.Clamp01(delta * 5f));
        m_Transform.localRotation = m_Start * Quaternion.Euler(-m_Deflection.y * tiltRange.y, m_Deflection.x * tiltRange.x, 0f);
    }
}
