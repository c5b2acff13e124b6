using System.Collections.Generic;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace UIKitTests
{
    // Sends one UI event message the way the event camera does: the class-wide pointer
    // record names the target as pressed and under the pointer, in the given input scheme.
    public static class Ui
    {
        public static int scheme = UICamera.MouseScheme;
        // The object under the pointer when the message is sent; the target when none.
        public static GameObject over;
        // The object the pointer pressed; the target when none.
        public static GameObject pressed;

        public static void Send(GameObject target, string message, object arg)
        {
            UICamera.MouseOrTouch touch = new UICamera.MouseOrTouch();
            touch.pressed = pressed != null ? pressed : target;
            touch.current = over != null ? over : target;
            UICamera.currentTouch = touch;
            UICamera.currentScheme = scheme;
            UICamera.Notify(target, message, arg);
            UICamera.currentTouch = null;
        }
    }

    // Receives a toggle's older notification.
    public class ToggleMessageSink : MonoBehaviour
    {
        public int messages;
        public object argument;

        void OnToggleChanged(bool value)
        {
            ++messages;
            argument = value;
        }
    }

    public static class InteractionCases
    {
        // ---- Check toggle ----

        static readonly List<int> s_Log = new List<int>();

        // A record is (toggle, current toggle, value) as the digits of one number: 1 for A ..
        // 4 for D, 0 for none; value 1 on, 0 off.
        static int Index(UICheckToggle t)
        {
            return t == null ? 0 : t.name[0] - 'A' + 1;
        }

        static UICheckToggle Toggle(string name, int group, bool startsOn)
        {
            GameObject go = KitScene.Object(name, null, 0, 0);
            UIWidget check = KitScene.Widget(name + " check", go, 0, 0, 10, 10);
            UICheckToggle t = go.AddComponent<UICheckToggle>();
            t.stateWidget = check;
            t.group = group;
            t.startsOn = startsOn;
            UICallbackEntry.AddToList(t.onChange, delegate {
                s_Log.Add(Index(t) * 100 + Index(UICheckToggle.current) * 10 + (t.GetValue() ? 1 : 0));
            });
            return t;
        }

        static void AddLog()
        {
            Add(s_Log.Count);
            foreach (int entry in s_Log)
                Add(entry);
            s_Log.Clear();
        }

        static float TweenTo(UIWidget w)
        {
            UIAlphaTween tween = w.GetComponent<UIAlphaTween>();
            return tween == null ? -1f : tween.to;
        }

        public static double[] Toggles()
        {
            Begin();
            s_Log.Clear();
            UICheckToggle a = Toggle("A", 1, true);
            UICheckToggle b = Toggle("B", 1, false);
            UICheckToggle c = Toggle("C", 1, false);
            Frames.Step(0.1f);
            AddLog();
            Add(a.stateWidget.GetAlpha());
            Add(b.stateWidget.GetAlpha());
            Add(c.stateWidget.GetAlpha());
            Add(a.stateWidget.GetComponent<UIAlphaTween>() == null);

            b.SetValue(true);
            AddLog();
            Add(TweenTo(a.stateWidget));
            Add(TweenTo(b.stateWidget));
            Add(a.stateWidget.GetComponent<UIAlphaTween>().duration);
            Frames.Step(0.1f);
            Frames.Step(0.1f);
            Frames.Step(0.1f);
            Add(a.stateWidget.GetAlpha());
            Add(b.stateWidget.GetAlpha());

            // Switching the on member off: only with allow none.
            b.SetValue(false);
            AddLog();
            Add(b.GetValue());
            Ui.Send(b.gameObject, "OnUIClick", null);
            Add(b.GetValue());
            b.allowNone = true;
            b.SetValue(false);
            AddLog();
            Add(UICheckToggle.FindActiveInGroup(1) == null);

            // Before its start a toggle only stores the starting state.
            UICheckToggle d = Toggle("D", 0, false);
            d.SetValue(true);
            Add(d.GetValue());
            AddLog();
            Frames.Step(0.1f);
            AddLog();

            // A change made inside another toggle's callbacks changes state but notifies nothing.
            UICallbackEntry.AddToList(a.onChange, delegate { d.SetValue(false); });
            a.SetValue(true);
            AddLog();
            Add(d.GetValue());

            // A disabled toggle's widget, and an inactive one's, jumps instead of fading.
            UICheckToggle g = Toggle("G", 0, false);
            UICheckToggle h = Toggle("H", 0, false);
            Frames.Step(0.1f);
            g.enabled = false;
            g.SetValue(true);
            h.gameObject.SetActive(false);
            h.SetValue(true);
            Add(g.stateWidget.GetAlpha());
            Add(g.stateWidget.GetComponent<UIAlphaTween>() == null);
            Add(h.stateWidget.GetAlpha());
            Add(h.stateWidget.GetComponent<UIAlphaTween>() == null);
            s_Log.Clear();

            // Without a valid callback the older message carries the state.
            GameObject legacyObject = KitScene.Object("E", null, 0, 0);
            UICheckToggle legacy = legacyObject.AddComponent<UICheckToggle>();
            ToggleMessageSink sink = KitScene.Object("Sink", null, 0, 0).AddComponent<ToggleMessageSink>();
            legacy.eventReceiver = sink.gameObject;
            Frames.Step(0.1f);
            Add(sink.messages);
            legacy.SetValue(true);
            Add(sink.messages);
            Add(sink.argument is bool && (bool)sink.argument);

            // A throwing callback leaves no toggle current: the next change notifies.
            UICheckToggle f = Toggle("F", 0, false);
            UICallbackEntry.AddToList(f.onChange, delegate { throw new System.InvalidOperationException("toggle"); });
            Frames.Step(0.1f);
            s_Log.Clear();
            f.SetValue(true);
            Add(UICheckToggle.current == null);
            f.SetValue(false);
            Add(s_Log.Count);
            return End();
        }

        static AnimationState ClipState(Animation animation)
        {
            foreach (AnimationState state in animation)
                return state;
            return null;
        }

        static Animation StateClip(string name)
        {
            Animation animation = KitScene.Object(name, null, 0, 0).AddComponent<Animation>();
            Native.AddClipState(animation, "check", 1f, 1f);
            return animation;
        }

        static void AddClip(Animation animation)
        {
            AnimationState state = ClipState(animation);
            Add(System.Math.Round((double)state.time, 5));
            Add(System.Math.Round((double)state.speed, 5));
        }

        public static double[] ToggleAnimations()
        {
            Begin();
            s_Log.Clear();
            // The start applies at once: the clip ends where the starting state puts it.
            UICheckToggle t = Toggle("A", 0, true);
            t.stateAnimation = StateClip("A clip");
            Frames.Step(0.1f);
            AddClip(t.stateAnimation);
            UIAnimationRunner runner = t.stateAnimation.GetComponent<UIAnimationRunner>();
            Add(runner != null);

            // Off: played backward on real time, to its start; on again: forward to its end.
            t.SetValue(false);
            AddClip(t.stateAnimation);
            Frames.Step(0.4f);
            AddClip(t.stateAnimation);
            Frames.Step(0.7f);
            AddClip(t.stateAnimation);
            Add(runner.enabled);
            t.SetValue(true);
            Frames.Step(0.5f);
            AddClip(t.stateAnimation);

            // Instant: the play jumps to its end at once.
            t.instant = true;
            t.SetValue(false);
            AddClip(t.stateAnimation);
            t.instant = false;

            // A toggle that cannot be seen also jumps; an animation on an inactive object stays.
            t.enabled = false;
            t.SetValue(true);
            AddClip(t.stateAnimation);
            t.enabled = true;
            t.stateAnimation.gameObject.SetActive(false);
            t.SetValue(false);
            AddClip(t.stateAnimation);
            Add(t.stateAnimation.gameObject.activeSelf);
            t.stateAnimation.gameObject.SetActive(true);

            // Before its start a toggle plays nothing.
            UICheckToggle early = Toggle("B", 0, false);
            early.stateAnimation = StateClip("B clip");
            early.SetValue(true);
            Add(early.stateAnimation.GetComponent<UIAnimationRunner>() == null);

            // The older animation field moves into the current one at the start.
            UICheckToggle older = Toggle("C", 0, true);
            older.checkAnimation = StateClip("C clip");
            Frames.Step(0.1f);
            Add(older.stateAnimation != null && older.stateAnimation.name == "C clip");
            Add(older.checkAnimation == null);
            AddClip(older.stateAnimation);
            s_Log.Clear();
            return End();
        }

        public static double[] StateSwitches()
        {
            Begin();
            GameObject go = KitScene.Object("Switched", null, 0, 0);
            UICheckToggle t = go.AddComponent<UICheckToggle>();
            GameObject shown = KitScene.Object("Shown", null, 0, 0);
            GameObject inverse = KitScene.Object("Inverse", null, 0, 0);
            UIStateObjectSwitch first = AddSwitch(go, shown, false);
            UIStateObjectSwitch second = AddSwitch(go, inverse, true);
            Add(first.activateWhenOn.Count);
            Add(first.activateWhenOff.Count);
            Add(second.activateWhenOn.Count);
            Add(second.activateWhenOff.Count);
            Frames.Step(0.1f);
            Add(shown.activeSelf);
            Add(inverse.activeSelf);
            t.SetValue(true);
            Add(shown.activeSelf);
            Add(inverse.activeSelf);

            // Behaviours follow the same way.
            GameObject bGo = KitScene.Object("Behaviours", null, 0, 0);
            UICheckToggle bt = bGo.AddComponent<UICheckToggle>();
            bt.startsOn = true;
            UIWidget follower = KitScene.Widget("Follower", null, 0, 0, 4, 4);
            bGo.SetActive(false);
            UIStateBehaviourSwitch bs = bGo.AddComponent<UIStateBehaviourSwitch>();
            bs.target = follower;
            bs.inverse = true;
            bGo.SetActive(true);
            Frames.Step(0.1f);
            Add(bs.enableWhenOff.Count);
            Add(follower.enabled);
            bt.SetValue(false);
            Add(follower.enabled);
            return End();
        }

        // A switch added to an inactive object, so its older fields are set before Awake runs.
        static UIStateObjectSwitch AddSwitch(GameObject toggleObject, GameObject target, bool inverse)
        {
            toggleObject.SetActive(false);
            UIStateObjectSwitch s = toggleObject.AddComponent<UIStateObjectSwitch>();
            s.target = target;
            s.inverse = inverse;
            toggleObject.SetActive(true);
            return s;
        }

        // ---- Tint and push buttons ----

        static void AddColor(Color c)
        {
            Add(System.Math.Round((double)c.r, 4));
            Add(System.Math.Round((double)c.g, 4));
            Add(System.Math.Round((double)c.b, 4));
        }

        static GameObject ButtonObject(string name)
        {
            GameObject go = KitScene.Object(name, null, 0, 0);
            go.AddComponent<BoxCollider2D>();
            return go;
        }

        public static double[] TintButtons()
        {
            Begin();
            GameObject go = ButtonObject("Tint");
            UIWidget widget = go.AddComponent<UIWidget>();
            UIPushButton button = go.AddComponent<UIPushButton>();
            AddColor(button.hover);
            AddColor(button.pressed);
            AddColor(button.disabledColor);
            Add(button.duration);
            Frames.Step(0.05f);

            Ui.Send(go, "OnUIHover", true);
            Frames.Step(0.1f);
            Frames.Step(0.1f);
            Frames.Step(0.1f);
            AddColor(widget.color);

            // Release: the state from the scheme and what is under the pointer.
            GameObject other = KitScene.Object("Other", null, 0, 0);
            int[] schemes = { UICamera.MouseScheme, UICamera.MouseScheme, UICamera.TouchScheme,
                              UICamera.ControllerScheme, UICamera.MouseScheme };
            GameObject[] hovered = { go, other, go, null, go };
            GameObject[] under = { null, null, null, null, other };
            for (int i = 0; i < schemes.Length; ++i)
            {
                Ui.scheme = schemes[i];
                Ui.Send(go, "OnUIPress", true);
                Add((int)button.state);
                UICamera.hoveredObject = hovered[i];
                Ui.over = under[i];
                Ui.Send(go, "OnUIPress", false);
                Add((int)button.state);
                Ui.over = null;
                UICamera.hoveredObject = null;
            }
            Ui.scheme = UICamera.MouseScheme;

            // Switched off through its collider: disabled look, after the tween grey.
            button.SetIsEnabled(false);
            Add((int)button.state);
            Add(go.GetComponent<BoxCollider2D>().enabled);
            Frames.Step(0.1f);
            Frames.Step(0.1f);
            Frames.Step(0.1f);
            AddColor(widget.color);
            // A new default colour while disabled is only stored.
            button.SetDefaultColor(Color.red);
            Frames.Step(0.3f);
            AddColor(widget.color);
            button.SetIsEnabled(true);
            Frames.Step(0.1f);
            Frames.Step(0.2f);
            AddColor(widget.color);

            // Without any collider a push button counts as off; switching its behaviour off
            // restores the normal look and colour at once.
            GameObject bare = KitScene.Object("Bare", null, 0, 0);
            UIWidget bareWidget = bare.AddComponent<UIWidget>();
            UIPushButton bareButton = bare.AddComponent<UIPushButton>();
            Frames.Step(0.05f);
            Add((int)bareButton.state);
            bareButton.SetState(UITintButtonState.Hover, false);
            Frames.Step(0.1f);
            bareButton.enabled = false;
            Add((int)bareButton.state);
            AddColor(bareWidget.color);

            // Drags: without drag highlight only the button the dragging pointer pressed reacts.
            GameObject dragObject = ButtonObject("Drag");
            dragObject.AddComponent<UIWidget>();
            UIPushButton drag = dragObject.AddComponent<UIPushButton>();
            Frames.Step(0.05f);
            Ui.pressed = other;
            Ui.Send(dragObject, "OnUIDragOver", other);
            Add((int)drag.state);
            Ui.pressed = null;
            Ui.Send(dragObject, "OnUIDragOver", other);
            Add((int)drag.state);
            Ui.Send(dragObject, "OnUIDragOut", other);
            Add((int)drag.state);
            drag.dragHighlight = true;
            Ui.pressed = other;
            Ui.Send(dragObject, "OnUIDragOver", other);
            Add((int)drag.state);
            Ui.pressed = null;

            // A target with nothing to tint stays uninitialized; each state change looks again.
            GameObject empty = KitScene.Object("Empty", null, 0, 0);
            UITintButton tint = empty.AddComponent<UITintButton>();
            tint.SetState(UITintButtonState.Hover, false);
            Add(tint.tweenTarget == null);
            UIWidget late = empty.AddComponent<UIWidget>();
            tint.SetState(UITintButtonState.Pressed, false);
            Add(tint.tweenTarget == empty);
            Add(tint.targetWidget == late);
            return End();
        }

        static int SpriteCode(string name)
        {
            switch (name)
            {
                case "normal": return 1;
                case "hover": return 2;
                case "pressed": return 3;
                case "disabled": return 4;
                case "restyled": return 5;
            }
            return 0;
        }

        static UIPushButton SpriteButton(string name, UISpriteAtlas atlas, string hover, string pressed, string disabled)
        {
            GameObject go = ButtonObject(name);
            UIAtlasSprite sprite = go.AddComponent<UIAtlasSprite>();
            sprite.atlas = atlas;
            sprite.spriteName = "normal";
            UIPushButton button = go.AddComponent<UIPushButton>();
            button.hoverSprite = hover;
            button.pressedSprite = pressed;
            button.disabledSprite = disabled;
            return button;
        }

        public static double[] PushButtons()
        {
            Begin();
            UISpriteAtlas atlas = AtlasCases.Atlas("Atlas", AtlasCases.Record("normal", 0, 0, 8, 8),
                                                   AtlasCases.Record("hover", 8, 0, 8, 8),
                                                   AtlasCases.Record("pressed", 16, 0, 8, 8),
                                                   AtlasCases.Record("disabled", 24, 0, 8, 8),
                                                   AtlasCases.Record("restyled", 32, 0, 8, 8));
            UIPushButton full = SpriteButton("Full", atlas, "hover", "pressed", "disabled");
            UIPushButton empty = SpriteButton("Empty", atlas, "", "", "");
            UIAtlasSprite fullSprite = full.GetComponent<UIAtlasSprite>();
            UIAtlasSprite emptySprite = empty.GetComponent<UIAtlasSprite>();
            Frames.Step(0.05f);
            UITintButtonState[] states = { UITintButtonState.Hover, UITintButtonState.Pressed,
                                           UITintButtonState.Disabled, UITintButtonState.Normal };
            foreach (UITintButtonState s in states)
            {
                full.SetState(s, true);
                Add(SpriteCode(fullSprite.GetSpriteName()));
            }
            // Empty names: hover shows the normal sprite, pressed and disabled keep the shown one.
            foreach (UITintButtonState s in states)
            {
                emptySprite.SetSpriteName("restyled");
                empty.SetState(s, true);
                Add(SpriteCode(emptySprite.GetSpriteName()));
            }

            // Restyling while the normal sprite shows switches at once, even when hovered.
            full.SetState(UITintButtonState.Hover, true);
            full.hoverSprite = "";
            full.SetState(UITintButtonState.Normal, true);
            full.SetState(UITintButtonState.Hover, true);
            full.SetNormalSpriteName("restyled");
            Add(SpriteCode(fullSprite.GetSpriteName()));
            // While pressed the new name waits for the normal look.
            full.SetState(UITintButtonState.Pressed, true);
            full.SetNormalSpriteName("normal");
            Add(SpriteCode(fullSprite.GetSpriteName()));
            full.SetState(UITintButtonState.Normal, true);
            Add(SpriteCode(fullSprite.GetSpriteName()));
            Add(SpriteCode(full.GetNormalSpriteName()));

            // Clicks: callbacks see the button as current; a click inside them is dropped.
            int clicks = 0, nested = 0;
            bool currentSeen = false;
            full.SetState(UITintButtonState.Normal, true);
            UICallbackEntry.AddToList(full.onClick, delegate {
                ++clicks;
                currentSeen = UIPushButton.current == full;
                empty.SendMessage("OnUIClick");
            });
            UICallbackEntry.AddToList(empty.onClick, delegate { ++nested; });
            Ui.Send(full.gameObject, "OnUIClick", null);
            Add(clicks);
            Add(currentSeen);
            Add(nested);
            Add(UIPushButton.current == null);
            Ui.Send(empty.gameObject, "OnUIClick", null);
            Add(nested);
            // A throwing callback leaves no button current.
            UICallbackEntry.AddToList(empty.onClick, delegate { throw new System.InvalidOperationException("click"); });
            Ui.Send(empty.gameObject, "OnUIClick", null);
            Add(UIPushButton.current == null);
            Ui.Send(empty.gameObject, "OnUIClick", null);
            Add(nested);
            // A disabled button does not click.
            empty.SetIsEnabled(false);
            Ui.Send(empty.gameObject, "OnUIClick", null);
            Add(nested);

            // Collider switch: a name the atlas lacks keeps the sprite.
            GameObject sw = KitScene.Object("Switch", null, 0, 0);
            UIAtlasSprite swSprite = sw.AddComponent<UIAtlasSprite>();
            swSprite.atlas = atlas;
            swSprite.spriteName = "normal";
            UIColliderSwitch colliderSwitch = sw.AddComponent<UIColliderSwitch>();
            colliderSwitch.target = swSprite;
            colliderSwitch.SetSprite("missing");
            Add(SpriteCode(swSprite.GetSpriteName()));
            colliderSwitch.SetSprite("pressed");
            Add(SpriteCode(swSprite.GetSpriteName()));

            // Click activator.
            GameObject panel = KitScene.Object("Panel", null, 0, 0);
            UIClickActivator activator = KitScene.Object("Close", null, 0, 0).AddComponent<UIClickActivator>();
            activator.target = panel;
            activator.state = false;
            Ui.Send(activator.gameObject, "OnUIClick", null);
            Add(panel.activeSelf);
            return End();
        }

        // ---- Bars ----

        static UIFillBar Bar(string name, int steps, out UIWidget foreground)
        {
            GameObject go = KitScene.Object(name, null, 0, 0);
            foreground = KitScene.Widget(name + " fill", go, 0, 0, 200, 20);
            UIFillBar bar = go.AddComponent<UIFillBar>();
            bar.SetForeground(foreground);
            bar.steps = steps;
            return bar;
        }

        static void AddArea(Vector4 a)
        {
            Add(System.Math.Round((double)a.x, 4));
            Add(System.Math.Round((double)a.y, 4));
            Add(System.Math.Round((double)a.z, 4));
            Add(System.Math.Round((double)a.w, 4));
        }

        public static double[] FillBars()
        {
            Begin();
            UIWidget fg;
            UIFillBar bar = Bar("Stepped", 5, out fg);
            Frames.Step(0.05f);
            int changes = 0;
            UICallbackEntry.AddToList(bar.onChange, delegate { ++changes; });
            bar.SetValue(0.3f);
            Add(bar.GetValue());
            Add(changes);
            bar.SetValue(0.4f);
            Add(bar.GetValue());
            bar.SetValue(0.3f);
            fg.SetDrawArea(new Vector4(0, 0, 1, 1));
            changes = 0;
            bar.SetValue(0.32f);
            Add(bar.GetValue());
            Add(changes);
            Add(fg.GetDrawArea().z);

            // Three steps and continuous bars.
            bar.steps = 3;
            float[] three = { 0.25f, 0.75f, 0.3f };
            foreach (float v in three)
            {
                bar.SetValue(v);
                Add(bar.GetValue());
            }
            bar.steps = 0;
            bar.SetValue(1.7f);
            Add(bar.GetValue());
            bar.SetValue(-0.2f);
            Add(bar.GetValue());
            Add(fg.enabled);
            bar.SetValue(0.0011f);
            Add(fg.enabled);
            bar.SetValue(float.NaN);
            Add(System.Math.Round((double)bar.GetValue(), 4));

            // Draw areas by direction at 0.25.
            bar.SetValue(0.25f);
            UIFillDirection[] dirs = { UIFillDirection.LeftToRight, UIFillDirection.RightToLeft,
                                       UIFillDirection.BottomToTop, UIFillDirection.TopToBottom };
            foreach (UIFillDirection d in dirs)
            {
                bar.SetFillDirection(d);
                AddArea(fg.GetDrawArea());
            }

            // Filled sprites: a bar fill follows the bar's axis, a radial fill is kept.
            GameObject fillObject = KitScene.Object("Filled", null, 0, 0);
            UIAtlasSprite filled = KitScene.Object("Filled fill", fillObject, 0, 0).AddComponent<UIAtlasSprite>();
            filled.SetDrawMode(SpriteDrawMode.Filled);
            filled.SetFillDirection(SpriteFillDirection.HorizontalBar);
            UIFillBar fillBar = fillObject.AddComponent<UIFillBar>();
            fillBar.SetForeground(filled);
            fillBar.SetFillDirection(UIFillDirection.TopToBottom);
            fillBar.SetValue(0.5f);
            Add((int)filled.GetFillDirection());
            Add(filled.GetInvertFill());
            Add(filled.GetFillAmount());
            filled.SetFillDirection(SpriteFillDirection.FullSweep);
            fillBar.SetValue(0.75f);
            Add((int)filled.GetFillDirection());
            Add(filled.GetFillAmount());

            // A zero-width foreground maps every point to the shown value; so does a bar with
            // no camera for its layer.
            UIWidget thin;
            UIFillBar thinBar = Bar("Thin", 0, out thin);
            thin.width = 0;
            thinBar.SetValue(0.4f);
            Add(System.Math.Round((double)thinBar.LocalToValue(new Vector2(50, 0)), 4));
            Add(System.Math.Round((double)thinBar.ScreenToValue(new Vector2(10, 10)), 4));

            // A bar set in another bar's callbacks refreshes but notifies nothing.
            UIWidget innerFg;
            UIFillBar inner = Bar("Inner", 0, out innerFg);
            int innerChanges = 0;
            UICallbackEntry.AddToList(inner.onChange, delegate { ++innerChanges; });
            UICallbackEntry.AddToList(bar.onChange, delegate { inner.SetValue(0.5f); });
            Frames.Step(0.05f);
            innerChanges = 0;
            bar.SetValue(0.9f);
            Add(inner.GetValue());
            Add(innerFg.GetDrawArea().z);
            Add(innerChanges);
            // A throwing callback leaves no bar current.
            UICallbackEntry.AddToList(inner.onChange, delegate { throw new System.InvalidOperationException("bar"); });
            inner.SetValue(0.1f);
            Add(UIFillBar.current == null);
            innerChanges = 0;
            inner.SetValue(0.2f);
            Add(innerChanges);
            return End();
        }

        public static double[] Thumbs()
        {
            Begin();
            // A 200-unit track with borders 10 and 10 under its own parent: the thumb runs
            // from x -90 to +90.
            GameObject root = KitScene.Object("Root", null, 0, 0);
            UIAtlasSprite track = KitScene.Object("Track", root, 0, 0).AddComponent<UIAtlasSprite>();
            UISpriteAtlas atlas = AtlasCases.Atlas("ThumbAtlas", BorderedRecord());
            track.atlas = atlas;
            track.spriteName = "track";
            track.width = 200;
            track.height = 20;
            Transform thumb = KitScene.Object("Thumb", root, 0, 0).transform;
            UIFillBar bar = KitScene.Object("Bar", root, 0, 0).AddComponent<UIFillBar>();
            bar.SetBackground(track);
            bar.thumb = thumb;
            bar.SetValue(0.25f);
            Add(thumb.localPosition.x);
            bar.SetFillDirection(UIFillDirection.RightToLeft);
            Add(thumb.localPosition.x);
            // A move below the threshold is not written.
            thumb.localPosition = new Vector3(45.0005f, 0, 0);
            bar.Refresh();
            Add(thumb.localPosition.x == 45.0005f);

            // Scroll handle: bar size 0.5 at 0.5 covers the middle half.
            GameObject sGo = KitScene.Object("Scroll", null, 0, 0);
            UIWidget sFg = KitScene.Widget("Scroll fill", sGo, 0, 0, 200, 20);
            UIScrollHandle handle = sGo.AddComponent<UIScrollHandle>();
            handle.SetForeground(sFg);
            handle.SetBarSize(0.5f);
            handle.SetValue(0.5f);
            AddArea(sFg.GetDrawArea());
            handle.SetBarSize(1f);
            handle.SetValue(0.3f);
            Add(System.Math.Round((double)handle.LocalToValue(new Vector2(80, 0)), 4));
            handle.SetBarSize(0.5f);
            Add(System.Math.Round((double)handle.LocalToValue(new Vector2(0, 0)), 4));

            // Arrow keys: 0.125 continuous, a quarter with 5 steps; a horizontal bar ignores up.
            handle.SetValue(0.5f);
            handle.SendMessage("OnUIKey", (KeyCode)275);
            Add(handle.GetRawValue());
            handle.steps = 5;
            handle.SendMessage("OnUIKey", (KeyCode)276);
            Add(handle.GetRawValue());
            handle.SendMessage("OnUIKey", (KeyCode)273);
            Add(handle.GetRawValue());
            return End();
        }

        // A 2-unit slider 10 units in front of the camera: screen x 160..800 is its track.
        public static double[] SliderPointer()
        {
            Begin();
            Camera cam = KitScene.Camera("Slider camera", -1);
            GameObject go = KitScene.Object("Slider", null, 0, 0);
            go.transform.localPosition = new Vector3(0f, 0f, 10f);
            go.transform.localScale = new Vector3(0.01f, 0.01f, 1f);
            UIWidget fg = KitScene.Widget("Slider fill", go, 0, 0, 200, 20);
            UISliderBar slider = go.AddComponent<UISliderBar>();
            slider.SetForeground(fg);
            int finished = 0;
            slider.onDragFinished = delegate { ++finished; };
            Frames.Step(0.05f);
            UICamera.currentCamera = cam;
            UICamera.lastTouchPosition = new Vector2(640f, 320f);
            Ui.Send(go, "OnUIPress", true);
            Add(System.Math.Round((double)slider.GetValue(), 3));
            UICamera.lastTouchPosition = new Vector2(320f, 320f);
            Ui.Send(go, "OnUIDrag", new Vector2(-320f, 0f));
            Add(System.Math.Round((double)slider.GetValue(), 3));
            Add(finished);
            Ui.Send(go, "OnUIPress", false);
            Add(finished);
            // The controller scheme moves it by keys only.
            Ui.scheme = UICamera.ControllerScheme;
            UICamera.lastTouchPosition = new Vector2(640f, 320f);
            Ui.Send(go, "OnUIPress", true);
            Ui.scheme = UICamera.MouseScheme;
            Add(System.Math.Round((double)slider.GetValue(), 3));
            return End();
        }

        static UISpriteData BorderedRecord()
        {
            UISpriteData record = AtlasCases.Record("track", 0, 0, 40, 20);
            record.borderLeft = 10;
            record.borderRight = 10;
            return record;
        }

        // Older stored forms convert once at start.
        public static double[] StoredForms()
        {
            Begin();
            GameObject sliderObject = KitScene.Object("Slider", null, 0, 0);
            sliderObject.SetActive(false);
            LegacySlider slider = sliderObject.AddComponent<LegacySlider>();
            slider.SetLegacy(0.75f, 1, false);
            LegacyScroll scroll = sliderObject.AddComponent<LegacyScroll>();
            scroll.SetLegacy(0.25f, 1, false);
            sliderObject.SetActive(true);
            Frames.Step(0.05f);
            Add((int)slider.GetFillDirection());
            Add(slider.GetRawValue());
            Add(slider.LegacyDirection());
            Add((int)scroll.GetFillDirection());
            Add(scroll.GetRawValue());
            Add(scroll.LegacyDirection());

            UICheckToggle toggle = KitScene.Object("Legacy toggle", null, 0, 0).AddComponent<UICheckToggle>();
            UIWidget check = KitScene.Widget("Legacy check", toggle.gameObject, 0, 0, 4, 4);
            toggle.checkSprite = check;
            toggle.startsChecked = true;
            Frames.Step(0.05f);
            Add(toggle.stateWidget == check);
            Add(toggle.checkSprite == null);
            Add(toggle.GetValue());
            Add(check.GetAlpha());
            return End();
        }
    }

    // Sliders carrying an older stored form, set as a loaded file would.
    public class LegacySlider : UISliderBar
    {
        public void SetLegacy(float value, int dir, bool inv)
        {
            rawValue = value;
            direction = dir;
            mInverted = inv;
        }

        public int LegacyDirection() { return direction; }
    }

    public class LegacyScroll : UIScrollHandle
    {
        public void SetLegacy(float value, int dir, bool inv)
        {
            mScroll = value;
            mDir = dir;
            mInverted = inv;
        }

        public int LegacyDirection() { return mDir; }
    }
}
