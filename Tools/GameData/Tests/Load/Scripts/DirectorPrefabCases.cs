using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using VexelEngine;

namespace GameDataTests
{
    // A stage director with settable fields that counts what the menus ask of it.
    public class MenuPrefabDirector : StageDirector
    {
        public int buttonSounds;
        public int begunStage;
        public long price;
        public int menuRoutines;

        public override void Initialize() { }
        public override void Update() { }
        public override void PlayButtonSound() { ++buttonSounds; }
        public override void BeginStage(int stage, bool resume) { begunStage = stage; }
        public override long NextCharacterCost() { return price; }
        public override long NextSkillCost() { return price + 1; }
        public override long NextTouchCost() { return price; }
        public override IEnumerator OpenTitleRoutine()
        {
            ++menuRoutines;
            yield break;
        }
        public override IEnumerator OpenRecordsRoutine()
        {
            menuRoutines += 10;
            yield break;
        }
    }

    // The stage director the opening screen's tap finds here: this folder holds the interface
    // prefabs only, not the world prefabs the real director's start-up loads, so the test claims
    // the instance with this one first; it counts the button sounds.
    public class CountingStageDirector : StageDirector
    {
        public int buttonSounds;
        public override void PlayButtonSound() { ++buttonSounds; }
    }

    // The interface director and the opening screen on the built prefabs: the script fields the
    // data builder set (screen root, sprites, font, texts), the director's start-up, the
    // effects, and the opening screen's title pop over frames the test pumps.
    public static class DirectorPrefabCases
    {
        static InterfaceDirector director;
        static OpeningScreenPanel opening;
        static float peakScale;

        static string Flag(bool value)
        {
            return value ? "yes" : "no";
        }

        static bool AtlasHas(UISpriteAtlas atlas, string name)
        {
            if (atlas == null)
                return false;
            foreach (UISpriteData sprite in atlas.GetSpriteList())
                if (sprite.name == name)
                    return true;
            return false;
        }

        static string DescribeSprite(UIAtlasSprite sprite)
        {
            if (sprite == null)
                return "null";
            return sprite.name + " " + Flag(AtlasHas(sprite.atlas, sprite.spriteName)) + " " + sprite.width + "x" +
                   sprite.height + " " + sprite.depth;
        }

        static string DescribeLabel(UITextLabel label)
        {
            if (label == null)
                return "null";
            int glyphs = label.font == null ? 0 : label.font.fontData.GetGlyphCount();
            return label.text + " " + label.fontSize + " " + Flag(glyphs >= 95) + " " + label.width + "x" + label.height;
        }

        public static string[] Start()
        {
            var texts = new List<string>();
            director = InterfaceDirector.GetInstance();
            UIScreenRoot root = director.uiRoot == null ? null : director.uiRoot.GetComponent<UIScreenRoot>();
            texts.Add(root == null ? "null"
                                   : root.manualWidth + "x" + root.manualHeight + " " + Flag(root.fitHeight) + " " +
                                         Flag(root.fitWidth) + " " + root.GetActiveHeight());
            texts.Add(DescribeSprite(director.backdrop as UIAtlasSprite));
            UIAtlasSprite cover = director.screenCover as UIAtlasSprite;
            texts.Add(DescribeSprite(cover) + " " + Flag(cover != null && cover.gameObject.activeSelf) + " " +
                      director.GetCoverAlpha());
            texts.Add(director.screenLayer == null ? "null" : director.screenLayer.layer.ToString());
            int screens = 0;
            foreach (Component screen in new Component[] {director.battleHud, director.skillBar, director.statusPanel,
                                                          director.menuPanelA, director.optionsPanel,
                                                          director.menuPanelB, director.stagePanel})
                screens += screen != null ? 1 : 0;
            texts.Add(screens.ToString());

            foreach (string path in new[] {"UI/Effects/FloatingText", "UI/Effects/ZoomText"})
            {
                GameObject effect = GameUiTools.LoadChild(path, director.popupLayer);
                texts.Add(effect == null ? "null" : DescribeLabel(effect.GetComponent<UITextLabel>()));
            }
            GameObject gauge = GameUiTools.LoadChild("UI/Effects/TargetGauge", director.popupLayer);
            string bars = gauge == null ? "null" : gauge.GetComponent<TargetGaugeEffect>() == null ? "no gauge" : "";
            if (gauge != null)
                foreach (UIAtlasSprite sprite in gauge.GetComponentsInChildren<UIAtlasSprite>())
                    bars += (bars.Length == 0 ? "" : ", ") + DescribeSprite(sprite);
            texts.Add(bars);
            // Attached, the gauge is hidden as a whole until its monster's first hit.
            string hidden = "";
            if (gauge != null)
            {
                gauge.GetComponent<TargetGaugeEffect>().Attach(null);
                foreach (UIAtlasSprite sprite in gauge.GetComponentsInChildren<UIAtlasSprite>())
                    hidden += (hidden.Length == 0 ? "" : ", ") + sprite.name + " " +
                              sprite.GetFinalAlpha(Time.frameCount).ToString(CultureInfo.InvariantCulture);
            }
            texts.Add(hidden);

            GameObject screenObject = GameUiTools.LoadChild("UI/Screens/OpeningScreen", director.popupLayer);
            opening = screenObject == null ? null : screenObject.GetComponent<OpeningScreenPanel>();
            texts.Add(opening == null ? "null" : DescribeLabel(opening.GetComponentInChildren<UITextLabel>()));
            peakScale = 0f;
            return texts.ToArray();
        }

        // After each pumped frame: the title's largest scale so far.
        public static string[] Sample()
        {
            if (opening != null && opening.popTarget != null)
                peakScale = Mathf.Max(peakScale, opening.popTarget.transform.localScale.x);
            return new string[0];
        }

        public static string[] Popped()
        {
            if (opening == null || opening.popTarget == null)
                return new[] {"no title"};
            return new[] {opening.popTarget.name, peakScale.ToString("0.00"),
                          opening.popTarget.transform.localScale.x.ToString("0.00")};
        }

        static CountingStageDirector stage;
        static int coverGeneration;

        // The first of two taps on the built opening screen, through the kit's click notification.
        public static string[] FirstTap()
        {
            stage = new GameObject("StageDirector").AddComponent<CountingStageDirector>();
            StageDirector.ClearInstance();
            stage.ClaimInstance();
            coverGeneration = director.coverGeneration;
            opening.OnUIClick();
            return new string[0];
        }

        // The second tap a frame later; then the sounds, the cover routines started and whether
        // the screen still takes taps.
        public static string[] SecondTap()
        {
            opening.OnUIClick();
            return Tapped();
        }

        // The sounds, the cover and uncover routines started since the first tap, whether the
        // screen takes taps, is shown, and whether the cover is.
        public static string[] Tapped()
        {
            return new[] {stage.buttonSounds.ToString(), (director.coverGeneration - coverGeneration).ToString(),
                          Flag(opening.acceptsTap), Flag(opening.gameObject.activeSelf),
                          Flag(director.IsCoverActive())};
        }

        public static string[] Cover()
        {
            director.StartCover();
            return new string[0];
        }

        static string Active(GameObject go, int child)
        {
            return Flag(go != null && go.transform.GetChild(child).gameObject.activeSelf);
        }

        static void Tap(Component screen, string name)
        {
            foreach (Transform t in screen.GetComponentsInChildren<Transform>(true))
                if (t.name == name)
                    UICamera.Notify(t.gameObject, UICamera.ClickMessage, null);
        }

        // The home menus on the built prefabs: stored inactive, bound on their first showing,
        // the stage select's entries tapped through the kit's click notification.
        // The interface's folder holds no tables: the stage select's count comes from the
        // game's kinds table, given here as the game's world holds it.
        const string KindsTable =
            "stages,9\nwaves,216\nbosses,27\nkind,Monster0\nkind,Monster1\nkind,Monster2\nkind,Monster3\nboss,Boss";

        public static string[] Menus()
        {
            GameTables.TextSource = path => path == GameTables.KindsPath ? KindsTable : null;
            var texts = new List<string>();
            InterfaceDirector ui = InterfaceDirector.GetInstance();
            MenuPrefabDirector stages = new GameObject("director", typeof(MenuPrefabDirector))
                                            .GetComponent<MenuPrefabDirector>();
            stages.unlockedStages = 3;
            stages.currentStage = 1;
            StageSelectPanel select = ui.menuPanelB;
            UpgradeListPanel upgrades = ui.menuPanelA;
            texts.Add(Flag(select.gameObject.activeSelf) + " " + Flag(upgrades.gameObject.activeSelf));

            select.gameObject.SetActive(true);
            string locks = "";
            foreach (GameObject entry in select.stageEntries)
                locks += (locks.Length == 0 ? "" : " ") + Active(entry, 0);
            texts.Add(locks);
            Tap(select, "Stage_Entry_5");
            texts.Add(stages.buttonSounds + " " + select.selectedStage);
            Tap(select, "Stage_Entry_2");
            Tap(select, "Stage_Entry_3");
            texts.Add(select.selectedStage + " " + Active(select.stageEntries[1], 1) + " " +
                      Active(select.stageEntries[2], 1));
            Tap(select, "Stage_Entry_3");
            texts.Add(stages.begunStage + " " + Flag(select.gameObject.activeSelf));
            select.gameObject.SetActive(true);
            Tap(select, "CloseButton");
            texts.Add(stages.buttonSounds + " " + Flag(select.gameObject.activeSelf));

            stages.characterLevel = 98;
            stages.skillLevel = 24;
            stages.gold = 100;
            stages.price = 100;
            upgrades.gameObject.SetActive(true);
            upgrades.Refresh();
            string buttons = "";
            for (int i = 0; i < 3; ++i)
                buttons += upgrades.upgradeButtons[i].name + " " + Flag(upgrades.upgradeButtons[i].GetIsEnabled()) +
                           " " + upgrades.costLabels[i].text + (i < 2 ? ", " : "");
            texts.Add(upgrades.levelLabel.text + " " + upgrades.nextLevelLabel.text + " " +
                      upgrades.skillFill.name + " " + upgrades.skillFill.fillAmount.ToString("0.00000") + " " +
                      upgrades.touchFill.name);
            texts.Add(buttons);
            Tap(upgrades, "CharacterButton");
            ConfirmDialogPanel dialog = ConfirmDialogPanel.instance;
            texts.Add(stages.buttonSounds + " " + Flag(dialog != null && dialog.gameObject.activeSelf));
            Tap(upgrades, "CloseButton");
            texts.Add(stages.buttonSounds + " " + Flag(upgrades.gameObject.activeSelf));

            GameObject home = GameUiTools.LoadChild("UI/HomeButtons", ui.screenLayer);
            string found = "";
            foreach (HomeMenuButton button in home.GetComponentsInChildren<HomeMenuButton>(true))
                found += (found.Length == 0 ? "" : " ") + button.GetType().Name + " " +
                         button.GetComponent<UIPushButton>().onClick.Count;
            texts.Add(found);
            // A click on a home button, with every menu and the backdrop hidden, opens its menu's
            // routine; nothing while the cover is up.
            ui.backdrop.gameObject.SetActive(false);
            ui.optionsPanel.gameObject.SetActive(false);
            Tap(home.transform, "UpgradeListButton");
            texts.Add(stages.buttonSounds + " " + stages.menuRoutines);
            ui.screenCover.gameObject.SetActive(true);
            Tap(home.transform, "StageSelectButton");
            texts.Add(stages.buttonSounds + " " + stages.menuRoutines);
            return texts.ToArray();
        }

        public static string[] Covered()
        {
            return new[] {Flag(opening.gameObject.activeSelf), Flag(director.IsCoverActive()),
                          director.GetCoverAlpha().ToString("0.00")};
        }
    }
}
