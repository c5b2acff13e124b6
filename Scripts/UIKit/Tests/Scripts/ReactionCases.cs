using System.Collections.Generic;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace UIKitTests
{
    // Counts the "Ping" messages its object receives and keeps the last argument; a ping can
    // call a click messenger's Send again, as a handler of the messenger's own message would.
    public class PingLog : MonoBehaviour
    {
        public static readonly List<string> log = new List<string>();
        public UIClickMessenger sendAgain;
        public int pings;

        void Ping(GameObject from)
        {
            ++pings;
            log.Add(gameObject.name + "<" + (from == null ? "none" : from.name));
            if (sendAgain != null && pings < 50)
                sendAgain.Send();
        }

        void Done()
        {
            ++pings;
        }
    }

    // Marks which of the forwarded UI messages reached its object (bit k of mask for the k-th
    // message of ReactionCases.Forwarded) and keeps the last argument.
    public class ForwardLog : MonoBehaviour
    {
        public static int mask;
        public static object argument;

        void Mark(int bit, object arg)
        {
            mask |= 1 << bit;
            argument = arg;
        }

        void OnUIHover(bool v) { Mark(0, v); }
        void OnUIPress(bool v) { Mark(1, v); }
        void OnUIClick() { Mark(2, null); }
        void OnUIDoubleClick() { Mark(3, null); }
        void OnUISelect(bool v) { Mark(4, v); }
        void OnUIDrag(Vector2 v) { Mark(5, v); }
        void OnUIDrop(GameObject v) { Mark(6, v); }
        void OnUISubmit() { Mark(7, null); }
        void OnUIScroll(float v) { Mark(8, v); }
    }

    // Press and click reactions, event triggers and forwarders, driven by the event camera's
    // messages on the virtual clock.
    public static class ReactionCases
    {
        static void Settle()
        {
            for (int i = 0; i < 6; ++i)
                Frames.Step(0.1f);
        }

        static double Round(float v)
        {
            return System.Math.Round((double)v, 4);
        }

        // ---- Press reactions ----

        public static double[] PressReactions()
        {
            Begin();
            UICamera.hoveredObject = null;
            Ui.scheme = UICamera.MouseScheme;
            GameObject button = KitScene.Object("Button", null, 0, 0);
            button.transform.localPosition = new Vector3(5, 5, 0);
            button.transform.localRotation = Quaternion.Euler(0, 0, 10);
            UIPressScale scale = button.AddComponent<UIPressScale>();
            button.AddComponent<UIPressOffset>();
            UIPressRotation rotation = button.AddComponent<UIPressRotation>();
            rotation.hover = new Vector3(0, 0, 30);
            rotation.pressed = new Vector3(0, 0, 60);
            Frames.Step(0.1f);
            Transform t = button.transform;

            // hover, press, release while hovered, press again and release after leaving.
            UICamera.hoveredObject = button;
            for (int step = 0; step < 4; ++step)
            {
                if (step == 0)
                    Ui.Send(button, "OnUIHover", true);
                else if (step == 1)
                    Ui.Send(button, "OnUIPress", true);
                else if (step == 2)
                    Ui.Send(button, "OnUIPress", false);
                else
                {
                    Ui.Send(button, "OnUIPress", true);
                    Settle();
                    UICamera.hoveredObject = null;
                    Ui.Send(button, "OnUIPress", false);
                }
                Settle();
                Add(Round(t.localScale.x));
                Add(t.localPosition - new Vector3(5, 5, 0));
                Add(Round(t.localRotation.eulerAngles.z));
            }
            UIScaleTween tween = button.GetComponent<UIScaleTween>();
            Add(tween.duration);
            Add((int)tween.easing);

            // Disabled mid-tween: the start value at once and the tween off.
            Ui.Send(button, "OnUIHover", true);
            Frames.Step(0.05f);
            Add(t.localScale.x > 1f);
            scale.enabled = false;
            Add(Round(t.localScale.x));
            Add(tween.enabled);

            // Re-enabled while hovered: the hover state again.
            UICamera.hoveredObject = button;
            scale.enabled = true;
            Settle();
            Add(Round(t.localScale.x));

            // Touch: losing the selection un-hovers, gaining it does nothing; the controller's
            // gain hovers.
            Ui.scheme = UICamera.TouchScheme;
            Ui.Send(button, "OnUISelect", false);
            Settle();
            Add(Round(t.localScale.x));
            Ui.Send(button, "OnUISelect", true);
            Settle();
            Add(Round(t.localScale.x));
            Ui.scheme = UICamera.ControllerScheme;
            Ui.Send(button, "OnUISelect", true);
            Settle();
            Add(Round(t.localScale.x));
            Ui.scheme = UICamera.MouseScheme;
            UICamera.currentScheme = UICamera.MouseScheme;
            UICamera.hoveredObject = null;
            return End();
        }

        // ---- Click messenger ----

        static readonly string[] s_Handlers = {"OnUIClick", "OnUIHover", "OnUIHover", "OnUIPress", "OnUIPress",
                                               "OnUIDoubleClick"};
        static readonly object[] s_Arguments = {null, true, false, true, false, null};

        public static double[] ClickMessenger()
        {
            Begin();
            PingLog.log.Clear();
            // Each event against the six handler messages: the bit of the message that sent.
            for (int e = 0; e <= 5; ++e)
            {
                GameObject source = KitScene.Object("Source" + e, null, 0, 0);
                PingLog sink = KitScene.Object("Sink" + e, null, 0, 0).AddComponent<PingLog>();
                UIClickMessenger messenger = source.AddComponent<UIClickMessenger>();
                messenger.target = sink.gameObject;
                messenger.messageName = "Ping";
                messenger.@event = (UIClickMessengerEvent)e;
                int sent = 0;
                for (int m = 0; m < s_Handlers.Length; ++m)
                {
                    int before = sink.pings;
                    Ui.Send(source, s_Handlers[m], s_Arguments[m]);
                    if (sink.pings > before)
                        sent |= 1 << m;
                }
                Add(sent);
            }
            PingLog.log.Clear();

            // An empty name sends nothing; no target sends to, and keeps, the own object.
            GameObject own = KitScene.Object("Own", null, 0, 0);
            PingLog ownLog = own.AddComponent<PingLog>();
            UIClickMessenger quiet = own.AddComponent<UIClickMessenger>();
            quiet.Send();
            Add(ownLog.pings);
            Add(quiet.target == null);
            quiet.messageName = "Ping";
            quiet.Send();
            Add(ownLog.pings);
            Add(quiet.target == own);
            Add(string.Join(" ", PingLog.log.ToArray()) == "Own<Own");

            // Include children: the target and every descendant, the messenger's object as argument.
            PingLog.log.Clear();
            GameObject root = KitScene.Object("Root", null, 0, 0);
            root.AddComponent<PingLog>();
            KitScene.Object("Child", root, 0, 0).AddComponent<PingLog>();
            GameObject child2 = KitScene.Object("Child2", root, 0, 0);
            KitScene.Object("Grandchild", child2, 0, 0).AddComponent<PingLog>();
            UIClickMessenger wide = KitScene.Object("Wide", null, 0, 0).AddComponent<UIClickMessenger>();
            wide.target = root;
            wide.messageName = "Ping";
            wide.includeChildren = true;
            wide.Send();
            Add(string.Join(" ", PingLog.log.ToArray()) == "Root<Wide Child<Wide Grandchild<Wide");

            // A handler of the message that sends again reaches nothing more.
            GameObject echo = KitScene.Object("Echo", null, 0, 0);
            PingLog echoLog = echo.AddComponent<PingLog>();
            UIClickMessenger loop = echo.AddComponent<UIClickMessenger>();
            loop.messageName = "Ping";
            echoLog.sendAgain = loop;
            Ui.Send(echo, "OnUIClick", null);
            Add(echoLog.pings);
            Ui.Send(echo, "OnUIClick", null);
            Add(echoLog.pings);

            // A disabled messenger sends nothing.
            loop.enabled = false;
            Ui.Send(echo, "OnUIClick", null);
            Add(echoLog.pings);
            return End();
        }

        // ---- Animation trigger ----

        // The direction of the play a message started: 1 forward, -1 backward, 9 none.
        const int NoPlay = 9;

        static int Played(Animation animation, GameObject target, string message, object arg)
        {
            UIAnimationRunner runner = animation.GetComponent<UIAnimationRunner>();
            if (runner != null)
                runner.lastDirection = (UIPlayDirection)NoPlay;
            if (message != null)
                Ui.Send(target, message, arg);
            runner = animation.GetComponent<UIAnimationRunner>();
            return runner == null ? NoPlay : (int)runner.lastDirection;
        }

        static UIAnimationTrigger AnimationTrigger(string name, UITriggerCondition condition, out Animation animation)
        {
            GameObject go = KitScene.Object(name, null, 0, 0);
            animation = go.AddComponent<Animation>();
            Native.AddClipState(animation, "open", 1f, 1f);
            UIAnimationTrigger trigger = go.AddComponent<UIAnimationTrigger>();
            trigger.condition = condition;
            return trigger;
        }

        static readonly string[] s_TriggerMessages = {"OnUIHover", "OnUIHover", "OnUIPress", "OnUIPress",
                                                      "OnUIClick", "OnUIDoubleClick", "OnUISelect", "OnUISelect"};
        static readonly object[] s_TriggerArguments = {true, false, true, false, null, null, true, false};

        // A digit per message of s_TriggerMessages: 0 nothing, 1 forward, 2 backward.
        static double Digits(System.Func<int, int> play)
        {
            double code = 0;
            for (int m = 0; m < s_TriggerMessages.Length; ++m)
            {
                int d = play(m);
                code = code * 10 + (d == 1 ? 1 : d == -1 ? 2 : 0);
            }
            return code;
        }

        public static double[] AnimationTriggerConditions()
        {
            Begin();
            UICamera.currentTouchID = -1;
            List<Animation> animations = new List<Animation>();
            List<UIAnimationTrigger> triggers = new List<UIAnimationTrigger>();
            for (int c = 0; c <= 13; ++c)
            {
                Animation animation;
                triggers.Add(AnimationTrigger("Trigger" + c, (UITriggerCondition)c, out animation));
                animations.Add(animation);
            }
            Frames.Step(0.01f);
            Add(animations[0].enabled);
            for (int c = 0; c <= 13; ++c)
            {
                Animation animation = animations[c];
                GameObject go = triggers[c].gameObject;
                Add(Digits(m => Played(animation, go, s_TriggerMessages[m], s_TriggerArguments[m])));
            }

            // Only on change: a second hover-in plays nothing.
            Animation hover = animations[1];
            Add(Played(hover, hover.gameObject, "OnUIHover", true));
            Add(Played(hover, hover.gameObject, "OnUIHover", true));

            // The right mouse button starts no press or click play.
            UICamera.currentTouchID = -2;
            Add(Played(animations[6], animations[6].gameObject, "OnUIPress", false));
            Add(Played(animations[0], animations[0].gameObject, "OnUIClick", null));
            UICamera.currentTouchID = -1;
            Add(Played(animations[0], animations[0].gameObject, "OnUIClick", null));
            return End();
        }

        static int Toggled(Animation animation, UICheckToggle toggle, bool value)
        {
            UIAnimationRunner runner = animation.GetComponent<UIAnimationRunner>();
            if (runner != null)
                runner.lastDirection = (UIPlayDirection)NoPlay;
            toggle.SetValue(value);
            runner = animation.GetComponent<UIAnimationRunner>();
            return runner == null ? NoPlay : (int)runner.lastDirection;
        }

        static int SendDragged(Animation animation, GameObject target, string message, GameObject dragged)
        {
            UIAnimationRunner runner = animation.GetComponent<UIAnimationRunner>();
            if (runner != null)
                runner.lastDirection = (UIPlayDirection)NoPlay;
            UICamera.MouseOrTouch touch = new UICamera.MouseOrTouch();
            touch.pressed = target;
            touch.current = target;
            touch.dragged = dragged;
            UICamera.currentTouch = touch;
            UICamera.Notify(target, message, dragged);
            UICamera.currentTouch = null;
            runner = animation.GetComponent<UIAnimationRunner>();
            return runner == null ? NoPlay : (int)runner.lastDirection;
        }

        public static double[] AnimationTriggerEvents()
        {
            Begin();
            UICamera.currentTouchID = -1;
            UICamera.hoveredObject = null;

            // Toggle conditions play with the toggle's value.
            for (int c = 7; c <= 9; ++c)
            {
                GameObject go = KitScene.Object("Toggle" + c, null, 0, 0);
                UICheckToggle toggle = go.AddComponent<UICheckToggle>();
                Animation animation = go.AddComponent<Animation>();
                Native.AddClipState(animation, "open", 1f, 1f);
                go.AddComponent<UIAnimationTrigger>().condition = (UITriggerCondition)c;
                Frames.Step(0.01f);
                Add(Toggled(animation, toggle, true));
                Add(Toggled(animation, toggle, false));
            }

            // Drag over by the dragged object itself, by another, with drag highlight; drag
            // out; a drop of another object.
            Animation pressAnimation;
            UIAnimationTrigger press = AnimationTrigger("Press", UITriggerCondition.TriggerOnPress, out pressAnimation);
            GameObject other = KitScene.Object("Other", null, 0, 0);
            Frames.Step(0.01f);
            GameObject p = press.gameObject;
            Add(SendDragged(pressAnimation, p, "OnUIDragOver", other));
            Add(SendDragged(pressAnimation, p, "OnUIDragOver", p));
            Add(SendDragged(pressAnimation, p, "OnUIDragOut", p));
            Add(SendDragged(pressAnimation, p, "OnUIDragOver", p));
            Add(SendDragged(pressAnimation, p, "OnUIDrop", other));

            GameObject highlighted = KitScene.Object("Highlighted", null, 0, 0);
            highlighted.SetActive(false);
            highlighted.AddComponent<UIPushButton>().dragHighlight = true;
            Animation highlightAnimation = highlighted.AddComponent<Animation>();
            Native.AddClipState(highlightAnimation, "open", 1f, 1f);
            highlighted.AddComponent<UIAnimationTrigger>().condition = UITriggerCondition.TriggerOnPress;
            highlighted.SetActive(true);
            Frames.Step(0.01f);
            Add(SendDragged(highlightAnimation, highlighted, "OnUIDragOver", other));
            UICamera.hoveredObject = highlighted;
            Add(SendDragged(highlightAnimation, highlighted, "OnUIDragOut", other));
            UICamera.hoveredObject = null;

            // The enable condition with the animation on an inactive child: 0 skips, 1
            // activates and plays.
            for (int rule = 0; rule <= 1; ++rule)
            {
                GameObject owner = KitScene.Object("Owner" + rule, null, 0, 0);
                GameObject child = KitScene.Object("Clip" + rule, owner, 0, 0);
                Animation animation = child.AddComponent<Animation>();
                Native.AddClipState(animation, "open", 1f, 1f);
                child.SetActive(false);
                UIAnimationTrigger trigger = owner.AddComponent<UIAnimationTrigger>();
                trigger.animation = animation;
                trigger.enableCondition = rule;
                Frames.Step(0.01f);
                Ui.Send(owner, "OnUIClick", null);
                Add(child.activeSelf);
                Add(animation.GetComponent<UIAnimationRunner>() != null);
            }

            // Clear selection: the selected trigger object is unselected by its play.
            KitScene.Camera("EventCamera", -1).gameObject.AddComponent<UICamera>();
            Animation clearAnimation;
            UIAnimationTrigger clear = AnimationTrigger("Clear", UITriggerCondition.TriggerOnClick, out clearAnimation);
            clear.clearSelection = true;
            Frames.Step(0.01f);
            UICamera.Select(clear.gameObject);
            Frames.Step(0.01f);
            Add(UICamera.GetSelectedObject() == clear.gameObject);
            // The event camera's frame leaves a mouse button's pointer id behind: the left one.
            UICamera.currentTouchID = -1;
            Ui.Send(clear.gameObject, "OnUIClick", null);
            Frames.Step(0.01f);
            Add(UICamera.GetSelectedObject() == null);

            // An animator is preferred and disabled at start; the animation is left alone.
            GameObject both = KitScene.Object("Both", null, 0, 0);
            Animator animator = both.AddComponent<Animator>();
            Animation bothAnimation = both.AddComponent<Animation>();
            UIAnimationTrigger bothTrigger = both.AddComponent<UIAnimationTrigger>();
            Frames.Step(0.01f);
            Add(bothTrigger.animator == animator);
            Add(animator.enabled);
            Add(bothAnimation.enabled);
            return End();
        }

        public static double[] AnimationTriggerFinish()
        {
            Begin();
            UICamera.currentTouchID = -1;
            // An older stored trigger with only a by-name receiver.
            Animation legacyAnimation;
            UIAnimationTrigger legacy = AnimationTrigger("Legacy", UITriggerCondition.TriggerOnClick, out legacyAnimation);
            PingLog receiver = KitScene.Object("Receiver", null, 0, 0).AddComponent<PingLog>();
            legacy.legacyReceiver = receiver.gameObject;
            legacy.legacyMessageName = "Done";
            Frames.Step(0.01f);
            Ui.Send(legacy.gameObject, "OnUIClick", null);
            Add(receiver.pings);
            Settle();
            Settle();
            Add(receiver.pings);
            Settle();
            Add(receiver.pings);
            Add(legacy.legacyReceiver == null);

            // With a valid finished entry Awake drops the older receiver.
            GameObject stored = KitScene.Object("Stored", null, 0, 0);
            stored.SetActive(false);
            UIAnimationTrigger both = stored.AddComponent<UIAnimationTrigger>();
            both.legacyReceiver = receiver.gameObject;
            both.legacyMessageName = "Done";
            UICallbackEntry.AddToList(both.finishedCallbacks, delegate { });
            stored.SetActive(true);
            Add(both.legacyReceiver == null);
            Add(both.legacyMessageName == null);

            // Finished callbacks run once a play, with the trigger current; a throwing one
            // leaves no trigger current and the next finish works.
            Animation runAnimation;
            UIAnimationTrigger run = AnimationTrigger("Run", UITriggerCondition.TriggerOnClick, out runAnimation);
            int finishes = 0;
            bool wasCurrent = false;
            UICallbackEntry.AddToList(run.finishedCallbacks, delegate {
                ++finishes;
                wasCurrent = UIAnimationTrigger.current == run;
                throw new System.InvalidOperationException("trigger finish");
            });
            Frames.Step(0.01f);
            Ui.Send(run.gameObject, "OnUIClick", null);
            Settle();
            Settle();
            Add(finishes);
            Add(wasCurrent);
            Add(UIAnimationTrigger.current == null);
            Ui.Send(run.gameObject, "OnUIClick", null);
            Settle();
            Settle();
            Add(finishes);
            return End();
        }

        // ---- Tween trigger ----

        static UIPositionTween Tween(GameObject go, int group, float duration)
        {
            UIPositionTween tween = go.AddComponent<UIPositionTween>();
            tween.group = group;
            tween.duration = duration;
            tween.to = new Vector3(10, 0, 0);
            tween.enabled = false;
            return tween;
        }

        public static double[] TweenTrigger()
        {
            Begin();
            UICamera.currentTouchID = -1;
            // A group of three tweens and one of another group.
            GameObject target = KitScene.Object("Tweened", null, 0, 0);
            UIPositionTween a = Tween(target, 1, 0.2f);
            UIPositionTween b = Tween(target, 1, 0.3f);
            UIPositionTween c = Tween(target, 1, 0.4f);
            UIPositionTween other = Tween(target, 2, 0.2f);
            UITweenTrigger trigger = KitScene.Object("Trigger", null, 0, 0).AddComponent<UITweenTrigger>();
            trigger.tweenTarget = target;
            trigger.tweenGroup = 1;
            int finishes = 0;
            bool wasCurrent = false;
            UICallbackEntry.AddToList(trigger.finishedCallbacks, delegate {
                ++finishes;
                wasCurrent = UITweenTrigger.current == trigger;
            });
            Frames.Step(0.01f);
            UICamera.currentTouchID = -2;
            Ui.Send(trigger.gameObject, "OnUIClick", null);
            UICamera.currentTouchID = -1;
            Add(a.enabled && b.enabled && c.enabled);
            Add(other.enabled);
            Add(trigger.GetRunningCount());
            // A tween's first frame steps it twice (its start and its update).
            Frames.Step(0.01f);
            Frames.Step(0.2f);
            Add(finishes);
            Frames.Step(0.1f);
            Add(finishes);
            Frames.Step(0.1f);
            Add(finishes);
            Add(wasCurrent);
            Frames.Step(0.1f);
            Add(finishes);
            Add(UITweenTrigger.current == null);

            // Play direction -1 runs a click backward; 0 reverses each tween.
            trigger.playDirection = -1;
            Ui.Send(trigger.gameObject, "OnUIClick", null);
            Add(a.GetDirection());
            Add(c.GetDirection());
            Settle();
            trigger.playDirection = 0;
            a.SetProgress(0f);
            b.SetProgress(1f);
            b.RunInDirection(true);
            b.enabled = false;
            Ui.Send(trigger.gameObject, "OnUIClick", null);
            Add(a.GetDirection());
            Add(b.GetDirection());
            Settle();

            // Reset on play rewinds a finished tween before it plays.
            trigger.playDirection = 1;
            Ui.Send(trigger.gameObject, "OnUIClick", null);
            Settle();
            Add(c.GetProgress());
            Ui.Send(trigger.gameObject, "OnUIClick", null);
            Add(c.GetProgress());
            trigger.resetOnPlay = true;
            Ui.Send(trigger.gameObject, "OnUIClick", null);
            Add(c.GetProgress() < 0.5f);
            Settle();

            // A throwing finished callback leaves no trigger current; the next finish works.
            UICallbackEntry.AddToList(trigger.finishedCallbacks, delegate {
                throw new System.InvalidOperationException("tween finish");
            });
            finishes = 0;
            Ui.Send(trigger.gameObject, "OnUIClick", null);
            Settle();
            Add(UITweenTrigger.current == null);
            Ui.Send(trigger.gameObject, "OnUIClick", null);
            Settle();
            Add(finishes);

            // Disable direction 1: the target goes off after the forward finish, not after a
            // backward one.
            GameObject panel = KitScene.Object("Panel", null, 0, 0);
            Tween(panel, 0, 0.1f);
            UITweenTrigger closer = KitScene.Object("Closer", null, 0, 0).AddComponent<UITweenTrigger>();
            closer.tweenTarget = panel;
            closer.disableDirection = 1;
            Frames.Step(0.01f);
            closer.Play(true);
            Settle();
            Add(panel.activeSelf);
            panel.SetActive(true);
            closer.Play(false);
            Settle();
            Add(panel.activeSelf);

            // An inactive target plays only with enable condition 1.
            panel.SetActive(false);
            closer.Play(true);
            Add(panel.activeSelf);
            closer.enableCondition = 1;
            closer.Play(true);
            Add(panel.activeSelf);
            Add(closer.GetRunningCount());
            return End();
        }

        // ---- Sound trigger ----

        static readonly List<string> s_Sounds = new List<string>();

        static void RecordSound(AudioClip clip, float volume, float pitch)
        {
            s_Sounds.Add((clip == null ? "none" : "clip") + " " + Round(volume) + " " + Round(pitch));
        }

        static int TakeSounds()
        {
            int count = s_Sounds.Count;
            s_Sounds.Clear();
            return count;
        }

        static UISoundTrigger Sound(string name, UISoundTriggerEvent e, AudioClip clip)
        {
            UISoundTrigger trigger = KitScene.Object(name, null, 0, 0).AddComponent<UISoundTrigger>();
            trigger.clip = clip;
            trigger.@event = e;
            return trigger;
        }

        public static double[] SoundTrigger()
        {
            Begin();
            s_Sounds.Clear();
            UITools.SetUiVolume(1f);
            UITools.soundSink = RecordSound;
            AudioClip clip = Native.NewAudioClip();
            try
            {
                UISoundTrigger hoverIn = Sound("HoverIn", UISoundTriggerEvent.SoundOnHoverIn, clip);
                Ui.Send(hoverIn.gameObject, "OnUIHover", true);
                Ui.Send(hoverIn.gameObject, "OnUIHover", true);
                Add(TakeSounds());
                UISoundTrigger hoverOut = Sound("HoverOut", UISoundTriggerEvent.SoundOnHoverOut, clip);
                Ui.Send(hoverOut.gameObject, "OnUIHover", false);
                Ui.Send(hoverOut.gameObject, "OnUIHover", false);
                Add(TakeSounds());
                UISoundTrigger press = Sound("Press", UISoundTriggerEvent.SoundOnPress, clip);
                Ui.Send(press.gameObject, "OnUIPress", true);
                Ui.Send(press.gameObject, "OnUIPress", true);
                Ui.Send(press.gameObject, "OnUIPress", false);
                Add(TakeSounds());
                UISoundTrigger click = Sound("Click", UISoundTriggerEvent.SoundOnClick, clip);
                click.volume = 0.5f;
                click.pitch = 1.25f;
                Ui.Send(click.gameObject, "OnUIClick", null);
                Add(s_Sounds.Count == 1 && s_Sounds[0] == "clip 0.5 1.25");
                TakeSounds();

                // A disabled push button silences all but the enable and disable sounds.
                for (int e = 0; e <= 7; ++e)
                {
                    GameObject go = KitScene.Object("Disabled" + e, null, 0, 0);
                    go.SetActive(false);
                    go.AddComponent<UIPushButton>();
                    UISoundTrigger muted = go.AddComponent<UISoundTrigger>();
                    muted.clip = clip;
                    muted.@event = (UISoundTriggerEvent)e;
                    go.SetActive(true);
                    Ui.Send(go, "OnUIHover", true);
                    Ui.Send(go, "OnUIHover", false);
                    Ui.Send(go, "OnUIPress", true);
                    Ui.Send(go, "OnUIPress", false);
                    Ui.Send(go, "OnUIClick", null);
                    go.SetActive(false);
                    Add(TakeSounds());
                }

                // Quiet after the interface volume: skipped.
                click.volume = 0.02f;
                UITools.SetUiVolume(0.5f);
                Ui.Send(click.gameObject, "OnUIClick", null);
                Add(TakeSounds());
                UITools.SetUiVolume(1f);

                // A custom sound plays only through Play.
                UISoundTrigger custom = Sound("Custom", UISoundTriggerEvent.SoundCustom, clip);
                Ui.Send(custom.gameObject, "OnUIClick", null);
                Ui.Send(custom.gameObject, "OnUIHover", true);
                Add(TakeSounds());
                custom.Play();
                Add(TakeSounds());
            }
            finally
            {
                UITools.soundSink = null;
            }
            return End();
        }

        // ---- Forwarders and the drop surface ----

        static readonly string[] s_Forwarded = {"OnUIHover", "OnUIPress", "OnUIClick", "OnUIDoubleClick", "OnUISelect",
                                                "OnUIDrag", "OnUIDrop", "OnUISubmit", "OnUIScroll"};

        static void SetFlag(UIMessageForwarder f, int flag)
        {
            f.forwardHover = flag == 0;
            f.forwardPress = flag == 1;
            f.forwardClick = flag == 2;
            f.forwardDoubleClick = flag == 3;
            f.forwardSelect = flag == 4;
            f.forwardDrag = flag == 5;
            f.forwardDrop = flag == 6;
            f.forwardSubmit = flag == 7;
            f.forwardScroll = flag == 8;
        }

        public static double[] Forwarders()
        {
            Begin();
            GameObject dropped = KitScene.Object("Dropped", null, 0, 0);
            object[] arguments = {true, true, null, null, true, new Vector2(3, 4), dropped, null, 0.5f};
            GameObject source = KitScene.Object("Source", null, 0, 0);
            GameObject target = KitScene.Object("Target", null, 0, 0);
            target.AddComponent<ForwardLog>();
            UIMessageForwarder forwarder = source.AddComponent<UIMessageForwarder>();
            forwarder.target = target;
            // Each flag (and none, -1) against all nine messages: which reached the target,
            // and whether the argument came with it.
            for (int flag = -1; flag <= 8; ++flag)
            {
                SetFlag(forwarder, flag);
                ForwardLog.mask = 0;
                ForwardLog.argument = "unset";
                for (int m = 0; m < s_Forwarded.Length; ++m)
                    Ui.Send(source, s_Forwarded[m], arguments[m]);
                Add(ForwardLog.mask);
                if (flag >= 0)
                    Add(Equals(ForwardLog.argument, arguments[flag]));
            }
            Add(UIKitTexts.SubmitMessage == "OnUISubmit");

            // Forwarding to its own object returns instead of calling itself again.
            source.AddComponent<ForwardLog>();
            forwarder.target = source;
            SetFlag(forwarder, 2);
            ForwardLog.mask = 0;
            Ui.Send(source, "OnUIClick", null);
            Add(ForwardLog.mask);

            // The drag forwarder finds the mover above it; the drop surface names its own
            // transform when none is set.
            GameObject cameraObject = KitScene.Object("Mover", null, 0, 0);
            UIDragCameraMover mover = cameraObject.AddComponent<UIDragCameraMover>();
            GameObject handle = KitScene.Object("Handle", cameraObject, 0, 0);
            UIDragForwarder drag = handle.AddComponent<UIDragForwarder>();
            UIDragHandleBase surface = handle.AddComponent<UIDragHandleBase>();
            Frames.Step(0.01f);
            Add(drag.target == mover);
            Add(surface.target == handle.transform);
            return End();
        }

        // ---- End to end ----

        // A 2D-mode event camera over a button holding world x in [-1, 0): a touch pressed at
        // screen x 300 scales it and plays a glow's tween; the release puts both back.
        public static double[] TouchedButton()
        {
            Begin();
            Camera cam = KitScene.Camera("EventCamera", -1);
            cam.transform.position = new Vector3(0f, 0f, -10f);
            UICamera events = cam.gameObject.AddComponent<UICamera>();
            events.eventType = 2;
            GameObject button = KitScene.Object("Button", null, 0, 0);
            Native.SetOverlapArea(button.AddComponent<BoxCollider2D>(), 0, -1f, -1f, 0f, 1f);
            button.AddComponent<UIPressScale>();
            GameObject glow = KitScene.Object("Glow", null, 0, 0);
            UIPositionTween glowTween = Tween(glow, 0, 0.2f);
            UITweenTrigger trigger = button.AddComponent<UITweenTrigger>();
            trigger.tweenTarget = glow;
            trigger.condition = UITriggerCondition.TriggerOnPress;
            Frames.Step(0.01f);
            Frames.Step(0.01f);

            Native.PushTouch(4, 0, 300f, 320f, 1);
            Frames.Step(0.01f);
            for (int i = 0; i < 3; ++i)
            {
                Native.PushTouch(4, 2, 300f, 320f, 1);
                Frames.Step(0.1f);
            }
            Add(Round(button.transform.localScale.x));
            Add(glowTween.GetDirection());
            Add(Round(glow.transform.localPosition.x));
            Native.PushTouch(4, 3, 300f, 320f, 1);
            Frames.Step(0.01f);
            for (int i = 0; i < 3; ++i)
                Frames.Step(0.1f);
            Add(Round(button.transform.localScale.x));
            Add(glowTween.GetDirection());
            Add(Round(glow.transform.localPosition.x));
            return End();
        }
    }
}
