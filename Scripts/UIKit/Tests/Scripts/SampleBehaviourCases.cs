using System.Collections.Generic;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace UIKitTests
{
    // Places a sample drag item as the drag item's own release would.
    public class PlacingDragItem : SampleDragItem
    {
        public void Place(GameObject surface)
        {
            PlaceItem(surface);
        }
    }

    // The small example behaviours on the virtual clock.
    public static class SampleBehaviourCases
    {
        // The idle animator's time of its next break, read to see when it cross-faded.
        static readonly System.Reflection.FieldInfo s_NextBreak = typeof(SampleIdleAnimator).GetField(
            "m_NextBreak", System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Instance);

        static double R(float v)
        {
            return System.Math.Round((double)v, 3);
        }

        static float Yaw(Transform t)
        {
            float y = t.localRotation.eulerAngles.y;
            return y > 180f ? y - 360f : y;
        }

        public static double[] MouseTilt()
        {
            Begin();
            Native.SetScreenSize(960, 640);
            Native.SetMousePosition(960, 320);
            SampleMouseTilt tilt = KitScene.Object("Window", null, 0, 0).AddComponent<SampleMouseTilt>();
            for (int i = 0; i < 40; ++i)
                Frames.Step(0.1f);
            Add(R(tilt.GetDeflection().x), R(tilt.GetDeflection().y));
            Add(R(Yaw(tilt.transform)));
            tilt.pointerRange = 0.05f;
            Frames.Step(0.1f);
            Add(R(tilt.pointerRange));
            return End();
        }

        public static double[] ColorByValue()
        {
            Begin();
            foreach (float v in new[] {0f, 0.25f, 0.5f, 1f, 1.5f})
            {
                UIFillBar bar = KitScene.Object("Bar", null, 0, 0).AddComponent<UIFillBar>();
                SampleColorByValue colour = bar.gameObject.AddComponent<SampleColorByValue>();
                colour.widget = KitScene.Widget("Shown", null, 0, 0, 10, 10);
                colour.widget.SetColor(new Color(0.3f, 0.3f, 0.3f, 0.5f));
                bar.value = v;
                Frames.Step(0.1f);
                colour.UpdateColor();
                Color c = colour.widget.GetColor();
                Add(R(c.r), R(c.g), R(c.b), R(c.a));
            }
            // Without a bar the sprite's fill amount drives it; with neither nothing changes.
            UIAtlasSprite sprite = KitScene.Object("Filled", null, 0, 0).AddComponent<UIAtlasSprite>();
            sprite.SetFillAmount(0.5f);
            SampleColorByValue bySprite = sprite.gameObject.AddComponent<SampleColorByValue>();
            bySprite.widget = KitScene.Widget("Shown by fill", null, 0, 0, 10, 10);
            Frames.Step(0.1f);
            Color y = bySprite.widget.GetColor();
            Add(R(y.r), R(y.g), R(y.b));
            SampleColorByValue neither = KitScene.Object("Plain", null, 0, 0).AddComponent<SampleColorByValue>();
            neither.widget = KitScene.Widget("Shown by nothing", null, 0, 0, 10, 10);
            neither.widget.SetColor(Color.blue);
            Frames.Step(0.1f);
            Add(neither.widget.GetColor() == Color.blue);
            return End();
        }

        public static double[] TweenSpeed()
        {
            Begin();
            GameObject root = KitScene.Object("Tweened", null, 0, 0);
            UITweenBase own = root.AddComponent<UIAlphaTween>();
            UITweenBase below = KitScene.Object("Child", root, 0, 0).AddComponent<UIScaleTween>();
            UIFillBar bar = KitScene.Object("Speed bar", null, 0, 0).AddComponent<UIFillBar>();
            bar.value = 0.5f;
            UIFillBar.current = bar;
            root.AddComponent<SampleTweenSpeedFromBar>().ApplyValue();
            UIFillBar.current = null;
            Add(R(own.duration));
            Add(R(below.duration));
            return End();
        }

        public static double[] YawByView()
        {
            Begin();
            Native.SetScreenSize(960, 640);
            Camera cam = KitScene.Camera("View", -1);
            SampleYawByViewPosition yaw = KitScene.Object("Turner", null, 0, 0).AddComponent<SampleYawByViewPosition>();
            yaw.uiCamera = cam;
            yaw.transform.position = cam.ViewportToWorldPoint(new Vector3(0.75f, 0.5f, 1f));
            Frames.Step(0.1f);
            Add(R(cam.WorldToViewportPoint(yaw.transform.position).x));
            Add(R(Yaw(yaw.transform)));
            yaw.enabled = false;
            Add(R(Yaw(yaw.transform)));
            return End();
        }

        public static double[] FitToContent()
        {
            Begin();
            GameObject root = KitScene.Object("Root", null, 0, 0);
            UIWidget frame = KitScene.Widget("Frame", root, 0, 0, 4, 4);
            KitScene.Widget("Content", frame.gameObject, 0, 0, 20, 20);
            SampleFitToContent fit = frame.gameObject.AddComponent<SampleFitToContent>();
            fit.target = frame.transform.GetChild(0);
            fit.left = -10;
            fit.bottom = -10;
            fit.right = 10;
            fit.top = 10;
            Frames.Step(0.1f);
            Add(frame.width, frame.height);
            Add(frame.transform.localPosition);
            // Enabled again: the same frame, not a larger one.
            fit.enabled = false;
            fit.enabled = true;
            Add(frame.width, frame.height);
            // The own transform, and a target holding the frame, are refused.
            fit.target = frame.transform;
            fit.Execute();
            Add(frame.width, frame.height);
            fit.target = root.transform;
            fit.Execute();
            fit.Execute();
            Add(frame.width, frame.height);
            return End();
        }

        public static double[] ChatInput()
        {
            Begin();
            KitScene.Camera("Event camera", -1).gameObject.AddComponent<UICamera>();
            UITextLabel label = new GameObject("Chat label").AddComponent<UITextLabel>();
            label.width = 400;
            label.height = 20;
            label.SetFont(LabelCases.MakeFont("Chat font", 8));
            UITextInput input = label.gameObject.AddComponent<UITextInput>();
            input.label = label;
            UITextLog log = KitScene.Object("Log", null, 0, 0).AddComponent<UITextLog>();
            SampleChatInput chat = label.gameObject.AddComponent<SampleChatInput>();
            chat.textLog = log;
            chat.fillWithTestLines = true;
            Frames.Step(0.1f);
            Add(log.entries.count);
            Add(label.GetMaxLines());
            input.SetValue("[ff0000][-]");
            input.SetSelected(true);
            Frames.Step(0.1f);
            Frames.Step(0.1f);
            chat.Submit();
            Add(log.entries.count);
            Add(input.IsSelected());
            input.SetValue("[ff0000]hello[-]");
            chat.Submit();
            Frames.Step(0.1f);
            Frames.Step(0.1f);
            Add(log.entries.count);
            Add(log.entries.items[log.entries.count - 1].text == "hello");
            Add(input.GetValue() == "");
            Add(input.IsSelected());
            return End();
        }

        // Each row: how many cross-fades, then whether every one differed from the one before
        // (or alternated, for two), then the layers of the idle and first break state.
        public static double[] IdleAnimator()
        {
            Begin();
            float longest = Time.maximumDeltaTime;
            Time.maximumDeltaTime = 10f;
            foreach (int breaks in new[] {1, 2, 3})
            {
                Random.seed = 1234 + breaks;
                GameObject model = KitScene.Object("Model" + breaks, null, 0, 0);
                Animation anim = KitScene.Object("Rig", model, 0, 0).AddComponent<Animation>();
                Native.AddClipState(anim, UIKitTexts.SampleIdleClipName, 1f, 1f);
                for (int i = 0; i < breaks; ++i)
                    Native.AddClipState(anim, UIKitTexts.SampleBreakClipPrefix + i, 1f, 1f);
                SampleIdleAnimator idle = model.AddComponent<SampleIdleAnimator>();
                // A cross-fade to a break moves the next break's time: the frames where it
                // moved, with the break then played, are the cross-fades in order.
                var fades = new List<string>();
                float next = 0f;
                for (int i = 0; i < 100; ++i)
                {
                    Frames.Step(10f);
                    float now = (float)s_NextBreak.GetValue(idle);
                    if (now != next)
                        fades.Add(idle.GetLastBreakName());
                    next = now;
                }
                int count = fades.Count;
                bool neverTwice = true;
                bool alternates = true;
                for (int i = 1; i < count; ++i)
                {
                    neverTwice &= fades[i] != fades[i - 1];
                    if (i >= 2)
                        alternates &= fades[i] == fades[i - 2];
                }
                // Frames of 10 s: a break of 1 s and a pause of at most 8 s (two or more clips)
                // ends inside one frame; one clip pauses up to 15 s.
                Add(breaks == 1 ? (count > 30 && count < 100 ? 1 : 0) : count);
                Add(breaks == 1 ? !neverTwice : (breaks == 2 ? alternates && neverTwice : neverTwice));
                Add(idle.GetIdleName() == UIKitTexts.SampleIdleClipName);
                Add(anim.IsPlaying(UIKitTexts.SampleIdleClipName));
                int layers = 0;
                foreach (AnimationState state in anim)
                    layers = layers * 10 + state.layer;
                Add(layers);
            }
            Time.maximumDeltaTime = longest;
            // Without an animation, or without break clips, the component removes itself.
            SampleIdleAnimator lone = KitScene.Object("No animation", null, 0, 0).AddComponent<SampleIdleAnimator>();
            GameObject plain = KitScene.Object("No breaks", null, 0, 0);
            Native.AddClipState(plain.AddComponent<Animation>(), UIKitTexts.SampleIdleClipName, 1f, 1f);
            SampleIdleAnimator noBreaks = plain.AddComponent<SampleIdleAnimator>();
            Frames.Step(0.1f);
            Frames.Step(0.1f);
            Add(lone == null);
            Add(noBreaks == null);
            return End();
        }

        public static double[] ColorFromDropDown()
        {
            Begin();
            UIWidget w = KitScene.Widget("Tinted", null, 0, 0, 10, 10);
            SampleColorFromDropDown pick = w.gameObject.AddComponent<SampleColorFromDropDown>();
            UIDropDownList list = KitScene.Object("List", null, 0, 0).AddComponent<UIDropDownList>();
            UIDropDownList.current = list;
            foreach (string choice in UIKitTexts.SampleColorChoices)
            {
                list.value = choice;
                pick.ApplyChoice();
                Color c = w.GetColor();
                Add(R(c.r), R(c.g), R(c.b), R(c.a));
            }
            list.value = "Orange";
            pick.ApplyChoice();
            Color kept = w.GetColor();
            Add(R(kept.r), R(kept.g), R(kept.b), R(kept.a));
            UIDropDownList.current = null;
            w.SetColor(Color.red);
            pick.ApplyChoice();
            Add(w.GetColor() == Color.red);
            return End();
        }

        public static double[] DragOnSurface()
        {
            Begin();
            GameObject surface = KitScene.Object("Table", null, 0, 0);
            surface.transform.localScale = new Vector3(2, 3, 4);
            surface.AddComponent<SampleDropSurface>();
            GameObject prefab = KitScene.Object("Coin", null, 0, 0);
            PlacingDragItem item = KitScene.Object("Dragged", null, 0, 0).AddComponent<PlacingDragItem>();
            item.prefab = prefab;
            UICamera.lastWorldPosition = new Vector3(5, 6, 7);
            item.Place(surface);
            Frames.Step(0.1f);
            Add(surface.transform.childCount);
            Transform copy = surface.transform.GetChild(0);
            Add(copy.position);
            Add(copy.localScale);
            Add(item == null);

            // Aligned to the surface: the copy's up axis follows the hit's normal.
            surface.GetComponent<SampleDropSurface>().alignToSurface = true;
            RaycastHit hit = new RaycastHit();
            hit.normal = new Vector3(1, 0, 0);
            UICamera.lastHit = hit;
            PlacingDragItem aligned = KitScene.Object("Aligned", null, 0, 0).AddComponent<PlacingDragItem>();
            aligned.prefab = prefab;
            aligned.Place(surface);
            Vector3 up = surface.transform.GetChild(surface.transform.childCount - 1).up;
            Add(R(up.x), R(up.y), R(up.z));
            // Anywhere else the drag item's own placing runs: the item stays.
            PlacingDragItem elsewhere = KitScene.Object("Elsewhere", null, 0, 0).AddComponent<PlacingDragItem>();
            elsewhere.prefab = prefab;
            Frames.Step(0.1f);
            elsewhere.Place(KitScene.Object("Floor", null, 0, 0));
            Frames.Step(0.1f);
            Add(elsewhere != null);
            return End();
        }

        // Stepped frames: the follower trails its parent, the turner its parent's rotation, the
        // spinner turns by its rate, the spring tilt leans and comes back.
        public static double[] Followers()
        {
            Begin();
            Time.timeScale = 1f;
            GameObject parent = KitScene.Object("Parent", null, 0, 0);
            GameObject trailing = KitScene.Object("Follower", parent, 1, 0);
            SampleDelayedFollow follow = trailing.AddComponent<SampleDelayedFollow>();
            follow.speed = new Vector3(5, 5, 5);
            trailing.AddComponent<SampleDelayedTurn>();
            Frames.Step(0.1f);
            Add(trailing.transform.position);
            parent.transform.position = new Vector3(10, 0, 0);
            parent.transform.rotation = Quaternion.Euler(0, 90, 0);
            Frames.Step(0.1f);
            // Half way in x (0.1 × 5), along the turn of Slerp(0.1 × 10 = 1): there at once.
            Add(R(trailing.transform.position.x), R(trailing.transform.position.z));
            Add(R(trailing.transform.rotation.eulerAngles.y));
            // Re-enabled: no jump back to the target.
            follow.enabled = false;
            parent.transform.position = new Vector3(20, 0, 0);
            follow.enabled = true;
            Frames.Step(0.0f);
            Add(Mathf.Abs(trailing.transform.position.x - 5.5f) < 0.01f);

            // Ignore time scale: with the game paused only the real-clock one moves.
            Time.timeScale = 0f;
            GameObject spinners = KitScene.Object("Spinners", null, 0, 0);
            SampleSpinner scaled = KitScene.Object("Scaled", spinners, 0, 0).AddComponent<SampleSpinner>();
            SampleSpinner real = KitScene.Object("Real", spinners, 0, 0).AddComponent<SampleSpinner>();
            real.ignoreTimeScale = true;
            Frames.Step(0.1f);
            Frames.Step(0.5f);
            Time.timeScale = 1f;
            Add(R(scaled.transform.rotation.eulerAngles.y));
            Add(R(real.transform.rotation.eulerAngles.y));
            // With a body, the turn goes through its rotation move.
            GameObject bodyObject = KitScene.Object("Body", null, 0, 0);
            Rigidbody body = bodyObject.AddComponent<Rigidbody>();
            SampleSpinner bodySpin = bodyObject.AddComponent<SampleSpinner>();
            Frames.Step(0.1f);
            float bodyBefore = body.rotation.eulerAngles.y;
            bodySpin.Spin(1f);
            Add(body.rotation.eulerAngles.y != bodyBefore);
            Add(R(body.rotation.eulerAngles.y - bodyBefore));
            Add(R(bodyObject.transform.rotation.eulerAngles.y));

            // Spring tilt: a move right leans it (negative z), then it springs back.
            SampleSpringTilt tilt = KitScene.Object("Tilted", null, 0, 0).AddComponent<SampleSpringTilt>();
            Frames.Step(0.1f);
            tilt.transform.position = new Vector3(1, 0, 0);
            Frames.Step(0.01f);
            float leaned = tilt.transform.localRotation.eulerAngles.z;
            Add(leaned > 180f && leaned < 360f);
            for (int i = 0; i < 30; ++i)
                Frames.Step(0.1f);
            float back = tilt.transform.localRotation.eulerAngles.z;
            Add(back < 0.01f || back > 359.99f);

            // Rotator: a drag right turns the target left by half the delta times the speed.
            SampleRotator rot = KitScene.Object("Rotator", null, 0, 0).AddComponent<SampleRotator>();
            rot.speed = 2f;
            Frames.Step(0.1f);
            Ui.Send(rot.gameObject, "OnUIDrag", new Vector2(10, 0));
            Add(R(Yaw(rot.transform)));

            // Smooth look: turns towards its target.
            GameObject target = KitScene.Object("Look target", null, 0, 0);
            target.transform.position = new Vector3(10, 0, 0);
            SampleSmoothLook look = KitScene.Object("Looker", null, 0, 0).AddComponent<SampleSmoothLook>();
            look.target = target.transform;
            for (int i = 0; i < 30; ++i)
                Frames.Step(0.1f);
            Add(R(look.transform.rotation.eulerAngles.y));
            return End();
        }

        // The world point over the label's first link character, scanning its rectangle.
        static bool PointOverLink(UITextLabel label, out Vector3 point)
        {
            Vector3[] corners = label.GetWorldCorners();
            Vector3 a = corners[0], c = corners[2];
            for (int y = 0; y <= 20; ++y)
                for (int x = 0; x <= 40; ++x)
                {
                    point = new Vector3(Mathf.Lerp(a.x, c.x, x / 40f), Mathf.Lerp(a.y, c.y, y / 20f), a.z);
                    if (!string.IsNullOrEmpty(label.GetLinkAtWorld(point)))
                        return true;
                }
            point = Vector3.zero;
            return false;
        }

        // Clicks: a scene name starts its load, an empty one nothing; a link under the pointer
        // is opened (the second, a file address, is refused by the opener).
        public static double[] ClickActions()
        {
            Begin();
            GameObject loader = KitScene.Object("Loader", null, 0, 0);
            SampleLoadSceneOnClick load = loader.AddComponent<SampleLoadSceneOnClick>();
            load.sceneName = "Arena";
            Ui.Send(loader, "OnUIClick", null);
            load.sceneName = "";
            Ui.Send(loader, "OnUIClick", null);

            UIBitmapFont font = LabelCases.MakeFont("Link font", 8);
            foreach (string link in new[] {"https://example.com/a", "file:///etc/passwd"})
            {
                UITextLabel label = new GameObject("Link label").AddComponent<UITextLabel>();
                label.width = 200;
                label.height = 20;
                label.SetFont(font);
                label.SetText("[url=" + link + "]open this link[/url]");
                label.gameObject.AddComponent<SampleOpenUrlOnClick>();
                Vector3 point;
                Add(PointOverLink(label, out point));
                UICamera.lastWorldPosition = point;
                Ui.Send(label.gameObject, "OnUIClick", null);
            }
            // Away from the link: nothing is opened.
            UITextLabel plain = new GameObject("Plain label").AddComponent<UITextLabel>();
            plain.width = 200;
            plain.height = 20;
            plain.SetFont(font);
            plain.SetText("no link here");
            plain.gameObject.AddComponent<SampleOpenUrlOnClick>();
            UICamera.lastWorldPosition = plain.transform.position;
            Ui.Send(plain.gameObject, "OnUIClick", null);
            return End();
        }

        static SampleTextureDownload Download(string url, Texture start)
        {
            UITextureWidget widget = KitScene.Object("Picture", null, 0, 0).AddComponent<UITextureWidget>();
            widget.SetMainTexture(start);
            SampleTextureDownload download = widget.gameObject.AddComponent<SampleTextureDownload>();
            download.address = url;
            download.snapToPixels = false;
            return download;
        }

        // A 64 x 64 picture from a file address and from the loopback server (which serves the
        // file written here) reaches the widget; a missing file leaves the widget's texture as
        // it was.
        public static double[] TextureDownload(string folder, string served)
        {
            Begin();
            Texture2D source = new Texture2D(64, 64);
            string path = System.IO.Path.Combine(folder, "picture.png");
            System.IO.File.WriteAllBytes(path, source.EncodeToPNG());
            Texture before = Native.NewTexture();
            SampleTextureDownload found = Download("file://" + path, before);
            SampleTextureDownload missing = Download("file://" + System.IO.Path.Combine(folder, "missing.png"), before);
            SampleTextureDownload fetched = Download(served, before);
            for (int i = 0; i < 400 && (found.GetTexture() == null || fetched.GetTexture() == null); ++i)
            {
                Native.PumpDownloads(5);
                Frames.Step(0.02f);
            }
            for (int i = 0; i < 20; ++i)
            {
                Native.PumpDownloads(5);
                Frames.Step(0.02f);
            }
            Texture2D got = found.GetTexture();
            Add(got != null);
            Add(got != null ? got.width : 0, got != null ? got.height : 0);
            Add(found.GetComponent<UIWidget>().GetMainTexture() == got);
            Add(missing.GetTexture() == null);
            Add(missing.GetComponent<UIWidget>().GetMainTexture() == before);
            Texture2D served64 = fetched.GetTexture();
            Add(served64 != null ? served64.width : 0, served64 != null ? served64.height : 0);
            Add(fetched.GetComponent<UIWidget>().GetMainTexture() == served64 && served64 != null);
            return End();
        }
    }
}
