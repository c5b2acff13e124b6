using System.Collections;
using VexelEngine;
using static GameDirectorTests.DirectorScene;
using static VexelTesting.CaseResults;

namespace GameDirectorTests
{
    public static class DirectorFixtures
    {
        // The backdrop's scale (x, y, z) per screen size.
        public static double[] BackdropFit()
        {
            Begin();
            UiPrefab();
            int[,] sizes = {{1024, 600}, {1136, 640}, {960, 640}, {1024, 768}};
            for (int i = 0; i < sizes.GetLength(0); ++i)
            {
                Native.SetScreenSize(sizes[i, 0], sizes[i, 1]);
                InterfaceDirector director = Director();
                Vector3 scale = director.backdrop.transform.localScale;
                Add(Round(scale.x), Round(scale.y), Round(scale.z));
            }
            return End();
        }

        public static double[] AfterInitialize()
        {
            Begin();
            InterfaceDirector director = NewDirector();
            Add(CountNamed(InterfaceDirector.ScreenLayerName));
            Add(director.screenLayer.layer);
            Add(director.screenLayer.transform.parent == director.uiRoot.transform);
            Add(director.popupLayer.GetComponent<UIPanel>().depth);
            Add(director.topLayer.GetComponent<UIPanel>().depth);
            Add(director.popupLayer.layer);
            int screens = 0;
            int inLayer = 0;
            foreach (Component screen in Screens(director))
            {
                if (screen != null)
                    ++screens;
                if (screen != null && screen.transform.parent == director.screenLayer.transform)
                    ++inLayer;
            }
            Add(screens);
            Add(inLayer);
            Add(director.screenCover.gameObject.activeSelf);
            Add(director.screenCover.GetAlpha());
            Add(director.GetCoverAlpha());
            Add(director.IsCoverActive());
            Add(director.IsBackdropActive());
            return End();
        }

        // Per round, the start-up's and then a second LoadParts: the options and the dialog
        // shown, whether their instances are the director's, the HUD shown.
        public static double[] PopupsWaitHidden()
        {
            Begin();
            InterfaceDirector director = NewDirector();
            for (int round = 0; round < 2; ++round)
            {
                if (round == 1)
                    director.LoadParts();
                Add(director.optionsPanel.gameObject.activeSelf);
                Add(director.stagePanel.gameObject.activeSelf);
                Add(OptionsPanel.instance == director.optionsPanel);
                Add(ConfirmDialogPanel.instance == director.stagePanel);
                Add(director.battleHud.gameObject.activeSelf);
            }
            return End();
        }

        public static double[] SecondLoadParts()
        {
            Begin();
            InterfaceDirector director = NewDirector();
            Component[] before = Screens(director);
            GameObject oldLayer = director.screenLayer;
            director.LoadParts();
            Component[] after = Screens(director);
            int renewed = 0;
            for (int i = 0; i < after.Length; ++i)
                if (after[i] != null && after[i].GetInstanceID() != before[i].GetInstanceID())
                    ++renewed;
            Add(renewed);
            Add(CountNamed(InterfaceDirector.ScreenLayerName));
            Add(oldLayer == null);
            Add(after[6].transform.parent == director.screenLayer.transform);
            return End();
        }

        public static double[] MissingPrefabs()
        {
            Begin();
            ScreenPrefabs();
            InterfaceDirector director = Director();
            Add(director.uiRoot == null);
            Add(director.screenLayer == null && director.popupLayer == null && director.topLayer == null);
            int screens = 0;
            foreach (Component screen in Screens(director))
                if (screen != null)
                    ++screens;
            Add(screens);

            UiPrefab();
            RemovePrefab(InterfaceDirector.OptionsPanelPath);
            director = Director();
            Add(director.optionsPanel == null);
            screens = 0;
            foreach (Component screen in Screens(director))
                if (screen != null)
                    ++screens;
            Add(screens);
            return End();
        }

        static void AddCoverless(InterfaceDirector director)
        {
            Add(director.screenCover == null);
            Add(director.CoverRoutine().MoveNext());
            Add(director.UncoverRoutine().MoveNext());
            Add(director.GetCoverAlpha());
            Add(director.IsCoverActive());
        }

        // A UI prefab without the cover, then one whose cover and backdrop are inactive.
        public static double[] MissingCover()
        {
            Begin();
            UiPrefab(cover: false, backdrop: false);
            ScreenPrefabs();
            WatchErrors();
            InterfaceDirector director = Director();
            Add(ErrorsNaming(InterfaceDirector.CoverName));
            Add(ErrorsNaming(InterfaceDirector.BackdropName));
            AddCoverless(director);
            Add(director.IsBackdropActive());
            director.StartCover();
            director.StartUncover();
            Frames(2);
            Add(director.GetCoverAlpha());
            Add(ErrorsNaming(InterfaceDirector.CoverName));

            UiPrefab(coverActive: false);
            WatchErrors();
            director = Director();
            Add(ErrorsNaming(InterfaceDirector.CoverName));
            Add(ErrorsNaming(InterfaceDirector.BackdropName));
            AddCoverless(director);
            Add(director.IsBackdropActive());
            return End();
        }

        // At 0.1 s a frame: the alpha right after the start and after each frame, the frames to
        // opaque, and the cover afterwards.
        public static double[] Cover()
        {
            Begin();
            InterfaceDirector director = NewDirector();
            Add(director.GetCoverAlpha());
            director.StartCover();
            Add(Round(director.GetCoverAlpha(), 4));
            Frames(1);
            Add(Round(director.GetCoverAlpha(), 4));
            Frames(4);
            Add(Round(director.GetCoverAlpha(), 4));
            int frames = 5;
            while (director.GetCoverAlpha() < 1f && frames < 100)
            {
                Frames(1);
                ++frames;
            }
            Add(frames + 1);
            Add(director.IsCoverActive());
            Frames(3);
            Add(director.GetCoverAlpha());
            director.StartUncover();
            Frames(20);
            Add(director.IsCoverActive());
            Add(director.screenCover.GetAlpha());
            return End();
        }

        // At 0.05 s a frame: the uncover stopped at 0.4 by a cover, which then rises; at time
        // scale 0 it stays.
        public static double[] CoverDuringUncover()
        {
            Begin();
            Native.SetFrameRate(20);
            Frames(1);
            InterfaceDirector director = NewDirector();
            director.StartCover();
            Frames(30);
            director.StartUncover();
            Frames(14);
            Add(Round(director.GetCoverAlpha(), 4));
            director.StartCover();
            Add(Round(director.GetCoverAlpha(), 4));
            Frames(2);
            Add(Round(director.GetCoverAlpha(), 4));
            Time.timeScale = 0f;
            Frames(10);
            Add(Round(director.GetCoverAlpha(), 4));
            Time.timeScale = 1f;
            Frames(1);
            Add(Round(director.GetCoverAlpha(), 4));
            return End();
        }

        // A cover routine run by another behaviour and the director's uncover on the one alpha:
        // the earlier routine gives way and both end.
        public static double[] CoverAndUncoverTogether()
        {
            Begin();
            InterfaceDirector director = NewDirector();
            RoutineHost host = new GameObject("host").AddComponent<RoutineHost>();
            host.StartCoroutine(host.Watch(director.CoverRoutine()));
            Frames(3);
            director.StartUncover();
            Frames(20);
            Add(host.finished);
            Add(director.IsCoverActive());
            Add(director.screenCover.GetAlpha());
            return End();
        }

        // A pending timed activation outlives the cover's stopping of the director's routines.
        public static double[] ActivateAfterCover()
        {
            Begin();
            InterfaceDirector director = NewDirector();
            GameObject target = new GameObject("target");
            target.SetActive(false);
            director.ActivateAfter(target, true, 0.25f);
            director.StartCover();
            Frames(1);
            Add(target.activeSelf);
            Frames(3);
            Add(target.activeSelf);
            return End();
        }
    }
}
