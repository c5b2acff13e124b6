using System.Collections;
using System.Collections.Generic;

namespace VexelEngine
{
    // The batching pass: filters and sorts the objects, splits them into batches of at most
    // MaxVerticesInBatch vertices, builds one combined mesh per batch and points every
    // renderer of the batch at its range of it.
    internal class InternalStaticBatchingUtility
    {
        const int MaxVerticesInBatch = 64000;
        const string CombinedMeshPrefix = "Combined Mesh";

        public static void CombineRoot(GameObject staticBatchRoot)
        {
            CombineRoot(staticBatchRoot, false);
        }

        public static void CombineRoot(GameObject staticBatchRoot, bool combineOnlyStatic)
        {
            Object[] all = Object.FindObjectsOfType(typeof(GameObject));
            List<GameObject> gathered = new List<GameObject>();
            foreach (Object each in all)
            {
                GameObject go = each as GameObject;
                if (staticBatchRoot != null && !go.transform.IsChildOf(staticBatchRoot.transform))
                    continue;
                if (combineOnlyStatic && !go.isStaticBatchable)
                    continue;
                gathered.Add(go);
            }
            Combine(gathered.ToArray(), staticBatchRoot);
        }

        public static void Combine(GameObject[] gos, GameObject staticBatchRoot)
        {
            Matrix4x4 rootMatrix = Matrix4x4.identity;
            Transform rootTransform = null;
            if (staticBatchRoot)
            {
                rootMatrix = staticBatchRoot.transform.worldToLocalMatrix;
                rootTransform = staticBatchRoot.transform;
            }

            List<MeshSubsetCombineUtility.MeshInstance> meshes = new List<MeshSubsetCombineUtility.MeshInstance>();
            List<MeshSubsetCombineUtility.SubMeshInstance> subsets =
                new List<MeshSubsetCombineUtility.SubMeshInstance>();
            List<GameObject> subsetGameObjects = new List<GameObject>();
            int vertexCount = 0;
            int batchIndex = 0;

            System.Array.Sort(gos, new SortGO());
            foreach (GameObject go in gos)
            {
                MeshFilter filter = go.GetComponent(typeof(MeshFilter)) as MeshFilter;
                if (filter == null)
                    continue;
                Mesh mesh = filter.sharedMesh;
                if (mesh == null || !mesh.canAccess)
                    continue;
                Renderer renderer = filter.renderer;
                if (renderer == null || !renderer.enabled || renderer.staticBatchIndex != 0)
                    continue;

                int meshVertexCount = mesh.vertexCount;
                if (vertexCount + meshVertexCount > MaxVerticesInBatch)
                {
                    MakeBatch(meshes, subsets, subsetGameObjects, rootTransform, batchIndex);
                    ++batchIndex;
                    meshes.Clear();
                    subsets.Clear();
                    subsetGameObjects.Clear();
                    vertexCount = 0;
                }

                MeshSubsetCombineUtility.MeshInstance instance = new MeshSubsetCombineUtility.MeshInstance();
                instance.meshInstanceID = mesh.GetInstanceID();
                instance.transform = rootMatrix * filter.transform.localToWorldMatrix;
                instance.lightmapTilingOffset = renderer.lightmapTilingOffset;
                meshes.Add(instance);

                Material[] materials = renderer.sharedMaterials;
                int subMeshCount = mesh.subMeshCount;
                if (materials.Length > subMeshCount)
                {
                    Debug.LogWarning("Mesh has more materials (" + materials.Length + ") than subsets (" +
                                     subMeshCount + ")");
                    Material[] kept = new Material[subMeshCount];
                    for (int i = 0; i < subMeshCount; ++i)
                        kept[i] = materials[i];
                    renderer.sharedMaterials = kept;
                    materials = kept;
                }

                for (int j = 0; j < System.Math.Min(materials.Length, subMeshCount); ++j)
                {
                    MeshSubsetCombineUtility.SubMeshInstance subset = new MeshSubsetCombineUtility.SubMeshInstance();
                    subset.meshInstanceID = mesh.GetInstanceID();
                    subset.vertexOffset = vertexCount;
                    subset.gameObjectInstanceID = go.GetInstanceID();
                    subset.subMeshIndex = j;
                    subset.transform = instance.transform;
                    subsets.Add(subset);
                    subsetGameObjects.Add(go);
                }
                vertexCount += meshVertexCount;
            }
            MakeBatch(meshes, subsets, subsetGameObjects, rootTransform, batchIndex);
        }

        static void MakeBatch(List<MeshSubsetCombineUtility.MeshInstance> meshes,
                              List<MeshSubsetCombineUtility.SubMeshInstance> subsets,
                              List<GameObject> subsetGameObjects, Transform staticBatchRootTransform,
                              int batchIndex)
        {
            if (meshes.Count < 2)
                return;
            MeshSubsetCombineUtility.MeshInstance[] meshArray = meshes.ToArray();
            MeshSubsetCombineUtility.SubMeshInstance[] subsetArray = subsets.ToArray();
            string name = CombinedMeshPrefix + " (root: " +
                          (staticBatchRootTransform != null ? staticBatchRootTransform.name : "scene") + ")";
            if (batchIndex > 0)
                name += " " + (batchIndex + 1);
            Mesh combined = StaticBatchingUtility.InternalCombineVertices(meshArray, name);
            StaticBatchingUtility.InternalCombineIndices(subsetArray, combined);
            for (int i = 0; i < subsetArray.Length; ++i)
            {
                GameObject go = subsetGameObjects[i];
                MeshFilter filter = (MeshFilter)go.GetComponent(typeof(MeshFilter));
                filter.sharedMesh = combined;
                Renderer renderer = go.renderer;
                renderer.SetSubsetIndex(subsetArray[i].subMeshIndex, i);
                renderer.staticBatchRootTransform = staticBatchRootTransform;
                renderer.enabled = false;
                renderer.enabled = true;
            }
        }

        // Groups objects by their first material (ascending instance ID; none first, as 0)
        // and, within one material, by lightmap index (-1 for none first).
        internal class SortGO : IComparer
        {
            public int Compare(object a, object b)
            {
                if (a == b)
                    return 0;
                Renderer ra = GetRenderer(a as GameObject);
                Renderer rb = GetRenderer(b as GameObject);
                int compare = GetMaterialId(ra).CompareTo(GetMaterialId(rb));
                if (compare == 0)
                    compare = GetLightmapIndex(ra).CompareTo(GetLightmapIndex(rb));
                return compare;
            }

            static int GetMaterialId(Renderer renderer)
            {
                if (renderer == null || renderer.sharedMaterial == null)
                    return 0;
                return renderer.sharedMaterial.GetInstanceID();
            }

            static int GetLightmapIndex(Renderer renderer)
            {
                if (renderer == null)
                    return -1;
                return renderer.lightmapIndex;
            }

            static Renderer GetRenderer(GameObject go)
            {
                if (go == null)
                    return null;
                MeshFilter filter = go.GetComponent(typeof(MeshFilter)) as MeshFilter;
                if (filter == null)
                    return null;
                return filter.renderer;
            }
        }
    }
}
