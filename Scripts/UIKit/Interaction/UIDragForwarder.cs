using VexelEngine;

// Hands the press, drag and scroll its object receives to a drag camera mover (the one
// above it when none is set), so that dragging any part of a screen moves its camera.
public class UIDragForwarder : MonoBehaviour
{
    public UIDragCameraMover target;

    void Start()
    {
        if (target == null)
            target = UITools.FindComponentUpwards<UIDragCameraMover>(gameObject);
    }

    bool MayForward()
    {
        return enabled && UITools.IsObjectActive(gameObject) && target != null;
    }

    void OnUIPress(bool isPressed)
    {
        if (MayForward())
            target.OnUIPress(isPressed);
    }

    void OnUIDrag(Vector2 delta)
    {
        if (MayForward())
            target.OnUIDrag(delta);
    }

    void OnUIScroll(float amount)
    {
        if (MayForward())
            target.OnUIScroll(amount);
    }
}
