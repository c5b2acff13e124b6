using VexelEngine;

// UIPressScale0 Main thread.
public class UIPressScale : MonoBehaviour
{
    public Transform target;
    public Vector3 hover = new Vector3(1.1f, 1.1f, 1.1f);
    public Vector3 pressed = new Vector3(1.05f, 1.05f, 1.05f);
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
        m_Start = target.localScale;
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
        UIScaleTween tween = target.GetComponent<UIScaleTween>();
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
        Vector3 value = isPressed ? Vector3.Scale(m_Start, pressed) : (UICamera.IsHovered(gameObject) ? Vector3.Scale(m_Start, hover) : m_Start);
        MoveTo(value);
    }

    void OnUIHover(bool isOver)
    {
        if (!enabled)
            return;
        if (!m_Started)
            Start();
        MoveTo(isOver ? Vector3.Scale(m_Start, hover) : m_Start);
    }

    void OnUISelect(bool isSelected)
    {
        if (enabled && (!isSelected || UICamera.currentScheme == UICamera.ControllerScheme))
            OnUIHover(isSelected);
    }

    void MoveTo(Vector3 value)
    {
        UIScaleTween.Begin(target.gameObject, duration, value).easing = UITweenEasing.SlowStartAndEnd;
    }
}
