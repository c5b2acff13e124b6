// The event that starts an animation or tween trigger. Stored as a 32-bit integer.
public enum UITriggerCondition
{
    TriggerOnClick = 0,
    TriggerOnHover = 1,
    TriggerOnPress = 2,
    TriggerOnHoverTrue = 3,
    TriggerOnHoverFalse = 4,
    TriggerOnPressTrue = 5,
    TriggerOnPressFalse = 6,
    TriggerOnToggle = 7,
    TriggerOnToggleTrue = 8,
    TriggerOnToggleFalse = 9,
    TriggerOnDoubleClick = 10,
    TriggerOnSelect = 11,
    TriggerOnSelectTrue = 12,
    TriggerOnSelectFalse = 13,
}
