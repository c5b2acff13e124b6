using System.Collections.Generic;
using VexelEngine;

// Plays an animation clip (or an animator state) forward or back through the animation
// runner when a chosen UI event reaches its object; a false event of a two-state condition
// plays the opposite way. Its finished callbacks run when the clip ends. Main thread.
public class UIAnimationTrigger : MonoBehaviour
{
    // The trigger whose finished callbacks run; none outside them, even after a throw.
    public static UIAnimationTrigger current;

    public Animation animation;
    public Animator animator;
    public string clipName;
    public List<UICallbackEntry> finishedCallbacks = new List<UICallbackEntry>();
    public GameObject legacyReceiver;
    public string legacyMessageName;
    public UITriggerCondition condition = UITriggerCondition.TriggerOnClick;
    public int playDirection = 1;
    public bool resetOnPlay;
    public bool clearSelection;
    public int enableCondition;
    public int disableCondition;
    [System.NonSerialized] bool m_Started;
    [System.NonSerialized] bool m_Activated;
    [System.NonSerialized] bool m_DragHighlight;
    [System.NonSerialized] UICallbackHandler m_FinishHandler;

    void Awake()
    {
        UIPushButton button = GetComponent<UIPushButton>();
        if (button != null)
            m_DragHighlight = button.dragHighlight;
        UITriggerRules.DropLegacyReceiverIfCallbacks(finishedCallbacks, ref legacyReceiver, ref legacyMessageName);
    }

    void Start()
    {
        m_Started = true;
        if (animation == null && animator == null)
        {
            animator = GetComponent<Animator>();
        }
        if (animator != null)
        {
            if (animator.enabled)
                animator.enabled = false;
            return;
        }
        if (animation == null)
            animation = GetComponent<Animation>();
        if (animation != null && animation.enabled)
            animation.enabled = false;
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

    bool IsTwoState()
    {
        return condition == UITriggerCondition.TriggerOnHover || condition == UITriggerCondition.TriggerOnPress;
    }

    static bool PointerMayPlay()
    {
        return UICamera.currentTouchID > -2;
    }

    void OnUIHover(bool isOver)
    {
        if (!enabled)
            return;
        if (UITriggerRules.FiresOnHover(condition, isOver))
            Play(isOver, IsTwoState());
    }

    void OnUIPress(bool isPressed)
    {
        if (!enabled || !PointerMayPlay())
            return;
        if (UITriggerRules.FiresOnPress(condition, isPressed))
            Play(isPressed, IsTwoState());
    }

    void OnUIClick()
    {
        if (enabled && PointerMayPlay() && condition == UITriggerCondition.TriggerOnClick)
            Play(true, false);
    }

    void OnUIDoubleClick()
    {
        if (enabled && PointerMayPlay() && condition == UITriggerCondition.TriggerOnDoubleClick)
            Play(true, false);
    }

    void OnUISelect(bool isSelected)
    {
        if (!enabled)
            return;
        if (UITriggerRules.FiresOnSelect(condition, isSelected))
            Play(isSelected, IsTwoState());
    }

    public void OnToggle()
    {
        UICheckToggle toggle = UICheckToggle.current;
        if (!enabled || toggle == null)
            return;
        bool value = toggle.GetValue();
        if (UITriggerRules.FiresOnToggle(condition, value))
            Play(value, IsTwoState());
    }

    void OnUIDragOver()
    {
        if (!enabled || !IsTwoState())
            return;
        UICamera.MouseOrTouch touch = UICamera.currentTouch;
        bool draggingThis = touch != null && touch.dragged == gameObject;
        if (draggingThis || (m_DragHighlight && condition == UITriggerCondition.TriggerOnPress))
            Play(true, true);
    }

    void OnUIDragOut()
    {
        if (enabled && IsTwoState() && UICamera.hoveredObject != gameObject)
            Play(false, true);
    }

    void OnUIDrop(GameObject dropped)
    {
        if (!enabled || condition != UITriggerCondition.TriggerOnPress)
            return;
        UICamera.MouseOrTouch touch = UICamera.currentTouch;
        if (touch == null || touch.dragged != gameObject)
            Play(false, true);
    }

    public void Play(bool forward)
    {
        Play(forward, true);
    }

    public void Play(bool forward, bool onlyIfDifferent)
    {
        if (animation == null && animator == null)
            return;
        if (onlyIfDifferent)
        {
            if (m_Activated == forward)
                return;
            m_Activated = forward;
        }
        if (clearSelection && UICamera.GetSelectedObject() == gameObject)
            UICamera.Select(null);
        UIPlayDirection direction = (UIPlayDirection)(forward ? playDirection : -playDirection);
        UIAnimationRunner runner =
            animation != null
                ? UIAnimationRunner.Play(animation, clipName, direction, (UIEnableRule)enableCondition,
                                         (UIDisableRule)disableCondition)
                : UIAnimationRunner.PlayStateMachine(animator, clipName, direction, (UIEnableRule)enableCondition,
                                                     (UIDisableRule)disableCondition);
        if (runner == null)
            return;
        if (resetOnPlay)
            runner.JumpToStart();
        // An older stored trigger with only a by-name receiver still hears of the end.
        bool legacy = UITriggerRules.HasLegacyReceiver(legacyReceiver, legacyMessageName);
        if (finishedCallbacks.Count > 0 || legacy)
        {
            if (m_FinishHandler == null)
                m_FinishHandler = OnFinished;
            UICallbackEntry.AddToListEx(runner.finishedCallbacks, m_FinishHandler, true);
        }
    }

    public void OnFinished()
    {
        if (current != null)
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
