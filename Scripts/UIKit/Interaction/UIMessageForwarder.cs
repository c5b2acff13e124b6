using VexelEngine;

// Re-sends the chosen UI event messages its object receives, with their arguments, to a
// target object. A target that is its own object is skipped: forwarding there would only
// call itself again. Main thread.
public class UIMessageForwarder : MonoBehaviour
{
    public GameObject target;
    public bool forwardHover;
    public bool forwardPress;
    public bool forwardClick;
    public bool forwardDoubleClick;
    public bool forwardSelect;
    public bool forwardDrag;
    public bool forwardDrop;
    public bool forwardSubmit;
    public bool forwardScroll;

    void Forward(bool flag, string message, object argument)
    {
        if (!flag || target == null || target == gameObject)
            return;
        target.SendMessage(message, argument, SendMessageOptions.DontRequireReceiver);
    }

    void OnUIHover(bool isOver) { Forward(forwardHover, UICamera.HoverMessage, isOver); }
    void OnUIPress(bool isPressed) { Forward(forwardPress, UICamera.PressMessage, isPressed); }
    void OnUIClick() { Forward(forwardClick, UICamera.ClickMessage, null); }
    void OnUIDoubleClick() { Forward(forwardDoubleClick, UICamera.DoubleClickMessage, null); }
    void OnUISelect(bool isSelected) { Forward(forwardSelect, UICamera.SelectMessage, isSelected); }
    void OnUIDrag(Vector2 delta) { Forward(forwardDrag, UICamera.DragMessage, delta); }
    void OnUIDrop(GameObject dropped) { Forward(forwardDrop, UICamera.DropMessage, dropped); }
    void OnUIScroll(float amount) { Forward(forwardScroll, UICamera.ScrollMessage, amount); }

    // The submit message the event sink also handles.
    void OnUISubmit()
    {
        OnSubmit();
    }

    public void OnSubmit()
    {
        Forward(forwardSubmit, UIKitTexts.SubmitMessage, null);
    }
}
