using System.Collections;
using VexelEngine;

// A UI item the user drags with a finger or the mouse: while dragged it leaves its layout, lives
// under the drop root and follows the pointer in the UI's units; on release it goes under the
// drop container of the object under the pointer, or back home. Layout parents reposition on
// both ends. With clone on drag a copy is dragged and the item stays in place. Reacts only to
// the event camera's messages and pointer state.
public class UIDragItem : MonoBehaviour
{
    public enum DragStartRule
    {
        Free = 0,
        Sideways = 1,
        UpDown = 2,
        AfterHold = 3,
    }

    public const int NoPointer = int.MinValue;

    public Transform cachedTransform;
    public Transform homeParent;
    public Collider itemCollider;
    public Collider2D itemCollider2D;
    public UIPushButton button;
    public UIScreenRoot uiRoot;
    public UIGridLayout grid;
    public UITableLayout table;
    public MonoBehaviour suspendedBehaviour;
    public DragStartRule startRule = DragStartRule.Free;
    public bool cloneOnDrag;
    public float holdDelay = 1f;
    public int pointerId = NoPointer;
    public float holdDeadline;
    public bool pressed;
    public bool dragging;

    static T FindAbove<T>(Transform from) where T : Component
    {
        for (Transform t = from; t != null; t = t.parent)
        {
            T found = t.GetComponent<T>();
            if (found != null)
                return found;
        }
        return null;
    }

    protected virtual void Start()
    {
        cachedTransform = transform;
        itemCollider = GetComponent<Collider>();
        itemCollider2D = GetComponent<Collider2D>();
        button = GetComponent<UIPushButton>();
        suspendedBehaviour = GetComponent<UIScrollRelay>();
    }

    void OnUIPress(bool isPressed)
    {
        if (isPressed)
        {
            holdDeadline = UIRealClock.GetTime() + holdDelay;
            pressed = true;
        }
        else
        {
            pressed = false;
        }
    }

    protected virtual void Update()
    {
        if (startRule == DragStartRule.AfterHold && pressed && !dragging && holdDeadline < UIRealClock.GetTime())
            BeginDrag();
    }

    void OnUIDragStart()
    {
        if (!enabled || pointerId != NoPointer)
            return;
        Vector2 d = UICamera.currentTouch != null ? UICamera.currentTouch.totalDelta : Vector2.zero;
        float ax = Mathf.Abs(d.x), ay = Mathf.Abs(d.y);
        switch (startRule)
        {
        case DragStartRule.Sideways:
            if (ax >= ay)
                BeginDrag();
            break;
        case DragStartRule.UpDown:
            if (ay >= ax)
                BeginDrag();
            break;
        case DragStartRule.AfterHold:
            break;
        default:
            BeginDrag();
            break;
        }
    }

    protected virtual void BeginDrag()
    {
        if (dragging)
            return;
        if (!cloneOnDrag)
        {
            dragging = true;
            LiftItem();
            return;
        }
        Transform own = transform;
        GameObject copy = UITools.AddChildFromPrefab(own.parent != null ? own.parent.gameObject : null, gameObject);
        if (copy == null)
            return;
        Transform ct = copy.transform;
        ct.localPosition = own.localPosition;
        ct.localRotation = own.localRotation;
        ct.localScale = own.localScale;
        UITintButton copyTint = copy.GetComponent<UITintButton>();
        UITintButton ownTint = GetComponent<UITintButton>();
        if (copyTint != null && ownTint != null)
            copyTint.SetDefaultColor(ownTint.GetDefaultColor());
        if (UICamera.currentTouch != null)
            UICamera.currentTouch.dragged = copy;
        UIDragItem item = copy.GetComponent<UIDragItem>();
        if (item != null)
        {
            item.dragging = true;
            item.Start();
            item.LiftItem();
        }
    }

    void SetClickable(bool on)
    {
        if (button != null)
            button.SetIsEnabled(on);
        else if (itemCollider != null)
            itemCollider.enabled = on;
        else if (itemCollider2D != null)
            itemCollider2D.enabled = on;
    }

    void RequestLayouts()
    {
        if (table != null)
            table.RequestReposition(true);
        if (grid != null)
            grid.RequestReposition(true);
    }

    protected virtual void LiftItem()
    {
        if (cachedTransform == null)
            cachedTransform = transform;
        if (suspendedBehaviour != null)
            suspendedBehaviour.enabled = false;
        SetClickable(false);
        pointerId = UICamera.currentTouchID;
        homeParent = cachedTransform.parent;
        uiRoot = FindAbove<UIScreenRoot>(homeParent);
        grid = FindAbove<UIGridLayout>(homeParent);
        table = FindAbove<UITableLayout>(homeParent);
        if (UIDropRoot.root != null)
            cachedTransform.parent = UIDropRoot.root;
        Vector3 p = cachedTransform.localPosition;
        cachedTransform.localPosition = new Vector3(p.x, p.y, 0f);
        UIPositionTween tween = GetComponent<UIPositionTween>();
        if (tween != null)
            tween.enabled = false;
        UISizeAnimator spring = GetComponent<UISizeAnimator>();
        if (spring != null)
            spring.enabled = false;
        UITools.RefreshParentRects(gameObject);
        RequestLayouts();
    }

    void OnUIDrag(Vector2 delta)
    {
        if (!dragging || !enabled || pointerId != UICamera.currentTouchID)
            return;
        // Outside any UI root the pointer's pixels are the UI's units.
        float factor = uiRoot != null ? uiRoot.GetPixelSizeAdjustment() : 1f;
        MoveItem(delta * factor);
    }

    protected virtual void MoveItem(Vector2 delta)
    {
        cachedTransform.localPosition += new Vector3(delta.x, delta.y, 0f);
    }

    void OnUIDragEnd()
    {
        if (!enabled || pointerId != UICamera.currentTouchID)
            return;
        EndDrag(UICamera.hoveredObject);
    }

    public void EndDrag(GameObject surface)
    {
        if (!dragging)
            return;
        dragging = false;
        PlaceItem(surface);
    }

    protected virtual void PlaceItem(GameObject surface)
    {
        if (cloneOnDrag)
        {
            UITools.DestroyObject(gameObject);
            return;
        }
        pointerId = NoPointer;
        SetClickable(true);
        UIDragHandleBase container = surface != null ? surface.GetComponent<UIDragHandleBase>() : null;
        Transform target = null;
        if (container != null)
            target = container.target != null ? container.target : container.transform;
        // A container at or under the item itself would make a transform cycle: go home.
        if (target != null && !UITools.IsDescendantOf(cachedTransform, target) && target != cachedTransform)
        {
            cachedTransform.parent = target;
            Vector3 p = cachedTransform.localPosition;
            cachedTransform.localPosition = new Vector3(p.x, p.y, 0f);
        }
        else
        {
            cachedTransform.parent = homeParent;
        }
        homeParent = cachedTransform.parent;
        grid = FindAbove<UIGridLayout>(homeParent);
        table = FindAbove<UITableLayout>(homeParent);
        if (suspendedBehaviour != null)
            StartCoroutine(ResumeAfterFrame());
        UITools.RefreshParentRects(gameObject);
        RequestLayouts();
        AfterPlace();
    }

    protected virtual void AfterPlace() {}

    IEnumerator ResumeAfterFrame()
    {
        yield return new WaitForEndOfFrame();
        if (suspendedBehaviour != null)
            suspendedBehaviour.enabled = true;
    }
}
