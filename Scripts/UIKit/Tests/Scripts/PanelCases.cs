using VexelEngine;
using static VexelTesting.CaseResults;

namespace UIKitTests
{
    // A panel that counts its updates and full regroups, and regroups as usual.
    public class TallyPanel : UIPanel
    {
        public static int updates;
        public int rebuilds;

        public override void UpdatePanel(int frame)
        {
            ++updates;
            base.UpdatePanel(frame);
        }

        public override void RebuildAllBatches()
        {
            ++rebuilds;
            base.RebuildAllBatches();
        }
    }

    // A quad widget that can lose its material and shader while keeping its built geometry.
    public class BareableWidget : QuadWidget
    {
        public bool bare;

        public override Material GetMaterial()
        {
            return bare ? null : base.GetMaterial();
        }

        public override Shader GetShader()
        {
            return bare ? null : base.GetShader();
        }
    }

    public static class PanelCases
    {
        // Rounded to 4 places, so float times compare as written.
        static void AddRounded(float value)
        {
            Add(System.Math.Round((double)value, 4));
        }

        static T Quad<T>(string name, UIPanel panel, int depth, Material material) where T : QuadWidget
        {
            T w = KitScene.Object(name, panel.gameObject, 0, 0).AddComponent<T>();
            w.width = 10;
            w.height = 10;
            w.depth = depth;
            w.material = material;
            return w;
        }

        static TallyPanel Panel(string name, int depth, int batches)
        {
            TallyPanel p = KitScene.Object(name, null, 0, 0).AddComponent<TallyPanel>();
            p.depth = depth;
            for (int i = 0; i < batches; ++i)
                Quad<QuadWidget>(name + i, p, i, Native.NewMaterial());
            return p;
        }

        static void AddQueues(UIPanel p)
        {
            for (int i = 0; i < p.drawCalls.count; ++i)
                Add(p.drawCalls.items[i].GetRenderQueue());
        }

        static void Clear()
        {
            // Destroying an outer panel takes its nested ones (and shortens the list) with it.
            while (UIPanel.list.count > 0)
            {
                UIPanel p = UIPanel.list.items[UIPanel.list.count - 1];
                UIPanel.list.RemoveAt(UIPanel.list.count - 1);
                if (p != null)
                    Object.DestroyImmediate(p.transform.root.gameObject);
            }
            Frames.Step(0.02f);
        }

        public static double[] Queues()
        {
            Begin();
            UIPanel a = Panel("A", 0, 3), b = Panel("B", 1, 2);
            Frames.Step(0.02f);
            a.ForceUpdate();
            AddQueues(a);
            AddQueues(b);
            Clear();
            UIPanel f = Panel("F", 0, 3), s = Panel("S", 1, 1);
            f.renderQueueMode = PanelQueueMode.FixedQueue;
            f.startingRenderQueue = 4000;
            Frames.Step(0.02f);
            f.ForceUpdate();
            AddQueues(f);
            AddQueues(s);
            Clear();
            UIPanel e = Panel("E", 0, 3), g = Panel("G", 1, 2), h = Panel("H", 2, 1);
            g.renderQueueMode = PanelQueueMode.FromStartQueue;
            g.startingRenderQueue = 3500;
            Frames.Step(0.02f);
            e.ForceUpdate();
            AddQueues(g);
            AddQueues(h);
            Clear();
            // One pass a frame, whichever panel runs first.
            Panel("P", 0, 1);
            Panel("Q", 1, 1);
            Panel("R", 2, 1);
            Frames.Step(0.02f);
            TallyPanel.updates = 0;
            Frames.Step(0.02f);
            Frames.Step(0.02f);
            Add(TallyPanel.updates);
            Clear();
            return End();
        }

        static void AddBatchCounts(UIPanel p)
        {
            Add(p.drawCalls.count);
            for (int i = 0; i < p.drawCalls.count; ++i)
                Add(p.drawCalls.items[i].GetWidgetCount());
        }

        public static double[] Grouping()
        {
            Begin();
            Material m1 = Native.NewMaterial(), m2 = Native.NewMaterial(), m3 = Native.NewMaterial();
            TallyPanel p = Panel("Panel", 0, 0);
            Quad<QuadWidget>("A", p, 1, m1);
            QuadWidget b = Quad<QuadWidget>("B", p, 2, m2);
            QuadWidget c = Quad<QuadWidget>("C", p, 3, m1);
            Frames.Step(0.02f);
            p.ForceUpdate();
            AddBatchCounts(p);
            b.SetDepth(4);
            Frames.Step(0.02f);
            AddBatchCounts(p);
            Add(c.drawBatch == p.drawCalls.items[0]);
            Clear();

            // Ranges ending at 4 and starting at 6.
            p = Panel("Panel", 0, 0);
            Quad<QuadWidget>("Four", p, 4, m1);
            Quad<QuadWidget>("Six", p, 6, m2);
            Frames.Step(0.02f);
            int rebuilds = p.rebuilds;
            QuadWidget five = Quad<QuadWidget>("Five", p, 5, m1);
            Frames.Step(0.02f);
            Add(p.rebuilds - rebuilds);
            Add(five.drawBatch == p.drawCalls.items[0]);
            Add(p.drawCalls.items[0].GetWidgetCount());
            p.AttachToBatch(Quad<QuadWidget>("Other", p, 5, m3));
            Add(p.rebuildAll);
            rebuilds = p.rebuilds;
            Frames.Step(0.02f);
            Add(p.rebuilds - rebuilds > 0 && !p.rebuildAll);
            Clear();

            // Removing a boundary widget regroups; an interior one refills its batch.
            p = Panel("Panel", 0, 0);
            QuadWidget first = Quad<QuadWidget>("First", p, 1, m1);
            QuadWidget middle = Quad<QuadWidget>("Middle", p, 2, m1);
            Quad<QuadWidget>("Last", p, 3, m1);
            Frames.Step(0.02f);
            p.RemoveWidget(middle);
            Add(p.rebuildAll);
            Add(p.drawCalls.items[0].dirty);
            Add(middle.drawBatch == null);
            p.RemoveWidget(first);
            Add(p.rebuildAll);
            p.RemoveWidget(first);
            Frames.Step(0.02f);
            Add(p.drawCalls.items[0].GetWidgetCount());

            // The last panel disabled: every batch released, the pass frame forgotten.
            p.enabled = false;
            Add(UIDrawBatch.GetActiveList().count);
            Add(UIPanel.GetLastFrame());
            Clear();

            // A drawn widget that lost material, texture and shader keeps no link to the
            // batch the regroup released.
            p = Panel("Panel", 0, 0);
            BareableWidget bare = Quad<BareableWidget>("Bare", p, 1, m1);
            Frames.Step(0.02f);
            Add(bare.drawBatch != null);
            bare.bare = true;
            p.RequestFullRebuild();
            Frames.Step(0.02f);
            Add(bare.drawBatch == null);
            Add(p.drawCalls.count);
            Clear();
            return End();
        }

        public static double[] Ordering()
        {
            Begin();
            Add(UIPanel.NextUnusedDepth());
            UIPanel x = Panel("X", 0, 0), y = Panel("Y", 0, 0);
            Frames.Step(0.02f);
            Add(UIPanel.ComparePanels(x, y) == (x.GetInstanceID() < y.GetInstanceID() ? -1 : 1));
            Add(UIPanel.ComparePanels(x, x));
            Add(UIPanel.ComparePanels(x, null));
            Add(UIPanel.ComparePanels(null, y));
            y.SetPanelDepth(7);
            Add(UIPanel.NextUnusedDepth());
            Clear();
            return End();
        }

        public static double[] Clipping()
        {
            Begin();
            UIPanel p = Panel("Clip", 0, 0);
            p.SetClipping(PanelClipMode.SoftClip);
            p.clipRegion = new Vector4(0f, 0f, 300f, 200f);
            p.clipOffset = new Vector2(10f, 0f);
            Frames.Step(0.02f);
            p.UpdateSpaceMatrix(-5);
            Add(p.clipMin.x);
            Add(p.clipMin.y);
            Add(p.clipMax.x);
            Add(p.clipMax.y);
            Add(p.IsPointVisible(new Vector3(160f, 100f, 0f)));
            Add(p.IsPointVisible(new Vector3(160.01f, 0f, 0f)));
            p.SetAlpha(0.0009f);
            Add(p.IsPointVisible(Vector3.zero));
            p.SetAlpha(1f);
            // ConstrainOnly shows everything, yet constrains to its region.
            p.SetClipping(PanelClipMode.ConstrainOnly);
            Add(p.IsPointVisible(new Vector3(1000f, 0f, 0f)));
            GameObject content = KitScene.Object("Content", p.gameObject, 400f, 0f);
            UIWidget cw = content.AddComponent<UIWidget>();
            cw.width = 20;
            cw.height = 20;
            Add(p.ConstrainTarget(content.transform, true));
            Add(content.transform.localPosition.x);
            // Nested soft clips.
            p.SetClipping(PanelClipMode.SoftClip);
            UIPanel inner = KitScene.Object("Inner", p.gameObject, 0f, 0f).AddComponent<UIPanel>();
            inner.SetClipping(PanelClipMode.SoftClip);
            Frames.Step(0.02f);
            Add(inner.CountClippingAncestors());
            // Placement rounds the origin half up and drops the sizes' lowest bits.
            p.PlaceRect(10.4f, 20.6f, 101f, 3f);
            Add(p.clipRegion.x);
            Add(p.clipRegion.y);
            Add(p.clipRegion.z);
            Add(p.clipRegion.w);
            // Soft border padding: 50 px left of the area moves 4 px further in.
            p.clipRegion = new Vector4(0f, 0f, 300f, 200f);
            p.clipOffset = Vector2.zero;
            p.clipSoftness = new Vector2(4f, 4f);
            Vector2 min = new Vector2(-200f, -10f), max = new Vector2(-180f, 10f);
            float padded = p.GetConstrainOffset(min, max).x;
            p.softBorderPadding = false;
            Add(padded - p.GetConstrainOffset(min, max).x);
            // Offset changes of 0.001 or less are ignored.
            int moves = 0;
            p.onClipMove = delegate { ++moves; };
            p.SetClipOffset(new Vector2(0.0009f, 0f));
            Add(p.clipOffset.x);
            Add(moves);
            // The first change does not pause culling; one within 0.15 s does.
            p.cullingPausedUntil = 0f;
            p.cullWhileDragging = false;
            p.SetClipOffset(new Vector2(5f, 0f));
            AddRounded(p.cullingPausedUntil);
            p.SetClipOffset(new Vector2(10f, 0f));
            AddRounded(p.cullingPausedUntil - UIRealClock.GetTime());
            Add(moves);
            Clear();
            return End();
        }

        // Root panels on layers 8..11, seen by a camera of event type 0, 1, 2 and none; a panel
        // nested in the first; a root that has a body of its own already. Each answers its
        // body count, kinematic and gravity.
        public static double[] EventBodies()
        {
            Begin();
            int[] types = { 0, 1, 2, -1 };
            UIPanel[] panels = new UIPanel[types.Length];
            for (int i = 0; i < types.Length; ++i)
            {
                Camera cam = KitScene.Camera("Events" + i, 1 << (8 + i));
                if (types[i] >= 0)
                    cam.gameObject.AddComponent<UICamera>().eventType = types[i];
                GameObject go = KitScene.Object("Root" + i, null, 0, 0);
                go.layer = 8 + i;
                panels[i] = go.AddComponent<UIPanel>();
            }
            GameObject nestedObject = KitScene.Object("Nested", panels[0].gameObject, 0, 0);
            nestedObject.layer = 8;
            UIPanel nested = nestedObject.AddComponent<UIPanel>();
            GameObject ownObject = KitScene.Object("Own", null, 0, 0);
            ownObject.layer = 8;
            ownObject.AddComponent<Rigidbody>();
            UIPanel own = ownObject.AddComponent<UIPanel>();
            Frames.Step(0.02f);
            foreach (UIPanel p in new UIPanel[] { panels[0], panels[1], panels[2], panels[3], nested, own })
            {
                Rigidbody[] bodies = p.GetComponents<Rigidbody>();
                Add(bodies.Length);
                Add(bodies.Length > 0 && bodies[0].isKinematic);
                Add(bodies.Length > 0 && bodies[0].useGravity);
            }
            // The physics module attaches a widget's box below the first panel to that body.
            UIWidget boxed = KitScene.Widget("Boxed", panels[0].gameObject, 0, 0, 10, 10);
            UITools.EnsureWidgetCollider(boxed.gameObject);
            Add(boxed.GetComponent<Collider>().attachedRigidbody == panels[0].GetComponent<Rigidbody>());
            Clear();
            return End();
        }

        public static double[] HalfPixel()
        {
            Begin();
            Add(UIPanel.NeedsHalfPixelCorrection(8, 0, null));
            Add(UIPanel.NeedsHalfPixelCorrection(2, 30, null));
            Add(UIPanel.NeedsHalfPixelCorrection(10, 40, "OpenGL ES 3.0"));
            Add(UIPanel.NeedsHalfPixelCorrection(7, 50, "Direct3D 11"));
            return End();
        }
    }
}
