using VexelEngine;

namespace VexelBenchmarks
{
    // The wrap recycler over 20 items of a vertical scroll area beside a loop that reads and
    // writes each item's local position; the table layout of 100 cells beside the 100 widget
    // bound walks it makes. Each pass runs kPasses times.
    public static class UIKitGridLoops
    {
        public const int kPasses = 100;
        public const int kItems = 20;
        public const int kCells = 100;
        static UIWrapRecycler s_Recycler;
        static Transform[] s_Items;
        static UITableLayout s_Table;
        static Transform[] s_Cells;

        public static void Setup()
        {
            GameObject area = new GameObject("Wrap area");
            area.SetActive(false);
            UIPanel panel = area.AddComponent<UIPanel>();
            panel.clipping = PanelClipMode.ConstrainOnly;
            panel.clipRegion = new Vector4(0f, -450f, 200f, 800f);
            UIScrollArea scroll = area.AddComponent<UIScrollArea>();
            scroll.legacyScale = Vector3.zero;
            scroll.movement = UIScrollMovement.ScrollVertical;
            area.SetActive(true);
            GameObject content = new GameObject("Content");
            content.transform.parent = area.transform;
            s_Items = new Transform[kItems];
            for (int i = 0; i < kItems; ++i)
            {
                GameObject item = new GameObject("Item");
                item.transform.parent = content.transform;
                item.transform.localPosition = new Vector3(0f, -i * 100f, 0f);
                s_Items[i] = item.transform;
            }
            s_Recycler = content.AddComponent<UIWrapRecycler>();
            s_Recycler.SortByScrollAxis();
            s_Recycler.WrapContent();
            s_Recycler.firstTime = false;

            GameObject table = new GameObject("Table");
            s_Table = table.AddComponent<UITableLayout>();
            s_Table.columns = 10;
            s_Table.padding = new Vector2(2f, 2f);
            s_Cells = new Transform[kCells];
            for (int i = 0; i < kCells; ++i)
            {
                GameObject cell = new GameObject("Cell");
                cell.transform.parent = table.transform;
                UIWidget w = cell.AddComponent<UIWidget>();
                w.width = 20 + i % 7;
                w.height = 10 + i % 5;
                s_Cells[i] = cell.transform;
            }
        }

        public static void WrapPasses()
        {
            for (int p = 0; p < kPasses; ++p)
                s_Recycler.WrapContent();
        }

        public static void PeerPositionPasses()
        {
            for (int p = 0; p < kPasses; ++p)
                for (int i = 0; i < kItems; ++i)
                {
                    Transform t = s_Items[i];
                    t.localPosition = t.localPosition;
                }
        }

        public static void TablePasses()
        {
            for (int p = 0; p < kPasses; ++p)
                s_Table.Reposition();
        }

        public static void PeerBoundsPasses()
        {
            for (int p = 0; p < kPasses; ++p)
                for (int i = 0; i < kCells; ++i)
                    UIMath.GetWidgetBoundsRelative(s_Cells[i], s_Cells[i]);
        }
    }
}
