using System.Collections.Generic;
using VexelEngine;

// An on/off control: a check box, or a radio button when toggles share a nonzero group. The
// state widget shows alpha 1 when on and 0 when off, and the state animation plays forward
// when switched on and backward when switched off; every change runs the change callbacks
// with the toggle published in `current`.
public class UICheckToggle : UIWidgetGroupBase
{
    // Every enabled toggle, in the order they were enabled.
    public static BetterList<UICheckToggle> list = new BetterList<UICheckToggle>();
    // The toggle whose change callbacks run; none outside a notification.
    public static UICheckToggle current;

    const float FadeSeconds = 0.15f;

    public UIWidget stateWidget;
    public Animation stateAnimation;
    public List<UICallbackEntry> onChange = new List<UICallbackEntry>();
    // Older stored form: widget and animation fields of other names and a message to one
    // receiver.
    public UIWidget checkSprite;
    public Animation checkAnimation;
    public GameObject eventReceiver;
    public string functionName = "OnToggleChanged";
    public int group;
    public bool startsOn;
    public bool instant;
    public bool allowNone;
    public bool startsChecked;

    bool m_State = true;
    bool m_Started;

    public bool GetValue()
    {
        return m_Started ? m_State : startsOn;
    }

    public void SetValue(bool value)
    {
        if (!m_Started)
            startsOn = value;
        else if (group == 0 || value || allowNone)
            ApplyValue(value);
    }

    public bool GetChecked() { return GetValue(); }
    public void SetChecked(bool value) { SetValue(value); }

    public bool value
    {
        get { return GetValue(); }
        set { SetValue(value); }
    }

    public static UICheckToggle FindActiveInGroup(int group)
    {
        for (int i = 0; i < list.count; ++i)
        {
            UICheckToggle toggle = list[i];
            if (toggle != null && toggle.group == group && toggle.m_State)
                return toggle;
        }
        return null;
    }

    void OnEnable()
    {
        list.Add(this);
    }

    void OnDisable()
    {
        list.Remove(this);
    }

    void Start()
    {
        if (startsChecked)
        {
            startsChecked = false;
            startsOn = true;
        }
        // The older widget and animation fields move into the current ones whether editing or
        // playing, so a toggle loaded from an older file shows its state on its first run.
        if (stateWidget == null && checkSprite != null)
        {
            stateWidget = checkSprite;
            checkSprite = null;
        }
        if (stateAnimation == null && checkAnimation != null)
        {
            stateAnimation = checkAnimation;
            checkAnimation = null;
        }
        if (!Application.isPlaying)
        {
            if (UICallbackEntry.ListHasValid(onChange))
            {
                eventReceiver = null;
                functionName = null;
            }
            return;
        }
        m_State = !startsOn;
        m_Started = true;
        bool wasInstant = instant;
        instant = true;
        ApplyValue(startsOn);
        instant = wasInstant;
    }

    void OnUIClick()
    {
        if (enabled)
            SetValue(!GetValue());
    }

    public void ApplyValue(bool state)
    {
        if (!m_Started)
        {
            m_State = state;
            startsOn = state;
            if (stateWidget != null)
                stateWidget.SetAlpha(state ? 1f : 0f);
            return;
        }
        if (m_State == state)
            return;

        if (group != 0 && state)
        {
            // Members may leave the list while they notify: start again whenever its size moves.
            int size = list.count;
            for (int i = 0; i < list.count;)
            {
                // Field tests first: only a member that is on (or not started) is switched,
                // and only such a one pays for the engine's liveness test.
                UICheckToggle other = list[i];
                if (!ReferenceEquals(other, this) && !ReferenceEquals(other, null) && other.group == group &&
                    (other.m_State || !other.m_Started) && other != null)
                    other.ApplyValue(false);
                if (list.count != size)
                {
                    size = list.count;
                    i = 0;
                }
                else
                    ++i;
            }
        }

        m_State = state;
        if (!ReferenceEquals(stateWidget, null) && stateWidget != null)
        {
            if (instant || !UITools.IsBehaviourActive(this))
                stateWidget.SetAlpha(state ? 1f : 0f);
            else
                UIAlphaTween.Begin(stateWidget.gameObject, FadeSeconds, state ? 1f : 0f);
        }

        // `current` is always cleared again, so a reference test serves.
        if (ReferenceEquals(current, null))
        {
            current = this;
            try
            {
                if (UICallbackEntry.ListHasValid(onChange))
                    UICallbackEntry.RunList(onChange);
                else if (!ReferenceEquals(eventReceiver, null) && eventReceiver != null &&
                         !string.IsNullOrEmpty(functionName))
                    eventReceiver.SendMessage(functionName, state, SendMessageOptions.DontRequireReceiver);
            }
            finally
            {
                current = null;
            }
        }

        // The animation may live on an inactive object: it then stays as it is. A toggle that
        // applies at once, or cannot be seen, shows the end of the play straight away.
        if (!ReferenceEquals(stateAnimation, null) && stateAnimation != null)
        {
            UIAnimationRunner runner = UIAnimationRunner.Play(
                stateAnimation, null, state ? UIPlayDirection.PlayForward : UIPlayDirection.PlayBackward,
                UIEnableRule.PlayEvenIfInactive, UIDisableRule.KeepActive);
            if (runner != null && (instant || !UITools.IsBehaviourActive(this)))
                runner.JumpToEnd();
        }
    }
}
