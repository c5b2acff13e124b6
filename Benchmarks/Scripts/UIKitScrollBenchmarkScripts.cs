using System;
using System.Reflection;
using VexelEngine;

namespace VexelBenchmarks
{
    // A vertical scroll area over a list of 500 widgets: one frame of a drag (a drag step of
    // 1 px and the area's late update) beside the same move of the content and the clip offset
    // alone. Each pass runs kFrames frames, alternating up and down.
    public static class UIKitScrollLoops
    {
        public const int kFrames = 100;
        public const int kRows = 500;
        static UIScrollArea s_Area;
        static UIPanel s_PeerPanel;
        static Transform s_Peer;
        static UICamera.MouseOrTouch s_Touch;
        static Action s_LateUpdate;
        static int s_Step;

        static UIPanel List(string name, out Transform content)
        {
            GameObject go = new GameObject(name);
            go.SetActive(false);
            UIPanel panel = go.AddComponent<UIPanel>();
            panel.clipping = PanelClipMode.ConstrainOnly;
            panel.clipRegion = new Vector4(0f, 0f, 200f, 400f);
            content = go.transform;
            for (int i = 0; i < kRows; ++i)
            {
                GameObject row = new GameObject("Row");
                row.transform.parent = go.transform;
                row.transform.localPosition = new Vector3(0f, -i * 20f, 0f);
                UIWidget w = row.AddComponent<UIWidget>();
                w.width = 200;
                w.height = 20;
            }
            return panel;
        }

        public static void Setup()
        {
            Camera cam = new GameObject("Scroll camera").AddComponent<Camera>();
            cam.orthographic = true;
            cam.orthographicSize = 240f;
            cam.transform.position = new Vector3(0f, 0f, -10f);
            Transform content;
            UIPanel panel = List("Scrolled", out content);
            s_Area = panel.gameObject.AddComponent<UIScrollArea>();
            s_Area.legacyScale = Vector3.zero;
            s_Area.movement = UIScrollMovement.ScrollVertical;
            s_Area.deferredDragStart = false;
            panel.gameObject.SetActive(true);
            // Mid-list, away from both ends.
            s_Area.ScrollTo(0f, 0.5f, false);
            s_LateUpdate = (Action)Delegate.CreateDelegate(
                typeof(Action), s_Area,
                typeof(UIScrollArea).GetMethod("LateUpdate", BindingFlags.Instance | BindingFlags.NonPublic));
            s_PeerPanel = List("Peer", out s_Peer);
            s_PeerPanel.gameObject.SetActive(true);

            s_Touch = new UICamera.MouseOrTouch();
            s_Touch.pos = new Vector2(160f, 240f);
            UICamera.currentTouch = s_Touch;
            UICamera.currentTouchID = 1;
            UICamera.currentCamera = cam;
            UICamera.currentScheme = UICamera.TouchScheme;
            UICamera.lastWorldPosition = Vector3.zero;
            s_Area.HandlePress(true);
        }

        public static void ScrollFrames()
        {
            for (int i = 0; i < kFrames; ++i)
            {
                s_Touch.pos.y += (s_Step++ & 1) == 0 ? 1f : -1f;
                s_Area.HandleDrag();
                s_LateUpdate();
            }
        }

        public static void ClipMoves()
        {
            for (int i = 0; i < kFrames; ++i)
            {
                float dy = (s_Step++ & 1) == 0 ? 1f : -1f;
                s_Peer.localPosition += new Vector3(0f, dy, 0f);
                Vector2 offset = s_PeerPanel.GetClipOffset();
                offset.y -= dy;
                s_PeerPanel.SetClipOffset(offset);
            }
        }

        // The content bounds walked per press: 1 whatever the frames.
        public static int BoundsWalksOfAPress()
        {
            s_Area.HandlePress(false);
            UIScrollArea.contentBoundsComputations = 0;
            s_Area.HandlePress(true);
            ScrollFrames();
            return UIScrollArea.contentBoundsComputations;
        }
    }
}
