using VexelEngine;
using static GameDirectorTests.DirectorScene;
using static VexelTesting.CaseResults;

namespace GameDirectorTests
{
    public static class OpeningFixtures
    {
        static OpeningScreenPanel Opening()
        {
            GameObject screen = new GameObject("Opening", typeof(OpeningScreenPanel));
            GameObject title = new GameObject(OpeningScreenPanel.PopTargetName);
            title.transform.parent = screen.transform;
            GameObject prompt = new GameObject("Prompt", typeof(UITextLabel));
            prompt.transform.parent = screen.transform;
            return screen.GetComponent<OpeningScreenPanel>();
        }

        static FakeStageDirector Stage()
        {
            FakeStageDirector stage = new GameObject("stage").AddComponent<FakeStageDirector>();
            StageDirector.ClearInstance();
            stage.ClaimInstance();
            return stage;
        }

        // Two taps a frame apart: the sound once, one cover routine; then the screen goes and the
        // uncover runs.
        public static double[] TwoQuickTaps()
        {
            Begin();
            InterfaceDirector director = NewDirector();
            FakeStageDirector stage = Stage();
            OpeningScreenPanel opening = Opening();
            Frames(1);
            int generation = director.coverGeneration;
            opening.OnTap();
            Frames(1);
            opening.OnTap();
            Add(stage.buttonSounds);
            Add(director.coverGeneration - generation);
            Add(opening.acceptsTap);
            Frames(20);
            Add(opening.gameObject.activeSelf);
            Add(director.coverGeneration - generation);
            Add(director.IsCoverActive());
            Frames(20);
            Add(director.IsCoverActive());
            return End();
        }

        // The title's scale by frame at 0.05 s a frame: the highest and when, the lowest after it
        // and when, when it settles at 1; each time within one frame of the expected one.
        public static double[] Pop()
        {
            Begin();
            Native.SetFrameRate(20);
            Frames(1);
            NewDirector();
            OpeningScreenPanel opening = Opening();
            Frames(1);
            Transform title = opening.popTarget.transform;
            float time = 0f, peak = 0f, peakTime = 0f, low = 10f, lowTime = 0f, settleTime = -1f;
            for (int i = 0; i < 60; ++i)
            {
                float s = title.localScale.x;
                if (s > peak && lowTime == 0f)
                {
                    peak = s;
                    peakTime = time;
                }
                if (peak >= 1.2f - 1e-4f && s < low)
                {
                    low = s;
                    lowTime = time;
                }
                if (lowTime > 0f && settleTime < 0f && s == 1f)
                    settleTime = time;
                Frames(1);
                time += 0.05f;
            }
            const float frame = 0.05f + 1e-4f;
            Add(Round(peak, 2));
            Add(Mathf.Abs(peakTime - 0.8f) <= frame);
            Add(Round(low, 2));
            Add(Mathf.Abs(lowTime - 1.2f) <= frame);
            Add(Mathf.Abs(settleTime - 1.4f) <= frame);
            Add(title.localScale.y);
            return End();
        }

        // At 0.1 s a frame the prompt fades in by 0.15 a frame, holds 1 s, then starts again at 0
        // (and rises in that same frame).
        public static double[] Prompt()
        {
            Begin();
            NewDirector();
            OpeningScreenPanel opening = Opening();
            int[] steps = {1, 5, 1, 9, 1};
            foreach (int step in steps)
            {
                Frames(step);
                Add(Round(opening.prompt.GetAlpha(), 4));
            }
            return End();
        }

        // At time scale 0 the prompt and the pop hold, and a tap's cover never completes.
        public static double[] FrozenAtTimeScaleZero()
        {
            Begin();
            InterfaceDirector director = NewDirector();
            Stage();
            OpeningScreenPanel opening = Opening();
            Frames(1);
            Time.timeScale = 0f;
            Frames(10);
            Add(Round(opening.prompt.GetAlpha(), 4));
            Add(Round(opening.popTarget.transform.localScale.x, 4));
            opening.OnTap();
            Frames(10);
            Add(director.IsCoverActive());
            Add(director.GetCoverAlpha());
            Add(opening.gameObject.activeSelf);
            Time.timeScale = 1f;
            return End();
        }
    }
}
