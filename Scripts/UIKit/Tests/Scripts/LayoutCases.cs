using System.Collections.Generic;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace UIKitTests
{
    // Grid and table layouts and the wrap recycler, laid out by direct calls or by frames.
    public static class LayoutCases
    {
        static int s_Calls;
        static List<int> s_RealIndices = new List<int>();

        static UIGridLayout Grid(int children, UIGridArrangement arrangement, int perLine, UIPivot pivot)
        {
            UIGridLayout grid = KitScene.Object("Grid", null, 0, 0).AddComponent<UIGridLayout>();
            grid.arrangement = arrangement;
            grid.maxPerLine = perLine;
            grid.pivot = pivot;
            grid.cellWidth = 100f;
            grid.cellHeight = 50f;
            for (int i = 0; i < children; ++i)
                KitScene.Object("Cell " + i, grid.gameObject, 7f, 7f);
            return grid;
        }

        static void AddChildPositions(Transform parent)
        {
            for (int i = 0; i < parent.childCount; ++i)
            {
                Vector3 p = parent.GetChild(i).localPosition;
                Add(p.x, p.y);
            }
        }

        public static double[] GridPlacement()
        {
            Begin();
            // Rows of two, centred; one unbroken row; columns of two.
            UIGridLayout centred = Grid(5, UIGridArrangement.GridHorizontal, 2, UIPivot.Center);
            centred.Reposition();
            AddChildPositions(centred.transform);
            UIGridLayout line = Grid(3, UIGridArrangement.GridHorizontal, 0, UIPivot.TopLeft);
            line.cellWidth = 200f;
            line.Reposition();
            AddChildPositions(line.transform);
            UIGridLayout columns = Grid(3, UIGridArrangement.GridVertical, 2, UIPivot.TopLeft);
            columns.Reposition();
            AddChildPositions(columns.transform);

            // An inactive child still takes a cell unless inactive children are hidden; a
            // hidden one keeps its place through centred layouts.
            UIGridLayout shown = Grid(3, UIGridArrangement.GridHorizontal, 0, UIPivot.TopLeft);
            shown.transform.GetChild(1).gameObject.SetActive(false);
            shown.Reposition();
            Add(shown.transform.GetChild(2).localPosition.x);
            UIGridLayout hidden = Grid(3, UIGridArrangement.GridHorizontal, 0, UIPivot.Center);
            hidden.hideInactive = true;
            hidden.transform.GetChild(1).gameObject.SetActive(false);
            for (int i = 0; i < 3; ++i)
                hidden.Reposition();
            AddChildPositions(hidden.transform);

            // The older sorted flag turns into sorting by name once.
            UIGridLayout legacy = Grid(1, UIGridArrangement.GridHorizontal, 0, UIPivot.TopLeft);
            legacy.sorted = true;
            legacy.Reposition();
            Add((int)legacy.sorting);
            Add(legacy.sorted);
            return End();
        }

        public static double[] GridChildren()
        {
            Begin();
            // Culture order of names: case and accents weigh less than letters and digits.
            string[] names = { "Item_3", "Ítem 4", "Item 2", "Item 10", "item 1" };
            UIGridLayout named = Grid(0, UIGridArrangement.GridHorizontal, 0, UIPivot.TopLeft);
            foreach (string n in names)
                KitScene.Object(n, named.gameObject, 0, 0);
            named.sorting = UIGridSorting.GridSortByName;
            foreach (Transform t in named.GetChildList())
                Add(System.Array.IndexOf(names, t.name));

            // By x ascending, by y descending, by a custom comparison.
            UIGridLayout placed = Grid(3, UIGridArrangement.GridHorizontal, 0, UIPivot.TopLeft);
            float[] xs = { 30f, -10f, 20f };
            for (int i = 0; i < 3; ++i)
                placed.transform.GetChild(i).localPosition = new Vector3(xs[i], xs[i], 0f);
            placed.sorting = UIGridSorting.GridSortByX;
            foreach (Transform t in placed.GetChildList())
                Add(t.localPosition.x);
            placed.sorting = UIGridSorting.GridSortByY;
            foreach (Transform t in placed.GetChildList())
                Add(t.localPosition.y);
            placed.sorting = UIGridSorting.GridSortCustom;
            placed.customComparison = (a, b) => b.name.CompareTo(a.name);
            foreach (Transform t in placed.GetChildList())
                Add(t.GetSiblingIndex());

            // Lookups: past either end none; a stranger's index -1.
            GameObject stranger = KitScene.Object("Stranger", null, 7, 7);
            Add(placed.GetChild(-1) == null);
            Add(placed.GetChild(3) == null);
            Add(placed.GetChild(0) != null);
            Add(placed.GetIndex(stranger.transform));

            // Removing a stranger places nothing; removing a child places the rest.
            UIGridLayout removing = Grid(3, UIGridArrangement.GridHorizontal, 0, UIPivot.TopLeft);
            Add(removing.RemoveChild(stranger.transform));
            Add(removing.transform.GetChild(2).localPosition.x);
            Add(removing.RemoveChild(removing.transform.GetChild(0)));
            Add(removing.transform.GetChild(2).localPosition.x);
            Add(removing.transform.GetChild(0).parent == removing.transform);
            removing.AddChild(stranger.transform);
            Add(stranger.transform.localPosition.x);
            return End();
        }

        public static double[] GridSpring()
        {
            Begin();
            Native.SetPlaying(1);
            // Animated: the moving child's spring gets the pivot shift on its target; the one
            // already in place is shifted directly.
            UIGridLayout grid = Grid(2, UIGridArrangement.GridHorizontal, 0, UIPivot.Center);
            grid.transform.GetChild(0).localPosition = Vector3.zero;
            grid.transform.GetChild(1).localPosition = Vector3.zero;
            grid.animateSmoothly = true;
            grid.Reposition();
            Transform moving = grid.transform.GetChild(1);
            UISizeAnimator mover = moving.GetComponent<UISizeAnimator>();
            Add(grid.transform.GetChild(0).localPosition.x);
            Add(mover != null && mover.enabled);
            Add(mover.target.x);
            Add(moving.localPosition.x);
            Add(mover.ignoreTimeScale && mover.updateScrollArea);

            // A stopped spring is left alone: the shift goes into the position.
            UIGridLayout still = Grid(2, UIGridArrangement.GridHorizontal, 0, UIPivot.Center);
            UISizeAnimator idle = still.transform.GetChild(1).gameObject.AddComponent<UISizeAnimator>();
            idle.enabled = false;
            idle.target = new Vector3(3f, 3f, 0f);
            still.Reposition();
            Add(still.transform.GetChild(1).localPosition.x);
            Add(idle.target.x);
            Native.SetPlaying(-1);
            return End();
        }

        // A cell whose widgets form a box of the size, centred on the cell's origin.
        static Transform Cell(GameObject table, string name, int width, int height)
        {
            GameObject cell = KitScene.Object(name, table, 0, 0);
            KitScene.Widget("Box", cell, 0, 0, width, height);
            return cell.transform;
        }

        static UITableLayout Table(int columns, UITableDirection direction, UIPivot pivot, int[] sizes)
        {
            UITableLayout table = KitScene.Object("Table", null, 0, 0).AddComponent<UITableLayout>();
            table.columns = columns;
            table.direction = direction;
            table.pivot = pivot;
            table.padding = new Vector2(5f, 5f);
            for (int i = 0; i < sizes.Length; i += 2)
                Cell(table.gameObject, "Cell " + i / 2, sizes[i], sizes[i + 1]);
            return table;
        }

        public static double[] TablePlacement()
        {
            Begin();
            int[] three = { 100, 50, 60, 80, 40, 40 };
            UITableDirection down = UITableDirection.TableRowsDown;
            UITableLayout row = Table(0, down, UIPivot.TopLeft, three);
            row.Reposition();
            AddChildPositions(row.transform);
            UITableLayout up = Table(0, UITableDirection.TableRowsUp, UIPivot.TopLeft, three);
            up.Reposition();
            AddChildPositions(up.transform);
            UITableLayout two = Table(2, down, UIPivot.TopLeft, new[] { 100, 50, 60, 80, 40, 40, 100, 50 });
            two.Reposition();
            AddChildPositions(two.transform);
            UITableLayout centred = Table(0, down, UIPivot.Center, three);
            centred.Reposition();
            AddChildPositions(centred.transform);

            // A skipped inactive child keeps its place over three centred layouts; with
            // skipping off it is measured and placed like the others.
            UITableLayout skipping = Table(0, down, UIPivot.Center, three);
            Transform sleeper = skipping.transform.GetChild(1);
            sleeper.gameObject.SetActive(false);
            sleeper.localPosition = new Vector3(7f, 7f, 0f);
            for (int i = 0; i < 3; ++i)
                skipping.Reposition();
            Add(sleeper.localPosition.x, sleeper.localPosition.y);
            UITableLayout measuring = Table(0, down, UIPivot.TopLeft, three);
            measuring.skipInactive = false;
            measuring.transform.GetChild(1).gameObject.SetActive(false);
            measuring.Reposition();
            Add(measuring.transform.GetChild(2).localPosition.x);

            // A child scaled by 2 counts twice its size.
            UITableLayout scaled = Table(0, down, UIPivot.TopLeft, new[] { 100, 50, 40, 40 });
            scaled.transform.GetChild(0).localScale = new Vector3(2f, 2f, 1f);
            scaled.Reposition();
            AddChildPositions(scaled.transform);
            return End();
        }

        public static double[] TableRequests()
        {
            Begin();
            s_Calls = 0;
            UITableLayout table = Table(0, UITableDirection.TableRowsDown, UIPivot.TopLeft, new[] { 10, 10 });
            table.onRepositioned = () => ++s_Calls;
            Frames.Step(0.01f);
            // Start lays out once and switches the behaviour off.
            Add(s_Calls);
            Add(table.enabled);
            table.RequestReposition(true);
            table.RequestReposition(false);
            Add(table.repositionRequested);
            table.RequestReposition(true);
            Frames.Step(0.01f);
            Frames.Step(0.01f);
            Add(s_Calls);
            Add(table.repositionRequested);
            Add(table.enabled);

            // An empty table inside a panel still lays out nothing and calls back.
            UIPanel panel = KitScene.Panel("Panel", null, 0, 0);
            UITableLayout empty = KitScene.Object("Empty", panel.gameObject, 0, 0).AddComponent<UITableLayout>();
            empty.constrainToPanel = true;
            empty.onRepositioned = () => ++s_Calls;
            Frames.Step(0.01f);
            Add(s_Calls);
            Add(empty.panel == panel);
            return End();
        }

        static UIWrapRecycler Recycler(UIScrollMovement movement, Vector4 clip, bool deactivate)
        {
            GameObject go = KitScene.Object("Area", null, 0, 0);
            go.SetActive(false);
            UIPanel panel = go.AddComponent<UIPanel>();
            panel.clipping = PanelClipMode.ConstrainOnly;
            panel.clipRegion = clip;
            UIScrollArea area = go.AddComponent<UIScrollArea>();
            area.legacyScale = Vector3.zero;
            area.movement = movement;
            go.SetActive(true);
            GameObject content = KitScene.Object("Content", go, 0, 0);
            // Children out of order, so that the start sorts them.
            for (int i = 9; i >= 0; --i)
            {
                float p = i * 100f;
                KitScene.Object("Item " + i, content, movement != UIScrollMovement.ScrollVertical ? p : 0f,
                                movement == UIScrollMovement.ScrollVertical ? -p : 0f);
            }
            UIWrapRecycler recycler = content.AddComponent<UIWrapRecycler>();
            recycler.deactivateOffView = deactivate;
            recycler.onItemPlaced = (item, slot, real) =>
            {
                ++s_Calls;
                s_RealIndices.Add(real);
            };
            s_Calls = 0;
            s_RealIndices.Clear();
            return recycler;
        }

        static void AddItemsAxis(UIWrapRecycler recycler, int axis)
        {
            foreach (Transform t in recycler.items)
                Add(t.localPosition[axis]);
        }

        public static double[] WrapVertical()
        {
            Begin();
            UIWrapRecycler recycler = Recycler(UIScrollMovement.ScrollVertical, new Vector4(0f, -450f, 200f, 1000f), false);
            Frames.Step(0.01f);
            AddItemsAxis(recycler, 1);
            Add(s_Calls);
            foreach (int r in s_RealIndices)
                Add(r);
            Add(recycler.firstTime);

            // Content up 51: the top item is 501 above the view's centre and goes to the end.
            s_Calls = 0;
            s_RealIndices.Clear();
            recycler.scrollArea.ShiftContent(new Vector3(0f, 51f, 0f));
            Add(s_Calls);
            Add(s_RealIndices[0]);
            Add(recycler.items[0].localPosition.y);
            Add(recycler.items[0].name == "-10");
            Add(recycler.scrollArea.keepInView);

            // A range -19 .. 0 holds an item that would go above 0; the area clamps again.
            UIWrapRecycler limited = Recycler(UIScrollMovement.ScrollVertical, new Vector4(0f, -450f, 200f, 1000f), false);
            limited.lowestIndex = -19;
            limited.highestIndex = 0;
            Frames.Step(0.01f);
            limited.scrollArea.ShiftContent(new Vector3(0f, 51f, 0f));
            Add(limited.items[0].localPosition.y);
            Add(limited.scrollArea.keepInView);
            limited.scrollArea.ShiftContent(new Vector3(0f, -102f, 0f));
            Add(limited.items[0].localPosition.y);
            Add(limited.items[9].localPosition.y);
            Add(limited.scrollArea.keepInView);
            return End();
        }

        public static double[] WrapHorizontal()
        {
            Begin();
            // Range 0 .. 19: the item past the left end stays, the area clamps.
            UIWrapRecycler limited = Recycler(UIScrollMovement.ScrollHorizontal, new Vector4(450f, 0f, 1000f, 200f), false);
            limited.lowestIndex = 0;
            limited.highestIndex = 19;
            Frames.Step(0.01f);
            AddItemsAxis(limited, 0);
            limited.scrollArea.ShiftContent(new Vector3(51f, 0f, 0f));
            Add(limited.items[9].localPosition.x);
            Add(limited.scrollArea.keepInView);
            limited.scrollArea.ShiftContent(new Vector3(-102f, 0f, 0f));
            Add(limited.items[0].localPosition.x);
            Add(limited.items[0].name == "10");
            Add(limited.scrollArea.keepInView);

            // A 200-wide view at 0: bounds -200 and 200, an item exactly on one is off; a
            // pressed item is never switched off.
            UIWrapRecycler culled = Recycler(UIScrollMovement.ScrollHorizontal, new Vector4(0f, 0f, 200f, 100f), true);
            GameObject held = culled.transform.GetChild(6).gameObject;
            UICamera.GetTouchRecord(-1).pressed = held;
            Frames.Step(0.01f);
            UICamera.GetTouchRecord(-1).pressed = null;
            AddItemsAxis(culled, 0);
            foreach (Transform t in culled.items)
                Add(t.gameObject.activeSelf);

            // Both axes: nothing is sorted and no clip callback is installed.
            UIWrapRecycler both = Recycler(UIScrollMovement.ScrollBoth, new Vector4(0f, 0f, 200f, 100f), false);
            Frames.Step(0.01f);
            Add(both.items.Count);
            Add(both.transform.GetChild(0).localPosition.x);
            Add(both.scrollArea.panel.onClipMove == null);
            return End();
        }

        // A spacing of 0 cannot wrap: one error, no sort, no callback, however often asked.
        public static double[] WrapNoSpacing()
        {
            Begin();
            UIWrapRecycler recycler = Recycler(UIScrollMovement.ScrollVertical, new Vector4(0f, -450f, 200f, 1000f), false);
            recycler.itemSpacing = 0;
            Frames.Step(0.01f);
            recycler.WrapContent();
            recycler.transform.parent.GetComponent<UIScrollArea>().ShiftContent(new Vector3(0f, 51f, 0f));
            Add(s_Calls);
            Add(recycler.items.Count);
            Add(recycler.transform.GetChild(0).localPosition.y);
            return End();
        }
    }
}
