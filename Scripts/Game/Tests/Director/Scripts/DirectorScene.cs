using System;
using System.Collections;
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using VexelEngine;

namespace GameDirectorTests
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

        // The key goes down in the next frame only.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void PressKey(int key);

        // One touch in the next frame only: its phase and its movement in pixels.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Touch(int phase, float deltaX, float deltaY);

        // The engine's pause and quit notifications to every active object.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SendApplicationPause(bool paused);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SendApplicationQuit();

        // The object the resource lookup answers for the path from now on.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void AddPrefab(string path, int instanceID);
    }

    // The stage director the opening screen finds: it counts the button sounds.
    public class FakeStageDirector : StageDirector
    {
        public int buttonSounds;
        public override void PlayButtonSound() { ++buttonSounds; }
    }

    // Carries coroutines that other scripts run, as the stage director does.
    public class RoutineHost : MonoBehaviour
    {
        public bool finished;

        public IEnumerator Watch(IEnumerator routine)
        {
            finished = false;
            yield return StartCoroutine(routine);
            finished = true;
        }
    }

    public static class DirectorScene
    {
        static readonly List<GameObject> s_Prefabs = new List<GameObject>();

        public static readonly Dictionary<string, Type> ScreenPaths = new Dictionary<string, Type> {
            {InterfaceDirector.BattleHudPath, typeof(BattleHudPanel)},
            {InterfaceDirector.SkillBarPath, typeof(SkillButtonBar)},
            {InterfaceDirector.StatusPanelPath, typeof(BattleStatusPanel)},
            {InterfaceDirector.UpgradeListPath, typeof(UpgradeListPanel)},
            {InterfaceDirector.OptionsPanelPath, typeof(OptionsPanel)},
            {InterfaceDirector.StageSelectPath, typeof(StageSelectPanel)},
            {InterfaceDirector.ConfirmDialogPath, typeof(ConfirmDialogPanel)},
        };

        static GameObject Prefab(string path, GameObject prefab)
        {
            prefab.transform.position = new Vector3(5000f, 5000f, 0f);
            Native.AddPrefab(path, prefab.GetInstanceID());
            s_Prefabs.Add(prefab);
            return prefab;
        }

        static void Rect(GameObject parent, string name, bool active)
        {
            GameObject child = new GameObject(name, typeof(UIWidget));
            child.transform.parent = parent.transform;
            child.transform.localScale = new Vector3(0.5f, 0.5f, 1f);
            child.SetActive(active);
        }

        // The UI root prefab, optionally without (or with an inactive) cover or backdrop, at
        // layer 5 like the kit's UI objects.
        public static GameObject UiPrefab(bool cover = true, bool backdrop = true, bool coverActive = true)
        {
            GameObject root = new GameObject("UIRoot");
            root.layer = 5;
            if (backdrop)
                Rect(root, InterfaceDirector.BackdropName, true);
            if (cover)
                Rect(root, InterfaceDirector.CoverName, coverActive);
            return Prefab(InterfaceDirector.UiPrefabPath, root);
        }

        // The two menus are stored inactive, as the game's are: they open on request, and an
        // enabled stage select asks the stage director for its progress.
        public static void ScreenPrefabs(string skipped = null)
        {
            foreach (KeyValuePair<string, Type> screen in ScreenPaths)
            {
                if (screen.Key == skipped)
                    continue;
                GameObject go = new GameObject(screen.Value.Name);
                if (screen.Value == typeof(StageSelectPanel) || screen.Value == typeof(UpgradeListPanel))
                    go.SetActive(false);
                go.AddComponent(screen.Value);
                Prefab(screen.Key, go);
            }
        }

        // The lookup answers nothing for the path from now on.
        public static void RemovePrefab(string path)
        {
            Native.AddPrefab(path, 0);
        }

        // Resolves a new director, the earlier one and its UI removed first.
        public static InterfaceDirector Director()
        {
            InterfaceDirector.ClearInstance();
            InterfaceDirector earlier = VexelEngine.Object.FindObjectOfType<InterfaceDirector>();
            if (earlier != null)
            {
                if (earlier.uiRoot != null)
                    VexelEngine.Object.DestroyImmediate(earlier.uiRoot);
                VexelEngine.Object.DestroyImmediate(earlier.gameObject);
            }
            return InterfaceDirector.GetInstance();
        }

        // Resolves a fresh director over a full UI prefab.
        public static InterfaceDirector NewDirector()
        {
            UiPrefab();
            ScreenPrefabs();
            return Director();
        }

        public static Component[] Screens(InterfaceDirector director)
        {
            return new Component[] {director.battleHud, director.skillBar, director.statusPanel, director.menuPanelA,
                                    director.optionsPanel, director.menuPanelB, director.stagePanel};
        }

        public static int CountNamed(string name)
        {
            int count = 0;
            foreach (GameObject go in Resources.FindObjectsOfTypeAll<GameObject>())
                if (go != null && go.name == name)
                    ++count;
            return count;
        }

        // The errors logged from now on whose text holds the word.
        static readonly List<string> s_Errors = new List<string>();

        public static void WatchErrors()
        {
            s_Errors.Clear();
            Application.RegisterLogHandler((condition, stackTrace, type) => {
                if (type == LogType.Error)
                    s_Errors.Add(condition);
            });
        }

        public static int ErrorsNaming(string word)
        {
            int count = 0;
            foreach (string error in s_Errors)
                if (error.Contains(word))
                    ++count;
            return count;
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
    }
}
