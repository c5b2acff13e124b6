using System.Collections.Generic;
using System.Reflection;
using System.Text;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace UIKitTests
{
    // The text input, localized text, the text log and the tooltip box, in the order of the
    // driver's tables. Fields use LabelCases' 8-px font (with '*', and a variant without it).
    public static class TextInputCases
    {
        static int s_Submits;
        static int s_Changes;

        static void CountSubmit() { ++s_Submits; }
        static void CountChange() { ++s_Changes; }

        static UIBitmapFont s_Font;
        static UIBitmapFont s_FontWithoutStar;

        static void Fonts()
        {
            if (s_Font != null)
                return;
            s_Font = LabelCases.MakeFont("Input font", 8);
            s_FontWithoutStar = LabelCases.MakeFont("Input font without star", 8);
            List<BMGlyph> glyphs = s_FontWithoutStar.fontData.glyphs;
            glyphs.RemoveAll(g => g.code == '*');
            s_FontWithoutStar.fontData.glyphs = new List<BMGlyph>(glyphs);
        }

        static void ResetInputs()
        {
            UITextInput.selection = null;
            UITextInput.current = null;
            UITextInput.keyboard = null;
            UITextInput.waitingForKeyboard = false;
            UITextInput.scrollOffset = 0;
            UITextInput.lastComposition = "";
        }

        static UITextLabel Label(UIBitmapFont font, int width, int maxLines, TextFitMode fit)
        {
            UITextLabel label = new GameObject("Field label").AddComponent<UITextLabel>();
            label.width = width;
            label.height = 20;
            label.maxLines = maxLines;
            label.fitMode = fit;
            label.pivot = UIPivot.Left;
            label.fontSize = 8;
            label.SetFont(font);
            label.SetText("hint");
            return label;
        }

        static UITextInput Field(InputCharRule rule, int limit = 0, UIBitmapFont font = null, int maxLines = 1,
                                 TextFitMode fit = TextFitMode.FitClip, int width = 400)
        {
            Fonts();
            ResetInputs();
            UITextLabel label = Label(font ?? s_Font, width, maxLines, fit);
            UITextInput input = label.gameObject.AddComponent<UITextInput>();
            input.label = label;
            input.charRule = rule;
            input.charLimit = limit;
            return input;
        }

        static string Typed(InputCharRule rule, string typed)
        {
            UITextInput input = Field(rule);
            for (int i = 0; i < typed.Length; ++i)
                input.InsertText(typed[i].ToString());
            return input.GetValue();
        }

        static string Replaced(string start, int from, int to, string inserted, int limit = 0)
        {
            UITextInput input = Field(InputCharRule.AnyChar, limit);
            input.value = start;
            input.selectionStart = from;
            input.selectionEnd = to;
            input.InsertText(inserted);
            return input.GetValue();
        }

        static void Key(UITextInput input, KeyCode key, int modifiers = 0)
        {
            var ev = new Event();
            ev.type = EventType.KeyDown;
            ev.keyCode = key;
            ev.modifiers = (EventModifiers)modifiers;
            input.OnKeyEvent(ev);
        }

        public static double[] CharacterRules()
        {
            Begin();
            Add(Typed(InputCharRule.IntegerChars, "1a-2-3") == "123");
            Add(Typed(InputCharRule.IntegerChars, "-12") == "-12");
            Add(Typed(InputCharRule.DecimalChars, "1.2.3") == "1.23");
            Add(Typed(InputCharRule.LetterDigitChars, "a_b 9") == "ab9");
            Add(Typed(InputCharRule.UserNameChars, "Ab_C1") == "abc1");
            Add(Typed(InputCharRule.PersonNameChars, "john  o'neil") == "John O'neil");
            Add(Replaced("abcde", 2, 2, "z", 5) == "abcde");
            Add(Replaced("abcde", 1, 3, "xy", 5) == "axyde");
            Add(Replaced("", 0, 0, "ab\bc") == "ac");
            Add(Replaced("abcd", 2, 2, "\b\b\bz") == "zcd");
            Add(Replaced("abc", 3, 3, "\bx") == "abx");
            UITextInput whole = Field(InputCharRule.IntegerChars, 3);
            whole.SetValue("9x87-6");
            Add(whole.GetValue() == "987");
            return End();
        }

        public static double[] Editing()
        {
            Begin();
            PlayerPrefs.DeleteKey("field");
            UITextInput input = Field(InputCharRule.AnyChar);
            input.value = "abc";
            Key(input, KeyCode.Backspace);
            Add(input.GetValue() == "abc");
            input.selectionStart = input.selectionEnd = 3;
            Key(input, KeyCode.Delete);
            Add(input.GetValue() == "abc");
            input.selectionStart = input.selectionEnd = 1;
            Key(input, KeyCode.Delete);
            Add(input.GetValue() == "ac");
            Key(input, KeyCode.LeftArrow, (int)EventModifiers.Shift);
            Add(input.selectionStart == 1 && input.selectionEnd == 0);

            UITextInput secret = Field(InputCharRule.AnyChar);
            secret.inputKind = TextInputKind.SecretInput;
            secret.SetValue("abc");
            Add(secret.label.GetText() == "***");
            UITextInput fallback = Field(InputCharRule.AnyChar, 0, s_FontWithoutStar);
            fallback.inputKind = TextInputKind.SecretInput;
            fallback.SetValue("abc");
            string m = UIKitTexts.SecretMaskFallback;
            Add(fallback.label.GetText() == m + m + m);

            UITextInput saved = Field(InputCharRule.AnyChar);
            saved.savedValueKey = "field";
            saved.SetValue("kept");
            Add(PlayerPrefs.GetString("field", "<none>") == "kept");
            saved.SetValue("");
            Add(PlayerPrefs.HasKey("field"));
            Add(saved.label.GetText() == "hint");

            UITextInput early = Field(InputCharRule.AnyChar);
            early.savedValueKey = "field";
            early.SetValue("from code");
            PlayerPrefs.SetString("field", "stored");
            UITextInput late = Field(InputCharRule.AnyChar);
            late.savedValueKey = "field";
            Frames.Step(0.02f);
            Add(early.GetValue() == "from code");
            Add(late.GetValue() == "stored");

            UITextInput single = Field(InputCharRule.AnyChar);
            s_Submits = 0;
            UICallbackEntry.AddToList(single.onSubmit, CountSubmit);
            single.value = "go";
            Key(single, KeyCode.Return);
            Add(s_Submits);
            Add(single.GetValue() == "go");

            UITextInput multi = Field(InputCharRule.AnyChar, 0, null, 3, TextFitMode.FitShrink);
            UICallbackEntry.AddToList(multi.onSubmit, CountSubmit);
            multi.value = "ab";
            multi.selectionStart = multi.selectionEnd = 2;
            Key(multi, KeyCode.Return);
            Add(multi.GetValue() == "ab" + UIKitTexts.InputLineBreak);
            Add(s_Submits);

            UITextInput clip = Field(InputCharRule.AnyChar);
            s_Changes = 0;
            UICallbackEntry.AddToList(clip.onChange, CountChange);
            clip.value = "hello";
            Key(clip, KeyCode.A, (int)EventModifiers.Control);
            Key(clip, KeyCode.C, (int)EventModifiers.Control);
            Key(clip, KeyCode.X, (int)EventModifiers.Control);
            Add(clip.GetValue() == "");
            Key(clip, KeyCode.V, (int)EventModifiers.Control);
            Add(clip.GetValue() == "hello");
            Key(clip, KeyCode.V);
            Add(clip.GetValue() == "hello");
            Add(s_Changes);
            return End();
        }

        public static double[] SelectedField()
        {
            Begin();
            UITextInput input = Field(InputCharRule.AnyChar);
            input.hideInput = true;
            Add(input.UsesHiddenKeyboardInput());
            input.OnUISelect(true);
            Frames.Step(0.02f);
            TouchScreenKeyboard keyboard = UITextInput.keyboard;
            Add(keyboard != null && keyboard.text == UIKitTexts.KeyboardPlaceholder);
            keyboard.text = UIKitTexts.KeyboardPlaceholder + "q";
            Frames.Step(0.02f);
            Add(input.GetValue() == "q");
            Add(keyboard.text == UIKitTexts.KeyboardPlaceholder);
            keyboard.text = "";
            Frames.Step(0.02f);
            Add(input.GetValue() == "");
            Add(keyboard.text == UIKitTexts.KeyboardPlaceholder);

            // The caret blinks every half second of real time.
            keyboard.text = UIKitTexts.KeyboardPlaceholder + "AB";
            Frames.Step(0.02f);
            UITextureWidget caret = input.GetCaretWidget();
            Add(caret != null && caret.enabled);
            Frames.Step(0.3f);
            Add(caret.enabled);
            Frames.Step(0.3f);
            Add(caret.enabled);

            // A second and a third selection show the caret again on a live texture.
            for (int round = 0; round < 2; ++round)
            {
                input.OnUISelect(false);
                Add(!caret.enabled);
                Frames.Step(0.02f);
                input.OnUISelect(true);
                input.RefreshLabel();
                Add(caret.enabled && input.blankTexture != null && caret.GetMainTexture() == input.blankTexture);
            }
            input.OnUISelect(false);

            // A clipped single-line field typed past its width scrolls; the label turns right.
            UITextInput narrow = Field(InputCharRule.AnyChar, 0, null, 1, TextFitMode.FitClip, 40);
            narrow.OnUISelect(true);
            narrow.InsertText("abcdefghij");
            Add(UITextInput.scrollOffset > 0);
            Add(narrow.label.GetPivot() == UIPivot.Right);
            Add(narrow.label.GetText() == "abcdefghij".Substring(UITextInput.scrollOffset));
            narrow.OnUISelect(false);
            Add(narrow.label.GetPivot() == UIPivot.Left);
            return End();
        }

        // Without an on-screen keyboard the selected field takes the host's typed text.
        public static double[] TypedWithoutKeyboard()
        {
            Begin();
            UITextInput input = Field(InputCharRule.AnyChar);
            input.value = "ab";
            input.OnUISelect(true);
            Frames.Step(0.02f);
            Add(UITextInput.keyboard == null);
            Add(!UITextInput.waitingForKeyboard);
            Native.TypeText("cd");
            Frames.Step(0.02f);
            Add(input.GetValue() == "abcd");
            Native.TypeText("\t\uF700e");
            Frames.Step(0.02f);
            Add(input.GetValue() == "abcde");
            input.OnUISelect(false);
            Native.TypeText("f");
            Frames.Step(0.02f);
            Add(input.GetValue() == "abcde");
            return End();
        }

        // A mouse press on the selected field at the screen point, through a camera of one unit a
        // pixel centred on the world's origin (screen (480 + x, 320 + y) on the 960 x 640 view).
        static void PressAt(UITextInput input, Camera cam, float worldX)
        {
            UICamera.currentCamera = cam;
            UICamera.currentScheme = UICamera.MouseScheme;
            UICamera.currentTouch = new UICamera.MouseOrTouch();
            UICamera.currentTouch.pos = new Vector2(480f + worldX, 320f);
            input.OnUIPress(true);
        }

        // A press puts the caret at the character under the pointer; with shift held it moves
        // only the selection's end, the start staying where it was.
        public static double[] PressAtCharacter()
        {
            Begin();
            Camera cam = KitScene.Camera("Field camera", -1);
            cam.orthographicSize = 320f;
            cam.transform.position = new Vector3(0f, 0f, -10f);
            UITextInput input = Field(InputCharRule.AnyChar);
            input.value = "abcdefgh";
            input.OnUISelect(true);
            Frames.Step(0.02f);
            int early = input.label.GetCharIndexAtWorld(new Vector3(10f, 0f, 0f));
            int late = input.label.GetCharIndexAtWorld(new Vector3(40f, 0f, 0f));
            Add(early > 0 && late > early);
            PressAt(input, cam, 10f);
            Add(input.selectionStart == early && input.selectionEnd == early);
            Native.SetKeyState((int)KeyCode.LeftShift, 1);
            Frames.Step(0.02f);
            PressAt(input, cam, 40f);
            Add(input.selectionStart == early && input.selectionEnd == late);
            Native.SetKeyState((int)KeyCode.LeftShift, 0);
            Frames.Step(0.02f);
            PressAt(input, cam, 40f);
            Add(input.selectionStart == late && input.selectionEnd == late);
            // A release or a press on a field not selected moves nothing.
            input.OnUIPress(false);
            input.OnUISelect(false);
            PressAt(input, cam, 10f);
            Add(input.selectionEnd == late);
            UICamera.currentTouch = null;
            UICamera.currentCamera = null;
            Object.DestroyImmediate(cam.gameObject);
            return End();
        }

        // The older stored form's legacy object moves into a key-focus component at start.
        public static double[] LegacyObjectMigration()
        {
            Begin();
            GameObject next = KitScene.Object("Next field", null, 0, 0);
            Object[] legacies = {next, next.AddComponent<UIPanel>()};
            foreach (Object legacy in legacies)
            {
                UITextInput input = Field(InputCharRule.AnyChar);
                input.legacyObject = legacy;
                Frames.Step(0.02f);
                UIKeyFocus focus = input.GetComponent<UIKeyFocus>();
                Add(focus != null && focus.down == next && input.legacyObject == null);
            }
            // An object with key focus already keeps its links.
            UITextInput linked = Field(InputCharRule.AnyChar);
            UIKeyFocus own = linked.gameObject.AddComponent<UIKeyFocus>();
            linked.legacyObject = next;
            Frames.Step(0.02f);
            Add(linked.GetComponents<UIKeyFocus>().Length == 1 && own.down == null && linked.legacyObject == null);
            return End();
        }

        static void FreshTable(string csv)
        {
            const BindingFlags flags = BindingFlags.NonPublic | BindingFlags.Static;
            System.Type table = typeof(UILocalizationTable);
            table.GetField("isLoaded", flags).SetValue(null, false);
            table.GetField("languages", flags).SetValue(null, null);
            table.GetField("keyValueTable", flags).SetValue(null, new Dictionary<string, string>());
            table.GetField("csvTable", flags).SetValue(null, new Dictionary<string, string[]>());
            table.GetField("languageColumn", flags).SetValue(null, -1);
            table.GetField("currentLanguage", flags).SetValue(null, null);
            PlayerPrefs.DeleteKey(UIKitTexts.LanguagePreferenceKey);
            byte[] data = Encoding.UTF8.GetBytes(csv);
            UILocalizationTable.loaderHook = name => name == UIKitTexts.LocalizationAssetName ? data : null;
        }

        public static double[] Localized()
        {
            Begin();
            Fonts();
            ResetInputs();
            FreshTable("KEY,English,Deutsch\nMENU,Menu,Menue\nBLANK,,\nHINT,Name,Name DE\nBTN,btn_en,btn_de\n");
            GameObject root = new GameObject("root");
            root.AddComponent<UIScreenRoot>();

            UITextLabel menu = Label(s_Font, 200, 1, TextFitMode.FitClip);
            menu.transform.parent = root.transform;
            menu.SetText("MENU");
            UILocalizeText localize = menu.gameObject.AddComponent<UILocalizeText>();
            UITextLabel blank = Label(s_Font, 200, 1, TextFitMode.FitClip);
            blank.transform.parent = root.transform;
            blank.SetText("as is");
            blank.gameObject.AddComponent<UILocalizeText>().key = "BLANK";

            UITextLabel hint = Label(s_Font, 200, 1, TextFitMode.FitClip);
            hint.transform.parent = root.transform;
            UITextInput input = hint.gameObject.AddComponent<UITextInput>();
            input.label = hint;
            hint.gameObject.AddComponent<UILocalizeText>().key = "HINT";

            GameObject buttonObject = new GameObject("button");
            buttonObject.transform.parent = root.transform;
            UIAtlasSprite sprite = buttonObject.AddComponent<UIAtlasSprite>();
            sprite.SetSpriteName("plain");
            UIPushButton button = buttonObject.AddComponent<UIPushButton>();
            buttonObject.AddComponent<UILocalizeText>().key = "BTN";
            Add(button.GetNormalSpriteName() == "plain");

            Frames.Step(0.02f);
            Add(menu.GetText() == "Menu");
            Add(localize.key == "MENU");
            Add(blank.GetText() == "as is");
            Add(input.GetDefaultText() == "Name");
            Add(hint.GetText() == "Name");
            input.SetValue("typed");
            Add(button.GetNormalSpriteName() == "btn_en");
            Add(sprite.GetSpriteName() == "btn_en");

            UILocalizationTable.SetLanguage("Deutsch");
            Add(menu.GetText() == "Menue");
            Add(input.GetDefaultText() == "Name DE");
            Add(input.GetValue() == "typed");
            Add(button.GetNormalSpriteName() == "btn_de");
            Add(sprite.GetSpriteName() == "btn_de");
            return End();
        }

        static UITextLog Log(UIBitmapFont font, int height, TextLogStyle style)
        {
            UITextLabel label = new GameObject("Log label").AddComponent<UITextLabel>();
            label.width = 400;
            label.height = height;
            label.fontSize = 8;
            label.SetFont(font);
            UITextLog log = label.gameObject.AddComponent<UITextLog>();
            log.style = style;
            return log;
        }

        static string Lines(int first, int last)
        {
            StringBuilder sb = new StringBuilder();
            for (int i = first; i <= last; ++i)
                sb.Append(i == first ? "" : "\n").Append("L").Append(i);
            return sb.ToString();
        }

        static void Fill(UITextLog log, int count)
        {
            for (int i = 1; i <= count; ++i)
                log.AddLine("L" + i);
        }

        public static double[] TextLog()
        {
            Begin();
            Fonts();
            UITextLog limited = Log(s_Font, 80, TextLogStyle.LogFromTop);
            Frames.Step(0.02f);
            for (int i = 0; i <= 50; ++i)
                limited.AddLine("entry " + i);
            Add(limited.entries.count);
            Add(limited.entries.items[0].text == "entry 1");

            UITextLog log = Log(s_Font, 80, TextLogStyle.LogFromTop);
            Frames.Step(0.02f);
            Fill(log, 30);
            Add(log.label.GetText() == Lines(1, 10));
            log.SetScroll(1f);
            Add(log.label.GetText() == Lines(21, 30));
            log.SetScroll(0.5f);
            Add(log.label.GetText() == Lines(11, 20));

            UITextLog bottom = Log(s_Font, 80, TextLogStyle.LogFromBottom);
            Frames.Step(0.02f);
            Fill(bottom, 30);
            Add(bottom.label.GetText() == Lines(21, 30));
            Add(bottom.label.GetPivot() == UIPivot.BottomLeft);

            UITextLog fontless = Log(null, 80, TextLogStyle.LogFromTop);
            fontless.GetComponent<UITextLabel>().SetText("before");
            Frames.Step(0.02f);
            Fill(fontless, 3);
            Add(fontless.entries.count);
            Add(fontless.label.GetText() == "before");

            UITextLog barred = Log(s_Font, 80, TextLogStyle.LogFromTop);
            UIFillBar bar = new GameObject("Bar").AddComponent<UIFillBar>();
            barred.scrollBar = bar;
            Frames.Step(0.02f);
            Fill(barred, 30);
            barred.SetScroll(0.5f);
            Add(barred.GetScroll());
            Add(barred.label.GetText() == Lines(11, 20));
            bar.SetValue(1f);
            Add(barred.label.GetText() == Lines(21, 30));

            UITextLog flat = Log(s_Font, 80, TextLogStyle.LogFromTop);
            flat.GetComponent<UITextLabel>().fontSize = 0;
            flat.GetComponent<UITextLabel>().spacingY = 0;
            flat.entryLimit = 0;
            Frames.Step(0.02f);
            Add(flat.GetLineHeight());
            Fill(flat, 3);
            Add(flat.entries.count);
            Add(flat.entries.items[0].text == "L3");
            flat.SetScroll(0.5f);
            Add(!float.IsNaN(flat.GetScroll()) && flat.GetHiddenLineCount() >= 0);
            return End();
        }

        static UITooltipBox Tooltip(Transform parent)
        {
            Fonts();
            GameObject box = new GameObject("Tooltip");
            if (parent != null)
                box.transform.parent = parent;
            UITextLabel label = new GameObject("Tooltip text").AddComponent<UITextLabel>();
            label.transform.parent = box.transform;
            label.width = 200;
            label.height = 20;
            label.fontSize = 8;
            label.SetFont(s_Font);
            UITooltipBox tooltip = box.AddComponent<UITooltipBox>();
            tooltip.textLabel = label;
            return tooltip;
        }

        static bool Finite(Vector3 v)
        {
            return !float.IsNaN(v.x) && !float.IsNaN(v.y) && !float.IsInfinity(v.x) && !float.IsInfinity(v.y);
        }

        public static double[] TooltipBox()
        {
            Begin();
            UITooltipBox.instance = null;
            UITooltipBox.Display("nobody");
            Add(UITooltipBox.IsShowing());

            UITooltipBox tooltip = Tooltip(null);
            Frames.Step(0.02f);
            Native.SetScreenSize(960, 640);
            Native.SetMousePosition(960, 320);
            UITooltipBox.Display("tip");
            Add(UITooltipBox.IsShowing());
            // Without a camera the box is placed in pixels: its right side at the right edge.
            Add(tooltip.position.x + tooltip.size.x);
            UITooltipBox.Display("");
            Add(tooltip.targetAlpha);
            Add(tooltip.textLabel.GetText() == "tip");

            tooltip.currentAlpha = 0f;
            tooltip.targetAlpha = 1f;
            tooltip.appearSpeed = 5f;
            Frames.Step(0.1f);
            Add(tooltip.currentAlpha);
            Add(tooltip.textLabel.color.a);

            tooltip.currentAlpha = 0f;
            tooltip.appearSpeed = 10f;
            Frames.Step(0.1f);
            Add(tooltip.currentAlpha);
            Add(tooltip.transform.localScale.x);

            Camera cam = KitScene.Camera("Tooltip camera", -1);
            tooltip.uiCamera = cam;
            UITooltipBox.Display("tip");
            Add(Finite(tooltip.transform.localPosition));
            GameObject flat = new GameObject("Flat parent");
            flat.transform.localScale = Vector3.zero;
            UITooltipBox squashed = Tooltip(flat.transform);
            Frames.Step(0.02f);
            squashed.uiCamera = cam;
            UITooltipBox.Display("tip");
            Add(Finite(squashed.position));
            Add(UITooltipBox.instance == squashed);
            return End();
        }
    }
}
