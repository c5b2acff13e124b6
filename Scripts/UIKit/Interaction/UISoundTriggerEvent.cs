// The event on which a sound trigger plays. Stored as a 32-bit integer.
public enum UISoundTriggerEvent
{
    SoundOnClick = 0,
    SoundOnHoverIn = 1,
    SoundOnHoverOut = 2,
    SoundOnPress = 3,
    SoundOnRelease = 4,
    SoundCustom = 5,
    SoundOnEnable = 6,
    SoundOnDisable = 7,
}
