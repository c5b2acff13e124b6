// What a key reaction does with its object: press and click it, select it, or both.
public enum UIKeyAction
{
    KeyPressAndClick = 0,
    KeySelect = 1,
    KeyBoth = 2,
}
