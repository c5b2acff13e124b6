using VexelEngine;

// Tints a target (a widget, else a renderer's material, else a light) through four looks by a
// colour tween whenever the pointer changes the button's state.
public class UITintButton : UIWidgetGroupBase
{
    public GameObject tweenTarget;
    public UIWidget targetWidget;
    public Color hover = new Color(225f / 255f, 200f / 255f, 150f / 255f, 1f);
    public Color pressed = new Color(183f / 255f, 163f / 255f, 123f / 255f, 1f);
    public Color disabledColor = new Color(0.5f, 0.5f, 0.5f, 1f);
    public float duration = 0.2f;

    protected Color m_StartColor;
    protected Color m_DefaultColor;
    protected bool m_Initialized;
    protected UITintButtonState m_State = UITintButtonState.Normal;

    public UITintButtonState state
    {
        get { return m_State; }
        set { SetState(value, false); }
    }

    public Color GetDefaultColor()
    {
        if (!m_Initialized)
            Initialize();
        return m_DefaultColor;
    }

    public void SetDefaultColor(Color value)
    {
        if (!m_Initialized)
            Initialize();
        m_DefaultColor = value;
        UITintButtonState remembered = m_State;
        m_State = UITintButtonState.Disabled;
        SetState(remembered, false);
    }

    public void ResetDefaultColor()
    {
        SetDefaultColor(m_StartColor);
    }

    public bool isEnabled
    {
        get { return GetIsEnabled(); }
        set { SetIsEnabled(value); }
    }

    public virtual bool GetIsEnabled()
    {
        return enabled;
    }

    public virtual void SetIsEnabled(bool value)
    {
        enabled = value;
    }

    void Awake()
    {
        if (!m_Initialized)
            Initialize();
    }

    void Start()
    {
        if (!GetIsEnabled())
            SetState(UITintButtonState.Disabled, true);
    }

    protected virtual void Initialize()
    {
        m_Initialized = true;
        if (tweenTarget == null)
            tweenTarget = gameObject;
        targetWidget = tweenTarget.GetComponent<UIWidget>();
        Color found;
        if (targetWidget != null)
            found = targetWidget.color;
        else
        {
            Renderer renderer = tweenTarget.GetComponent<Renderer>();
            Light light = renderer == null ? tweenTarget.GetComponent<Light>() : null;
            if (renderer != null)
                found = Application.isPlaying ? renderer.material.color : renderer.sharedMaterial.color;
            else if (light != null)
                found = light.color;
            else
            {
                // Nothing to tint: stay uninitialized so that the next state change looks again.
                tweenTarget = null;
                m_Initialized = false;
                return;
            }
        }
        m_DefaultColor = found;
        m_StartColor = found;
    }

    public virtual void SetState(UITintButtonState value, bool instant)
    {
        if (!m_Initialized)
        {
            m_Initialized = true;
            Initialize();
        }
        if (m_State == value)
            return;
        m_State = value;
        ApplyStateColor(instant);
    }

    public void ApplyStateColor(bool instant)
    {
        Color target;
        switch (m_State)
        {
            case UITintButtonState.Hover: target = hover; break;
            case UITintButtonState.Pressed: target = pressed; break;
            case UITintButtonState.Disabled: target = disabledColor; break;
            default: target = m_DefaultColor; break;
        }
        if (tweenTarget == null)
            return;
        UIColorTween tween = UIColorTween.Begin(tweenTarget, duration, target);
        if (instant && tween != null)
        {
            tween.SetValue(tween.to);
            tween.enabled = false;
        }
    }

    protected virtual void OnUISelect(bool selected)
    {
        if (!GetIsEnabled() || tweenTarget == null)
            return;
        if (UICamera.currentScheme == UICamera.ControllerScheme)
            OnUIHover(selected);
        else if (!selected && UICamera.CountPressingPointers() < 2)
            OnUIHover(false);
    }

    protected virtual void OnUIDragOut()
    {
        if (!GetIsEnabled())
            return;
        if (!m_Initialized)
            Initialize();
        if (tweenTarget != null)
            SetState(UITintButtonState.Normal, false);
    }

    protected virtual void OnUIDragOver()
    {
        if (!GetIsEnabled())
            return;
        if (!m_Initialized)
            Initialize();
        if (tweenTarget != null)
            SetState(UITintButtonState.Pressed, false);
    }

    protected virtual void OnUIPress(bool isPressed)
    {
        if (!GetIsEnabled() || UICamera.currentTouch == null)
            return;
        if (!m_Initialized)
            Initialize();
        if (tweenTarget == null)
            return;
        if (isPressed)
            SetState(UITintButtonState.Pressed, false);
        else if (UICamera.currentTouch.current == gameObject)
        {
            if (UICamera.currentScheme == UICamera.ControllerScheme)
                SetState(UITintButtonState.Hover, false);
            else if (UICamera.currentScheme == UICamera.MouseScheme && UICamera.hoveredObject == gameObject)
                SetState(UITintButtonState.Hover, false);
            else
                SetState(UITintButtonState.Normal, false);
        }
        else
            SetState(UITintButtonState.Normal, false);
    }

    protected virtual void OnUIHover(bool over)
    {
        if (!GetIsEnabled())
            return;
        if (!m_Initialized)
            Initialize();
        if (tweenTarget != null)
            SetState(over ? UITintButtonState.Hover : UITintButtonState.Normal, false);
    }

    protected virtual void OnDisable()
    {
        if (!m_Initialized || tweenTarget == null)
            return;
        SetState(UITintButtonState.Normal, true);
        UIColorTween tween = tweenTarget.GetComponent<UIColorTween>();
        if (tween != null)
        {
            tween.SetValue(m_DefaultColor);
            tween.enabled = false;
        }
    }

    protected virtual void OnEnable()
    {
        if (m_Initialized)
            OnUIHover(UICamera.IsHovered(gameObject));
        UICamera.MouseOrTouch touch = UICamera.currentTouch;
        if (touch != null)
        {
            if (touch.pressed == gameObject)
                OnUIPress(true);
            else if (touch.current == gameObject)
                OnUIHover(true);
        }
    }
}
