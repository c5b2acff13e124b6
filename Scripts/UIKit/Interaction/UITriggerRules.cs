using System.Collections.Generic;
using VexelEngine;

// What the animation and tween triggers share: which events a condition answers, the
// activation a trigger takes over when it is enabled under a touch, following a check toggle
// on the same object, and the finish notification of a play. Main thread.
public static class UITriggerRules
{
    // True when an event of one family carrying the value fires the condition: the two-state
    // condition fires on both values, the true and false ones on theirs.
    public static bool Fires(UITriggerCondition condition, UITriggerCondition bothValues, UITriggerCondition onTrue,
                             UITriggerCondition onFalse, bool value)
    {
        return condition == bothValues || (condition == onTrue && value) || (condition == onFalse && !value);
    }

    public static bool FiresOnHover(UITriggerCondition condition, bool isOver)
    {
        return Fires(condition, UITriggerCondition.TriggerOnHover, UITriggerCondition.TriggerOnHoverTrue,
                     UITriggerCondition.TriggerOnHoverFalse, isOver);
    }

    public static bool FiresOnPress(UITriggerCondition condition, bool isPressed)
    {
        return Fires(condition, UITriggerCondition.TriggerOnPress, UITriggerCondition.TriggerOnPressTrue,
                     UITriggerCondition.TriggerOnPressFalse, isPressed);
    }

    public static bool FiresOnSelect(UITriggerCondition condition, bool isSelected)
    {
        return Fires(condition, UITriggerCondition.TriggerOnSelect, UITriggerCondition.TriggerOnSelectTrue,
                     UITriggerCondition.TriggerOnSelectFalse, isSelected);
    }

    public static bool FiresOnToggle(UITriggerCondition condition, bool value)
    {
        return Fires(condition, UITriggerCondition.TriggerOnToggle, UITriggerCondition.TriggerOnToggleTrue,
                     UITriggerCondition.TriggerOnToggleFalse, value);
    }

    // The activation of a trigger on the object that is enabled now: a press condition is
    // active while the current touch presses the object, a hover condition while it is over
    // it. Without a touch, or for other conditions, the activation stays.
    public static bool ActivationOnEnable(UITriggerCondition condition, GameObject go, bool activated)
    {
        UICamera.MouseOrTouch touch = UICamera.currentTouch;
        if (touch == null)
            return activated;
        if (condition == UITriggerCondition.TriggerOnPress || condition == UITriggerCondition.TriggerOnPressTrue)
            activated = touch.pressed == go;
        if (condition == UITriggerCondition.TriggerOnHover || condition == UITriggerCondition.TriggerOnHoverTrue)
            activated = touch.current == go;
        return activated;
    }

    // Starts or stops hearing of the changes of the check toggle on the trigger's object.
    public static void FollowToggle(Component trigger, UICallbackHandler onToggle, bool follow)
    {
        UICheckToggle toggle = trigger.GetComponent<UICheckToggle>();
        if (toggle == null)
            return;
        if (follow)
            UICallbackEntry.AddToList(toggle.onChange, onToggle);
        else
            UICallbackEntry.RemoveFromList(toggle.onChange, onToggle);
    }

    // An older stored trigger names a receiver and a message; one that also has valid
    // finished callbacks hears of the end through those only.
    public static void DropLegacyReceiverIfCallbacks(List<UICallbackEntry> finishedCallbacks,
                                                     ref GameObject legacyReceiver, ref string legacyMessageName)
    {
        if (legacyReceiver != null && UICallbackEntry.ListHasValid(finishedCallbacks))
        {
            legacyReceiver = null;
            legacyMessageName = null;
        }
    }

    public static bool HasLegacyReceiver(GameObject legacyReceiver, string legacyMessageName)
    {
        return legacyReceiver != null && !string.IsNullOrEmpty(legacyMessageName);
    }

    // Runs the finished callbacks, then sends the by-name message of an older stored trigger,
    // once: the receiver is forgotten afterwards.
    public static void NotifyFinished(List<UICallbackEntry> finishedCallbacks, ref GameObject legacyReceiver,
                                      string legacyMessageName)
    {
        UICallbackEntry.RunList(finishedCallbacks);
        if (HasLegacyReceiver(legacyReceiver, legacyMessageName))
            legacyReceiver.SendMessage(legacyMessageName, SendMessageOptions.DontRequireReceiver);
        legacyReceiver = null;
    }
}
