using System.Collections.Generic;
using VexelEngine;

// Places the children of its transform on a grid of equal cells, row by row or column by
// column, optionally sorted and optionally glided there by the position spring, then shifts
// them so that the chosen pivot of the whole grid sits at the origin. Lays out once at start
// and afterwards only on request (the behaviour enables itself for one frame).
public class UIGridLayout : UIWidgetGroupBase
{
    public delegate void Repositioned();

    public Repositioned onRepositioned;
    public System.Comparison<Transform> customComparison;
    public UIPanel panel;
    public UIGridArrangement arrangement = UIGridArrangement.GridHorizontal;
    public UIGridSorting sorting = UIGridSorting.GridNoSort;
    public UIPivot pivot = UIPivot.TopLeft;
    // Cells per row (horizontal) or per column (vertical); 0 or less is one unbroken line.
    public int maxPerLine = 0;
    public float cellWidth = 200f;
    public float cellHeight = 200f;
    public bool animateSmoothly;
    public bool hideInactive;
    public bool keepWithinPanel;
    // Older stored form of the sorting setting, turned into GridSortByName once.
    public bool sorted;
    public bool repositionRequested;
    public bool initialized;

    public void RequestReposition(bool value)
    {
        if (!value)
            return;
        repositionRequested = true;
        enabled = true;
    }

    public List<Transform> GetChildList()
    {
        Transform t = transform;
        List<Transform> list = new List<Transform>();
        for (int i = 0; i < t.childCount; ++i)
        {
            Transform child = t.GetChild(i);
            if (!hideInactive || (child != null && UITools.IsObjectActive(child.gameObject)))
                list.Add(child);
        }
        switch (sorting)
        {
        case UIGridSorting.GridNoSort:
            break;
        case UIGridSorting.GridSortByName:
            list.Sort(SortByName);
            break;
        case UIGridSorting.GridSortByX:
            list.Sort(SortByX);
            break;
        case UIGridSorting.GridSortByY:
            list.Sort(SortByY);
            break;
        default:
            if (customComparison != null)
                list.Sort(customComparison);
            else
                SortHook(list);
            break;
        }
        return list;
    }

    // A negative index or one past the list gives none.
    public Transform GetChild(int index)
    {
        List<Transform> list = GetChildList();
        return index >= 0 && index < list.Count ? list[index] : null;
    }

    public int GetIndex(Transform t)
    {
        return GetChildList().IndexOf(t);
    }

    public void AddChild(Transform t)
    {
        if (t == null)
            return;
        t.parent = transform;
        PlaceChildren(GetChildList());
    }

    // The transform keeps its parent; reports whether it was one of the laid-out children.
    public bool RemoveChild(Transform t)
    {
        List<Transform> list = GetChildList();
        if (!list.Remove(t))
            return false;
        PlaceChildren(list);
        return true;
    }

    // Culture-aware, as people read names ("Item 2" before "Item 10" is not promised).
    public static int SortByName(Transform a, Transform b)
    {
        return string.Compare(a.name, b.name);
    }

    public static int SortByX(Transform a, Transform b)
    {
        return a.localPosition.x.CompareTo(b.localPosition.x);
    }

    // The higher child first.
    public static int SortByY(Transform a, Transform b)
    {
        return b.localPosition.y.CompareTo(a.localPosition.y);
    }

    public virtual void Reposition()
    {
        if (Application.isPlaying && !initialized && UITools.IsObjectActive(gameObject))
            Initialize();
        if (sorted)
        {
            sorted = false;
            if (sorting == UIGridSorting.GridNoSort)
                sorting = UIGridSorting.GridSortByName;
        }
        PlaceChildren(GetChildList());
        if (keepWithinPanel)
            ConstrainWithinPanel();
        if (onRepositioned != null)
            onRepositioned();
    }

    // Orders a custom-sorted list when no comparison is set; keeps it as it is here.
    protected virtual void SortHook(List<Transform> list) { }

    public void ConstrainWithinPanel()
    {
        if (panel == null)
            return;
        panel.ConstrainTarget(transform, true);
        UIScrollArea area = panel.GetComponent<UIScrollArea>();
        if (area != null)
            area.SyncScrollBars(true);
    }

    protected virtual void PlaceChildren(List<Transform> list)
    {
        repositionRequested = false;
        int x = 0, y = 0, maxX = 0, maxY = 0;
        bool playing = Application.isPlaying;
        foreach (Transform t in list)
        {
            Vector3 position = t.localPosition;
            Vector3 target = arrangement == UIGridArrangement.GridHorizontal
                                 ? new Vector3(cellWidth * x, -cellHeight * y, position.z)
                                 : new Vector3(cellWidth * y, -cellHeight * x, position.z);
            if (animateSmoothly && playing && (position - target).sqrMagnitude >= 0.0001f)
            {
                UISizeAnimator mover = UISizeAnimator.Begin(t.gameObject, target, 15f);
                mover.updateScrollArea = true;
                mover.ignoreTimeScale = true;
            }
            else
            {
                t.localPosition = target;
            }
            maxX = Mathf.Max(maxX, x);
            maxY = Mathf.Max(maxY, y);
            if (++x >= maxPerLine && maxPerLine > 0)
            {
                x = 0;
                ++y;
            }
        }
        if (pivot == UIPivot.TopLeft)
            return;
        Vector2 po = UIMath.PivotToOffset(pivot);
        float fx, fy;
        if (arrangement == UIGridArrangement.GridHorizontal)
        {
            fx = po.x * maxX * cellWidth;
            fy = -maxY * cellHeight * (1f - po.y);
        }
        else
        {
            fx = po.x * maxY * cellWidth;
            fy = -maxX * cellHeight * (1f - po.y);
        }
        // Only the laid-out children move: one left out keeps its place over many layouts.
        foreach (Transform t in list)
            ShiftChild(t, fx, fy);
    }

    // A gliding child gets the shift on its spring's target; any other on its position.
    public static void ShiftChild(Transform t, float fx, float fy)
    {
        UISizeAnimator mover = t.GetComponent<UISizeAnimator>();
        if (mover != null && mover.enabled)
        {
            mover.target.x -= fx;
            mover.target.y -= fy;
        }
        else
        {
            Vector3 p = t.localPosition;
            p.x -= fx;
            p.y -= fy;
            t.localPosition = p;
        }
    }

    protected virtual void Update()
    {
        Reposition();
        enabled = false;
    }

    protected virtual void Start()
    {
        if (!initialized)
            Initialize();
        bool smooth = animateSmoothly;
        animateSmoothly = false;
        Reposition();
        animateSmoothly = smooth;
        enabled = false;
    }

    protected virtual void Initialize()
    {
        initialized = true;
        panel = UITools.FindComponentUpwards<UIPanel>(gameObject);
    }

    // Editor-time hook: lays out while the application is not playing.
    public void RefreshWhenEditing()
    {
        if (!Application.isPlaying && UITools.IsBehaviourActive(this))
            Reposition();
    }
}
