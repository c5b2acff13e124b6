using System;
using System.Collections.Generic;
using System.Reflection;
using VexelEngine;

namespace TerrainBindingTests
{
    // The terrain component driven from scripts. Each case is one text "<case>: <result>".
    public static class TerrainComponentFixtures
    {
        static List<string> s_Lines;
        const BindingFlags kPrivate = BindingFlags.NonPublic | BindingFlags.Instance;

        static void Line(string name, object value) { s_Lines.Add(name + ": " + value); }

        static Terrain NewTerrain(string name)
        {
            return (Terrain)new GameObject(name).AddComponent(typeof(Terrain));
        }

        static bool HasUser(TerrainData data, GameObject user)
        {
            MethodInfo method = typeof(TerrainData).GetMethod("HasUser", kPrivate);
            return (bool)method.Invoke(data, new object[] { user });
        }

        static string Names(Terrain[] terrains)
        {
            var names = new List<string>();
            foreach (Terrain terrain in terrains)
                names.Add(terrain != null ? terrain.gameObject.name : "null");
            return string.Join(" ", names.ToArray());
        }

        // A terrain named "settings" is left enabled for the native side to read.
        public static string[] Settings()
        {
            s_Lines = new List<string>();
            Terrain t = NewTerrain("settings");
            Line("defaults", t.treeDistance + " " + t.treeBillboardDistance + " " + t.treeCrossFadeLength + " " +
                                 t.treeMaximumFullLODCount + " " + t.detailObjectDistance + " " + t.detailObjectDensity +
                                 " " + t.heightmapPixelError + " " + t.basemapDistance + " " + t.heightmapMaximumLOD +
                                 " " + t.castShadows + " " + t.lightmapIndex + " " + t.lightmapSize + " " +
                                 t.drawTreesAndFoliage + " " + t.collectDetailPatches);
            Line("editorRenderFlags", t.editorRenderFlags);
            t.detailObjectDensity = 1.5f;
            Line("detailObjectDensity = 1.5", t.detailObjectDensity);
            t.ShiftLightmapIndex(3);
            Line("ShiftLightmapIndex(3)", t.lightmapIndex);
            t.lightmapSize = 512;
            Line("lightmapSize = 512, twice", t.lightmapSize + " " + t.lightmapSize);
            t.heightmapMaximumLOD = 2;
            t.castShadows = false;
            Line("set back", t.heightmapMaximumLOD + " " + t.castShadows);

            var data = new TerrainData();
            data.size = new Vector3(64, 10, 64);
            var heights = new float[33, 33];
            for (int r = 0; r < 33; r++)
                for (int c = 0; c < 33; c++)
                    heights[r, c] = 0.5f;
            data.SetHeights(0, 0, heights);
            t.terrainData = data;
            t.transform.position = new Vector3(0, 100, 0);
            Line("SampleHeight at y 100", t.SampleHeight(new Vector3(10, 500, 20)));
            Line("GetPosition", t.GetPosition().y);
            Line("terrainData back", t.terrainData == data);

            // Enabled again with its data, the terrain is a user: the asset's change messages
            // reach it.
            t.enabled = false;
            t.enabled = true;
            data.treePrototypes = new TreePrototype[] { new TreePrototype() };
            var tree = new TreeInstance();
            tree.position = new Vector3(0.5f, 0, 0.5f);
            tree.widthScale = 1;
            tree.heightScale = 1;
            t.AddTreeInstance(tree);
            tree.index = 3;
            t.AddTreeInstance(tree);
            Line("AddTreeInstance, prototypes 0 and 3", data.treeInstances.Length);
            MethodInfo remove = typeof(Terrain).GetMethod("RemoveTrees", kPrivate);
            Line("RemoveTrees", remove.Invoke(t, new object[] { new Vector2(0.5f, 0.5f), 0.1f, -1 }) + " " +
                                    data.treeInstances.Length);
            t.SetNeighbors(null, null, null, null);
            t.ApplyDelayedHeightmapModification();
            t.Flush();
            t.editorRenderFlags = 1;
            t.materialTemplate = null;
            t.drawTreesAndFoliage = false;
            t.collectDetailPatches = false;
            Line("the rest", t.editorRenderFlags + " " + (t.materialTemplate == null) + " " + t.drawTreesAndFoliage +
                                 " " + t.collectDetailPatches);
            return s_Lines.ToArray();
        }

        public static string[] Lifecycle()
        {
            s_Lines = new List<string>();
            var data = new TerrainData();
            GameObject made = Terrain.CreateTerrainGameObject(data);
            var terrain = (Terrain)made.GetComponent(typeof(Terrain));
            var collider = (TerrainCollider)made.GetComponent(typeof(TerrainCollider));
            Line("CreateTerrainGameObject", made.isStatic + " " + (terrain.terrainData == data) + " " +
                                                (collider.terrainData == data) + " " + HasUser(data, made));
            Line("activeTerrain", Terrain.activeTerrain == terrain);

            Terrain late = NewTerrain("late");
            late.terrainData = data;
            Terrain plain = NewTerrain("plain");
            Terrain kept = NewTerrain("kept");
            kept.terrainData = data;
            kept.enabled = false;
            kept.enabled = true;
            Line("activeTerrains", Names(Terrain.activeTerrains));
            Line("users late, kept", HasUser(data, late.gameObject) + " " + HasUser(data, kept.gameObject));
            // "plain" has no data: disabled; "late" is no user: disabled and enabled, so last.
            Terrain.ReconnectTerrainData();
            Line("after ReconnectTerrainData", Names(Terrain.activeTerrains) + " " + HasUser(data, late.gameObject));
            late.enabled = false;
            Line("late disabled", Names(Terrain.activeTerrains) + " " + HasUser(data, late.gameObject));
            VexelEngine.Object.DestroyImmediate(plain);
            Line("plain destroyed", Names(Terrain.activeTerrains));
            string raised;
            try
            {
                float f = plain.treeDistance;
                raised = "nothing";
            }
            catch (Exception exception)
            {
                raised = exception.GetType().Name;
            }
            Line("destroyed treeDistance", raised);

            // A component that was never enabled makes its instance only to clean it up.
            var off = new GameObject("off");
            off.SetActive(false);
            var never = (Terrain)off.AddComponent(typeof(Terrain));
            FieldInfo handle = typeof(Terrain).GetField("m_TerrainInstance", kPrivate);
            Line("never enabled", ((IntPtr)handle.GetValue(never) == IntPtr.Zero));
            typeof(Terrain).GetMethod("OnDestroy", kPrivate).Invoke(never, null);
            Line("OnDestroy", ((IntPtr)handle.GetValue(never) == IntPtr.Zero) + " " + Names(Terrain.activeTerrains));
            return s_Lines.ToArray();
        }
    }
}
