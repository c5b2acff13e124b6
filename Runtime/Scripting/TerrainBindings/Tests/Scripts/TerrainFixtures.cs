using System;
using System.Collections.Generic;
using System.Reflection;
using System.Runtime.InteropServices;
using VexelEngine;

namespace TerrainBindingTests
{
    // The terrain script API called from scripts. Each case is one text "<case>: <result>";
    // an exception reads "<type> <message>".
    public static class TerrainFixtures
    {
        static List<string> s_Lines;
        public static TerrainData s_Made;

        static void Line(string name, object value) { s_Lines.Add(name + ": " + value); }

        static string Outcome(Action action)
        {
            try
            {
                action();
                return "ok";
            }
            catch (Exception exception)
            {
                return exception.GetType().Name + " " + exception.Message;
            }
        }

        static string Vec(Vector3 v) { return "(" + v.x + ", " + v.y + ", " + v.z + ")"; }
        static string Col(Color c) { return "(" + c.r + ", " + c.g + ", " + c.b + ", " + c.a + ")"; }

        static string Join(int[] values)
        {
            var parts = new List<string>();
            foreach (int v in values)
                parts.Add(v.ToString());
            return "[" + string.Join(" ", parts.ToArray()) + "]";
        }

        public static TerrainData Made() { return s_Made; }

        public static string[] Heights()
        {
            s_Lines = new List<string>();
            var data = new TerrainData();
            s_Made = data;
            Line("new heightmapResolution", data.heightmapResolution);
            Line("new alphamapLayers", data.alphamapLayers);
            Line("new detailResolution", data.detailResolution);
            data.size = new Vector3(64, 10, 64);
            Line("size", Vec(data.size));
            Line("heightmapScale", Vec(data.heightmapScale));
            var block = new float[2, 3];
            for (int r = 0; r < 2; r++)
                for (int c = 0; c < 3; c++)
                    block[r, c] = (r * 3 + c + 1) / 8f;
            data.SetHeights(1, 2, block);
            float[,] back = data.GetHeights(1, 2, 3, 2);
            float worst = 0;
            for (int r = 0; r < 2; r++)
                for (int c = 0; c < 3; c++)
                    worst = Math.Max(worst, Math.Abs(back[r, c] - block[r, c]));
            Line("heights round trip within 1/32766", worst <= 1f / 32766f);
            Line("GetHeight(2, 3) is height times scale", Math.Abs(data.GetHeight(2, 3) - back[1, 1] * 10f) < 1e-4f);
            float[,] all = data.GetHeights(0, 0, data.heightmapWidth, data.heightmapHeight);
            Line("GetHeights(0, 0, w, h)", all.GetLength(0) + "x" + all.GetLength(1));
            Line("GetHeights(1, 0, w, 1)", Outcome(() => data.GetHeights(1, 0, data.heightmapWidth, 1)));
            Line("GetHeights with a negative width", Outcome(() => data.GetHeights(5, 0, -3, 1)));
            Line("SetHeights past the edge", Outcome(() => data.SetHeights(30, 0, new float[1, 5])));
            Line("SetHeights null", Outcome(() => data.SetHeights(0, 0, null)).Split(' ')[0]);
            return s_Lines.ToArray();
        }

        public static string[] Splats()
        {
            s_Lines = new List<string>();
            var data = new TerrainData();
            s_Made = data;
            data.alphamapResolution = 16;
            var layers = new SplatPrototype[5];
            for (int i = 0; i < layers.Length; i++)
                layers[i] = new SplatPrototype();
            layers[1].tileSize = new Vector2(3, 4);
            data.splatPrototypes = layers;
            Line("alphamapLayers", data.alphamapLayers);
            Texture2D[] textures = data.alphamapTextures;
            Line("alphamapTextures", textures.Length + " " + textures[0].name + " " + textures[1].name);
            Line("alphamap width, height, resolution",
                 data.alphamapWidth + " " + data.alphamapHeight + " " + data.alphamapResolution);
            Line("tileSize back", data.splatPrototypes[1].tileSize.x + " " + data.splatPrototypes[1].tileSize.y);
            float[,,] maps = data.GetAlphamaps(0, 0, 2, 1);
            Line("GetAlphamaps(0, 0, 2, 1)",
                 maps.GetLength(0) + "x" + maps.GetLength(1) + "x" + maps.GetLength(2) + " " + maps[0, 1, 0] + " " +
                     maps[0, 1, 4]);
            Line("GetAlphamaps(-1, 0, 1, 1)", Outcome(() => data.GetAlphamaps(-1, 0, 1, 1)));
            Line("SetAlphamaps with 4 layers", Outcome(() => data.SetAlphamaps(0, 0, new float[1, 1, 4])).Split(' ')[0]);
            var block = new float[3, 2, 5];
            for (int r = 0; r < 3; r++)
                for (int c = 0; c < 2; c++)
                    for (int k = 0; k < 5; k++)
                        block[r, c, k] = ((r + c + k) % 4) / 3f;
            data.SetAlphamaps(3, 5, block);
            float[,,] read = data.GetAlphamaps(3, 5, 2, 3);
            float worst = 0;
            for (int r = 0; r < 3; r++)
                for (int c = 0; c < 2; c++)
                    for (int k = 0; k < 5; k++)
                        worst = Math.Max(worst, Math.Abs(read[r, c, k] - block[r, c, k]));
            Line("alpha block round trip within 1/255", worst <= 1f / 255f + 1e-6f);
            data.baseMapResolution = 5000;
            Line("baseMapResolution 5000", data.baseMapResolution);
            return s_Lines.ToArray();
        }

        public static string[] Details()
        {
            s_Lines = new List<string>();
            var data = new TerrainData();
            s_Made = data;
            data.SetDetailResolution(32, 8);
            Line("detail width, height, resolution",
                 data.detailWidth + " " + data.detailHeight + " " + data.detailResolution);
            var prototype = new DetailPrototype();
            prototype.minWidth = 3;
            prototype.renderMode = DetailRenderMode.VertexLit;
            data.detailPrototypes = new DetailPrototype[] { prototype, new DetailPrototype() };
            DetailPrototype[] back = data.detailPrototypes;
            Line("detailPrototypes back", back.Length + " " + back[0].minWidth + " " + back[0].renderMode + " " +
                                              back[1].noiseSpread);
            var counts = new int[10, 10];
            for (int r = 0; r < 10; r++)
                for (int c = 0; c < 10; c++)
                    counts[r, c] = 300;
            data.SetDetailLayer(5, 5, 1, counts);
            int[,] layer = data.GetDetailLayer(0, 0, 32, 32, 1);
            int full = 0;
            foreach (int v in layer)
                if (v == 255)
                    full++;
            Line("cells at 255", full);
            Line("GetSupportedLayers", Join(data.GetSupportedLayers(0, 0, 32, 32)));
            Line("GetSupportedLayers outside", Join(data.GetSupportedLayers(100, 100, 4, 4)));
            data.wavingGrassTint = new Color(0.25f, 0.5f, 0.75f, 1f);
            data.wavingGrassSpeed = 3;
            Line("waving grass", Col(data.wavingGrassTint) + " " + data.wavingGrassSpeed + " " + data.wavingGrassAmount);
            return s_Lines.ToArray();
        }

        // Reads the prototypes the native test set and writes them back unchanged.
        public static string[] RoundTripDetails(TerrainData data)
        {
            s_Lines = new List<string>();
            DetailPrototype[] prototypes = data.detailPrototypes;
            Line("getter-made noiseSpread, bendFactor", prototypes[0].noiseSpread + " " + prototypes[0].bendFactor);
            data.detailPrototypes = prototypes;
            return s_Lines.ToArray();
        }

        public static string[] Trees()
        {
            s_Lines = new List<string>();
            var data = new TerrainData();
            s_Made = data;
            Line("treeInstances = null", Outcome(() => data.treeInstances = null));
            var prototype = new TreePrototype();
            prototype.bendFactor = 0.5f;
            data.treePrototypes = new TreePrototype[] { prototype };
            Line("treePrototypes back", data.treePrototypes.Length + " " + data.treePrototypes[0].bendFactor);
            var tree = new TreeInstance();
            tree.position = new Vector3(0.25f, 0, 2f);
            tree.widthScale = 1;
            tree.heightScale = 2;
            tree.color = new Color(2, -1, 0.5f, 1);
            var other = new TreeInstance();
            other.index = 3;
            data.treeInstances = new TreeInstance[] { tree, other };
            TreeInstance[] back = data.treeInstances;
            Line("treeInstances back", back.Length + " " + Vec(back[0].position) + " " + back[0].heightScale);
            return s_Lines.ToArray();
        }

        public static string[] Prototypes()
        {
            s_Lines = new List<string>();
            var tree = new TreePrototype();
            Line("TreePrototype", (tree.prefab == null) + " " + tree.bendFactor);
            var detail = new DetailPrototype();
            Line("DetailPrototype colours", Col(detail.healthyColor) + " " + Col(detail.dryColor));
            Line("DetailPrototype sizes", detail.minWidth + " " + detail.maxWidth + " " + detail.minHeight + " " +
                                              detail.maxHeight + " " + detail.noiseSpread + " " + detail.bendFactor);
            Line("DetailPrototype mode", (int)detail.renderMode + " " + detail.usePrototypeMesh);
            detail.renderMode = (DetailRenderMode)7;
            Line("renderMode 7", (int)detail.renderMode);
            typeof(DetailPrototype)
                .GetField("m_UsePrototypeMesh", BindingFlags.NonPublic | BindingFlags.Instance)
                .SetValue(detail, 5);
            Line("raw 5", detail.usePrototypeMesh);
            detail.usePrototypeMesh = true;
            Line("true stores",
                 typeof(DetailPrototype)
                     .GetField("m_UsePrototypeMesh", BindingFlags.NonPublic | BindingFlags.Instance)
                     .GetValue(detail));
            var splat = new SplatPrototype();
            Line("SplatPrototype", (splat.texture == null) + " " + splat.tileSize.x + " " + splat.tileSize.y + " " +
                                       splat.tileOffset.x);
            var instance = new TreeInstance();
            Line("TreeInstance default", Vec(instance.position) + " " + instance.widthScale + " " + Col(instance.color));
            instance.color = new Color(2, -1, 0.5f, 1);
            Line("color (2, -1, 0.5, 1)", Col(instance.color) + " " + (instance.color.b == 127f / 255f));
            instance.lightmapColor = new Color(float.NaN, 1, 1, 1);
            Line("lightmapColor NaN", instance.lightmapColor.r);
            Line("Marshal.SizeOf(TreeInstance)", Marshal.SizeOf(typeof(TreeInstance)));
            return s_Lines.ToArray();
        }

        public static string[] Components(WindZone zone, Tree tree)
        {
            s_Lines = new List<string>();
            Line("WindZone defaults", zone.mode + " " + zone.radius + " " + zone.windMain + " " + zone.windTurbulence +
                                          " " + zone.windPulseMagnitude + " " + zone.windPulseFrequency);
            zone.mode = 1;
            zone.radius = -4;
            zone.windMain = 2.5f;
            zone.windTurbulence = 0;
            zone.windPulseMagnitude = 7;
            zone.windPulseFrequency = 0.25f;
            Line("WindZone set", zone.mode + " " + zone.radius + " " + zone.windMain + " " + zone.windTurbulence + " " +
                                     zone.windPulseMagnitude + " " + zone.windPulseFrequency);
            Line("Tree.data", tree.data == null);
            tree.data = null;
            Line("Tree.data after set", tree.data == null);
            return s_Lines.ToArray();
        }

        public static string[] DestroyedComponents(WindZone zone, Tree tree)
        {
            s_Lines = new List<string>();
            Line("WindZone.radius", Outcome(() => { float r = zone.radius; }).Split(' ')[0]);
            Line("WindZone.mode =", Outcome(() => zone.mode = 1).Split(' ')[0]);
            Line("Tree.data", Outcome(() => { object d = tree.data; }).Split(' ')[0]);
            Line("Tree.data =", Outcome(() => tree.data = null).Split(' ')[0]);
            return s_Lines.ToArray();
        }

        // Every call of a destroyed asset; answers how many raised the null-reference exception.
        public static string[] Destroyed()
        {
            s_Lines = new List<string>();
            var data = new TerrainData();
            VexelEngine.Object.DestroyImmediate(data);
            float f;
            int i;
            object o;
            var calls = new Action[] {
                () => o = data.physicMaterial, () => data.physicMaterial = null, () => i = data.heightmapWidth,
                () => i = data.heightmapHeight, () => i = data.heightmapResolution, () => data.heightmapResolution = 65,
                () => o = data.heightmapScale, () => o = data.size, () => data.size = Vector3.one,
                () => f = data.GetHeight(0, 0), () => f = data.GetInterpolatedHeight(0, 0),
                () => o = data.GetHeights(0, 0, 1, 1), () => data.SetHeightsDelayLOD(0, 0, new float[1, 1]),
                () => f = data.GetSteepness(0, 0), () => o = data.GetInterpolatedNormal(0, 0),
                () => f = data.wavingGrassStrength, () => data.wavingGrassStrength = 1, () => f = data.wavingGrassAmount,
                () => data.wavingGrassAmount = 1, () => f = data.wavingGrassSpeed, () => data.wavingGrassSpeed = 1,
                () => o = data.wavingGrassTint, () => data.wavingGrassTint = Color.white, () => i = data.detailWidth,
                () => i = data.detailHeight, () => data.SetDetailResolution(8, 8), () => i = data.detailResolution,
                () => data.RefreshPrototypes(), () => o = data.detailPrototypes,
                () => data.detailPrototypes = new DetailPrototype[0], () => o = data.GetSupportedLayers(0, 0, 1, 1),
                () => o = data.GetDetailLayer(0, 0, 1, 1, 0), () => data.SetDetailLayer(0, 0, 0, new int[1, 1]),
                () => o = data.treeInstances, () => data.treeInstances = new TreeInstance[0], () => o = data.treePrototypes,
                () => data.treePrototypes = new TreePrototype[0], () => i = data.alphamapLayers,
                () => o = data.GetAlphamaps(0, 0, 1, 1), () => i = data.alphamapResolution,
                () => data.alphamapResolution = 16, () => i = data.alphamapWidth, () => i = data.alphamapHeight,
                () => i = data.baseMapResolution, () => data.baseMapResolution = 16, () => o = data.alphamapTextures,
                () => o = data.splatPrototypes, () => data.splatPrototypes = new SplatPrototype[0],
            };
            int raised = 0;
            foreach (Action call in calls)
                if (Outcome(call).StartsWith("NullReferenceException"))
                    raised++;
            Line("raised", raised + " of " + calls.Length);
            return s_Lines.ToArray();
        }
    }
}
