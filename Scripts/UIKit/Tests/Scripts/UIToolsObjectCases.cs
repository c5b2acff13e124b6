using System;
using VexelEngine;
using static VexelTesting.CaseResults;
using Object = VexelEngine.Object;

namespace UIKitTests
{
    // UITools' object operations in the order of the driver's tables.
    public static class UIToolsObjectCases
    {
        // Root carries a panel; Branch under it holds B (with D below it) and C, each with a
        // started widget that then lost its panel; the whole branch is switched off.
        public static double[] Activation()
        {
            UIPanel rootPanel = KitScene.Panel("Root", null, 0, 0);
            GameObject branch = KitScene.Object("Branch", rootPanel.gameObject, 0, 0);
            UIWidget b = KitScene.Widget("B", branch, 0, 0, 10, 10);
            UIWidget c = KitScene.Widget("C", branch, 0, 0, 10, 10);
            UIWidget d = KitScene.Widget("D", b.gameObject, 0, 0, 10, 10);
            GameObject x = KitScene.Object("X", null, 0, 0);
            GameObject y = KitScene.Object("Y", x, 0, 0);
            GameObject z = KitScene.Object("Z", x, 0, 0);
            Frames.Step(0.1f);
            Begin();
            Add(b.panel == rootPanel && c.panel == rootPanel && d.panel == rootPanel);
            foreach (UIWidget widget in new[] { b, c, d })
            {
                widget.panel = null;
                widget.gameObject.SetActive(false);
            }
            branch.SetActive(false);
            UITools.SetActiveTree(branch, true);
            Add(branch.activeSelf && b.gameObject.activeSelf && c.gameObject.activeSelf && d.gameObject.activeSelf);
            Add(b.panel == rootPanel && c.panel == rootPanel && d.panel == rootPanel);

            z.SetActive(false);
            x.SetActive(false);
            UITools.SetActiveTree(x, true);
            Add(x.activeSelf);
            Add(y.activeSelf);
            Add(z.activeSelf);

            UITools.SetActiveTree(b.gameObject, false);
            Add(b.gameObject.activeSelf);
            Add(d.gameObject.activeSelf);
            Add(d.gameObject.activeInHierarchy);
            UITools.SetActiveTree(null, true);

            Add(UITools.IsObjectActive(null));
            Add(UITools.IsBehaviourActive(d));
            c.enabled = false;
            Add(UITools.IsBehaviourActive(c));
            Add(UITools.IsBehaviourRunning(rootPanel));
            return End();
        }

        public static double[] Hierarchy()
        {
            GameObject parent = KitScene.Object("Parent", null, 5, 6);
            parent.layer = 3;
            GameObject child = UITools.AddEmptyChild(parent);
            child.transform.localPosition = new Vector3(1, 2, 3);
            GameObject grandchild = UITools.AddEmptyChild(child);
            UIWidget typed = UITools.AddComponentChild<UIWidget>(parent);
            Begin();
            Add(grandchild.transform.localPosition);
            Add(grandchild.transform.localScale);
            Add(grandchild.layer);
            Add(grandchild.transform.parent == child.transform);
            Add(UITools.AddEmptyChild(null).transform.parent == null);
            Add(typed.gameObject.name == "Widget");
            Add(UITools.GetOrAddComponent<UIWidget>(typed.gameObject) == typed);

            UITools.SetLayerRecursive(parent.transform, 9);
            Add(parent.layer);
            Add(grandchild.layer);
            UITools.SetLayerTree(parent, 10);
            Add(parent.layer);
            Add(grandchild.layer);

            Add(UITools.IsDescendantOf(child.transform, child.transform));
            Add(UITools.IsDescendantOf(parent.transform, grandchild.transform));
            Add(UITools.IsDescendantOf(grandchild.transform, parent.transform));
            Add(UITools.IsDescendantOf(null, child.transform));
            Add(UITools.GetTopObject(grandchild) == parent);
            child.name = "Child";
            grandchild.name = "Grandchild";
            Add(UITools.GetObjectPath(grandchild) == "Parent/Child/Grandchild");
            Add(UITools.GetObjectPath(parent) == "Parent");
            Add(UITools.GetObjectPath(null) == "");
            Add(UITools.GetTypeLabel<UIWidget>() == "Widget");
            Add(UITools.GetTypeLabel<Camera>() == "Camera");
            Add(UITools.GetTypeLabel<string>() == "System.String");
            Add(UITools.GetObjectTypeLabel(null) == UIKitTexts.NullObjectLabel);
            Add(UITools.GetObjectTypeLabel(typed) == "Widget");
            Add(UITools.DescribeMethod(typed, "OnClick") == "UIWidget/OnClick");
            Add(UITools.DescribeMethod(typed, "") == "UIWidget");
            Add(UITools.DescribeMethod(null, "OnClick") == UIKitTexts.NullMethodTarget);
            Add(UITools.FindComponentUpwards<UIWidget>(KitScene.Object("Lone", null, 0, 0)) == null);
            Add(UITools.FindComponentUpwards<UIWidget>(UITools.AddEmptyChild(typed.gameObject)) == typed);

            int children = parent.transform.childCount;
            UITools.DestroyObject(child);
            Add(children - parent.transform.childCount);
            Add(child != null);
            Frames.Step(0.1f);
            Add(child == null);
            Add(grandchild == null);
            return End();
        }

        // The layer's cameras: layer 8 by an event camera whose camera is disabled, layer 9 by
        // the main camera, layer 10 by an enabled camera, layer 11 by a disabled one only.
        public static double[] Cameras()
        {
            Camera eventCamera = KitScene.Camera("Event", 1 << 8);
            eventCamera.gameObject.AddComponent<UICamera>();
            eventCamera.enabled = false;
            Camera main = KitScene.Camera("Main", (1 << 8) | (1 << 9));
            main.gameObject.tag = "MainCamera";
            Camera plain = KitScene.Camera("Plain", 1 << 10);
            Camera off = KitScene.Camera("Off", 1 << 11);
            off.enabled = false;
            Begin();
            Add(UITools.FindCameraForLayer(8) == eventCamera);
            Add(UITools.FindCameraForLayer(8 + 32) == eventCamera);
            Add(UITools.FindCameraForLayer(9) == main);
            Add(UITools.FindCameraForLayer(10) == plain);
            Add(UITools.FindCameraForLayer(11) == null);
            Add(UITools.FindCameraForLayer(12) == null);
            long before = GC.GetAllocatedBytesForCurrentThread();
            for (int i = 0; i < 10000; ++i)
                UITools.FindCameraForLayer(8);
            Add(GC.GetAllocatedBytesForCurrentThread() - before);
            return End();
        }

        // Panel P (depth 2) holds Group, under which widgets at depths 3 and 7 and a nested
        // panel Q (depth 5, inactive) with a widget; widgets outside any panel.
        public static double[] Depths()
        {
            UIPanel p = KitScene.Panel("P", null, 0, 0);
            p.depth = 2;
            GameObject group = KitScene.Object("Group", p.gameObject, 0, 0);
            UIWidget low = KitScene.Widget("Low", group, 0, 0, 10, 10);
            low.depth = 3;
            UIWidget high = KitScene.Widget("High", group, 0, 0, 10, 10);
            high.depth = 7;
            UIPanel q = KitScene.Panel("Q", group, 0, 0);
            q.depth = 5;
            UIWidget inQ = KitScene.Widget("InQ", q.gameObject, 0, 0, 10, 10);
            inQ.depth = 1;
            GameObject outside = KitScene.Object("Outside", null, 0, 0);
            UIWidget loose = KitScene.Widget("Loose", outside, 0, 0, 10, 10);
            loose.enabled = false;
            Frames.Step(0.1f);
            q.gameObject.SetActive(false);

            Begin();
            Add(UITools.GetNextFreeDepth(KitScene.Object("Bare", null, 0, 0)));
            Add(UITools.GetNextFreeDepth(group));
            Add(UITools.GetHitDepth(low.gameObject));
            Add(UITools.GetHitDepth(group));
            Add(UITools.GetHitDepth(outside));
            Add(UITools.GetHitDepth(KitScene.Object("Empty", null, 0, 0)));

            Add(UITools.ShiftDepth(group, 10));
            Add(low.depth);
            Add(high.depth);
            Add(inQ.depth);
            Add(UITools.ShiftDepth(p.gameObject, 100));
            Add(p.depth);
            Add(q.depth);
            Add(UITools.ShiftDepth(outside, 100));
            Add(loose.depth);
            Add(UITools.ShiftDepth(null, 100));

            UIWidget[] same = { KitScene.Widget("A", group, 0, 0, 1, 1), KitScene.Widget("B", group, 0, 0, 1, 1),
                                KitScene.Widget("C", group, 0, 0, 1, 1) };
            same[0].depth = 5;
            same[1].depth = 5;
            same[2].depth = 9;
            UITools.CompactWidgetDepthList(same);
            foreach (UIWidget widget in same)
                Add(widget.depth);
            UITools.CompactWidgetDepthList(new UIWidget[0]);
            return End();
        }

        public static double[] Messages()
        {
            GameObject target = KitScene.Object("Target", null, 0, 0);
            target.AddComponent<UIWidget>();
            target.AddComponent<PokeTarget>();
            GameObject first = KitScene.Object("First", null, 0, 0);
            GameObject second = KitScene.Object("Second", null, 0, 0);
            first.AddComponent<PingReceiver>().partner = second;
            second.AddComponent<PingReceiver>().partner = first;
            Begin();
            UITools.InvokeByName<PokeTarget>(target, "Poke");
            Add(PokeTarget.pokes);
            UITools.InvokeByName<MonoBehaviour>(target, "Poke");
            Add(PokeTarget.pokes);
            UITools.InvokeByName<MonoBehaviour>(target, "Missing");
            Add(PokeTarget.pokes);
            UITools.InvokeByNameInTree<PokeTarget>(target, "Poke");
            Add(PokeTarget.pokes);
            UITools.SendToAllObjects("Ping");
            Add(PingReceiver.pings);
            Add((first == null) != (second == null));
            return End();
        }
    }
}
