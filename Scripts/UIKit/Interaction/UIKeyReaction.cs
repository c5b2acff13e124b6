using VexelEngine;

// Lets a key (with an optional modifier) press and click its object, select it, or both.
// The key that submitted a text input on the object does not select the input again.
public class UIKeyReaction : MonoBehaviour
{
    public KeyCode key = KeyCode.None;
    public UIKeyModifier modifier = UIKeyModifier.NoModifier;
    public UIKeyAction action = UIKeyAction.KeyPressAndClick;
    public bool ignoreNextRelease;
    public bool hasInputField;
    public bool keyIsDown;

    protected virtual void Start()
    {
        UITextInput input = GetComponent<UITextInput>();
        hasInputField = input != null;
        if (hasInputField)
            UICallbackEntry.AddToList(input.onSubmit, OnSubmit);
    }

    protected virtual void OnSubmit()
    {
        if (UICamera.currentKey == key && ModifiersHeld())
            ignoreNextRelease = true;
    }

    public bool ModifiersHeld()
    {
        switch (modifier)
        {
        case UIKeyModifier.NoModifier:
            return true;
        case UIKeyModifier.ShiftKey:
            return Input.GetKey(KeyCode.LeftShift) || Input.GetKey(KeyCode.RightShift);
        case UIKeyModifier.ControlKey:
            return Input.GetKey(KeyCode.LeftControl) || Input.GetKey(KeyCode.RightControl);
        case UIKeyModifier.AltKey:
            return Input.GetKey(KeyCode.LeftAlt) || Input.GetKey(KeyCode.RightAlt);
        }
        return false;
    }

    protected virtual void Update()
    {
        if (key == KeyCode.None || !ModifiersHeld())
            return;
        bool released = Input.GetKeyUp(key);
        if (action == UIKeyAction.KeyPressAndClick || action == UIKeyAction.KeyBoth)
        {
            if (UICamera.inputHasFocus)
                return;
            UICamera.MouseOrTouch touch = UICamera.GetTouchRecord(UICamera.ControllerId);
            UICamera.currentTouch = touch;
            UICamera.currentScheme = UICamera.MouseScheme;
            touch.current = gameObject;
            if (Input.GetKeyDown(key))
            {
                keyIsDown = true;
                UICamera.Notify(gameObject, UICamera.PressMessage, true);
            }
            if (released)
            {
                UICamera.Notify(gameObject, UICamera.PressMessage, false);
                if (keyIsDown)
                {
                    UICamera.Notify(gameObject, UICamera.ClickMessage, null);
                    keyIsDown = false;
                }
            }
            touch.current = null;
        }
        if ((action == UIKeyAction.KeySelect || action == UIKeyAction.KeyBoth) && released)
        {
            if (!hasInputField)
                UICamera.Select(gameObject);
            else if (!ignoreNextRelease && !UICamera.inputHasFocus)
                UICamera.Select(gameObject);
            ignoreNextRelease = false;
        }
    }
}
