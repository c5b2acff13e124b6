using VexelEngine;

// UIPressOffset0 Main thread.
public class UIPressOffset : MonoBehaviour
{
    public Transform target;
    public Vector3 hover = Vector3.zero;
    public Vector3 pressed = new Vector3(2f, -2f, 0f);
    public float duration = 0.2f;

    [System.NonSerialized] Vector3 m_Start;
    [System.NonSerialized] bool m_Started;

    void Start()
    {
        if (m_Started)
            return;
        m_Started = true;
        if (target == null)
            target = transform;
        m_Start = target.localPosition;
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
        UIPositionTween tween = target.GetComponent<UIPositionTween>();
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
        Vector3 value = isPressed ? m_Start + pressed : (UICamera.IsHovered(gameObject) ? m_Start + hover : m_Start);
        MoveTo(value);
    }

    void OnUIHover(bool isOver)
    {
        if (!enabled)
            return;
        if (!m_Started)
            Start();
        MoveTo(isOver ? m_Start + hover : m_Start);
    }

    void OnUISelect(bool isSelected)
    {
        if (enabled && (!isSelected || UICamera.currentScheme == UICamera.ControllerScheme))
            OnUIHover(isSelected);
    }

    void MoveTo(Vector3 value)
    {
        UIPositionTween.Begin(target.gameObject, duration, value).easing = UITweenEasing.SlowStartAndEnd;
    }
}
