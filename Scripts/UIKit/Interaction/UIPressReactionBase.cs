using VexelEngine;

// The state machine under the press reactions: the target's value at start is the rest
// value; hovering tweens toward the hover value, pressing toward the pressed value, and
// releasing back to hover or rest. Disabling puts the tween back at rest and stops it.
// Subclasses read, combine and tween their own property. Main thread.
public abstract class UIPressReactionBase : MonoBehaviour
{
    public Transform target;

    [System.NonSerialized] bool m_Started;

    void Start()
    {
        if (m_Started)
            return;
        m_Started = true;
        if (target == null)
            target = transform;
        CaptureRest();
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
        UITweenBase tween = ResetTweenToRest();
        if (tween != null)
            tween.enabled = false;
    }

    void OnUIPress(bool isPressed)
    {
        if (!enabled)
            return;
        if (!m_Started)
            Start();
        TweenTo(isPressed, !isPressed && UICamera.IsHovered(gameObject));
    }

    void OnUIHover(bool isOver)
    {
        if (!enabled)
            return;
        if (!m_Started)
            Start();
        TweenTo(false, isOver);
    }

    void OnUISelect(bool isSelected)
    {
        if (enabled && (!isSelected || UICamera.currentScheme == UICamera.ControllerScheme))
            OnUIHover(isSelected);
    }

    // Reads the target's rest value.
    protected abstract void CaptureRest();

    // Sets the target's tween, if it has one, to the rest value and returns it.
    protected abstract UITweenBase ResetTweenToRest();

    // Tweens toward the pressed value when pressed, else the hover value when hovered, else
    // the rest value.
    protected abstract void TweenTo(bool isPressed, bool isHovered);
}
