using VexelEngine;

// Sends a named message to a target object (its own object when none) when a chosen event
// reaches its object; the argument is the messenger's own object. With include children
// every object of the target's hierarchy receives it. Main thread.
public class UIClickMessenger : MonoBehaviour
{
    public GameObject target;
    public string messageName;
    public UIClickMessengerEvent @event = UIClickMessengerEvent.MessageOnClick;
    public bool includeChildren;
    public bool started;

    // Set while Send delivers: a message that comes back to this messenger sends nothing more.
    [System.NonSerialized] bool m_Sending;

    void Start()
    {
        started = true;
    }

    void OnEnable()
    {
    }

    void OnUIHover(bool isOver)
    {
        if (!enabled)
            return;
        if ((isOver && @event == UIClickMessengerEvent.MessageOnHoverIn) ||
            (!isOver && @event == UIClickMessengerEvent.MessageOnHoverOut))
            Send();
    }

    void OnUIPress(bool isPressed)
    {
        if (!enabled)
            return;
        if ((isPressed && @event == UIClickMessengerEvent.MessageOnPress) ||
            (!isPressed && @event == UIClickMessengerEvent.MessageOnRelease))
            Send();
    }

    void OnUISelect(bool isSelected)
    {
        if (!enabled)
            return;
        if (!isSelected || UICamera.currentScheme == UICamera.ControllerScheme)
            OnUIHover(isSelected);
    }

    void OnUIClick()
    {
        if (enabled && @event == UIClickMessengerEvent.MessageOnClick)
            Send();
    }

    void OnUIDoubleClick()
    {
        if (enabled && @event == UIClickMessengerEvent.MessageOnDoubleClick)
            Send();
    }

    public void Send()
    {
        if (string.IsNullOrEmpty(messageName) || m_Sending)
            return;
        if (target == null)
            target = gameObject;
        m_Sending = true;
        try
        {
            if (!includeChildren)
            {
                target.SendMessage(messageName, gameObject, SendMessageOptions.DontRequireReceiver);
                return;
            }
            Transform[] all = target.GetComponentsInChildren<Transform>();
            for (int i = 0; i < all.Length; ++i)
                if (all[i] != null)
                    all[i].gameObject.SendMessage(messageName, gameObject, SendMessageOptions.DontRequireReceiver);
        }
        finally
        {
            m_Sending = false;
        }
    }
}
