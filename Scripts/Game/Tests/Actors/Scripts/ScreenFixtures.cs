using VexelEngine;
using static GameActorTests.ActorScene;
using static VexelTesting.CaseResults;

namespace GameActorTests
{
    // The game's UI tools on objects and widgets made in code.
    public static class UiToolFixtures
    {
        static UITextLabel NewLabel()
        {
            return new GameObject("label").AddComponent<UITextLabel>();
        }

        public static double[] Durations()
        {
            Begin();
            UITextLabel label = NewLabel();
            var cases = new[] {
                new { seconds = 59, text = "00:00:59" },
                new { seconds = 0, text = "00:00:00" },
                new { seconds = 86399, text = "23:59:59" },
                new { seconds = 86400, text = GameUiTools.DaysPrefix + "1" },
                new { seconds = 86401, text = GameUiTools.DaysAndTimePrefix + "1" + "00:00:01" },
                new { seconds = 93600, text = GameUiTools.DaysPrefix + "1" },
                new { seconds = 3 * 86400 + 3661, text = GameUiTools.DaysAndTimePrefix + "3" + "01:01:01" },
            };
            foreach (var c in cases)
            {
                GameUiTools.SetDuration(label, c.seconds);
                Add(label.text == c.text);
            }
            GameUiTools.SetNumber(label, 12, true);
            Add(label.text == GameUiTools.NumberPrefix + "12");
            GameUiTools.SetNumber(label, -7, false);
            Add(label.text == "-7");
            GameUiTools.SetTextOf(label.gameObject, "plain");
            Add(label.text == "plain");
            // No label, a destroyed one: nothing happens.
            GameUiTools.SetTextOf(new GameObject("no label"), "x");
            GameUiTools.SetDuration(null, 5);
            Object.DestroyImmediate(label.gameObject);
            GameUiTools.SetNumber(label, 1, true);
            Add(true);
            return End();
        }

        static float Step(float value, int ulps)
        {
            return System.BitConverter.ToSingle(System.BitConverter.GetBytes(System.BitConverter.ToInt32(System.BitConverter.GetBytes(value), 0) + ulps), 0);
        }

        // A time whose float distance to now is the gap itself, so the boundary is exact.
        static float ExactlyBefore(float now, float gap)
        {
            float click = now - gap;
            for (int i = 0; i < 64 && now - click != gap; ++i)
                click = Step(click, now - click > gap ? 1 : -1);
            return click;
        }

        public static double[] ClickInterval()
        {
            Begin();
            UICamera.currentTouch = null;
            Add(GameUiTools.ClickIntervalPassed());
            UICamera.MouseOrTouch touch = new UICamera.MouseOrTouch();
            UICamera.currentTouch = touch;
            // Real time near 0.7 s, where a click 0.35 s earlier is on the float grid.
            Frames(40);
            float now = UIRealClock.GetTime();
            foreach (float ago in new[] { 0f, 0.25f, 0.35f, 0.3501f, 2f })
            {
                touch.clickTime = ago == 0.35f ? ExactlyBefore(now, ago) : now - ago;
                Add(GameUiTools.ClickIntervalPassed());
            }
            Add(now - ExactlyBefore(now, 0.35f) == 0.35f);
            UICamera.currentTouch = null;
            return End();
        }

        public static double[] CreateChild()
        {
            Begin();
            GameObject parent = new GameObject("parent");
            parent.layer = 5;
            parent.transform.position = new Vector3(3, 4, 5);
            parent.transform.localScale = new Vector3(2, 2, 2);
            GameObject gone = new GameObject("gone");
            Object.DestroyImmediate(gone);
            int before = Object.FindObjectsOfType(typeof(GameObject)).Length;
            Add(GameUiTools.CreateChild("orphan", null) == null);
            Add(GameUiTools.CreateChild("orphan", gone) == null);
            Add(Object.FindObjectsOfType(typeof(GameObject)).Length - before);
            GameObject child = GameUiTools.CreateChild("child", parent);
            Add(child.name == "child" && child.transform.parent == parent.transform);
            Add(child.layer);
            Add(child.transform.localPosition);
            Add(child.transform.localScale);
            Add(child.transform.localRotation == Quaternion.identity);
            return End();
        }

        public static double[] InstantiateChild()
        {
            Begin();
            GameObject common = new GameObject("common");
            common.layer = 9;
            GameObject source = new GameObject("source");
            source.layer = 3;
            source.transform.parent = common.transform;
            source.transform.localPosition = new Vector3(7, 8, 9);
            source.transform.localScale = new Vector3(3, 3, 3);
            GameObject hidden = new GameObject("hidden");
            hidden.layer = 3;
            hidden.transform.parent = source.transform;
            hidden.SetActive(false);

            // Beside the source, with the common parent's layer down to inactive descendants.
            GameObject copy = GameUiTools.InstantiateChild(source, null);
            Add(copy != null && copy != source && copy.transform.parent == common.transform);
            Add(copy.layer);
            Add(copy.transform.GetChild(0).gameObject.layer);
            Add(copy.transform.localPosition);
            Add(copy.transform.localScale);
            Add(copy.transform.localRotation == Quaternion.identity);
            // Under a given parent with its layer.
            GameObject other = new GameObject("other");
            other.layer = 10;
            other.transform.position = new Vector3(50, 0, 0);
            GameObject placed = GameUiTools.InstantiateChild(source, other);
            Add(placed.transform.parent == other.transform);
            Add(placed.layer);
            Add(placed.transform.position.x);
            // A parent-less source without a parent keeps the copy's own layer at the top.
            GameObject top = new GameObject("top");
            top.layer = 4;
            GameObject topCopy = GameUiTools.InstantiateChild(top, null);
            Add(topCopy.transform.parent == null);
            Add(topCopy.layer);
            // Null sources; the component form.
            Add(GameUiTools.InstantiateChild(null, other) == null);
            Add(GameUiTools.InstantiateChildComponent<UIWidget>(source, other) == null);
            source.AddComponent<UIWidget>();
            UIWidget widget = GameUiTools.InstantiateChildComponent<UIWidget>(source, other);
            Add(widget != null && widget.transform.parent == other.transform);
            return End();
        }

        public static double[] SetActiveLater()
        {
            Begin();
            ActorScene.Begin();
            InterfaceDirector director = InterfaceDirector.GetInstance();
            GameObject now = new GameObject("now");
            now.SetActive(false);
            GameObject nan = new GameObject("nan");
            nan.SetActive(false);
            GameObject later = new GameObject("later");
            later.SetActive(false);
            GameObject off = new GameObject("off");

            GameUiTools.SetActiveLater(now, true, 0f);
            GameUiTools.SetActiveLater(nan, true, float.NaN);
            Add(now.activeSelf);
            Add(nan.activeSelf);
            GameUiTools.SetActiveLater(later, true, 0.01f);
            GameUiTools.SetActiveLater(off, false, 0.1f);
            GameUiTools.SetActiveLater(null, true, 0.01f);
            Add(later.activeSelf);
            // A change of screen stops the directors' coroutines, and a scene load drops the
            // director's object: the activations wait on the UI root.
            director.StopAllCoroutines();
            StageDirector.GetInstance().StopAllCoroutines();
            Object.DestroyImmediate(director.gameObject);
            Frames(1);
            Add(later.activeSelf);
            Add(off.activeSelf);
            Frames(6);
            Add(off.activeSelf);
            return End();
        }

        public static double[] Toggle()
        {
            Begin();
            UICheckToggle toggle = new GameObject("toggle").AddComponent<UICheckToggle>();
            toggle.group = 1;
            toggle.startsOn = true;
            Frames(1);
            Add(toggle.GetValue());
            // Off without force: the group refuses.
            GameUiTools.SetToggle(toggle, false, true, false);
            Add(toggle.GetValue());
            Add(toggle.instant || toggle.allowNone);
            // Off with force: off, both flags as they were.
            GameUiTools.SetToggle(toggle, false, true, true);
            Add(toggle.GetValue());
            Add(toggle.instant || toggle.allowNone);
            toggle.instant = true;
            toggle.allowNone = true;
            GameUiTools.SetToggle(toggle, true, false, true);
            Add(toggle.GetValue());
            Add(toggle.instant && toggle.allowNone);
            GameUiTools.SetToggle(null, true, true, true);
            return End();
        }

        public static double[] LoadChild()
        {
            Begin();
            GameObject parent = new GameObject("parent");
            Add(GameUiTools.LoadChild("UI/No/Such/Prefab", parent) == null);
            Add(parent.transform.childCount);
            return End();
        }

        public static double[] SpritesAndPixels()
        {
            Begin();
            UISpriteAtlas icons = new GameObject("icons").AddComponent<UISpriteAtlas>();
            UISpriteAtlas buttons = new GameObject("buttons").AddComponent<UISpriteAtlas>();
            UIAtlasSprite sprite = new GameObject("sprite").AddComponent<UIAtlasSprite>();
            GameUiTools.SetSpriteFromAtlas(sprite, "buttons", "ok");
            Add(sprite.GetAtlas() == buttons && sprite.GetSpriteName() == "ok");
            GameUiTools.SetSpriteFromAtlas(sprite, "buttons", "cancel");
            Add(sprite.GetAtlas() == buttons && sprite.GetSpriteName() == "cancel");
            GameUiTools.SetSpriteFromAtlas(sprite, "missing", "x");
            Add(sprite.GetAtlas() == buttons && sprite.GetSpriteName() == "cancel");
            GameUiTools.SetSpriteFromAtlas(sprite, "icons", "star");
            Add(sprite.GetAtlas() == icons && sprite.GetSpriteName() == "star");
            // A button shows the sprite name on its target's sprite; without a target nothing.
            UIPushButton button = new GameObject("button").AddComponent<UIPushButton>();
            button.tweenTarget = sprite.gameObject;
            GameUiTools.SetButtonSprite(button, "pressed");
            Add(sprite.GetSpriteName() == "pressed");
            button.tweenTarget = null;
            GameUiTools.SetButtonSprite(button, "other");
            GameUiTools.SetButtonSprite(null, "other");
            Add(sprite.GetSpriteName() == "pressed");
            // Without the event camera's UI root the pixels stay as they are.
            UICamera.currentCamera = null;
            Add(GameUiTools.ScreenToUiPixels(10));
            Add(GameUiTools.UiToScreenPixels(10));
            return End();
        }

        public static double[] AlphaAndLayers()
        {
            Begin();
            // No rect anywhere: no tween.
            Add(GameUiTools.FadeTo(new GameObject("plain"), 1, 0.5f, true) == null);
            Add(GameUiTools.FadeTo(null, 1, 0.5f, true) == null);
            // A rect only below: the wider lookup finds it.
            GameObject group = new GameObject("group");
            GameObject inner = new GameObject("inner");
            inner.transform.parent = group.transform;
            UIWidget innerWidget = inner.AddComponent<UIWidget>();
            UIAlphaTween tween = GameUiTools.FadeTo(group, 1, 0.5f, true);
            Add(tween != null && tween.gameObject == inner);
            Add(innerWidget.GetAlpha());
            Frames(31);
            Add(innerWidget.GetAlpha());
            // The object's own rect comes first; a duration of 0 applies the alpha at once.
            UIWidget own = group.AddComponent<UIWidget>();
            own.SetAlpha(0.3f);
            tween = GameUiTools.FadeTo(group, 0.6f, 0f, false);
            Add(tween != null && tween.gameObject == group);
            Add(own.GetAlpha());
            GameUiTools.SetAlphaIn(group, 0.4f);
            Add(own.GetAlpha());
            GameUiTools.SetAlphaAll(group, 0.25f);
            Add(own.GetAlpha());
            Add(innerWidget.GetAlpha());
            // Layers down to inactive objects.
            inner.SetActive(false);
            GameUiTools.SetLayerRecursive(group, 7);
            Add(group.layer);
            Add(inner.layer);
            return End();
        }
    }

    // The damage text, the gold-gain text and the monster gauge, created through the
    // interface director whose prefabs are built in code.
    public static class ScreenEffectFixtures
    {
        public static double[] FloatingText()
        {
            Begin();
            ActorScene.Begin();
            InterfaceDirector director = InterfaceDirector.GetInstance();
            FloatingTextEffect text = FloatingTextEffect.Create();
            Add(text != null && text.transform.parent == director.popupLayer.transform);
            text.Show(new Vector3(10, 20, 0), 42, true);
            Add(text.label.text == "42");
            Add(text.textColour);
            Frames(1);
            Add(Near(text.transform.localPosition.y, 20 + 500f / 60));
            Add(Near(text.label.color.a, (255 - 500f / 60) / 255));
            Add(Near(text.label.color.r, 0.9f));
            Frames(29);
            Add(text.gameObject.activeSelf);
            Frames(1);
            Add(text.gameObject.activeSelf);
            text.gameObject.SetActive(true);
            text.Show(Vector3.zero, 7, false);
            Add(text.textColour);
            // Near the HUD it stops below it; shown above, it starts there.
            text.Show(new Vector3(0, 130, 0), 8, false);
            Frames(10);
            Add(text.transform.localPosition.y);
            text.Show(new Vector3(0, 200, 0), 9, false);
            Add(text.transform.localPosition.y);
            return End();
        }

        static int FramesUntil(System.Func<bool> done, int most)
        {
            int frames = 0;
            while (!done() && frames < most)
            {
                Frames(1);
                ++frames;
            }
            return frames;
        }

        public static double[] ZoomText()
        {
            Begin();
            ActorScene.Begin();
            InterfaceDirector director = InterfaceDirector.GetInstance();
            ZoomTextEffect zoom = ZoomTextEffect.Create();
            Add(zoom != null && zoom.transform.parent == director.topLayer.transform);
            zoom.transform.localScale = new Vector3(4, 4, 4);
            zoom.Show(25);
            Add(zoom.label.text == ZoomTextEffect.TextPrefix + "25" + ZoomTextEffect.TextSuffix);
            Add(zoom.transform.localPosition);
            Add(zoom.transform.localScale.x);
            int up = FramesUntil(() => zoom.phase != 0, 10);
            Add(up >= 3 && up <= 4);
            Add(zoom.transform.localScale.x);
            int down = FramesUntil(() => zoom.phase != 1, 10);
            Add(down >= 3 && down <= 4);
            Add(zoom.transform.localScale.x);
            Add(zoom.transform.localPosition.y);
            int rise = FramesUntil(() => !zoom.gameObject.activeSelf, 60);
            Add(rise >= 13 && rise <= 14);
            Add(zoom.transform.localPosition.y > ZoomTextEffect.EndY);
            Add(zoom.transform.localScale.x);
            return End();
        }

        static float Alpha(TargetGaugeEffect gauge)
        {
            return gauge.GetComponent<UIWidget>().GetAlpha();
        }

        static MonsterUnit StillMonster()
        {
            MonsterUnit monster = Spawned(0, 100);
            monster.state = 0;
            return monster;
        }

        public static double[] GaugeFollowAndFill()
        {
            Begin();
            FakeDirector director = ActorScene.Begin();
            director.gameSpeed = 0;
            MonsterUnit monster = StillMonster();
            TargetGaugeEffect gauge = monster.gauge;
            Add(gauge != null && gauge.owner == monster && gauge.ownerTransform == monster.transform);
            Add(gauge.transform.parent == InterfaceDirector.GetInstance().popupLayer.transform);
            Add(gauge.shown);
            Add(Alpha(gauge));
            Add(float.IsPositiveInfinity(gauge.trailTarget));
            monster.transform.position = new Vector3(200, -130, 0.5f);
            monster.position = monster.transform.position;
            Frames(1);
            Vector3 p = monster.transform.position;
            Add(gauge.transform.localPosition - new Vector3(p.x, p.y + monster.height + 10, p.z));
            Add(monster.height > 0);
            // A gauge without a monster stays where it is and ignores hits.
            TargetGaugeEffect loose = FakeInterfaceDirector.Gauge().GetComponent<TargetGaugeEffect>();
            loose.Attach(null);
            loose.transform.localPosition = new Vector3(1, 2, 3);
            loose.Refresh();
            Frames(1);
            Add(loose.transform.localPosition);
            Add(loose.shown);
            return End();
        }

        public static double[] GaugeKills()
        {
            Begin();
            FakeDirector director = ActorScene.Begin();
            director.gameSpeed = 0;
            // Killed while hidden: nothing shows.
            MonsterUnit first = StillMonster();
            first.health = 0;
            first.state = 5;
            first.gauge.Refresh();
            Add(first.gauge.shown);
            Add(Alpha(first.gauge));
            Add(first.gauge.healthFill.GetFillAmount());
            // Hit, then killed while shown: the health bar drops to 0, the trail stays, the
            // gauge fades out in 0.5 s.
            MonsterUnit second = StillMonster();
            TargetGaugeEffect gauge = second.gauge;
            second.health = 60;
            gauge.Refresh();
            Add(gauge.shown);
            Add(gauge.trailTarget);
            Frames(31);
            Add(Alpha(gauge));
            Add(gauge.healthFill.GetFillAmount());
            Add(gauge.trailFill.GetFillAmount());
            Add(float.IsPositiveInfinity(gauge.trailTarget));
            second.health = 0;
            gauge.Refresh();
            Add(gauge.healthFill.GetFillAmount());
            Frames(15);
            Add(Alpha(gauge) > 0.3f && Alpha(gauge) < 0.7f);
            Add(gauge.shown);
            Frames(17);
            Add(Alpha(gauge));
            Add(gauge.shown);
            Add(gauge.trailFill.GetFillAmount());
            return End();
        }

        public static double[] GaugeTwoHits()
        {
            Begin();
            FakeDirector director = ActorScene.Begin();
            director.gameSpeed = 0;
            MonsterUnit monster = StillMonster();
            TargetGaugeEffect gauge = monster.gauge;
            monster.health = 80;
            gauge.Refresh();
            Frames(240);
            Add(gauge.shown);
            Add(Alpha(gauge));
            monster.health = 50;
            gauge.Refresh();
            // 4.9 s after the second hit: still up, the trail on the share. The five seconds
            // run from the end of the trail's half-second slide.
            Frames(294);
            Add(gauge.shown);
            Add(Alpha(gauge));
            Add(gauge.trailFill.GetFillAmount());
            Frames(30);
            Add(gauge.shown);
            // Past 5.5 s: hidden, faded out 0.5 s later.
            Frames(12);
            Add(gauge.shown);
            Add(Alpha(gauge) > 0.5f);
            Frames(31);
            Add(Alpha(gauge));
            return End();
        }
    }
}
