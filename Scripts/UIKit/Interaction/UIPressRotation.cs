using VexelEngine;

// UIPressRotation0 Main thread.
public class UIPressRotation : MonoBehaviour
{
    public Transform target;
    public Vector3 hover = Vector3.zero;
    public Vector3 pressed = Vector3.zero;
    public float duration = 0.2f;

    [System.NonSerialized] Quaternion m_Start;
    [System.NonSerialized] bool m_Started;

    void Start()
    {
        if (m_Started)
            return;
        m_Started = true;
        if (target == null)
            target = transform;
        m_Start = target.localRotation;
    }

    void OnEnable()
    {
        if (m_Started)
            OnUIHover(UICamera.IsHovered(gameObject));
    }

    void OnDisable()
    {
        if (!m_Started || target == null)
            return;
        UIRotationTween tween = target.GetComponent<UIRotationTween>();
        if (tween != null)
        {
            tween.SetValue(m_Start);
            tween.enabled = false;
        }
    }

    void OnUIPress(bool isPressed)
    {
        if (!enabled)
            return;
        if (!m_Started)
            Start();
        Quaternion value = isPressed ? m_Start * Quaternion.Euler(pressed) : (UICamera.IsHovered(gameObject) ? m_Start * Quaternion.Euler(hover) : m_Start);
        MoveTo(value);
    }

    void OnUIHover(bool isOver)
    {
        if (!enabled)
            return;
        if (!m_Started)
            Start();
        MoveTo(isOver ? m_Start * Quaternion.Euler(hover) : m_Start);
    }

    void OnUISelect(bool isSelected)
    {
        if (enabled && (!isSelected || UICamera.currentScheme == UICamera.ControllerScheme))
            OnUIHover(isSelected);
    }

    void MoveTo(Quaternion value)
    {
        UIRotationTween.Begin(target.gameObject, duration, value).easing = UITweenEasing.SlowStartAndEnd;
    }
}
