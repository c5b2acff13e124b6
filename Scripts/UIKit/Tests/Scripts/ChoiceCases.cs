using System.Collections.Generic;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace UIKitTests
{
    // The typewriter effect, the drop-down list's value, the language picker, saved choices
    // and the volume control, in the order of the driver's tables.
    public static class ChoiceCases
    {
        static UIBitmapFont s_Font;
        static int s_Finished;
        static List<string> s_Log = new List<string>();

        static void CountFinished() { ++s_Finished; }

        static UITextLabel Label(string text)
        {
            if (s_Font == null)
                s_Font = LabelCases.MakeFont("Typewriter font", 8);
            UITextLabel label = new GameObject("Typed").AddComponent<UITextLabel>();
            label.width = 400;
            label.height = 40;
            label.fitMode = TextFitMode.FitClip;
            label.fontSize = 8;
            label.SetFont(s_Font);
            label.SetText(text);
            return label;
        }

        static TypewriterEffect s_Last;

        // One effect at a time: the one before stops, so its callbacks do not count.
        static TypewriterEffect Writer(string text, float periodDelay = 0f, float fadeIn = 0f, bool keepSize = false)
        {
            if (s_Last != null)
                s_Last.enabled = false;
            UITextLabel label = Label(text);
            TypewriterEffect writer = label.gameObject.AddComponent<TypewriterEffect>();
            writer.periodDelay = periodDelay;
            writer.fadeInTime = fadeIn;
            writer.keepFullSize = keepSize;
            s_Finished = 0;
            UICallbackEntry.AddToList(writer.onFinished, CountFinished);
            s_Last = writer;
            return writer;
        }

        static string Shown(TypewriterEffect writer) { return writer.GetComponent<UITextLabel>().GetText(); }

        // The texts shown after frames at the given steps (the first step runs at once).
        static string[] Steps(TypewriterEffect writer, params float[] steps)
        {
            string[] shown = new string[steps.Length];
            for (int i = 0; i < steps.Length; ++i)
            {
                Frames.Step(steps[i]);
                shown[i] = Shown(writer);
            }
            return shown;
        }

        public static double[] TypewriterTiming()
        {
            Begin();
            TypewriterEffect w = Writer("Hi. Yo", 0.5f);
            string[] s = Steps(w, 0f, 0.051f, 0.05f, 0.548f, 0.002f, 0.05f);
            Add(s[0] == "H");
            Add(s[1] == "Hi");
            Add(s[2] == "Hi.");
            Add(s[3] == "Hi.");
            Add(s[4] == "Hi. ");
            Add(s[5] == "Hi. Y" && s_Finished == 0);
            Frames.Step(0.05f);
            Add(Shown(w) == "Hi. Yo" && s_Finished == 1 && !w.IsActive());

            // A period between digits adds nothing: the whole text is out after 4 steps.
            TypewriterEffect digits = Writer("3.14", 0.5f);
            Steps(digits, 0f, 0.051f, 0.05f, 0.05f);
            Add(Shown(digits) == "3.14");

            // Only the third of three periods pauses.
            TypewriterEffect dots = Writer("No... x", 0.5f);
            string[] d = Steps(dots, 0f, 0.051f, 0.05f, 0.05f, 0.05f, 0.05f, 0.05f);
            Add(d[4] == "No..." && d[5] == "No..." && d[6] == "No...");
            Frames.Step(0.45f);
            Add(Shown(dots) == "No... ");

            // A final "!" pauses before the callbacks.
            TypewriterEffect bang = Writer("A!", 0.5f);
            Steps(bang, 0f, 0.051f, 0.05f);
            Add(Shown(bang) == "A!" && s_Finished == 0);
            Frames.Step(0.5f);
            Add(s_Finished);

            // Zero characters a second is one a second; a 0.21 s frame reveals four at 20.
            TypewriterEffect slow = Writer("abc");
            slow.charsPerSecond = 0;
            Steps(slow, 0f, 0.5f);
            Add(Shown(slow) == "a");
            Frames.Step(0.51f);
            Add(Shown(slow) == "ab");
            TypewriterEffect burst = Writer("abcdefgh");
            Steps(burst, 0f, 0.21f);
            Add(Shown(burst) == "abcde");
            return End();
        }

        public static double[] TypewriterMarkupAndFinish()
        {
            Begin();
            TypewriterEffect tag = Writer("[ff0000]A[-]B");
            string[] s = Steps(tag, 0f, 0.051f, 0.05f);
            Add(s[0] == "[ff0000]A");
            Add(s[1] == "[ff0000]A[-]B");

            // A tag at the very end is skipped and the offset stays inside the text.
            TypewriterEffect trailing = Writer("A[-]");
            Steps(trailing, 0f, 0.051f, 0.05f);
            Add(Shown(trailing) == "A[-]" && s_Finished == 1);

            TypewriterEffect fade = Writer("ab", 0f, 0.2f);
            Frames.Step(0f);
            Frames.Step(0.03f);
            // Both pieces are fading; the first one at alpha 0.03 / 0.2 = 0.15 -> "26".
            Add(Shown(fade) == "[26]a");
            Frames.Step(0.07f);
            Add(Shown(fade).StartsWith("[80]a"));

            TypewriterEffect keep = Writer("abcd", 0f, 0f, true);
            UITextLabel full = Label("abcd");
            Vector2 fullSize = full.GetPrintedSize();
            Frames.Step(0f);
            UITextLabel kept = keep.GetComponent<UITextLabel>();
            Add(kept.GetText() == "a" + TypewriterEffect.HidingMarker + "bcd");
            Add(kept.GetPrintedSize() == fullSize);

            TypewriterEffect pending = Writer("xyz");
            pending.Finish();
            Add(s_Finished == 1 && Shown(pending) == "xyz" && !pending.IsActive());

            // Without a label the effect stays inactive.
            TypewriterEffect bare = new GameObject("No label").AddComponent<TypewriterEffect>();
            Frames.Step(0.02f);
            Add(!bare.IsActive());
            return End();
        }

        static UIDropDownList List(params string[] items)
        {
            UIDropDownList list = new GameObject("List").AddComponent<UIDropDownList>();
            for (int i = 0; i < items.Length; ++i)
                list.AddItem(items[i]);
            return list;
        }

        static void LogChange() { s_Log.Add("change " + UIDropDownList.current.value); }

        public class LegacyReceiver : MonoBehaviour
        {
            void OnSelectionChange(string value) { s_Log.Add("message " + value); }
        }

        public static double[] DropDownValue()
        {
            Begin();
            UIDropDownList list = List("a", "b", "a");
            list.itemData[0] = "first";
            list.itemData[2] = "third";
            list.value = "a";
            Add(list.GetValueData() as string == "first");
            list.value = "zzz";
            Add(list.GetValueData() == null);

            s_Log.Clear();
            UIDropDownList order = List("x");
            order.SetValueCallback(v => s_Log.Add("value " + v));
            UICallbackEntry.AddToList(order.onChange, LogChange);
            order.eventReceiver = new GameObject("Receiver");
            order.eventReceiver.AddComponent<LegacyReceiver>();
            order.SetValue("x");
            Add(string.Join(",", s_Log) == "value x,change x");
            order.onChange.Clear();
            s_Log.Clear();
            order.SetValue("y");
            Add(string.Join(",", s_Log) == "value y,message y");

            // No second notification while the list is current.
            s_Log.Clear();
            UIDropDownList nested = List("p");
            nested.SetValueCallback(v => { s_Log.Add(v); nested.SetValue("q"); });
            nested.SetValue("p");
            Add(s_Log.Count == 1 && nested.value == "q" && UIDropDownList.current == null);

            // Start turns an empty value into the first item with one notification.
            s_Log.Clear();
            UIDropDownList started = List("one", "two");
            UICallbackEntry.AddToList(started.onChange, LogChange);
            Native.SetPlaying(1);
            Frames.Step(0.02f);
            Native.SetPlaying(-1);
            Add(started.value == "one");
            // The lists made above start in the same frame; only this one's entries count.
            Add(s_Log.FindAll(e => e == "change one").Count);

            // Nothing to show: the list does not open.
            UIDropDownList empty = new GameObject("Empty").AddComponent<UIDropDownList>();
            empty.ShowList();
            Add(!empty.IsOpen());

            UIBitmapFont font = LabelCases.MakeFont("List font", 20);
            UIDropDownList scaled = List("a");
            scaled.SetFont(font);
            Add(scaled.GetActiveFontSize() == 20 && Mathf.Approximately(scaled.GetActiveFontScale(), 0.8f));
            font.fontData.size = 0;
            Add(scaled.GetActiveFontScale() == 1f);

            // Older size field: scale 1.5 over a default size of 20 gives 30, without a font 16.
            GameObject legacy = new GameObject("Legacy");
            legacy.SetActive(false);
            UIDropDownList withFont = legacy.AddComponent<UIDropDownList>();
            withFont.SetFont(LabelCases.MakeFont("Legacy font", 20));
            withFont.legacyTextScale = 1.5f;
            UIDropDownList withoutFont = legacy.AddComponent<UIDropDownList>();
            withoutFont.fontSize = 40;
            withoutFont.legacyTextScale = 1.5f;
            legacy.SetActive(true);
            Add(withFont.fontSize == 30 && withFont.legacyTextScale == 0f);
            Add(withoutFont.fontSize == 16 && withoutFont.legacyTextScale == 0f);
            return End();
        }

        // An open list under a panel: a 20-px font at size 16, borderless sprites, no animation.
        static UIDropDownList OpenList(bool withHighlight, bool withFocus)
        {
            UIPanel panel = KitScene.Panel("List panel", null, 0, 0);
            UIWidget button = KitScene.Widget("Button", panel.gameObject, 0, 0, 100, 20);
            if (withFocus)
                button.gameObject.AddComponent<UIKeyFocus>();
            UIDropDownList list = button.gameObject.AddComponent<UIDropDownList>();
            list.atlas = AtlasCases.Atlas("List atlas", AtlasCases.Record("bg", 0, 0, 8, 8),
                                          AtlasCases.Record("hl", 8, 0, 8, 8));
            list.atlas.spriteMaterial = Native.NewMaterial();
            list.SetFont(LabelCases.MakeFont("List font 20", 20));
            list.backgroundSprite = "bg";
            list.highlightSprite = withHighlight ? "hl" : "missing";
            list.animated = false;
            list.AddItem("a");
            list.AddItem("b");
            list.AddItem("c");
            list.value = "zzz";
            return list;
        }

        static void Key(UIDropDownList list, int code)
        {
            list.SendMessage("OnUIKey", (KeyCode)code, SendMessageOptions.DontRequireReceiver);
        }

        public static double[] DropDownOpenList()
        {
            Begin();
            // The labels' colliders are 2D boxes of an event camera in its 2D mode.
            Camera cam = KitScene.Camera("List camera", -1);
            cam.gameObject.AddComponent<UICamera>().eventType = 2;
            UIDropDownList list = OpenList(true, false);
            s_Log.Clear();
            UICallbackEntry.AddToList(list.onChange, LogChange);
            list.ShowList();
            Add(list.IsOpen() && list.labels.Count == 3);
            Add(list.value == null && s_Log.Count == 0);
            Add(list.highlightedLabel == list.labels[0]);
            Add(list.backgroundWidget.transform.localScale.y);
            UITextLabel second = list.labels[1];
            Add(second.transform.localPosition == new Vector3(4f, -4f - 20f, -1f));
            Add(Mathf.Approximately(second.transform.localScale.x, 0.8f) && Mathf.Approximately(list.GetActiveFontScale(), 0.8f));
            Collider box = second.GetComponent<Collider>();
            Collider2D box2 = second.GetComponent<Collider2D>();
            BoxCollider b3 = box as BoxCollider;
            BoxCollider2D b2 = box2 as BoxCollider2D;
            float cx = b3 != null ? b3.size.x : b2 != null ? b2.size.x : -1f;
            bool shaped = b3 != null ? (b3.center.y == -10f && b3.size.y == 25f && b3.center.x == cx * 0.5f)
                                     : b2 != null && b2.center.y == -10f && b2.size.y == 25f && b2.center.x == cx * 0.5f;
            Add(shaped);

            Key(list, 274);
            Add(list.highlightedLabel == list.labels[1] && list.value == "b" && s_Log.Count == 1);
            Key(list, 273);
            Key(list, 273);
            Add(list.highlightedLabel == list.labels[0] && list.value == "a");
            Key(list, 27);
            Add(!list.IsOpen());

            // With an enabled key focus the list leaves the keys alone (the focus is
            // suspended while open, so it is switched back on here).
            UIDropDownList focused = OpenList(true, true);
            focused.ShowList();
            Add(!focused.GetComponent<UIKeyFocus>().enabled);
            focused.GetComponent<UIKeyFocus>().enabled = true;
            Key(focused, 274);
            Add(focused.highlightedLabel == focused.labels[0] && focused.IsOpen());

            UIDropDownList bare = OpenList(false, false);
            bare.ShowList();
            Add(bare.IsOpen() && bare.labels.Count == 0 && bare.openList.transform.childCount == 2);
            bare.CloseList();
            Add(!bare.IsOpen());

            // Animated close: colliders off at once, gone after 0.15 s.
            UIDropDownList fading = OpenList(true, false);
            fading.animated = true;
            fading.ShowList();
            GameObject open = fading.openList;
            Frames.Step(0.2f);
            fading.CloseList();
            Collider2D[] c2 = open.GetComponentsInChildren<Collider2D>();
            Collider[] c3 = open.GetComponentsInChildren<Collider>();
            bool allOff = c2.Length + c3.Length == 3;
            for (int i = 0; i < c2.Length; ++i)
                allOff &= !c2[i].enabled;
            for (int i = 0; i < c3.Length; ++i)
                allOff &= !c3[i].enabled;
            Add(allOff);
            Frames.Step(0.1f);
            Add(open != null);
            Frames.Step(0.1f);
            Add(open == null);
            return End();
        }

        static readonly List<string> s_Sounds = new List<string>();

        static void RecordSound(AudioClip clip, float volume, float pitch)
        {
            s_Sounds.Add(string.Format(System.Globalization.CultureInfo.InvariantCulture, "{0} {1} {2}",
                                      clip == null ? "none" : "clip", volume, pitch));
        }

        // Automatic placement, the highlight following its moving label, the language change
        // and the click sound. The open list's labels: three, 20 apart from y -4 over a 20-high
        // object centred on its panel's origin (bounds y -10..10), so the list is 64 high.
        public static double[] DropDownPlacementFollowingLanguageAndSound()
        {
            Begin();
            Camera cam = KitScene.Camera("List camera", -1);
            cam.gameObject.AddComponent<UICamera>().eventType = 2;
            // Automatic placement in the view's upper half opens below, its top on the
            // object's bottom edge; in the lower half it opens upwards, its bottom on the
            // object's top edge (the open list's origin is its top). Placed below by choice it
            // opens below wherever it is.
            float[] heights = { 0.5f, -0.5f };
            foreach (float h in heights)
            {
                UIDropDownList auto = OpenList(true, false);
                auto.transform.parent.position = new Vector3(0f, h, 0f);
                auto.ShowList();
                Add(auto.openList.transform.localPosition.y);
                Add(auto.backgroundWidget.height);
                auto.CloseList();
            }
            UIDropDownList below = OpenList(true, false);
            below.placement = UIDropPlacement.PlaceBelow;
            below.transform.parent.position = new Vector3(0f, -0.5f, 0f);
            below.ShowList();
            Add(below.openList.transform.localPosition.y);
            below.CloseList();

            // Animated: the labels slide in from the top over 0.15 s. The highlight sent to
            // the last label aims at where that label is each frame, not where it was at the
            // hover; its following ends with its own 0.1 s tween and starts again on the next
            // hover.
            UIDropDownList sliding = OpenList(true, false);
            sliding.animated = true;
            sliding.ShowList();
            UITextLabel last = sliding.labels[2];
            Ui.Send(last.gameObject, "OnUIHover", true);
            Add(sliding.highlightFollowing && sliding.highlightedLabel == last);
            Frames.Step(0.05f);
            UIPositionTween aim = sliding.highlightWidget.GetComponent<UIPositionTween>();
            Vector3 wanted = last.transform.localPosition + new Vector3(0f, 0f, 1f);
            Add(last.transform.localPosition.y < 0f && last.transform.localPosition.y > -44f);
            Add(aim != null && (aim.to - wanted).sqrMagnitude < 1e-6f);
            for (int i = 0; i < 8; ++i)
                Frames.Step(0.05f);
            Add(!sliding.highlightFollowing && !aim.enabled);
            Ui.Send(sliding.labels[1].gameObject, "OnUIHover", true);
            Add(sliding.highlightFollowing);
            sliding.CloseList();

            // A language change reaches the lists under a UI root: a localized one notifies its
            // value again, a plain one stays quiet.
            LocalizationCases.Fresh("Localization", "KEY,English,Deutsch\nhi,Hello,Hallo\n");
            GameObject root = new GameObject("Root");
            root.AddComponent<UIScreenRoot>();
            UIDropDownList localized = List("hi");
            localized.localizeItems = true;
            localized.transform.parent = root.transform;
            UIDropDownList plain = List("hi");
            plain.transform.parent = root.transform;
            localized.value = plain.value = "hi";
            int localizedChanges = 0, plainChanges = 0;
            UICallbackEntry.AddToList(localized.onChange, () => ++localizedChanges);
            UICallbackEntry.AddToList(plain.onChange, () => ++plainChanges);
            UILocalizationTable.SetLanguage("Deutsch");
            Add(localizedChanges, plainChanges);

            // Choosing an item plays the list's click sounds at their volumes with pitch 1,
            // no other trigger's.
            s_Sounds.Clear();
            UITools.SetUiVolume(1f);
            UITools.soundSink = RecordSound;
            try
            {
                UIDropDownList sounding = OpenList(true, false);
                AudioClip clip = Native.NewAudioClip();
                UISoundTrigger click = sounding.gameObject.AddComponent<UISoundTrigger>();
                click.clip = clip;
                click.volume = 0.5f;
                click.pitch = 2f;
                UISoundTrigger hover = sounding.gameObject.AddComponent<UISoundTrigger>();
                hover.clip = clip;
                hover.@event = UISoundTriggerEvent.SoundOnHoverIn;
                sounding.ShowList();
                s_Sounds.Clear();
                Ui.Send(sounding.labels[1].gameObject, "OnUIPress", true);
                Add(string.Join(",", s_Sounds) == "clip 0.5 1" && sounding.value == "b");
            }
            finally
            {
                UITools.soundSink = null;
            }
            return End();
        }

        static int s_LanguageSets;

        public static double[] LanguagePicker()
        {
            Begin();
            LocalizationCases.Fresh("Localization", "KEY,English,Deutsch\nhi,Hello,Hallo\n");
            UILocalizationTable.SetLanguage("Deutsch");
            UIDropDownList list = List("old");
            UILanguagePicker picker = list.gameObject.AddComponent<UILanguagePicker>();
            s_LanguageSets = 0;
            UICallbackEntry.AddToList(list.onChange, () => ++s_LanguageSets);
            Frames.Step(0.02f);
            Add(string.Join(",", list.items) == "English,Deutsch" && list.value == "Deutsch");
            Add(UILocalizationTable.GetLanguage() == "Deutsch");
            list.SetValue("English");
            Add(UILocalizationTable.GetLanguage() == "English" && UILocalizationTable.Lookup("hi") == "Hello");
            list.SetValue("English");
            Add(UILocalizationTable.GetLanguage() == "English");

            LocalizationCases.Fresh();
            UIDropDownList plain = List("Klingon", "Elvish");
            plain.value = "Elvish";
            plain.gameObject.AddComponent<UILanguagePicker>();
            Frames.Step(0.02f);
            Add(plain.items.Count == 2 && plain.value == "Elvish");
            plain.SetValue("Klingon");
            Add(UILocalizationTable.GetLanguage() == "Klingon");

            // A picker without a list does nothing.
            new GameObject("Lonely").AddComponent<UILanguagePicker>();
            Frames.Step(0.02f);
            Add(picker != null);
            return End();
        }

        static UICheckToggle Toggle(string name, GameObject parent, bool on, int group = 0)
        {
            GameObject go = KitScene.Object(name, parent, 0, 0);
            go.SetActive(false);
            UICheckToggle toggle = go.AddComponent<UICheckToggle>();
            toggle.group = group;
            toggle.startsOn = on;
            go.SetActive(true);
            return toggle;
        }

        static GameObject Group(string name, string on, int group = 7)
        {
            GameObject root = new GameObject(name);
            root.SetActive(false);
            Toggle("Low", root, on == "Low", group);
            Toggle("High", root, on == "High", group);
            return root;
        }

        static UICheckToggle Child(GameObject root, string name)
        {
            return root.transform.Find(name).GetComponent<UICheckToggle>();
        }

        public static double[] SavedChoices()
        {
            Begin();
            UIDropDownList list = List("a", "b");
            list.gameObject.name = "Quality";
            list.gameObject.AddComponent<UISavedChoice>();
            Frames.Step(0.02f);
            list.SetValue("b");
            string listKey = UISavedChoice.KeyPrefix + "Quality";
            Add(PlayerPrefs.GetString(listKey, "<none>") == "b");

            // A stored value no longer among the items is still set.
            PlayerPrefs.SetString(listKey, "gone");
            UIDropDownList again = List("a", "b");
            again.gameObject.name = "Quality";
            again.gameObject.AddComponent<UISavedChoice>();
            Add(again.value == "gone");

            // A single toggle: never saved gives on, then 1/0.
            GameObject single = new GameObject("Music");
            UICheckToggle toggle = single.AddComponent<UICheckToggle>();
            toggle.startsOn = false;
            single.AddComponent<UISavedChoice>();
            Frames.Step(0.02f);
            Add(toggle.GetValue());
            toggle.SetValue(false);
            Add(PlayerPrefs.GetInt(UISavedChoice.KeyPrefix + "Music", -1) == 0);

            // A group: nothing stored keeps the scene's starting toggle on.
            GameObject group = Group("Detail", "High");
            group.AddComponent<UISavedChoice>();
            group.SetActive(true);
            Frames.Step(0.02f);
            Add(Child(group, "High").GetValue() && !Child(group, "Low").GetValue());
            Child(group, "Low").SetValue(true);
            group.SetActive(false);
            Add(PlayerPrefs.GetString(UISavedChoice.KeyPrefix + "Detail", "<none>") == "Low");

            // A second object of the same name restores the shared key.
            GameObject twin = Group("Detail", "High");
            twin.AddComponent<UISavedChoice>();
            twin.SetActive(true);
            Frames.Step(0.02f);
            Add(Child(twin, "Low").GetValue() && !Child(twin, "High").GetValue());

            // Disabled with none on: the stored name stays.
            GameObject none = Group("Detail", "", 0);
            UISavedChoice noneChoice = none.AddComponent<UISavedChoice>();
            noneChoice.key = "detail-none";
            PlayerPrefs.SetString("detail-none", "High");
            none.SetActive(true);
            Frames.Step(0.02f);
            Child(none, "High").SetValue(false);
            Add(!Child(none, "High").GetValue() && !Child(none, "Low").GetValue());
            none.SetActive(false);
            Add(PlayerPrefs.GetString("detail-none", "<none>") == "High");
            return End();
        }

        public static double[] VolumeControl()
        {
            Begin();
            PlayerPrefs.DeleteKey(UIKitTexts.UiVolumeKey);
            GameObject go = new GameObject("Volume");
            go.SetActive(false);
            UISliderBar slider = go.AddComponent<UISliderBar>();
            slider.steps = 5;
            go.AddComponent<UIVolumeControl>();
            go.SetActive(true);
            Add(slider.GetValue());
            Frames.Step(0.02f);
            slider.SetValue(0.3f);
            Add(UITools.GetUiVolume());
            Add(PlayerPrefs.GetFloat(UIKitTexts.UiVolumeKey, -1f));
            return End();
        }

        // ---- Drag item and drop root ----

        static UIDragItem Item(string name, GameObject parent, UIDragItem.DragStartRule rule)
        {
            GameObject go = KitScene.Object(name, parent, 5, 6);
            go.transform.localPosition = new Vector3(5, 6, 3);
            UIDragItem item = go.AddComponent<UIDragItem>();
            item.startRule = rule;
            return item;
        }

        static void Pointer(int id, Vector2 total)
        {
            UICamera.currentTouchID = id;
            UICamera.currentTouch = new UICamera.MouseOrTouch();
            UICamera.currentTouch.totalDelta = total;
        }

        static bool Starts(UIDragItem.DragStartRule rule, float dx, float dy)
        {
            UIDragItem item = Item("Rule item", null, rule);
            Frames.Step(0.01f);
            Pointer(1, new Vector2(dx, dy));
            item.SendMessage("OnUIDragStart");
            return item.dragging;
        }

        // Lifts an item of a home parent, moves it by (10, 0) and drops it on the surface.
        static UIDragItem Dropped(GameObject home, GameObject surface)
        {
            UIDragItem item = Item("Dropped item", home, UIDragItem.DragStartRule.Free);
            Frames.Step(0.01f);
            Pointer(1, new Vector2(30, 0));
            item.SendMessage("OnUIDragStart");
            item.SendMessage("OnUIDrag", new Vector2(10, 0));
            item.EndDrag(surface);
            return item;
        }

        public static double[] DragRules()
        {
            Begin();
            UIDropRoot.root = null;
            Add(Starts(UIDragItem.DragStartRule.Free, 0, 30));
            Add(Starts(UIDragItem.DragStartRule.Sideways, 10, 10));
            Add(Starts(UIDragItem.DragStartRule.Sideways, 10, 11));
            Add(Starts(UIDragItem.DragStartRule.UpDown, 10, 10));
            Add(Starts(UIDragItem.DragStartRule.UpDown, 11, 10));
            Add(Starts(UIDragItem.DragStartRule.AfterHold, 50, 0));

            UIDragItem held = Item("Held", null, UIDragItem.DragStartRule.AfterHold);
            Frames.Step(0.01f);
            Pointer(1, Vector2.zero);
            held.SendMessage("OnUIPress", true);
            Frames.Step(0.99f);
            bool early = held.dragging;
            Frames.Step(0.02f);
            Add(!early && held.dragging);

            UIDragItem recorded = Item("Recorded", null, UIDragItem.DragStartRule.Free);
            Frames.Step(0.01f);
            recorded.pointerId = 4;
            recorded.SendMessage("OnUIDragStart");
            UIDragItem off = Item("Off", null, UIDragItem.DragStartRule.Free);
            Frames.Step(0.01f);
            off.enabled = false;
            off.SendMessage("OnUIDragStart");
            Add(!recorded.dragging && !off.dragging);

            // A second finger is ignored.
            UIDragItem first = Item("First finger", null, UIDragItem.DragStartRule.Free);
            Frames.Step(0.01f);
            Pointer(1, new Vector2(30, 0));
            first.SendMessage("OnUIDragStart");
            Vector3 at = first.transform.localPosition;
            Pointer(2, new Vector2(30, 0));
            first.SendMessage("OnUIDrag", new Vector2(50, 0));
            first.SendMessage("OnUIDragEnd");
            Add(first.dragging && first.transform.localPosition == at);
            return End();
        }

        public static double[] DropTable()
        {
            Begin();
            GameObject dropRoot = new GameObject("Drop root");
            dropRoot.AddComponent<UIDropRoot>();
            GameObject older = new GameObject("Older drop root");
            older.SetActive(false);
            older.AddComponent<UIDropRoot>();
            older.SetActive(true);
            dropRoot.GetComponent<UIDropRoot>().Register();
            Add(UIDropRoot.root == dropRoot.transform);

            GameObject home = KitScene.Object("Home", null, 100, 0);
            GameObject plain = new GameObject("Plain");
            GameObject handleGo = KitScene.Object("Handle", null, 50, 50);
            handleGo.AddComponent<UIDragHandleBase>();
            GameObject targeted = new GameObject("Targeted");
            GameObject targetGo = KitScene.Object("Target", null, -20, 0);
            targeted.AddComponent<UIDragHandleBase>().target = targetGo.transform;

            UIDragItem lifted = Item("Lifted", home, UIDragItem.DragStartRule.Free);
            Frames.Step(0.01f);
            Pointer(1, new Vector2(30, 0));
            lifted.SendMessage("OnUIDragStart");
            Add(lifted.transform.parent == dropRoot.transform && lifted.transform.localPosition.z == 0f);
            // Outside any UI root the factor is 1.
            lifted.SendMessage("OnUIDrag", new Vector2(10, 0));
            Add(lifted.transform.localPosition.x);

            UIDragItem toNothing = Dropped(home, null);
            Add(toNothing.transform.parent == home.transform && toNothing.transform.position == new Vector3(115, 6, 0));
            UIDragItem toPlain = Dropped(home, plain);
            Add(toPlain.transform.parent == home.transform);
            UIDragItem toHandle = Dropped(home, handleGo);
            Add(toHandle.transform.parent == handleGo.transform && toHandle.transform.localPosition.z == 0f);
            UIDragItem toTarget = Dropped(home, targeted);
            Add(toTarget.transform.parent == targetGo.transform && toTarget.transform.localPosition.z == 0f);

            // A container under the item itself sends it home.
            UIDragItem holder = Item("Holder", home, UIDragItem.DragStartRule.Free);
            GameObject inner = KitScene.Object("Inner", holder.gameObject, 0, 0);
            inner.AddComponent<UIDragHandleBase>();
            Frames.Step(0.01f);
            Pointer(1, new Vector2(30, 0));
            holder.SendMessage("OnUIDragStart");
            holder.EndDrag(inner);
            Add(holder.transform.parent == home.transform);

            // Without a drop root the item stays under its parent, z 0.
            UIDropRoot.root = null;
            UIDragItem stays = Item("Stays", home, UIDragItem.DragStartRule.Free);
            Frames.Step(0.01f);
            Pointer(1, new Vector2(30, 0));
            stays.SendMessage("OnUIDragStart");
            Add(stays.transform.parent == home.transform && stays.transform.localPosition.z == 0f);

            // Layouts above the home parent: table first, then grid, at lift and at place.
            GameObject layout = new GameObject("Layout");
            UIGridLayout gridLayout = layout.AddComponent<UIGridLayout>();
            UITableLayout tableLayout = layout.AddComponent<UITableLayout>();
            GameObject row = KitScene.Object("Row", layout, 0, 0);
            UIDragItem member = Item("Member", row, UIDragItem.DragStartRule.Free);
            Frames.Step(0.01f);
            gridLayout.repositionRequested = false;
            tableLayout.repositionRequested = false;
            Pointer(1, new Vector2(30, 0));
            member.SendMessage("OnUIDragStart");
            bool lift = gridLayout.repositionRequested && tableLayout.repositionRequested;
            gridLayout.repositionRequested = false;
            tableLayout.repositionRequested = false;
            member.EndDrag(null);
            Add(lift && gridLayout.repositionRequested && tableLayout.repositionRequested);

            // Clone on drag: the copy goes after release, the source stays.
            GameObject source = KitScene.Object("Source", home, 7, 7);
            UIDragItem cloning = source.AddComponent<UIDragItem>();
            cloning.cloneOnDrag = true;
            Frames.Step(0.01f);
            int before = home.transform.childCount;
            Pointer(1, new Vector2(30, 0));
            cloning.SendMessage("OnUIDragStart");
            GameObject copy = UICamera.currentTouch.dragged;
            bool copied = copy != null && copy != source && !cloning.dragging;
            copy.GetComponent<UIDragItem>().EndDrag(null);
            Frames.Step(0.01f);
            Add(copied && copy == null && home.transform.childCount == before &&
                source.transform.localPosition == new Vector3(7, 7, 0));
            return End();
        }
    }
}
