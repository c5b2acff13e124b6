using VexelEngine;

// Passes presses, drags and scroll input of its object on to the scroll area found above it.
public class UIScrollRelay : MonoBehaviour
{
    public UIScrollArea scrollArea;
    // The reference of an older data layout, moved into the setting at enable.
    public UIScrollArea formerScrollArea;
    public Transform cachedTransform;
    public UIScrollArea lastScrollArea;
    public bool foundAutomatically;
    public bool started;

    protected virtual void OnEnable()
    {
        cachedTransform = transform;
        if (scrollArea == null && formerScrollArea != null)
        {
            scrollArea = formerScrollArea;
            formerScrollArea = null;
        }
        if (started && (foundAutomatically || lastScrollArea == null))
            FindScrollArea();
    }

    protected virtual void Start()
    {
        started = true;
        FindScrollArea();
    }

    public void FindScrollArea()
    {
        if (cachedTransform == null)
            cachedTransform = transform;
        UIScrollArea found = UITools.FindComponentUpwards<UIScrollArea>(cachedTransform.gameObject);
        if (scrollArea == null)
        {
            scrollArea = found;
            foundAutomatically = true;
        }
        else if (scrollArea == found)
            foundAutomatically = true;
        lastScrollArea = scrollArea;
    }

    public void OnUIPress(bool pressed)
    {
        if (foundAutomatically && lastScrollArea != scrollArea)
        {
            // Set from outside: taken as it is and no longer looked up.
            lastScrollArea = scrollArea;
            foundAutomatically = false;
        }
        if (scrollArea == null || !enabled || !UITools.IsObjectActive(gameObject))
            return;
        scrollArea.HandlePress(pressed);
        if (!pressed && foundAutomatically)
        {
            scrollArea = UITools.FindComponentUpwards<UIScrollArea>(cachedTransform.gameObject);
            lastScrollArea = scrollArea;
        }
    }

    public void OnUIDrag(Vector2 delta)
    {
        if (scrollArea != null && UITools.IsBehaviourActive(this))
            scrollArea.HandleDrag();
    }

    public void OnUIScroll(float amount)
    {
        if (scrollArea != null && UITools.IsBehaviourActive(this))
            scrollArea.HandleWheel(amount);
    }
}
