using System.Collections.Generic;
using VexelEngine;

// Arranges the children of its transform into a table: a fixed number of columns (or one
// row), each column as wide as its widest cell and each row as tall as its tallest, with
// padding around every cell; a cell's size is the box of the widgets under the child. Lays
// out once at start and afterwards only on request, in the next LateUpdate, so several
// requests in one frame give one layout.
public class UITableLayout : UIWidgetGroupBase
{
    public delegate void Repositioned();

    public Repositioned onRepositioned;
    public System.Comparison<Transform> customComparison;
    public UIPanel panel;
    // Cells per row; 0 or less puts every child in one row.
    public int columns = 0;
    public UITableDirection direction = UITableDirection.TableRowsDown;
    public UITableSorting sorting = UITableSorting.TableNoSort;
    public UIPivot pivot = UIPivot.TopLeft;
    public bool skipInactive = true;
    public bool constrainToPanel;
    // Added on each side of every cell: x left and right, y top and bottom.
    public Vector2 padding = Vector2.zero;
    public bool initialized;
    // A reposition asked for and not yet made.
    public bool repositionRequested;

    // True asks for a layout in the next LateUpdate; false leaves a pending request alone.
    public void RequestReposition(bool value)
    {
        if (!value)
            return;
        repositionRequested = true;
        enabled = true;
    }

    public virtual void Reposition()
    {
        if (Application.isPlaying && !initialized && UITools.IsBehaviourActive(this))
            Initialize();
        repositionRequested = false;
        List<Transform> list = CollectChildren();
        if (list.Count > 0)
            LayoutCells(list);
        if (constrainToPanel && panel != null)
        {
            panel.ConstrainTarget(transform, true);
            UIScrollArea area = panel.GetComponent<UIScrollArea>();
            if (area != null)
                area.SyncScrollBars(true);
        }
        if (onRepositioned != null)
            onRepositioned();
    }

    public List<Transform> CollectChildren()
    {
        Transform t = transform;
        List<Transform> list = new List<Transform>();
        for (int i = 0; i < t.childCount; ++i)
        {
            Transform child = t.GetChild(i);
            if (!skipInactive || (child != null && UITools.IsObjectActive(child.gameObject)))
                list.Add(child);
        }
        switch (sorting)
        {
        case UITableSorting.TableNoSort:
            break;
        case UITableSorting.TableSortByName:
            list.Sort(UIGridLayout.SortByName);
            break;
        case UITableSorting.TableSortByX:
            list.Sort(UIGridLayout.SortByX);
            break;
        case UITableSorting.TableSortByY:
            list.Sort(UIGridLayout.SortByY);
            break;
        default:
            if (customComparison != null)
                list.Sort(customComparison);
            else
                SortChildren(list);
            break;
        }
        return list;
    }

    protected virtual void SortChildren(List<Transform> list)
    {
        list.Sort(UIGridLayout.SortByName);
    }

    public void LayoutCells(List<Transform> list)
    {
        int n = list.Count;
        int rows = columns > 0 ? n / columns + 1 : 1;
        int cols = columns > 0 ? columns : n;
        Bounds[,] cells = new Bounds[rows, cols];
        Bounds[] columnBoxes = new Bounds[cols];
        Bounds[] rowBoxes = new Bounds[rows];
        int x = 0, y = 0;
        foreach (Transform t in list)
        {
            Bounds b = UIMath.ComputeWidgetBounds(t, t, !skipInactive);
            Vector3 scale = t.localScale;
            b.min = Vector3.Scale(b.min, scale);
            b.max = Vector3.Scale(b.max, scale);
            cells[y, x] = b;
            columnBoxes[x].Encapsulate(b);
            rowBoxes[y].Encapsulate(b);
            if (++x >= columns && columns > 0)
            {
                x = 0;
                ++y;
            }
        }
        x = 0;
        y = 0;
        float xOffset = 0f, yOffset = 0f;
        foreach (Transform t in list)
        {
            Bounds b = cells[y, x];
            Bounds c = columnBoxes[x];
            Bounds r = rowBoxes[y];
            Vector3 p = t.localPosition;
            p.x = xOffset + b.extents.x - b.center.x;
            p.x += b.min.x - c.min.x + padding.x;
            float centring = ((b.max.y - b.min.y) - (r.max.y - r.min.y)) * 0.5f;
            if (direction == UITableDirection.TableRowsDown)
            {
                p.y = -yOffset - b.extents.y - b.center.y;
                p.y += centring - padding.y;
            }
            else
            {
                p.y = yOffset + b.extents.y - b.center.y;
                p.y -= centring - padding.y;
            }
            xOffset += c.max.x - c.min.x + padding.x * 2f;
            t.localPosition = p;
            if (++x >= columns && columns > 0)
            {
                x = 0;
                ++y;
                xOffset = 0f;
                yOffset += r.size.y + padding.y * 2f;
            }
        }
        if (pivot == UIPivot.TopLeft)
            return;
        Vector2 po = UIMath.PivotToOffset(pivot);
        Bounds whole = UIMath.GetWidgetBoundsRelative(transform, transform);
        float fx = Mathf.Lerp(0f, whole.size.x, po.x);
        float fy = Mathf.Lerp(-whole.size.y, 0f, po.y);
        // Only the laid-out children move: one left out keeps its place over many layouts.
        foreach (Transform t in list)
            UIGridLayout.ShiftChild(t, fx, fy);
    }

    protected virtual void Initialize()
    {
        initialized = true;
        panel = UITools.FindComponentUpwards<UIPanel>(gameObject);
    }

    protected virtual void Start()
    {
        Initialize();
        Reposition();
        enabled = false;
    }

    protected virtual void LateUpdate()
    {
        if (repositionRequested)
            Reposition();
        enabled = false;
    }

    // Editor-time hook: lays out while the application is not playing.
    public void RefreshWhenEditing()
    {
        if (!Application.isPlaying && UITools.IsBehaviourActive(this))
            Reposition();
    }
}
