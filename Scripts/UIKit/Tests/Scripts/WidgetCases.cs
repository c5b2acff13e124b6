using System;
using System.Reflection;
using VexelEngine;
using static VexelTesting.CaseResults;
using Object = VexelEngine.Object;

namespace UIKitTests
{
    // A widget that counts its anchor passes and rect updates and logs the order of passes.
    public class CountingWidget : UIWidget
    {
        public static string order = "";
        public int applies;
        public int rectUpdates;

        protected override void ApplyAnchors()
        {
            ++applies;
            order += name;
            base.ApplyAnchors();
        }

        protected override void OnRectUpdate()
        {
            ++rectUpdates;
            base.OnRectUpdate();
        }
    }

    // A widget of quads with a material and a shader; a test sets how many uvs each fill
    // leaves out.
    public class QuadWidget : UIWidget
    {
        public Material material;
        public int quads = 1;
        public int missingUvs;
        static Shader s_Shader;

        public override Material GetMaterial()
        {
            return material;
        }

        public override Shader GetShader()
        {
            if (s_Shader == null)
                s_Shader = Native.NewShader();
            return s_Shader;
        }

        public override void FillGeometry(BetterList<Vector3> vertices, BetterList<Vector2> uvs,
                                          BetterList<Color32> colours)
        {
            for (int i = 0; i < quads * 4; ++i)
            {
                vertices.Add(new Vector3(i, 0, 0));
                colours.Add(new Color32(255, 255, 255, 255));
                if (i >= missingUvs)
                    uvs.Add(Vector2.zero);
            }
        }
    }

    // A panel that counts the re-sorts and full rebuilds its widgets ask for.
    public class CountingPanel : UIPanel
    {
        public int sorts;
        public int rebuilds;

        public override void SortWidgets()
        {
            ++sorts;
            base.SortWidgets();
        }

        public override void RebuildAllBatches()
        {
            ++rebuilds;
            base.RebuildAllBatches();
        }
    }

    public static class WidgetCases
    {
        static CountingWidget Counting(string name, GameObject parent, int width, int height)
        {
            CountingWidget w = KitScene.Object(name, parent, 0, 0).AddComponent<CountingWidget>();
            w.width = width;
            w.height = height;
            return w;
        }

        public static double[] Anchoring()
        {
            GameObject x = KitScene.Object("X", null, 0, 0);
            CountingWidget c = Counting("C", null, 10, 10);
            CountingWidget b = Counting("B", null, 10, 10);
            CountingWidget a = Counting("A", null, 10, 10);
            CountingWidget free = Counting("D", null, 10, 10);
            c.AnchorTo(x.transform);
            b.AnchorTo(c.transform);
            a.AnchorTo(b.transform);
            a.applies = b.applies = c.applies = 0;
            CountingWidget.order = "";
            Begin();
            a.Update();
            Add(CountingWidget.order == "CBA");
            Add(a.applies + b.applies * 10 + c.applies * 100);
            int updates = a.rectUpdates;
            a.Update();
            Add(a.rectUpdates - updates);
            free.Update();
            Add(free.IsAnchored());
            Add(free.applies);

            a.AnchorToWithOffsets(x, 10, 20, 30, 40);
            Add(a.leftAnchor.relative);
            Add(a.leftAnchor.absolute);
            Add(a.bottomAnchor.relative);
            Add(a.bottomAnchor.absolute);
            Add(a.rightAnchor.relative);
            Add(a.rightAnchor.absolute);
            Add(a.topAnchor.relative);
            Add(a.topAnchor.absolute);
            UIRectBase.UIRectAnchor anchor = new UIRectBase.UIRectAnchor();
            anchor.Set(0f, -2.5f);
            Add(anchor.absolute);
            anchor.Set(0f, 2.5f);
            Add(anchor.absolute);
            anchor.SnapToClosest(5f, -5f, 7f);
            Add(anchor.relative);
            Add(anchor.absolute);

            Camera cam = KitScene.Camera("Perspective", 1 << 20);
            cam.orthographic = false;
            cam.nearClipPlane = 1f;
            cam.farClipPlane = 9f;
            CountingWidget behind = Counting("E", null, 10, 10);
            behind.gameObject.layer = 20;
            behind.transform.position = new Vector3(0, 0, -10);
            Add(behind.GetCameraPlaneDistance());
            Object.DestroyImmediate(cam.gameObject);
            return End();
        }

        public static double[] Lifecycle()
        {
            GameObject x = KitScene.Object("X", null, 0, 0);
            CountingWidget parent = Counting("P", null, 100, 100);
            CountingWidget child = Counting("Q", parent.gameObject, 10, 10);
            child.refreshMode = AnchorRefreshMode.WhenEnabled;
            child.AnchorTo(x.transform);
            CountingWidget once = Counting("R", null, 10, 10);
            once.refreshMode = AnchorRefreshMode.AtStart;
            once.AnchorTo(x.transform);
            Frames.Step(0.1f);
            Begin();
            Add(parent.GetChildRects().Contains(child));
            child.enabled = false;
            Add(parent.GetChildRects().Contains(child));
            Frames.Step(0.1f);
            int applies = child.applies;
            child.enabled = true;
            Add(parent.GetChildRects().Contains(child));
            Frames.Step(0.1f);
            Frames.Step(0.1f);
            Add(child.applies - applies);

            Add(once.applies);
            once.RefreshAnchors();
            Frames.Step(0.1f);
            Add(once.applies);
            once.AnchorTo(x.transform);
            Frames.Step(0.1f);
            Add(once.applies);
            return End();
        }

        public static double[] Sizes()
        {
            UIWidget plain = KitScene.Widget("Plain", null, 0, 0, 10, 10);
            Begin();
            plain.SetWidth(1);
            Add(plain.width);

            UIWidget target = KitScene.Widget("Target", null, 0, 0, 200, 100);
            UIWidget odd = KitScene.Widget("Odd", target.gameObject, 0, 0, 10, 10);
            odd.AnchorToWithOffsets(target.gameObject, 50, 0, -50, 0);
            Add(odd.width);
            odd.SetWidth(103);
            Add(odd.width);
            Add(odd.leftAnchor.absolute);
            Add(odd.rightAnchor.absolute);
            odd.RefreshAnchors();
            Add(odd.width);
            Add(odd.transform.localPosition.x);
            UIWidget one = KitScene.Widget("One", target.gameObject, 0, 0, 10, 10);
            one.AnchorToWithOffsets(target.gameObject, 50, 0, -50, 0);
            one.SetWidth(101);
            Add(one.width);

            UIWidget byHeight = KitScene.Widget("ByHeight", null, 0, 0, 40, 40);
            byHeight.aspectRule = AspectRule.FromHeight;
            byHeight.aspectRatio = 2f;
            byHeight.SetWidth(300);
            Add(byHeight.width);
            byHeight.SetHeight(50);
            Add(byHeight.width);
            UIWidget free = KitScene.Widget("Free", null, 0, 0, 40, 40);
            free.SetSize(300, 150);
            Add(free.aspectRatio);
            free.SetSize(300, 0);
            Add(free.height);
            Add(free.aspectRatio);

            UIWidget pivoted = KitScene.Widget("Pivoted", null, 10.3f, 20f, 100, 50);
            Vector3[] before = (Vector3[])pivoted.GetWorldCorners().Clone();
            pivoted.SetPivot(UIPivot.TopLeft);
            Vector3[] after = pivoted.GetWorldCorners();
            float worst = 0f;
            for (int i = 0; i < 4; ++i)
                worst = Mathf.Max(worst, Vector3.Distance(before[i], after[i]));
            Add(worst <= 0.5f);
            return End();
        }

        public static double[] InPanel()
        {
            CountingPanel panel = KitScene.Object("Panel", null, 0, 0).AddComponent<CountingPanel>();
            panel.depth = 2;
            UIWidget scaled = KitScene.Widget("Scaled", panel.gameObject, 0, 0, 100, 100);
            scaled.transform.localScale = new Vector3(200, 50, 1);
            QuadWidget quad = KitScene.Object("Quad", panel.gameObject, 0, 0).AddComponent<QuadWidget>();
            quad.material = Native.NewMaterial();
            Frames.Step(0.1f);
            Begin();
            Add(scaled.width);
            Add(scaled.height);
            Add(scaled.transform.localScale);

            int frame = Time.frameCount;
            Add(quad.RebuildGeometry(frame));
            Add(quad.geometry.transformed.count);
            quad.TrackTransform(frame);
            quad.RebuildGeometry(frame);
            quad.transform.localPosition = new Vector3(1, 0, 0);
            quad.TrackTransform(frame);
            quad.RebuildGeometry(frame);
            quad.transform.localPosition = new Vector3(1.0009f, 0, 0);
            Add(quad.TrackTransform(frame));

            quad.missingUvs = 1;
            quad.MarkChanged();
            quad.RebuildGeometry(frame);
            BetterList<Vector3> vertices = new BetterList<Vector3>();
            quad.AppendGeometryTo(vertices, new BetterList<Vector2>(), new BetterList<Color32>(), null, null);
            Add(vertices.count);
            quad.missingUvs = 0;
            quad.MarkChanged();
            quad.RebuildGeometry(frame);
            quad.SetAlpha(0.0005f);
            Add(quad.IsVisible());
            Add(quad.RebuildGeometry(frame + 1));
            Add(quad.HasVertices());

            scaled.depth = 3;
            Add(scaled.GetHitDepth());
            typeof(UIWidget).GetField("m_Playing", BindingFlags.NonPublic | BindingFlags.Instance).SetValue(scaled, false);
            // Only what the depth change asks for counts, not the panel's own passes.
            panel.sorts = 0;
            panel.rebuilds = 0;
            scaled.SetDepth(4);
            Add(panel.sorts);
            Add(panel.rebuilds);
            string message = "";
            try
            {
                scaled.SetMaterial(null);
            }
            catch (NotImplementedException e)
            {
                message = e.Message;
            }
            Add(message.StartsWith("UIWidget"));
            return End();
        }

        public static double[] Ordering()
        {
            QuadWidget a = KitScene.Object("A", null, 0, 0).AddComponent<QuadWidget>();
            QuadWidget b = KitScene.Object("B", null, 0, 0).AddComponent<QuadWidget>();
            Material first = Native.NewMaterial();
            Material second = Native.NewMaterial();
            Begin();
            a.material = b.material = first;
            Add(UIWidget.CompareByDepth(a, b));
            a.material = null;
            Add(UIWidget.CompareByDepth(a, b));
            Add(UIWidget.CompareByDepth(b, a));
            a.material = second;
            int ab = UIWidget.CompareByDepth(a, b), ba = UIWidget.CompareByDepth(b, a);
            Add(ab != 0 && ab == -ba);
            Add(ab == (second.GetInstanceID() < first.GetInstanceID() ? -1 : 1));
            return End();
        }

        // Rotations leave float noise near zero.
        static float Rounded(float v)
        {
            return Mathf.Round(v * 1000f) / 1000f;
        }

        static Vector3 Rounded(Vector3 v)
        {
            return new Vector3(Rounded(v.x), Rounded(v.y), Rounded(v.z));
        }

        public static double[] Buffers()
        {
            UIMeshBuffers buffers = new UIMeshBuffers();
            BetterList<Vector3> vertices = new BetterList<Vector3>();
            BetterList<Vector2> uvs = new BetterList<Vector2>();
            BetterList<Color32> colours = new BetterList<Color32>();
            BetterList<Vector3> normals = new BetterList<Vector3>();
            BetterList<Vector4> tangents = new BetterList<Vector4>();
            Begin();
            buffers.ApplyTransform(Matrix4x4.identity);
            buffers.AppendTo(vertices, uvs, colours, normals, tangents);
            buffers.AppendTo(vertices, uvs, colours, null, null);
            Add(vertices.count + normals.count + tangents.count);

            for (int i = 0; i < 8; ++i)
            {
                buffers.vertices.Add(new Vector3(1, 0, 0));
                buffers.uvs.Add(Vector2.zero);
                buffers.colours.Add(new Color32(0, 0, 0, 255));
            }
            Matrix4x4 turn = Matrix4x4.TRS(Vector3.zero, Quaternion.Euler(0, 0, 90), Vector3.one);
            buffers.ApplyTransform(turn);
            Add(Rounded(buffers.normal));
            Add(Rounded(buffers.tangent.x));
            Add(Rounded(buffers.tangent.y));
            Add(Rounded(buffers.tangent.z));
            Add(Rounded(buffers.tangent.w));
            Add(Rounded(buffers.transformed.items[0]));
            buffers.Clear();
            for (int i = 0; i < 4; ++i)
            {
                buffers.vertices.Add(Vector3.zero);
                buffers.uvs.Add(Vector2.zero);
                buffers.colours.Add(new Color32(0, 0, 0, 255));
            }
            buffers.ApplyTransform(turn);
            buffers.AppendTo(vertices, uvs, colours, normals, tangents);
            Add(vertices.count);
            Add(normals.count);
            return End();
        }

        public static double[] EdgeMoves()
        {
            GameObject x = KitScene.Object("X", null, 0, 0);
            Begin();
            UIWidget shifted = KitScene.Widget("Shifted", null, 0, 0, 10, 10);
            UIMath.ShiftRect(shifted, 0.5f, -0.5f);
            Add(shifted.transform.localPosition);
            UIMath.ShiftRect(shifted, 2.5f, -1.5f);
            Add(shifted.transform.localPosition);
            CountingWidget unanchored = Counting("Unanchored", null, 10, 10);
            UIMath.ShiftRect(unanchored, 1f, 1f);
            Add(unanchored.applies);
            CountingWidget anchored = Counting("Anchored", null, 10, 10);
            anchored.AnchorToWithOffsets(x, 0, 0, 0, 0);
            int applies = anchored.applies;
            UIMath.ShiftRect(anchored, 1f, 2f);
            Add(anchored.applies - applies);
            Add(anchored.leftAnchor.absolute);
            Add(anchored.topAnchor.absolute);

            UIWidget left = KitScene.Widget("Left", null, 0, 0, 20, 10);
            left.pivot = UIPivot.Left;
            UIMath.MoveWidgetEdgesDefault(left, 0, 0, 5, 0);
            Add(left.width);
            Add(left.transform.localPosition.x);
            UIWidget centre = KitScene.Widget("Centre", null, 0, 0, 20, 10);
            UIMath.MoveWidgetEdgesDefault(centre, -3, 0, 3, 0);
            Add(centre.width);
            UIWidget centre2 = KitScene.Widget("Centre2", null, 0, 0, 20, 10);
            UIMath.MoveWidgetEdgesDefault(centre2, 0, 0, 3, 0);
            Add(centre2.width);
            Add(centre2.transform.localPosition.x);

            UIWidget drag = KitScene.Widget("Drag", null, 0, 0, 20, 10);
            UIMath.DragResizeWidget(drag, UIPivot.Center, 25, 10, 2, 2, 50, 50);
            Add(drag.width);
            drag.width = 20;
            UIMath.DragResizeWidget(drag, UIPivot.Center, 15, 10, 2, 2, 50, 50);
            Add(drag.width);
            drag.width = 20;
            UIMath.DragResizeWidget(drag, UIPivot.Center, 80, 10, 2, 2, 50, 50);
            Add(drag.width);

            UIWidget shrunk = KitScene.Widget("Shrunk", null, 0, 0, 20, 10);
            shrunk.pivot = UIPivot.Left;
            UIMath.MoveWidgetEdges(shrunk, 10, 0, 0, 0, 15, 2, 100000, 100000);
            Add(shrunk.width);
            Add(shrunk.transform.localPosition.x);

            UIWidget turned = KitScene.Widget("Turned", null, 0, 0, 20, 10);
            turned.transform.localRotation = Quaternion.Euler(0, 0, 90);
            UIMath.DragResizeWidgetMin(turned, UIPivot.Right, 0, 10, 2, 2);
            Add(turned.width);

            UIWidget target = KitScene.Widget("Target", null, 0, 0, 200, 100);
            UIWidget tied = KitScene.Widget("Tied", target.gameObject, 0, 0, 10, 10);
            tied.pivot = UIPivot.BottomLeft;
            tied.AnchorToWithOffsets(target.gameObject, 10, 10, -10, -10);
            UIMath.MoveWidgetEdgesDefault(tied, 7, -3, 4, 9);
            Vector3 placed = tied.transform.localPosition;
            int w = tied.width, h = tied.height;
            tied.RefreshAnchors();
            Add(tied.transform.localPosition == placed && tied.width == w && tied.height == h);
            return End();
        }

        public static double[] Sink()
        {
            GameObject go = KitScene.Object("Button", null, 0, 0);
            GameObject dropped = KitScene.Object("Dropped", null, 0, 0);
            UIEventSink sink = UIEventSink.GetOrAdd(go);
            string log = "";
            sink.onClick = g => log += "click " + (g == go) + ";";
            sink.onPress = (g, s) => log += "press " + (g == go) + " " + s + ";";
            sink.onScroll = (g, d) => log += "scroll " + d + ";";
            sink.onDrag = (g, d) => log += "drag " + d.x + ";";
            sink.onDragOver = g => log += "over " + (g == go) + ";";
            sink.onDragOut = g => log += "out " + (g == go) + ";";
            sink.onDrop = (g, d) => log += "drop " + (d == dropped) + ";";
            sink.onKey = (g, k) => log += "key " + (int)k + ";";
            Begin();
            go.SendMessage("OnUIClick");
            go.SendMessage("OnUIPress", true);
            go.SendMessage("OnUIScroll", 0.5f);
            go.SendMessage("OnUIDrag", new Vector2(3, 4));
            go.SendMessage("OnUIDragOver", dropped);
            go.SendMessage("OnUIDragOut", dropped);
            go.SendMessage("OnUIDrop", dropped);
            go.SendMessage("OnUIKey", KeyCode.Return);
            go.SendMessage("OnUIHover", true);
            go.SendMessage("OnUITooltip", true);
            Add(log == "click True;press True True;scroll 0.5;drag 3;over True;out True;drop True;key 13;");
            Add(UIEventSink.GetOrAdd(go) == sink);
            Add(go.GetComponents<UIEventSink>().Length);
            return End();
        }
    }
}
