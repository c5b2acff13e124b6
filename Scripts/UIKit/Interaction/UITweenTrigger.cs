using System.Collections.Generic;
using VexelEngine;

// Plays the tweens of one group on a target object when a chosen UI event reaches its
// object, and runs its finished callbacks once all of them finished. It can switch the
// target off after the tweens ended in a chosen direction. Main thread.
public class UITweenTrigger : MonoBehaviour
{
    // The trigger whose finished callbacks run; none outside them, even after a throw.
    public static UITweenTrigger current;

    public GameObject tweenTarget;
    public List<UICallbackEntry> finishedCallbacks = new List<UICallbackEntry>();
    public GameObject legacyReceiver;
    public string legacyMessageName;
    public int tweenGroup;
    public UITriggerCondition condition = UITriggerCondition.TriggerOnClick;
    public int playDirection = 1;
    public bool resetOnPlay;
    public bool resetIfDisabled;
    public int enableCondition;
    public int disableDirection;
    public bool includeChildren;

    [System.NonSerialized] UITweenBase[] m_Tweens;
    [System.NonSerialized] bool m_Started;
    [System.NonSerialized] int m_Running;
    [System.NonSerialized] bool m_Activated;
    [System.NonSerialized] UICallbackHandler m_FinishHandler;
    [System.NonSerialized] UICallbackEntry m_FinishEntry;

    // The tweens the last play found; none before a play.
    public UITweenBase[] GetTweens()
    {
        return m_Tweens;
    }

    // Tweens of the last play that have not finished yet.
    public int GetRunningCount()
    {
        return m_Running;
    }

    void Awake()
    {
        UITriggerRules.DropLegacyReceiverIfCallbacks(finishedCallbacks, ref legacyReceiver, ref legacyMessageName);
    }

    void Start()
    {
        m_Started = true;
        if (tweenTarget == null)
            tweenTarget = gameObject;
    }

    void OnEnable()
    {
        if (m_Started)
            OnUIHover(UICamera.IsHovered(gameObject));
        m_Activated = UITriggerRules.ActivationOnEnable(condition, gameObject, m_Activated);
        UITriggerRules.FollowToggle(this, OnToggle, true);
    }

    void OnDisable()
    {
        UITriggerRules.FollowToggle(this, OnToggle, false);
    }

    void Update()
    {
        if (disableDirection == 0 || m_Tweens == null)
            return;
        bool allInDirection = true;
        for (int i = 0; i < m_Tweens.Length; ++i)
        {
            UITweenBase tween = m_Tweens[i];
            if (tween == null || tween.group != tweenGroup)
                continue;
            if (tween.enabled)
                return;
            if (tween.GetDirection() != disableDirection)
                allInDirection = false;
        }
        m_Tweens = null;
        if (allInDirection)
            UITools.SetActiveTree(tweenTarget != null ? tweenTarget : gameObject, false);
    }

    void OnUIHover(bool isOver)
    {
        if (!enabled)
            return;
        if (UITriggerRules.FiresOnHover(condition, isOver))
        {
            m_Activated = isOver && condition == UITriggerCondition.TriggerOnHover;
            Play(isOver);
        }
    }

    void OnUIDragOver()
    {
        if (enabled && condition == UITriggerCondition.TriggerOnHover)
            OnUIHover(true);
    }

    void OnUIDragOut()
    {
        if (enabled && m_Activated)
        {
            m_Activated = false;
            Play(false);
        }
    }

    void OnUIPress(bool isPressed)
    {
        if (!enabled)
            return;
        if (UITriggerRules.FiresOnPress(condition, isPressed))
        {
            m_Activated = isPressed && condition == UITriggerCondition.TriggerOnPress;
            Play(isPressed);
        }
    }

    void OnUIClick()
    {
        if (enabled && condition == UITriggerCondition.TriggerOnClick)
            Play(true);
    }

    void OnUIDoubleClick()
    {
        if (enabled && condition == UITriggerCondition.TriggerOnDoubleClick)
            Play(true);
    }

    void OnUISelect(bool isSelected)
    {
        if (!enabled)
            return;
        if (UITriggerRules.FiresOnSelect(condition, isSelected))
        {
            m_Activated = isSelected && condition == UITriggerCondition.TriggerOnSelect;
            Play(isSelected);
        }
    }

    public void OnToggle()
    {
        UICheckToggle toggle = UICheckToggle.current;
        if (!enabled || toggle == null)
            return;
        bool value = toggle.GetValue();
        if (UITriggerRules.FiresOnToggle(condition, value))
            Play(value);
    }

    public void Play(bool forward)
    {
        m_Running = 0;
        GameObject go = tweenTarget != null ? tweenTarget : gameObject;
        if (!UITools.IsObjectActive(go))
        {
            if (enableCondition != 1)
                return;
            UITools.SetActiveTree(go, true);
        }
        m_Tweens = includeChildren ? go.GetComponentsInChildren<UITweenBase>() : go.GetComponents<UITweenBase>();
        if (m_Tweens.Length == 0)
        {
            if (disableDirection != 0)
                UITools.SetActiveTree(go, false);
            return;
        }
        if (playDirection == -1)
            forward = !forward;
        if (m_FinishEntry == null)
        {
            m_FinishHandler = OnFinished;
            m_FinishEntry = new UICallbackEntry(m_FinishHandler);
            m_FinishEntry.runOnce = true;
        }
        // Only a tween that finished at once ran callbacks that could have switched the
        // target off, so the activity is read again only after one did. A finish of a tween
        // that holds this trigger's entry shows as a running count that dropped.
        bool mayBeInactive = false;
        for (int i = 0; i < m_Tweens.Length; ++i)
        {
            UITweenBase tween = m_Tweens[i];
            if (tween.group != tweenGroup)
                continue;
            if (mayBeInactive && !UITools.IsObjectActive(go))
                UITools.SetActiveTree(go, true);
            mayBeInactive = false;
            ++m_Running;
            if (playDirection == 0)
            {
                AddFinishEntry(tween);
                tween.Reverse();
                continue;
            }
            if (resetOnPlay || (resetIfDisabled && !tween.enabled))
            {
                tween.RunInDirection(forward);
                mayBeInactive = !tween.enabled;
                tween.Rewind();
            }
            AddFinishEntry(tween);
            int running = m_Running;
            tween.RunInDirection(forward);
            mayBeInactive |= m_Running != running;
        }
    }

    // The one-shot finish entry of this trigger, once per list: the entry itself, or an equal
    // one, may be there from an earlier play that has not finished.
    void AddFinishEntry(UITweenBase tween)
    {
        List<UICallbackEntry> list = tween.finishCallbacks;
        if (list == null)
        {
            UICallbackEntry.AddToListEx(list, m_FinishHandler, true);
            return;
        }
        for (int i = 0; i < list.Count; ++i)
            if (ReferenceEquals(list[i], m_FinishEntry))
                return;
        for (int i = 0; i < list.Count; ++i)
            if (list[i] != null && list[i].Equals(m_FinishHandler))
                return;
        list.Add(m_FinishEntry);
    }

    public void OnFinished()
    {
        if (--m_Running != 0 || current != null)
            return;
        current = this;
        try
        {
            UITriggerRules.NotifyFinished(finishedCallbacks, ref legacyReceiver, legacyMessageName);
        }
        finally
        {
            current = null;
        }
    }
}
