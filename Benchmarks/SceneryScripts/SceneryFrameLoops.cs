using System.Runtime.CompilerServices;
using VexelEngine;

namespace GameBenchmarks
{
    public class EmptyScenery : MonoBehaviour
    {
        public void Update()
        {
        }
    }

    // A builder with generated textures, sheets and shader in place of the game's resources.
    public class GeneratedSceneryBuilder : SceneryBuilder
    {
        static Sprite[] Sheet(params string[] names)
        {
            Texture2D texture = new Texture2D(4, 8);
            Sprite[] sheet = new Sprite[names.Length];
            for (int i = 0; i < names.Length; ++i)
            {
                sheet[i] = Sprite.Create(texture, new Rect(0, 0, 4, 8), new Vector2(0.5f, 0.5f));
                sheet[i].name = names[i];
            }
            return sheet;
        }

        static Shader s_Shader;

        protected override Object LoadAsset(string path) { return new Texture2D(4, 4); }

        protected override Sprite[] LoadSprites(string path)
        {
            if (path == SceneryData.HomeSheetPath)
                return Sheet(SceneryData.PropAName, SceneryData.PropBName, SceneryData.SwitchOffSprite,
                             SceneryData.PropCName, SceneryData.PropDName, SceneryData.HomeDrifterSpriteA,
                             SceneryData.HomeDrifterSpriteB);
            return Sheet("hang 0", "hang 1", "hang 2", "streak");
        }

        protected override Shader FindShader(string name)
        {
            if (s_Shader == null)
                s_Shader = new Material("Shader \"" + name + "\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} }\n" +
                                        "SubShader { Pass { } } }").shader;
            return s_Shader;
        }
    }

    // The frame loops of the scenery benchmark: the battle scenery in fast mode (13+ hanging
    // drifters, 4 scrollers, the streaks and the builder's recycling coroutines) against as
    // many empty behaviours. One group is active at a time; a pass is 600 engine frames.
    public static class SceneryFrameLoops
    {
        public const int Frames = 600;

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void StepFrame();

        static SceneryBuilder s_Builder;
        static GameObject[] s_Empties;

        public static void Setup()
        {
            StageDirector director = new GameObject("director").AddComponent<StageDirector>();
            director.ClaimInstance();
            director.gameSpeed = 2;
            s_Builder = new GameObject("scenery").AddComponent<GeneratedSceneryBuilder>();
            int behaviours = s_Builder.hangingDrifters.Count + s_Builder.streaks.Count + 4;
            s_Empties = new GameObject[behaviours];
            for (int i = 0; i < s_Empties.Length; ++i)
                s_Empties[i] = new GameObject("empty", typeof(EmptyScenery));
        }

        public static void Select(bool scenery)
        {
            s_Builder.StopAllCoroutines();
            s_Builder.battleRoot.SetActive(false);
            foreach (GameObject empty in s_Empties)
                empty.SetActive(!scenery);
            if (scenery)
            {
                s_Builder.ShowBattleScenery();
                s_Builder.ApplyGameSpeed();
            }
            StepFrame();
        }

        public static void Pass()
        {
            for (int i = 0; i < Frames; ++i)
                StepFrame();
        }

        // The managed bytes one frame of the scenery leaves, over a pass.
        public static double BytesPerFrame()
        {
            Select(true);
            Pass();
            long before = System.GC.GetTotalMemory(false);
            Pass();
            long after = System.GC.GetTotalMemory(false);
            return (double)(after - before) / Frames;
        }
    }
}
