using System.Collections.Generic;
using VexelEngine;

// Sits on the parent of a scroll area's items and springs the area so that the child nearest
// to the view's centre lands in its middle after a drag, optionally paging to the neighbour
// in a sorted grid's order after a swipe longer than the paging threshold.
public class UIChildNavigator : MonoBehaviour
{
    public delegate void CentringFinished();
    public delegate void CentredListener(GameObject centred);

    public CentringFinished onCentringFinished;
    public CentredListener onCentred;
    public UIScrollArea scrollArea;
    public GameObject centredObject;
    public float springStrength = 8f;
    // Drag distance in pointer units past which a swipe pages; 0 turns paging off.
    public float pagingThreshold = 0f;

    protected virtual void Start() { Recenter(); }

    protected virtual void OnEnable()
    {
        if (scrollArea == null)
            return;
        scrollArea.childNavigator = this;
        Recenter();
    }

    protected virtual void OnDisable()
    {
        if (scrollArea != null)
            scrollArea.childNavigator = null;
    }

    // Settings were edited: the paging threshold is kept non-negative.
    public void Validate() { pagingThreshold = Mathf.Abs(pagingThreshold); }

    public void OnDragFinished()
    {
        if (enabled)
            Recenter();
    }

    public void Recenter()
    {
        if (scrollArea == null && !FindScrollArea())
            return;
        UIPanel panel = scrollArea.panel;
        Transform t = transform;
        if (panel == null || t.childCount == 0)
            return;
        Vector3[] corners = panel.GetWorldCorners();
        Vector3 centre = (corners[0] + corners[2]) * 0.5f;
        Vector3 velocity = scrollArea.momentum * scrollArea.momentumGain;
        Vector3 travelled = UIMath.SpringDampen3(ref velocity, 9f, 2f);
        Vector3 picking = centre - travelled * 0.01f;

        float best = float.MaxValue;
        Transform found = null;
        for (int i = 0; i < t.childCount; ++i)
        {
            Transform child = t.GetChild(i);
            if (!UITools.IsObjectActive(child.gameObject))
                continue;
            float d = (child.position - picking).sqrMagnitude;
            if (d < best)
            {
                best = d;
                found = child;
            }
        }
        if (found != null)
            found = PageFrom(found);
        CentreOnAt(found, centre);
    }

    bool FindScrollArea()
    {
        scrollArea = UITools.FindComponentUpwards<UIScrollArea>(gameObject);
        if (scrollArea == null)
        {
            Debug.LogWarning(GetType().Name + " " + UIKitTexts.ChildNavigatorNeedsScrollArea, this);
            enabled = false;
            return false;
        }
        scrollArea.childNavigator = this;
        scrollArea.onDragFinished = OnDragFinished;
        if (scrollArea.horizontalBar != null)
            scrollArea.horizontalBar.onDragFinished = OnDragFinished;
        if (scrollArea.verticalBar != null)
            scrollArea.verticalBar.onDragFinished = OnDragFinished;
        return true;
    }

    // After a swipe past the threshold on the centred child, its neighbour in the grid's
    // sorted order; the found child otherwise.
    Transform PageFrom(Transform found)
    {
        UICamera.MouseOrTouch touch = UICamera.currentTouch;
        if (pagingThreshold <= 0f || touch == null || centredObject == null || centredObject.transform != found)
            return found;
        Vector2 drag = touch.totalDelta;
        float delta;
        if (scrollArea.movement == UIScrollMovement.ScrollHorizontal)
            delta = drag.x;
        else if (scrollArea.movement == UIScrollMovement.ScrollVertical)
            delta = drag.y;
        else
            delta = drag.magnitude;
        if (Mathf.Abs(delta) <= pagingThreshold)
            return found;
        UIGridLayout grid = GetComponent<UIGridLayout>();
        if (grid == null || grid.sorting == UIGridSorting.GridNoSort)
        {
            Debug.LogWarning(UIKitTexts.ChildNavigatorNeedsSortedGrid, this);
            return found;
        }
        List<Transform> list = grid.GetChildList();
        int index = list.IndexOf(found);
        if (index < 0)
            return found;
        if (delta > pagingThreshold)
            return list[index > 0 ? index - 1 : 0];
        return list[index < list.Count - 1 ? index + 1 : list.Count - 1];
    }

    public void CentreOn(Transform target)
    {
        if (scrollArea == null || scrollArea.panel == null)
            return;
        Vector3[] corners = scrollArea.panel.GetWorldCorners();
        CentreOnAt(target, (corners[0] + corners[2]) * 0.5f);
    }

    public void CentreOnAt(Transform target, Vector3 worldPoint)
    {
        if (target != null && scrollArea != null && scrollArea.panel != null)
        {
            centredObject = target.gameObject;
            Transform panelTransform = scrollArea.panel.transform;
            Vector3 offset = panelTransform.InverseTransformPoint(target.position) -
                             panelTransform.InverseTransformPoint(worldPoint);
            if (!scrollArea.AllowsHorizontal())
                offset.x = 0f;
            if (!scrollArea.AllowsVertical())
                offset.y = 0f;
            offset.z = 0f;
            UISpringMover mover =
                UISpringMover.Begin(panelTransform.gameObject, panelTransform.localPosition - offset, springStrength);
            if (onCentringFinished != null)
                mover.onFinished = new UISpringMover.FinishedHandler(onCentringFinished);
        }
        else
        {
            centredObject = null;
        }
        if (onCentred != null)
            onCentred(centredObject);
    }

    public GameObject GetCentredObject() { return centredObject; }
}
