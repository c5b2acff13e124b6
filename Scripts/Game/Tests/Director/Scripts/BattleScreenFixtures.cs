using System;
using System.Collections.Generic;
using VexelEngine;
using static GameDirectorTests.DirectorScene;
using static VexelTesting.CaseResults;

namespace GameDirectorTests
{
    // The stage director the battle screens talk to: settable fields, and a log of the calls.
    public class ScreenRecordingDirector : StageDirector
    {
        public readonly List<string> calls = new List<string>();
        public float lastSpeed = -1;
        public bool musicMuted;

        // Nothing of the real start-up or frame: the screens read only the fields set here.
        public override void Initialize() { }
        public override void Update() { }
        public override void PlayButtonSound() { calls.Add("sound"); }
        public override void SetGameSpeed(float speed) { lastSpeed = speed; }
        public override void UseSmallSkill() { calls.Add("small"); }
        public override void UseFullSkill() { calls.Add("full"); }
        public override void RaiseCharacterLevel() { calls.Add("up"); }
        public override void LowerCharacterLevel() { calls.Add("down"); }
        public override bool IsMusicMuted() { return musicMuted; }
        public override void ToggleMusic() { calls.Add("music"); musicMuted = !musicMuted; }
        public override void ToggleEffects() { calls.Add("effects"); effectsMuted = !effectsMuted; }
        public override void OnDialogConfirm(int code) { calls.Add("confirm " + code); }
        public override void OnDialogCancel(int code) { calls.Add("cancel " + code); }

        public string Log() { return string.Join(",", calls.ToArray()); }
    }

    // A push button whose enabled state needs no collider (the test host has no physics).
    public class FlagPushButton : UIPushButton
    {
        public bool flag = true;
        public override bool GetIsEnabled() { return flag; }
        public override void SetIsEnabled(bool value) { flag = value; }
    }

    public static class BattleScreenFixtures
    {
        // Numbers and flags (1 or 0) in turn.
        static void AddAll(params object[] values)
        {
            foreach (object v in values)
                Add(v is bool ? ((bool)v ? 1 : 0) : Convert.ToDouble(v));
        }

        static ScreenRecordingDirector Stage()
        {
            Native.SetFrameRate(60);
            Time.timeScale = 1.0f;
            GameTables.TextSource = path => path == GameTables.KindsPath ? StageFixtures.KindsTable : null;
            ScreenRecordingDirector stage = new GameObject("stage").AddComponent<ScreenRecordingDirector>();
            StageDirector.ClearInstance();
            return stage;
        }

        static GameObject Child(GameObject parent, string name, params Type[] components)
        {
            GameObject child = new GameObject(name, components);
            child.transform.parent = parent.transform;
            return child;
        }

        static T Screen<T>(GameObject root) where T : Component
        {
            return root.AddComponent<T>();
        }

        static BattleHudPanel Hud()
        {
            GameObject root = new GameObject("hud");
            Child(root, BattleHudPanel.LevelIconName, typeof(UIAtlasSprite));
            GameObject gauge = Child(root, BattleHudPanel.ComboGaugeName);
            gauge.transform.localPosition = new Vector3(10f, 20f, 3f);
            Child(gauge, "Fill", typeof(UIAtlasSprite));
            Child(root, BattleHudPanel.LevelLabelName, typeof(UITextLabel));
            return Screen<BattleHudPanel>(root);
        }

        static int Band(BattleHudPanel hud)
        {
            return Array.IndexOf(hud.comboColors, hud.comboFill.color);
        }

        // The largest offset of the gauge from its rest, over x and y; its z is checked apart.
        static float Offset(BattleHudPanel hud)
        {
            Vector3 d = hud.comboGauge.localPosition - hud.comboGaugeRest;
            return Mathf.Max(Mathf.Abs(d.x), Mathf.Abs(d.y));
        }

        // Per run: combo, fill, colour band, speed, largest shake offset over the last second,
        // whether z stayed.
        public static double[] ComboRise()
        {
            Begin();
            ScreenRecordingDirector stage = Stage();
            BattleHudPanel hud = Hud();
            Frames(1);
            Add(hud.comboFill.fillAmount, Band(hud));
            stage.touchActivity = 1;
            foreach (int seconds in new[] {15, 30})
            {
                float largest = 0;
                bool zKept = true;
                const int frames = 15 * 60;
                for (int i = 0; i < frames; ++i)
                {
                    Native.StepFrame();
                    if (i >= frames - 60 && hud.comboFill.fillAmount >= 0.5f)
                        largest = Mathf.Max(largest, Offset(hud));
                    zKept &= hud.comboGauge.localPosition.z == 3f;
                }
                AddAll(Math.Abs(hud.combo - seconds * 10) <= 0.01, Round(hud.comboFill.fillAmount, 3));
                Add(Band(hud), Round(stage.lastSpeed, 3));
                AddAll(seconds == 15 ? largest <= 1f && Offset(hud) > 0 : largest <= 3f && largest > 1f, zKept);
            }
            Frames(60);
            Add(hud.combo);
            return End();
        }

        // From full without touches: frames whose speed does not match the band, the combo
        // after 15 s, the gauge left at the offset of its last shake.
        public static double[] ComboFall()
        {
            Begin();
            ScreenRecordingDirector stage = Stage();
            BattleHudPanel hud = Hud();
            stage.touchActivity = 1;
            hud.combo = 300;
            Frames(2);
            Vector3 last = hud.comboGauge.localPosition;
            stage.touchActivity = 0;
            int mismatched = 0;
            int slow = 0;
            for (int i = 0; i < 15 * 60; ++i)
            {
                Native.StepFrame();
                bool below = hud.comboFill.fillAmount < 0.5f;
                if (below != (stage.lastSpeed == 1.0f))
                    ++mismatched;
                if (below)
                    ++slow;
            }
            Add(mismatched, slow > 0 ? 1 : 0);
            Add(Round(hud.combo, 2), hud.comboFill.fillAmount, Band(hud));
            AddAll(hud.comboGauge.localPosition == last, last != hud.comboGaugeRest);
            stage.touchActivity = -1;
            hud.combo = 100;
            Frames(10);
            Add(hud.combo);
            return End();
        }

        public static double[] LevelIcons()
        {
            Begin();
            Stage();
            BattleHudPanel hud = Hud();
            foreach (int level in new[] {25, 26, 50, 99, 124})
            {
                hud.ShowLevel(level);
                string name = hud.levelIcon.GetSpriteName();
                Add(double.Parse(name.Substring(BattleHudPanel.LevelIconPrefix.Length)));
                Add(hud.levelLabel.GetText() == level.ToString());
            }
            return End();
        }

        static SkillButtonBar SkillBar()
        {
            GameObject root = new GameObject("skills");
            Child(root, SkillButtonBar.SkillFillName, typeof(UIAtlasSprite));
            Child(root, SkillButtonBar.SkillButtonName, typeof(FlagPushButton));
            return Screen<SkillButtonBar>(root);
        }

        static double Enabled(UIPushButton button) { return button.GetIsEnabled() ? 1 : 0; }

        static double Look(UIPushButton button)
        {
            return Array.IndexOf(new[] {SkillButtonBar.NotReadySprite, SkillButtonBar.HalfChargeSprite,
                                        SkillButtonBar.FullChargeSprite},
                                 button.GetNormalSpriteName());
        }

        // Per charge and capacity: fill, enabled, look (0 not ready, 1 half, 2 full).
        public static double[] SkillShow()
        {
            Begin();
            Stage();
            SkillButtonBar bar = SkillBar();
            Frames(1);
            Add(bar.skillFill.fillAmount, Enabled(bar.skillButton), Look(bar.skillButton));
            float[,] shows = {{99, 200}, {100, 200}, {200, 200}, {250, 200}, {0, 0}, {5, 0}, {5, -1}};
            for (int i = 0; i < shows.GetLength(0); ++i)
            {
                bar.Show(shows[i, 0], shows[i, 1]);
                Add(Round(bar.skillFill.fillAmount), Enabled(bar.skillButton), Look(bar.skillButton));
            }
            return End();
        }

        public static double[] SkillPress()
        {
            Begin();
            ScreenRecordingDirector stage = Stage();
            SkillButtonBar bar = SkillBar();
            bar.Show(199.8f, 200);
            bar.OnSkillButton();
            bar.Show(200, 200);
            bar.OnSkillButton();
            Add(Round(bar.skillFill.fillAmount, 3));
            Add(stage.Log() == "sound,small,sound,full");
            // Paused: the press spends nothing.
            Time.timeScale = 0.0f;
            bar.OnSkillButton();
            Time.timeScale = 1.0f;
            Add(stage.Log() == "sound,small,sound,full");
            return End();
        }

        static BattleStatusPanel Status()
        {
            GameObject root = new GameObject("status");
            GameObject kills = Child(root, "Kills");
            Child(kills, BattleStatusPanel.KillLabelName, typeof(UITextLabel));
            Child(root, BattleStatusPanel.GoldLabelName, typeof(UITextLabel));
            Child(root, BattleStatusPanel.BattleButtonAName, typeof(UIPushButton));
            Child(root, BattleStatusPanel.TitleButtonName, typeof(UIPushButton));
            GameObject pause = Child(root, BattleStatusPanel.BattleButtonBName, typeof(UIPushButton));
            Child(pause, "Caption", typeof(UITextLabel));
            Child(root, BattleStatusPanel.BattleSpriteName, typeof(UIAtlasSprite));
            Child(root, BattleStatusPanel.SectionSpriteName, typeof(UIAtlasSprite));
            GameObject marker = Child(root, BattleStatusPanel.WaveMarkerName, typeof(UIAtlasSprite));
            marker.transform.localPosition = new Vector3(5f, 12f, 0f);
            return Screen<BattleStatusPanel>(root);
        }

        static double Section(BattleStatusPanel status)
        {
            return Array.IndexOf(BattleStatusPanel.SectionSprites, status.sectionSprite.GetSpriteName()) + 1;
        }

        // Per wave: marker x and y, section picture (1 to 3); then 10 s into wave 1.
        public static double[] WaveMarker()
        {
            Begin();
            Stage();
            BattleStatusPanel status = Status();
            Frames(1);
            foreach (int wave in new[] {1, 8, 9})
            {
                status.ShowWave(wave);
                status.SetTitleMode(false);
                Vector3 p = status.waveMarker.transform.localPosition;
                Add(Round(p.x, 3), p.y, Section(status));
            }
            status.ShowWave(1);
            status.SetTitleMode(false);
            Frames(10 * 60 + 3);
            Add(Round(status.waveMarker.transform.localPosition.x, 3), status.markerProgress);
            return End();
        }

        // The gold counter's texts, each shown once in turn, and the frames they took.
        public static double[] GoldCounter()
        {
            Begin();
            ScreenRecordingDirector stage = Stage();
            BattleStatusPanel status = Status();
            Frames(1);
            status.SetTitleMode(false);
            stage.gold = 1234;
            List<string> shown = new List<string> {status.goldLabel.GetText()};
            int frames = 0;
            while (frames < 120 && status.goldLabel.GetText() != "1234")
            {
                Native.StepFrame();
                ++frames;
                string text = status.goldLabel.GetText();
                if (shown.Count == 0 || shown[shown.Count - 1] != text)
                    shown.Add(text);
            }
            Add(string.Join(" ", shown.ToArray()) == "0 1000 1100 1200 1210 1220 1230 1231 1232 1233 1234");
            Add(frames >= 57 && frames <= 63);
            stage.gold = 1000;
            Frames(30);
            Add(status.shownGold);
            status.SyncGold();
            Add(status.goldLabel.GetText() == "1000");
            return End();
        }

        // Per time scale: the scale after a press, the sounds so far and the pause button's
        // caption a frame later (1 the resume glyph, 0 the pause glyph).
        public static double[] Pause()
        {
            Begin();
            ScreenRecordingDirector stage = Stage();
            BattleStatusPanel status = Status();
            Frames(1);
            status.SetTitleMode(false);
            foreach (float scale in new[] {1.0f, 0.0f, 0.5f})
            {
                Time.timeScale = scale;
                status.OnPauseButton();
                Frames(1);
                Add(Time.timeScale, stage.calls.Count);
                string caption = status.pauseCaption.GetText();
                Add(caption == BattleStatusPanel.ResumeGlyph ? 1 : (caption == BattleStatusPanel.PauseGlyph ? 0 : -1));
            }
            Time.timeScale = 1.0f;
            return End();
        }

        static bool Active(Component c) { return c.gameObject.activeSelf; }

        // The title layout after a battle: time scale, marker and counter stopped, which
        // objects are shown; then the level buttons.
        public static double[] TitleMode()
        {
            Begin();
            ScreenRecordingDirector stage = Stage();
            BattleStatusPanel status = Status();
            Frames(1);
            AddAll(status.killLabel.GetText() == BattleStatusPanel.InitialKillText, Active(status.titleButton),
                Active(status.battleButtonA));
            status.ShowWave(3);
            status.SetTitleMode(false);
            AddAll(Active(status.battleButtonA), Active(status.battleButtonB), Active(status.battleSprite),
                Active(status.killLabel.transform.parent), Active(status.titleButton));
            Time.timeScale = 0.5f;
            status.SetTitleMode(true);
            Add(Time.timeScale);
            float x = status.waveMarker.transform.localPosition.x;
            float progress = status.markerProgress;
            stage.gold = 50;
            Frames(20 * 60);
            AddAll(status.waveMarker.transform.localPosition.x == x, status.markerProgress == progress, status.shownGold);
            AddAll(Active(status.battleButtonA), Active(status.battleButtonB), Active(status.battleSprite),
                Active(status.killLabel.transform.parent), Active(status.titleButton));
            status.ShowKills(17);
            Add(status.killLabel.GetText() == "17");
            status.OnLevelUpButton();
            status.OnLevelDownButton();
            Add(stage.Log() == "up,down");
            return End();
        }

        static ConfirmDialogPanel Dialog()
        {
            GameObject root = new GameObject("confirm");
            Child(root, "Frame", typeof(UIAtlasSprite));
            Child(root, "Message", typeof(UITextLabel));
            GameObject confirm = Child(root, ConfirmDialogPanel.ConfirmButtonName, typeof(UIPushButton));
            Child(confirm, "Caption", typeof(UITextLabel));
            GameObject cancel = Child(root, ConfirmDialogPanel.CancelButtonName, typeof(UIPushButton));
            Child(cancel, "Caption", typeof(UITextLabel));
            return Screen<ConfirmDialogPanel>(root);
        }

        // Per show (message, action, mode): cancel shown, confirm position, restart captions,
        // message; then the two buttons.
        public static double[] DialogShow()
        {
            Begin();
            ScreenRecordingDirector stage = Stage();
            ConfirmDialogPanel dialog = Dialog();
            int[,] shows = {{2, 1}, {2, 0}, {5, 0}, {5, 1}};
            for (int i = 0; i < shows.GetLength(0); ++i)
            {
                dialog.Show("message " + i, shows[i, 0], shows[i, 1]);
                Add(Active(dialog.cancelButton));
                Add(dialog.confirmButton.transform.localPosition);
                bool restart = dialog.confirmCaption.GetText() == ConfirmDialogPanel.RestartConfirmText &&
                               dialog.cancelCaption.GetText() == ConfirmDialogPanel.RestartCancelText;
                bool plain = dialog.confirmCaption.GetText() == ConfirmDialogPanel.ConfirmText &&
                             dialog.cancelCaption.GetText() == ConfirmDialogPanel.CancelText;
                Add(restart ? 1 : (plain ? 0 : -1));
                AddAll(dialog.messageLabel.GetText() == "message " + i, dialog.action, dialog.mode);
            }
            dialog.OnConfirmButton();
            Add(Active(dialog));
            dialog.gameObject.SetActive(true);
            dialog.action = 3;
            dialog.OnCancelButton();
            AddAll(Active(dialog), stage.Log() == "sound,confirm 5,sound,cancel 3");
            return End();
        }

        static OptionsPanel Options()
        {
            GameObject root = new GameObject("options");
            foreach (string name in new[] {"Music", "Effects", "Vibration"})
            {
                GameObject row = Child(root, name + "Row");
                Child(row, name + "Label", typeof(UITextLabel));
                Child(row, name + "Button", typeof(UIPushButton));
            }
            return Screen<OptionsPanel>(root);
        }

        // Rows as 1 (off text and off sprite), 0 (on text and on sprite) or -1 (mixed).
        static void AddRows(OptionsPanel options)
        {
            UITextLabel[] labels = {options.musicLabel, options.effectsLabel, options.vibrationLabel};
            UIPushButton[] buttons = {options.musicButton, options.effectsButton, options.vibrationButton};
            for (int i = 0; i < 3; ++i)
            {
                bool off = labels[i].GetText() == OptionsPanel.OffText &&
                           buttons[i].GetNormalSpriteName() == OptionsPanel.OffSprite;
                bool on = labels[i].GetText() == OptionsPanel.OnText &&
                          buttons[i].GetNormalSpriteName() == OptionsPanel.OnSprite;
                Add(off ? 1 : (on ? 0 : -1));
            }
        }

        public static double[] OptionRows()
        {
            Begin();
            ScreenRecordingDirector stage = Stage();
            OptionsPanel options = Options();
            ConfirmDialogPanel dialog = Dialog();
            dialog.gameObject.SetActive(false);
            BattleStatusPanel status = Status();
            options.gameObject.SetActive(false);
            stage.effectsMuted = true;
            status.OnOptionsButton();
            Add(Active(options));
            AddRows(options);
            options.OnMusicButton();
            options.OnVibrationButton();
            AddRows(options);
            options.OnEffectsButton();
            AddRows(options);
            options.OnQuitButton();
            AddAll(Active(dialog), dialog.action, dialog.mode, Active(dialog.cancelButton));
            options.OnCloseButton();
            Add(Active(options));
            status.OnLeaveButton();
            AddAll(dialog.action, dialog.mode, dialog.messageLabel.GetText() == BattleStatusPanel.LeaveMessage);
            Add(stage.Log() == "sound,sound,music,sound,sound,effects,sound,sound,sound");
            return End();
        }
    }
}
