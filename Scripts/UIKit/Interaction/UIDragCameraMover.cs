using VexelEngine;

// Moves a camera by dragging, with momentum and a limit given by the widgets under a root.
// A shell with the final operations; the behaviour itself is filled in separately.
public class UIDragCameraMover : MonoBehaviour
{
    [System.NonSerialized] Vector2 m_Momentum;

    public Vector2 GetMomentum()
    {
        return m_Momentum;
    }

    public void SetMomentum(Vector2 value)
    {
        m_Momentum = value;
    }

    void Start()
    {
    }

    void Update()
    {
    }

    public Vector3 GetConstrainOffset()
    {
        return Vector3.zero;
    }

    public bool ConstrainToBounds(bool immediate)
    {
        return false;
    }

    public void OnUIPress(bool isPressed)
    {
    }

    public void OnUIDrag(Vector2 delta)
    {
    }

    public void OnUIScroll(float amount)
    {
    }
}
