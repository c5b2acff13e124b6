using VexelEngine;

// The event camera's keys and controller: key pairs and axes as directions, and the keys
// that move the selection or submit and cancel.
public partial class UICamera
{
    // Keys and controller

    public static int GetKeyPairDirection(KeyCode up, KeyCode down)
    {
        if (GetKeyDown(up))
            return 1;
        if (GetKeyDown(down))
            return -1;
        return 0;
    }

    public static int GetKeyQuadDirection(KeyCode up0, KeyCode up1, KeyCode down0, KeyCode down1)
    {
        if (GetKeyDown(up0) || GetKeyDown(up1))
            return 1;
        if (GetKeyDown(down0) || GetKeyDown(down1))
            return -1;
        return 0;
    }

    public static int GetAxisDirection(string axis)
    {
        float time = UIRealClock.GetTime();
        if (s_NextAxisEvent < time && !string.IsNullOrEmpty(axis))
        {
            float value = GetAxis(axis);
            if (value > 0.75f)
            {
                s_NextAxisEvent = time + 0.25f;
                return 1;
            }
            if (value < -0.75f)
            {
                s_NextAxisEvent = time + 0.25f;
                return -1;
            }
        }
        return 0;
    }

    void SendKey(KeyCode key)
    {
        currentScheme = ControllerScheme;
        if (onKey != null)
            onKey(s_SelectedObject, key);
        Notify(s_SelectedObject, KeyMessage, key);
    }

    public void UpdateSelectionKeys()
    {
        currentTouchID = ControllerId;
        currentTouch = s_Controller;

        bool down = false;
        bool up = false;
        if (submitKey0 != KeyCode.None && GetKeyDown(submitKey0))
        {
            currentKey = submitKey0;
            down = true;
        }
        if (submitKey1 != KeyCode.None && GetKeyDown(submitKey1))
        {
            currentKey = submitKey1;
            down = true;
        }
        if (submitKey0 != KeyCode.None && GetKeyUp(submitKey0))
        {
            currentKey = submitKey0;
            up = true;
        }
        if (submitKey1 != KeyCode.None && GetKeyUp(submitKey1))
        {
            currentKey = submitKey1;
            up = true;
        }
        if (down || up)
        {
            currentScheme = ControllerScheme;
            currentTouch.last = currentTouch.current;
            currentTouch.current = s_SelectedObject;
            HandlePointer(down, up);
            currentTouch.last = null;
        }

        int vertical = 0;
        int horizontal = 0;
        if (useKeyboard)
        {
            if (inputHasFocus)
            {
                vertical += GetKeyPairDirection(KeyCode.UpArrow, KeyCode.DownArrow);
                horizontal += GetKeyPairDirection(KeyCode.RightArrow, KeyCode.LeftArrow);
            }
            else
            {
                vertical += GetKeyQuadDirection(KeyCode.W, KeyCode.UpArrow, KeyCode.S, KeyCode.DownArrow);
                horizontal += GetKeyQuadDirection(KeyCode.D, KeyCode.RightArrow, KeyCode.A, KeyCode.LeftArrow);
            }
        }
        if (useController)
        {
            if (!string.IsNullOrEmpty(verticalAxisName))
                vertical += GetAxisDirection(verticalAxisName);
            if (!string.IsNullOrEmpty(horizontalAxisName))
                horizontal += GetAxisDirection(horizontalAxisName);
        }
        if (vertical != 0)
            SendKey(vertical > 0 ? KeyCode.UpArrow : KeyCode.DownArrow);
        if (horizontal != 0)
            SendKey(horizontal > 0 ? KeyCode.RightArrow : KeyCode.LeftArrow);
        if (useKeyboard && GetKeyDown(KeyCode.Tab))
        {
            currentKey = KeyCode.Tab;
            SendKey(KeyCode.Tab);
        }
        if (cancelKey0 != KeyCode.None && GetKeyDown(cancelKey0))
        {
            currentKey = cancelKey0;
            SendKey(KeyCode.Escape);
        }
        if (cancelKey1 != KeyCode.None && GetKeyDown(cancelKey1))
        {
            currentKey = cancelKey1;
            SendKey(KeyCode.Escape);
        }
        currentTouch = null;
        currentKey = KeyCode.None;
    }
}
