using System;
using System.Collections;
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using VexelEngine;

namespace GameMenuTests
{
    // What only the test driver can do.
    public static class Native
    {
        // One frame of the player loop's script points at the set rate.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void StepFrame();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetFrameRate(int framesPerSecond);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetScreenSize(int width, int height);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void AddPrefab(string path, int instanceID);

        // What the engine's any-key query answers from now on.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetAnyKey(bool held);
    }

    // A stage director with settable fields that records what the menus ask of it.
    public class MenuDirector : StageDirector
    {
        public int buttonSounds;
        public long characterCost;
        public long skillCost;
        public long touchCost;
        public int begunStage = -1;
        public bool begunResume;
        public int titleRoutines;
        public int recordsRoutines;

        // Nothing of the real start-up or frame: the menus read only the fields set here.
        public override void Initialize() { }
        public override void Update() { }
        public override void PlayButtonSound() { ++buttonSounds; }
        public override void BeginStage(int stage, bool resume)
        {
            begunStage = stage;
            begunResume = resume;
        }
        public override long NextCharacterCost() { return characterCost; }
        public override long NextSkillCost() { return skillCost; }
        public override long NextTouchCost() { return touchCost; }
        public override IEnumerator OpenTitleRoutine()
        {
            ++titleRoutines;
            yield break;
        }
        public override IEnumerator OpenRecordsRoutine()
        {
            ++recordsRoutines;
            yield break;
        }
    }

    // A push button that keeps the enabled state it was last given (no collider needed).
    public class ShownStateButton : UIPushButton
    {
        public bool shownEnabled;
        public override void SetIsEnabled(bool value) { shownEnabled = value; }
    }

    // Counts the moves the area is asked for and the movement mode in force at the last one.
    public class RecordingScrollArea : UIScrollArea
    {
        public int calls;
        public UIScrollMovement movementSeen = UIScrollMovement.ScrollCustom;
        public override void ScrollTo(float x, float y, bool fromBars)
        {
            ++calls;
            movementSeen = movement;
        }
    }

    public static class MenuScene
    {
        // The game's kinds and counts: the stage select's nine stages.
        public const string KindsTable =
            "stages,9\nwaves,216\nbosses,27\nkind,Monster0\nkind,Monster1\nkind,Monster2\nkind,Monster3\nboss,Boss";

        public static MenuDirector Director()
        {
            UseKinds();
            StageDirector.ClearInstance();
            MenuDirector director = new GameObject("director", typeof(MenuDirector)).GetComponent<MenuDirector>();
            StageDirector.GetInstance();
            return director;
        }

        public static ConfirmDialogPanel Dialog()
        {
            GameObject go = new GameObject("dialog", typeof(ConfirmDialogPanel));
            go.SetActive(false);
            ConfirmDialogPanel.instance = go.GetComponent<ConfirmDialogPanel>();
            return ConfirmDialogPanel.instance;
        }

        static void UseKinds()
        {
            GameTables.TextSource = path => path == GameTables.KindsPath ? KindsTable : null;
        }

        static GameObject Child(GameObject parent, string name)
        {
            GameObject child = new GameObject(name);
            child.transform.parent = parent.transform;
            return child;
        }

        // The menu with its close button and the entries named; each entry has its lock overlay
        // and its highlight. Built inactive; activating it runs its refresh.
        public static StageSelectPanel StageSelect(params string[] entries)
        {
            UseKinds();
            GameObject root = new GameObject("StageSelect");
            root.SetActive(false);
            Child(root, StageSelectPanel.CloseButtonName);
            foreach (string entry in entries)
            {
                GameObject e = Child(root, entry);
                Child(e, "Lock");
                Child(e, "Highlight").SetActive(false);
            }
            StageSelectPanel panel = root.AddComponent<StageSelectPanel>();
            return panel;
        }

        public static StageSelectPanel NineStages()
        {
            string[] names = new string[9];
            for (int i = 0; i < 9; ++i)
                names[i] = "Stage_Entry_" + (i + 1);
            return StageSelect(names);
        }

        static T Widget<T>(GameObject parent, string name) where T : Component
        {
            return Child(parent, name).AddComponent<T>();
        }

        public static UpgradeListPanel UpgradeList()
        {
            GameObject root = new GameObject("UpgradeList");
            root.SetActive(false);
            Widget<UITextLabel>(root, UpgradeListPanel.LevelLabelName);
            Widget<UITextLabel>(root, UpgradeListPanel.NextLevelLabelName);
            foreach (string n in UpgradeListPanel.CostLabelNames)
                Widget<UITextLabel>(root, n);
            Widget<UIAtlasSprite>(root, UpgradeListPanel.SkillFillName);
            Widget<UIAtlasSprite>(root, UpgradeListPanel.TouchFillName);
            foreach (string n in UpgradeListPanel.ButtonNames)
            {
                Widget<ShownStateButton>(root, n);
            }
            UpgradeListPanel panel = root.AddComponent<UpgradeListPanel>();
            root.SetActive(true);
            return panel;
        }

        public static void Frames(int count)
        {
            for (int i = 0; i < count; ++i)
                Native.StepFrame();
        }

        public static double Round(float value, int digits = 5)
        {
            return Math.Round((double)value, digits);
        }

        // The warnings logged from now on.
        static readonly List<string> s_Warnings = new List<string>();

        public static void WatchWarnings()
        {
            s_Warnings.Clear();
            Application.RegisterLogHandler((condition, stackTrace, type) => {
                if (type == LogType.Warning)
                    s_Warnings.Add(condition);
            });
        }

        public static int WarningsNaming(string word)
        {
            int count = 0;
            foreach (string w in s_Warnings)
                if (w.Contains(word))
                    ++count;
            return count;
        }
    }
}
