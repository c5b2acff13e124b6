using System.Collections;
using VexelEngine;
using static GameMenuTests.MenuScene;
using static VexelTesting.CaseResults;

namespace GameMenuTests
{
    public static class MenuFixtures
    {
        static void AddLocks(StageSelectPanel panel)
        {
            for (int i = 0; i < 9; ++i)
                Add(panel.stageEntries[i].transform.GetChild(0).gameObject.activeSelf);
        }

        // Unlocked 3: the lock overlays per entry; a tap on entry 5 twice gives two sounds and
        // nothing else.
        public static double[] LockedStages()
        {
            Begin();
            MenuDirector director = Director();
            director.unlockedStages = 3;
            StageSelectPanel panel = NineStages();
            panel.gameObject.SetActive(true);
            AddLocks(panel);
            panel.OnEntry(panel.stageEntries[4]);
            panel.OnEntry(panel.stageEntries[4]);
            Add(director.buttonSounds);
            Add(panel.selectedStage);
            Add(director.begunStage);
            Add(panel.gameObject.activeSelf);
            return End();
        }

        // Two taps on entry 2 with the current stage elsewhere, then with it at 2.
        public static double[] SecondTap()
        {
            Begin();
            MenuDirector director = Director();
            ConfirmDialogPanel dialog = Dialog();
            director.unlockedStages = 3;
            director.currentStage = 1;
            StageSelectPanel panel = NineStages();
            panel.gameObject.SetActive(true);
            panel.OnEntry(panel.stageEntries[1]);
            Add(director.begunStage);
            panel.OnEntry(panel.stageEntries[1]);
            Add(director.begunStage);
            Add(director.begunResume);
            Add(panel.gameObject.activeSelf);
            Add(dialog.gameObject.activeSelf);

            director.begunStage = -1;
            director.currentStage = 2;
            panel.gameObject.SetActive(true);
            Add(panel.selectedStage);
            panel.OnEntry(panel.stageEntries[1]);
            panel.OnEntry(panel.stageEntries[1]);
            Add(director.begunStage);
            Add(dialog.gameObject.activeSelf);
            Add(dialog.action);
            Add(dialog.mode);
            Add(panel.gameObject.activeSelf);
            Add(director.buttonSounds);
            return End();
        }

        static double Highlights(StageSelectPanel panel)
        {
            // The highlighted stages as digits, lowest first.
            double shown = 0;
            for (int i = 0; i < 9; ++i)
                if (panel.stageEntries[i].transform.GetChild(1).gameObject.activeSelf)
                    shown = shown * 10 + i + 1;
            return shown;
        }

        public static double[] HighlightMoves()
        {
            Begin();
            MenuDirector director = Director();
            director.unlockedStages = 9;
            StageSelectPanel panel = NineStages();
            panel.gameObject.SetActive(true);
            Add(Highlights(panel));
            panel.OnEntry(panel.stageEntries[1]);
            Add(Highlights(panel));
            panel.OnEntry(panel.stageEntries[2]);
            Add(Highlights(panel));
            Add(panel.selectedStage);
            panel.gameObject.SetActive(false);
            panel.gameObject.SetActive(true);
            Add(Highlights(panel));
            Add(panel.selectedStage);
            return End();
        }

        // Entries whose third field is missing, not a number or outside 1 to 9 are skipped with
        // one warning naming the menu; the good ones bind.
        public static double[] BadEntryNames()
        {
            Begin();
            MenuDirector director = Director();
            director.unlockedStages = 9;
            WatchWarnings();
            StageSelectPanel panel = StageSelect("Stage_Entry_2", "Stage_Entry", "Stage_Entry_x", "Stage_Entry_0",
                                                 "Stage_Entry_10", "Stage_Entry_-1", "Stage_Entry_7");
            panel.gameObject.SetActive(true);
            Add(WarningsNaming(StageSelectPanel.BadEntryPrefix));
            Add(WarningsNaming("StageSelect"));
            Add(WarningsNaming("Stage_Entry_x"));
            int bound = 0;
            foreach (GameObject entry in panel.stageEntries)
                if (entry != null)
                    ++bound;
            Add(bound);
            Add(panel.stageEntries[1] != null && panel.stageEntries[1].name == "Stage_Entry_2");
            Add(panel.stageEntries[6] != null && panel.stageEntries[6].name == "Stage_Entry_7");
            panel.OnEntry(panel.transform.GetChild(3).gameObject);
            Add(panel.selectedStage);
            Add(director.buttonSounds);
            return End();
        }

        static ShownStateButton Button(UpgradeListPanel panel, int i)
        {
            return (ShownStateButton)panel.upgradeButtons[i];
        }

        static void AddRow(UpgradeListPanel panel)
        {
            for (int i = 0; i < 3; ++i)
                Add(Button(panel, i).shownEnabled);
        }

        // Level labels at 98 and 99, the buttons at gold = price and one below, and the
        // missing-record price at the gold cap.
        public static double[] UpgradeRows()
        {
            Begin();
            MenuDirector director = Director();
            UpgradeListPanel panel = UpgradeList();
            director.characterCost = 500;
            director.skillCost = 300;
            director.touchCost = 200;

            director.characterLevel = 98;
            director.gold = 1000;
            panel.Refresh();
            Add(panel.levelLabel.GetText() == UpgradeListPanel.LevelPrefix + "98");
            Add(panel.nextLevelLabel.GetText() == UpgradeListPanel.LevelPrefix + "99");
            Add(Button(panel, 0).shownEnabled);
            Add(panel.costLabels[0].GetText() == "500");

            director.characterLevel = 99;
            director.characterCost = 0;
            panel.Refresh();
            Add(panel.levelLabel.GetText() == UpgradeListPanel.MaxText);
            Add(panel.nextLevelLabel.GetText() == UpgradeListPanel.MaxText);
            Add(Button(panel, 0).shownEnabled);

            director.characterLevel = 10;
            director.characterCost = 300;
            director.gold = 300;
            panel.Refresh();
            AddRow(panel);
            director.gold = 299;
            panel.Refresh();
            AddRow(panel);

            director.skillLevel = 25;
            director.touchLevel = 24;
            director.skillCost = 0;
            director.gold = 1000;
            panel.Refresh();
            AddRow(panel);

            director.gold = UpgradeListPanel.MissingRecordPrice;
            director.characterCost = UpgradeListPanel.MissingRecordPrice;
            director.touchCost = UpgradeListPanel.MissingRecordPrice;
            panel.Refresh();
            AddRow(panel);
            Add(Round(panel.skillFill.GetFillAmount()), Round(panel.touchFill.GetFillAmount()));
            return End();
        }

        public static double[] LevelFills()
        {
            Begin();
            foreach (int level in new int[] {0, 1, 5, 24, 25})
                Add(Round(UpgradeListPanel.LevelFill(level)));
            return End();
        }

        // Buying with 1 gold does nothing; with 2 each button asks the dialog with its action.
        public static double[] BuyButtons()
        {
            Begin();
            MenuDirector director = Director();
            ConfirmDialogPanel dialog = Dialog();
            UpgradeListPanel panel = UpgradeList();
            director.gold = 1;
            panel.OnBuyCharacter();
            Add(director.buttonSounds);
            Add(dialog.gameObject.activeSelf);
            director.gold = 2;
            panel.OnBuyCharacter();
            Add(dialog.action, dialog.mode);
            panel.OnBuySkill();
            Add(dialog.action);
            panel.OnBuyTouch();
            Add(dialog.action);
            Add(dialog.gameObject.activeSelf);
            Add(director.buttonSounds);
            return End();
        }

        // The button's scale per frame: 6 frames held, then 6 released.
        public static double[] HomeButtonPulse()
        {
            Begin();
            Native.SetFrameRate(60);
            Director();
            GameObject go = new GameObject("home button", typeof(StageSelectButton));
            Native.SetAnyKey(true);
            for (int i = 0; i < 6; ++i)
            {
                Frames(1);
                Add(Round(go.transform.localScale.x, 3));
            }
            Native.SetAnyKey(false);
            for (int i = 0; i < 6; ++i)
            {
                Frames(1);
                Add(Round(go.transform.localScale.x, 3));
            }
            // With a menu open a held key does not swell it.
            StageSelectPanel menu = NineStages();
            menu.gameObject.SetActive(true);
            Native.SetAnyKey(true);
            Frames(3);
            Add(Round(go.transform.localScale.x, 3));
            Native.SetAnyKey(false);
            return End();
        }

        // Clicks: open with nothing up; nothing with a menu, the backdrop or the cover up.
        public static double[] HomeButtonClicks()
        {
            Begin();
            MenuDirector director = Director();
            GameObject go = new GameObject("buttons", typeof(StageSelectButton), typeof(UpgradeListButton));
            StageSelectButton select = go.GetComponent<StageSelectButton>();
            UpgradeListButton upgrades = go.GetComponent<UpgradeListButton>();
            InterfaceDirector.ClearInstance();
            InterfaceDirector ui = new GameObject("ui", typeof(InterfaceDirector)).GetComponent<InterfaceDirector>();
            InterfaceDirector.GetInstance();
            GameObject cover = new GameObject(InterfaceDirector.CoverName, typeof(UIWidget));
            GameObject backdrop = new GameObject(InterfaceDirector.BackdropName, typeof(UIWidget));
            ui.screenCover = cover.GetComponent<UIWidget>();
            ui.backdrop = backdrop.GetComponent<UIWidget>();
            cover.SetActive(false);
            backdrop.SetActive(false);

            select.OnClick();
            upgrades.OnClick();
            Frames(1);
            Add(director.titleRoutines, director.recordsRoutines, director.buttonSounds);

            cover.SetActive(true);
            select.OnClick();
            cover.SetActive(false);
            backdrop.SetActive(true);
            upgrades.OnClick();
            backdrop.SetActive(false);
            StageSelectPanel menu = NineStages();
            menu.gameObject.SetActive(true);
            select.OnClick();
            menu.gameObject.SetActive(false);
            Frames(1);
            Add(director.titleRoutines, director.recordsRoutines, director.buttonSounds);
            return End();
        }

        // Only the horizontal drag returns to the pivot; the movement mode is kept.
        public static double[] ResetScroll()
        {
            Begin();
            GameUiTools.ResetScroll(null);
            GameObject go = new GameObject("scroll", typeof(UIPanel), typeof(RecordingScrollArea));
            RecordingScrollArea area = go.GetComponent<RecordingScrollArea>();
            area.movement = UIScrollMovement.ScrollBoth;
            GameUiTools.ResetScroll(area);
            Add(area.calls);
            Add((int)area.movementSeen);
            Add((int)area.movement);
            return End();
        }
    }
}
