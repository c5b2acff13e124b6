// The event on which a click messenger sends its message. Stored as a 32-bit integer.
public enum UIClickMessengerEvent
{
    MessageOnClick = 0,
    MessageOnHoverIn = 1,
    MessageOnHoverOut = 2,
    MessageOnPress = 3,
    MessageOnRelease = 4,
    MessageOnDoubleClick = 5,
}
