using System.Collections.Generic;
using VexelEngine;
using static GameActorTests.ActorScene;
using static VexelTesting.CaseResults;

namespace GameActorTests
{
    // A builder whose loads answer small generated textures and sheets with the scenery's
    // sprite names instead of the game's resources.
    public class SheetSceneryBuilder : SceneryBuilder
    {
        public static Sprite[] homeSprites;
        public static Sprite[] battleSprites;
        public static Shader shader;

        public static Sprite[] Named(params string[] names)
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

        public static void Prepare()
        {
            homeSprites = Named("a " + SceneryData.PropAName, SceneryData.PropBName + " 1",
                                SceneryData.SwitchOffSprite, SceneryData.PropCName, SceneryData.PropDName,
                                SceneryData.HomeDrifterSpriteA, SceneryData.HomeDrifterSpriteB);
            battleSprites = Named("hang 0", "hang 1", "hang 2", "streak");
            shader = new Material("Shader \"" + SceneryData.ShaderName + "\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} }\n" +
                                  "SubShader { Pass { } } }").shader;
        }

        protected override Object LoadAsset(string path)
        {
            Texture2D texture = new Texture2D(4, 4);
            texture.name = path;
            return texture;
        }

        protected override Sprite[] LoadSprites(string path)
        {
            return path == SceneryData.HomeSheetPath ? homeSprites : battleSprites;
        }

        protected override Shader FindShader(string name) { return shader; }
    }

    // The same builder with a home-buttons prefab to find.
    public class ButtonsSceneryBuilder : SheetSceneryBuilder
    {
        public static GameObject buttonsPrefab;

        protected override Object LoadAsset(string path)
        {
            return path == SceneryData.HomeButtonsPath ? buttonsPrefab : base.LoadAsset(path);
        }
    }

    public static class SceneryFixtures
    {
        static SheetSceneryBuilder Builder(FakeDirector director, float gameSpeed = 1)
        {
            director.gameSpeed = gameSpeed;
            SheetSceneryBuilder.Prepare();
            return new GameObject("scenery").AddComponent<SheetSceneryBuilder>();
        }

        static bool At(GameObject item, Vector3 position, Vector3 scale)
        {
            return item.transform.position == position && item.transform.localScale == scale;
        }

        static int ActiveStreaks(SceneryBuilder builder)
        {
            int count = 0;
            foreach (SceneryStreak streak in builder.streaks)
                if (streak.gameObject.activeSelf)
                    ++count;
            return count;
        }

        // Most streaks out at once over the frames.
        static int MostStreaks(SceneryBuilder builder, int frames)
        {
            int most = 0;
            for (int i = 0; i < frames; ++i)
            {
                Native.StepFrame();
                most = System.Math.Max(most, ActiveStreaks(builder));
            }
            return most;
        }

        public static double[] AfterAwake()
        {
            Begin();
            SceneryBuilder builder = Builder(ActorScene.Begin());
            Add(builder.homeRoot.activeSelf);
            Add(builder.battleRoot.activeSelf);
            Vector3 prop = new Vector3(100, 100, 1);
            Vector3 screen = new Vector3(1024, 600, 1);
            Add(At(builder.homeBackdrop, new Vector3(2000, 0, 7), screen));
            Add(At(builder.homePropA, new Vector3(1913, 217, 6), prop));
            Add(At(builder.homeOverlay, new Vector3(2000, 0, 4), screen));
            Add(At(builder.homeSwitchProp, new Vector3(1659.5f, 15, 3), prop));
            Add(At(builder.homePropB, new Vector3(2377.5f, 27, 3), prop));
            Add(At(builder.homePropC, new Vector3(1636, -208, 2), prop));
            Add(At(builder.homePropD, new Vector3(2350.5f, -219, 2), prop));
            Add(builder.homePropD.transform.parent == builder.homeRoot.transform);
            Add(builder.homePropB.GetComponent<SpriteRenderer>().sprite == SheetSceneryBuilder.homeSprites[1]);
            Add(builder.homeDrifters.Count);
            Add(builder.homeDrifters[0].transform.position.x);
            Add(builder.homeDrifters[1].transform.position.x);
            GameObject[] layers = { builder.frontLayer, builder.nearLayer, builder.farLayer, builder.backLayer };
            for (int i = 0; i < 4; ++i)
            {
                Add(System.Math.Round(layers[i].GetComponent<TextureScroller>().speed, 5));
                Add(At(layers[i], SceneryData.LayerPositions[i], SceneryData.LayerScales[i]) &&
                    layers[i].transform.parent == builder.battleRoot.transform);
            }
            Add(builder.hangingDrifters.Count);
            bool placed = true;
            for (int i = 0; i < builder.hangingDrifters.Count; ++i)
            {
                Vector3 p = builder.hangingDrifters[i].transform.position;
                // Hung by the top edge: the sheet's sprites are 8 high.
                placed &= p.x == SceneryData.HangingDrifterX[i] && p.y == 296 &&
                          builder.hangingDrifters[i].GetComponent<SpriteRenderer>().sprite != SheetSceneryBuilder.battleSprites[3];
            }
            Add(placed);
            Add(builder.streaks.Count);
            Add(ActiveStreaks(builder));
            Add(builder.streaks[0].GetComponent<SpriteRenderer>().sprite == SheetSceneryBuilder.battleSprites[3]);
            return End();
        }

        // Clockwise as seen looking along +z: the cross product of the edges points to -z.
        static bool FacesCamera(Vector3[] v, int[] t, int first)
        {
            Vector3 a = v[t[first + 1]] - v[t[first]];
            Vector3 b = v[t[first + 2]] - v[t[first]];
            return a.x * b.y - a.y * b.x < 0;
        }

        public static double[] QuadMesh()
        {
            Begin();
            SceneryBuilder builder = Builder(ActorScene.Begin());
            GameObject quad = builder.MakeQuadMesh("quad", SceneryData.ShaderName, "some/texture");
            Mesh mesh = quad.GetComponent<MeshFilter>().sharedMesh;
            foreach (Vector3 v in mesh.vertices)
            {
                Add(v.x);
                Add(v.y);
            }
            foreach (Vector2 uv in mesh.uv)
            {
                Add(uv.x);
                Add(uv.y);
            }
            int[] triangles = mesh.triangles;
            Add(triangles.Length);
            Add(FacesCamera(mesh.vertices, triangles, 0));
            Add(FacesCamera(mesh.vertices, triangles, 3));
            HashSet<int> used = new HashSet<int>(triangles);
            Add(used.Count);
            Material material = quad.GetComponent<MeshRenderer>().sharedMaterial;
            Add(material != null);
            Add(material != null && material.mainTexture != null);
            Add(material != null && material.mainTexture != null && material.mainTexture.name == "some/texture");
            Add(material != null && material.shader == SheetSceneryBuilder.shader);
            return End();
        }

        // The game's scenery shader parses with the name the builder asks for, a texture and a tint.
        public static double[] LayerShader()
        {
            Begin();
            ActorScene.Begin();
            Material material = new Material(System.IO.File.ReadAllText(Native.SceneryShaderPath()));
            Add(material.shader != null && material.shader.name == SceneryData.ShaderName);
            Add(material.HasProperty("_MainTex"));
            Add(material.HasProperty("_Color"));
            material.SetTextureOffset("_MainTex", new Vector2(0.25f, 0));
            Add(material.GetTextureOffset("_MainTex").x);
            return End();
        }

        // A drifter below its limit at the start of a frame stops where it is; one exactly at
        // the limit moves on and stops a frame later.
        public static double[] DrifterLimit()
        {
            Begin();
            ActorScene.Begin();
            foreach (float x in new[] { 1299.9f, 1300f })
            {
                SceneryDrifter drifter = new GameObject("drifter").AddComponent<SceneryDrifter>();
                drifter.SetPosition(new Vector3(x, 200, 5));
                Native.StepFrame();
                Add(drifter.gameObject.activeSelf);
                Add(System.Math.Round(x - drifter.transform.position.x, 3));
                Native.StepFrame();
                Add(drifter.gameObject.activeSelf);
            }
            return End();
        }

        public static double[] DrifterSpeeds()
        {
            Begin();
            FakeDirector director = ActorScene.Begin();
            director.gameSpeed = 2;
            SceneryDrifterScaled hanging = new GameObject("hanging").AddComponent<SceneryDrifterScaled>();
            hanging.Respawn();
            float z = hanging.position.z;
            Add(z >= 2.5f && z <= 3.5f);
            Add(Near(hanging.speed, (500 - 150 * (z - 2.5f)) * 2));
            // Start replaces the base speed; the speed keeps its value until re-applied.
            Native.StepFrame();
            Add(hanging.baseSpeed);
            Add(Near(hanging.speed, (500 - 150 * (z - 2.5f)) * 2));
            hanging.position.z = 3.5f;
            hanging.baseSpeed = 500 - 150 * (hanging.position.z - 2.5f);
            hanging.ApplyGameSpeed();
            Add(hanging.speed);

            SceneryStreak streak = new GameObject("streak").AddComponent<SceneryStreak>();
            streak.Respawn();
            Add(streak.position.z == -9.999999046325684f && streak.position.z > -10);
            Native.StepFrame();
            Add(System.Math.Round(SceneryStreak.EntryX - streak.transform.position.x, 2));
            return End();
        }

        public static double[] Scroller()
        {
            Begin();
            FakeDirector director = ActorScene.Begin();
            foreach (float value in new[] { 1.05f, 0.5f, 1.0f, 3.25f, 0f })
                Add(System.Math.Round(TextureScroller.Wrap(value), 5));
            director.gameSpeed = 2;
            SheetSceneryBuilder builder = Builder(director, 2);
            GameObject quad = builder.MakeQuadMesh("quad", SceneryData.ShaderName, "layer");
            TextureScroller scroller = quad.AddComponent<TextureScroller>();
            scroller.SetSpeed(0.5f);
            Add(scroller.speed);
            director.gameSpeed = 1;
            Add(scroller.speed);
            scroller.ApplyGameSpeed();
            Add(scroller.speed);
            // One frame of 1/60 s at 0.6 widths per second from 0.999: past 1, wrapped.
            scroller.SetSpeed(0.6f);
            scroller.offset = 0.999f;
            Native.StepFrame();
            Add(Near(scroller.offset, 0.009f, 1e-4f));
            Add(Near(quad.GetComponent<Renderer>().sharedMaterial.GetTextureOffset("_MainTex").x,
                     scroller.offset, 1e-6f));
            return End();
        }

        public static double[] Streaks()
        {
            Begin();
            FakeDirector director = ActorScene.Begin();
            SceneryBuilder builder = Builder(director);
            builder.ShowBattleScenery();
            builder.ApplyGameSpeed();
            Add(MostStreaks(builder, 30));
            director.gameSpeed = 2;
            builder.ApplyGameSpeed();
            Add(MostStreaks(builder, 3) >= 1);
            // Back at factor 1 the chain ends after its step; the streaks run out.
            director.gameSpeed = 1;
            MostStreaks(builder, 20);
            Add(MostStreaks(builder, 30));
            director.gameSpeed = 2;
            builder.ApplyGameSpeed();
            Add(MostStreaks(builder, 3) >= 1);
            builder.ShowBattleScenery();
            MostStreaks(builder, 20);
            Add(MostStreaks(builder, 30));
            return End();
        }

        // Each chain brings out one streak a step; a chain's first step is a frame after it starts.
        // Fast, normal and fast again between two frames leaves the first chain running beside
        // the second.
        public static double[] StreakChains()
        {
            Begin();
            FakeDirector director = ActorScene.Begin();
            SceneryBuilder builder = Builder(director, 2);
            builder.ShowBattleScenery();
            builder.ApplyGameSpeed();
            Add(MostStreaks(builder, 1));
            // Shown again: the chain stops and its streaks run out.
            builder.ShowBattleScenery();
            MostStreaks(builder, 30);
            Add(MostStreaks(builder, 30));
            builder.ApplyGameSpeed();
            director.gameSpeed = 1;
            builder.ApplyGameSpeed();
            director.gameSpeed = 2;
            builder.ApplyGameSpeed();
            Add(MostStreaks(builder, 1));
            return End();
        }

        public static double[] HomePropVariant()
        {
            Begin();
            SceneryBuilder builder = Builder(ActorScene.Begin());
            SpriteRenderer renderer = builder.homeSwitchProp.GetComponent<SpriteRenderer>();
            Sprite off = renderer.sprite;
            Add(off == SheetSceneryBuilder.homeSprites[2]);
            builder.SetHomePropVariant(true);
            Add(renderer.sprite == off);
            Sprite[] on = SheetSceneryBuilder.Named(SceneryData.SwitchOnSprite + " 1", SceneryData.SwitchOnSprite + " 2");
            List<Sprite> sheet = new List<Sprite>(builder.homeSheet);
            sheet.AddRange(on);
            builder.homeSheet = sheet.ToArray();
            builder.SetHomePropVariant(true);
            Add(renderer.sprite == on[1]);
            builder.SetHomePropVariant(false);
            Add(renderer.sprite == off);
            return End();
        }

        // The home buttons: made under the interface's root the first time the home shows,
        // hidden with it for a battle and shown again with it, never made twice.
        public static double[] HomeButtons()
        {
            Begin();
            FakeDirector director = ActorScene.Begin();
            GameObject root = InterfaceDirector.GetInstance().uiRoot;
            root.layer = 8;
            ButtonsSceneryBuilder.buttonsPrefab = new GameObject("buttons prefab");
            ButtonsSceneryBuilder.buttonsPrefab.transform.position = new Vector3(5000f, 0f, 0f);
            director.gameSpeed = 1;
            SheetSceneryBuilder.Prepare();
            SceneryBuilder builder = new GameObject("scenery").AddComponent<ButtonsSceneryBuilder>();
            Add(builder.homeButtons == null);
            builder.ShowHomeScenery();
            GameObject made = builder.homeButtons;
            Add(made != null && made.transform.parent == root.transform);
            Add(made != null && made.layer == 8);
            Add(made != null && made.activeSelf);
            builder.ShowBattleScenery();
            Add(made != null && made.activeSelf);
            builder.ShowHomeScenery();
            Add(made != null && made.activeSelf);
            Add(builder.homeButtons == made);
            return End();
        }

        public static double[] Recycling()
        {
            Begin();
            SceneryBuilder builder = Builder(ActorScene.Begin());
            builder.ShowBattleScenery();
            Add(builder.battleRoot.activeSelf);
            Add(builder.homeRoot.activeSelf);
            // The 13 drifters leave past -700 within 4 s; the chain respawns them, growing the
            // pool only when all are out.
            for (int i = 0; i < 240; ++i)
                Native.StepFrame();
            Add(builder.hangingDrifters.Count >= 13);
            int active = 0;
            foreach (SceneryDrifterScaled drifter in builder.hangingDrifters)
                if (drifter.gameObject.activeSelf)
                    ++active;
            Add(active > 0);
            builder.ShowHomeScenery();
            Add(builder.battleRoot.activeSelf);
            Add(builder.homeRoot.activeSelf);
            return End();
        }
    }
}
