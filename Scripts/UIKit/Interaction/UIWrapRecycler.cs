using System.Collections.Generic;
using VexelEngine;

// Turns a short strip of equally spaced items under a scroll area into a long or endless
// list: an item that leaves the view on one side moves by the whole strip to the other,
// takes the name of its new place and is handed to the item callback to be filled. Works
// for areas that move along x alone or y alone, driven by the panel's clip movement.
public class UIWrapRecycler : MonoBehaviour
{
    public delegate void ItemPlaced(GameObject go, int slotIndex, int realIndex);

    public ItemPlaced onItemPlaced;
    public Transform cachedTransform;
    public UIPanel panel;
    public UIScrollArea scrollArea;
    public List<Transform> items = new List<Transform>();
    public int itemSpacing = 100;
    public bool deactivateOffView = true;
    public int lowestIndex = 0;
    // Equal lowest and highest index mean no limit.
    public int highestIndex = 0;
    public bool horizontal;
    public bool firstTime = true;

    bool m_SpacingReported;

    protected virtual void Start()
    {
        if (!HasSpacing())
            return;
        SortByScrollAxis();
        WrapContent();
        if (scrollArea != null && (scrollArea.movement == UIScrollMovement.ScrollHorizontal ||
                                   scrollArea.movement == UIScrollMovement.ScrollVertical))
        {
            UIPanel areaPanel = scrollArea.GetComponent<UIPanel>();
            if (areaPanel != null)
                areaPanel.onClipMove = OnClipMoved;
        }
        firstTime = false;
    }

    // A spacing of 0 or less cannot place anything: one error, then nothing happens.
    bool HasSpacing()
    {
        if (itemSpacing > 0)
            return true;
        if (!m_SpacingReported)
            Debug.LogError(UIKitTexts.WrapRecyclerNeedsSpacing);
        m_SpacingReported = true;
        return false;
    }

    protected virtual void OnClipMoved(UIPanel moved)
    {
        WrapContent();
    }

    public bool CacheScrollArea()
    {
        cachedTransform = transform;
        panel = UITools.FindComponentUpwards<UIPanel>(gameObject);
        scrollArea = panel != null ? panel.GetComponent<UIScrollArea>() : null;
        if (scrollArea == null)
            return false;
        if (scrollArea.movement == UIScrollMovement.ScrollHorizontal)
            horizontal = true;
        else if (scrollArea.movement == UIScrollMovement.ScrollVertical)
            horizontal = false;
        else
            return false;
        return true;
    }

    public void SortByScrollAxis()
    {
        if (!CollectItems())
            return;
        if (horizontal)
            items.Sort(UIGridLayout.SortByX);
        else
            items.Sort(UIGridLayout.SortByY);
        ResetChildPositions();
    }

    public void SortByName()
    {
        if (!CollectItems())
            return;
        items.Sort(UIGridLayout.SortByName);
        ResetChildPositions();
    }

    bool CollectItems()
    {
        if (!CacheScrollArea())
            return false;
        items.Clear();
        for (int i = 0; i < cachedTransform.childCount; ++i)
            items.Add(cachedTransform.GetChild(i));
        return true;
    }

    public void ResetChildPositions()
    {
        for (int i = 0; i < items.Count; ++i)
            items[i].localPosition = horizontal ? new Vector3(i * itemSpacing, 0f, 0f)
                                                : new Vector3(0f, -i * itemSpacing, 0f);
    }

    protected virtual void UpdateItem(Transform item, int slotIndex)
    {
        if (onItemPlaced == null)
            return;
        bool vertical = scrollArea != null && scrollArea.movement == UIScrollMovement.ScrollVertical;
        int realIndex = vertical ? Mathf.RoundToInt(item.localPosition.y / itemSpacing)
                                 : Mathf.RoundToInt(item.localPosition.x / itemSpacing);
        onItemPlaced(item.gameObject, slotIndex, realIndex);
    }

    bool InRange(int realIndex)
    {
        return lowestIndex == highestIndex || (lowestIndex <= realIndex && realIndex <= highestIndex);
    }

    public void WrapContent()
    {
        if (!HasSpacing() || panel == null)
            return;
        if (cachedTransform == null)
            cachedTransform = transform;
        float extents = itemSpacing * items.Count * 0.5f;
        float strip = extents * 2f;
        // The panel's corner array is its own: read it, convert copies.
        Vector3[] world = panel.GetWorldCorners();
        Vector3 bottomLeft = cachedTransform.InverseTransformPoint(world[0]);
        Vector3 topRight = cachedTransform.InverseTransformPoint(world[2]);
        Vector3 centre = Vector3.Lerp(bottomLeft, topRight, 0.5f);
        bool allWithinRange = true;
        int axis = horizontal ? 0 : 1;
        float lower = bottomLeft[axis] - itemSpacing;
        float upper = topRight[axis] + itemSpacing;
        float clipOffset = horizontal ? panel.GetClipOffset().x : panel.GetClipOffset().y;
        float ownOffset = cachedTransform.localPosition[axis];
        for (int i = 0; i < items.Count; ++i)
        {
            Transform t = items[i];
            float distance = t.localPosition[axis] - centre[axis];
            if (distance < -extents || distance > extents)
            {
                Vector3 candidate = t.localPosition;
                candidate[axis] += distance < -extents ? strip : -strip;
                int realIndex = Mathf.RoundToInt(candidate[axis] / itemSpacing);
                if (InRange(realIndex))
                {
                    distance = candidate[axis] - centre[axis];
                    t.localPosition = candidate;
                    UpdateItem(t, i);
                    t.name = realIndex.ToString();
                }
                else
                {
                    allWithinRange = false;
                }
            }
            else if (firstTime)
            {
                UpdateItem(t, i);
            }
            if (deactivateOffView)
            {
                distance += clipOffset - ownOffset;
                bool visible = lower < distance && distance < upper;
                if (t.gameObject.activeSelf != visible && !UICamera.IsObjectPressed(t.gameObject))
                    UITools.SetActiveTree(t.gameObject, visible);
            }
        }
        if (scrollArea != null)
            scrollArea.keepInView = !allWithinRange;
    }

    // Settings were edited: the highest index is kept at or above the lowest.
    public void ClampIndexRange()
    {
        if (highestIndex < lowestIndex)
            highestIndex = lowestIndex;
    }
}
