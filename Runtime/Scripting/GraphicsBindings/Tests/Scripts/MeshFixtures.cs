using System;
using VexelEngine;

namespace BindingTests
{
    public static class Meshes
    {
        static Vector3[] Quad()
        {
            return new Vector3[] { new Vector3(0, 0, 0), new Vector3(1, 0, 0), new Vector3(1, 1, 0),
                                   new Vector3(0, 1, 0) };
        }

        static string Join(int[] values)
        {
            return string.Join(",", Array.ConvertAll(values, v => v.ToString()));
        }

        // Touches every bound call of the mesh once, each outcome separated by "|".
        public static string TouchMesh(Mesh mesh)
        {
            return Outcomes.Of(() => mesh.vertices = Quad()) + "|" + Outcomes.Of(() => { int n = mesh.vertexCount; }) +
                   "|" + Outcomes.Of(() => mesh.subMeshCount = -1) + "|" + Outcomes.Of(() => mesh.MarkDynamic());
        }

        public static string TouchFilter(MeshFilter filter)
        {
            return Outcomes.Of(() => filter.sharedMesh = null) + "|" + Outcomes.Of(() => { Mesh m = filter.mesh; });
        }

        public static string TouchRenderer(Renderer renderer)
        {
            return Outcomes.Of(() => renderer.sortingOrder = 3) + "|" +
                   Outcomes.Of(() => renderer.sharedMaterials = new Material[0]);
        }

        // Lengths of every array getter and the counts of a new mesh.
        public static string Empty()
        {
            Mesh mesh = new Mesh();
            return mesh.vertices.Length + " " + mesh.normals.Length + " " + mesh.tangents.Length + " " +
                   mesh.uv.Length + " " + mesh.colors32.Length + " " + mesh.triangles.Length + " " +
                   mesh.vertexCount + " " + mesh.subMeshCount + " " + mesh.uv2.Length + " " + mesh.colors.Length + " " +
                   mesh.boneWeights.Length + " " + mesh.bindposes.Length + " " + mesh.blendShapeCount + " " +
                   mesh.isReadable;
        }

        // Indices stored per sub-mesh with their topology, read back as stored and as
        // triangles; then reads of sub-mesh -1 and of blend shapes the mesh lacks.
        public static string SubMeshes()
        {
            Mesh mesh = new Mesh();
            mesh.vertices = Quad();
            mesh.subMeshCount = 3;
            mesh.SetIndices(new int[] { 0, 1, 2, 3 }, MeshTopology.Quads, 2);
            string text = Join(mesh.GetIndices(2)) + " " + mesh.GetTopology(2) + " " + Join(mesh.GetTriangles(2)) +
                          " " + mesh.GetTopology(0) + " " + mesh.GetTriangles(0).Length;
            text += " " + (int)mesh.GetTopology(-1) + " " + mesh.GetTriangles(-1).Length + " " +
                    mesh.GetIndices(-1).Length;
            mesh.SetIndices(new int[] { 0, 1 }, MeshTopology.Lines, -1);
            text += " " + Outcomes.Of(() => mesh.GetBlendShapeName(mesh.blendShapeCount)) + " " +
                    Outcomes.Of(() => mesh.GetBlendShapeName(-1)) + " " + mesh.GetBlendShapeIndex("nope");
            return text;
        }

        // Colours as floats, removed by null; bounds set by hand survive vertices of the same
        // count and are recomputed for another count.
        public static string ColorsAndBounds()
        {
            Mesh mesh = new Mesh();
            mesh.vertices = Quad();
            mesh.colors = new Color[] { new Color(1, 0, 0, 1), new Color(0, 1, 0, 1), new Color(0, 0, 1, 1),
                                        new Color(0, 0, 0, 0.5f) };
            string text = mesh.colors32[0].r + " " + mesh.colors32[3].a + " " + mesh.colors[1].g;
            mesh.colors = null;
            text += " " + mesh.colors.Length + " " + mesh.colors32.Length;
            mesh.uv2 = new Vector2[] { new Vector2(0, 0), new Vector2(1, 0), new Vector2(1, 1), new Vector2(0, 0.25f) };
            text += " " + mesh.uv2[3].y + " " + mesh.uv.Length;
            mesh.bounds = new Bounds(new Vector3(5, 5, 5), new Vector3(2, 2, 2));
            mesh.vertices = Quad();
            text += " " + mesh.bounds.center.x + " " + mesh.bounds.extents.x;
            mesh.vertices = new Vector3[] { new Vector3(0, 0, 0), new Vector3(4, 0, 0), new Vector3(0, 2, 0) };
            return text + " " + mesh.bounds.center.x + " " + mesh.bounds.extents.x;
        }

        // Skin data and the upload work on a mesh that is not readable, without a log.
        public static string SkinOfUnreadable(Mesh mesh)
        {
            BoneWeight weight = new BoneWeight();
            weight.weight0 = 1;
            weight.boneIndex0 = 1;
            mesh.boneWeights = new BoneWeight[] { weight, weight, weight };
            Matrix4x4 pose = Matrix4x4.identity;
            pose[0, 3] = 7;
            mesh.bindposes = new Matrix4x4[] { Matrix4x4.identity, pose };
            mesh.UploadMeshData(true);
            return mesh.isReadable + " " + mesh.boneWeights.Length + " " + mesh.boneWeights[2].boneIndex0 + " " +
                   mesh.bindposes.Length + " " + mesh.bindposes[1][0, 3];
        }

        // A quad with colours and texture coordinates, read back.
        public static string Quads()
        {
            Mesh mesh = new Mesh();
            mesh.vertices = Quad();
            mesh.colors32 = new Color32[] { new Color32(255, 0, 0, 255), new Color32(0, 255, 0, 255),
                                            new Color32(0, 0, 255, 255), new Color32(1, 2, 3, 4) };
            mesh.uv = new Vector2[] { new Vector2(0, 0), new Vector2(1, 0), new Vector2(1, 1), new Vector2(0, 0.5f) };
            mesh.triangles = new int[] { 0, 1, 2, 0, 2, 3 };
            mesh.RecalculateNormals();
            Color32 last = mesh.colors32[3];
            return mesh.vertexCount + " " + mesh.vertices[2].y + " " + last.r + last.g + last.b + last.a + " " +
                   mesh.uv[3].y + " " + mesh.normals[1].z + " " + Join(mesh.triangles);
        }

        // Refused edits keep the data: too many vertices, a normal too many, triangles not a
        // multiple of three, a sub-mesh out of range; then sub-mesh counts.
        public static string Refusals(int vertexCount)
        {
            Mesh mesh = new Mesh();
            mesh.vertices = Quad();
            mesh.triangles = new int[] { 0, 1, 2 };
            mesh.vertices = new Vector3[vertexCount];
            string text = mesh.vertexCount.ToString();
            mesh.vertices = Quad();
            mesh.normals = new Vector3[5];
            mesh.triangles = new int[] { 0, 1, 2, 3 };
            mesh.SetTriangles(new int[] { 0, 2, 3 }, 1);
            mesh.SetTriangles(new int[] { 0, 2, 3 }, -1);
            text += " " + mesh.normals.Length + " " + Join(mesh.triangles);
            mesh.subMeshCount = 3;
            mesh.SetTriangles(new int[] { 0, 2, 3 }, 2);
            text += " " + mesh.subMeshCount + " " + Join(mesh.triangles);
            mesh.triangles = new int[] { 2, 1, 0 };
            text += " " + mesh.subMeshCount;
            mesh.subMeshCount = -1;
            text += " " + mesh.subMeshCount;
            mesh.subMeshCount = 0;
            text += " " + mesh.subMeshCount + " " + mesh.triangles.Length;
            mesh.Clear();
            return text + " " + mesh.vertexCount;
        }

        public static string Unreadable(Mesh mesh)
        {
            mesh.MarkDynamic();
            Vector3[] vertices = mesh.vertices;
            mesh.vertices = Quad();
            return vertices.Length + " " + mesh.vertexCount + " " + mesh.triangles.Length;
        }

        // The filter's instance of a shared mesh, read twice.
        public static string Instance(MeshFilter filter, Mesh shared)
        {
            filter.sharedMesh = shared;
            Mesh first = filter.mesh;
            Mesh second = filter.mesh;
            return first.name + " " + ReferenceEquals(first, second) + " " + ReferenceEquals(filter.sharedMesh, first) +
                   " " + (first != shared);
        }

        public static void SetShared(MeshFilter filter, Mesh mesh)
        {
            filter.sharedMesh = mesh;
        }

        public static void SetMesh(MeshFilter filter, Mesh mesh)
        {
            filter.mesh = mesh;
        }

        public static string Sorting(Renderer renderer, int order, int layerID)
        {
            renderer.sortingOrder = order;
            renderer.sortingLayerID = layerID;
            return renderer.sortingOrder + " " + renderer.sortingLayerID;
        }

        // Slot 0 set on the renderer's slots: the count after, slot 0's name, the last slot's.
        public static string SetMaterial(Renderer renderer, Material material, int slots, bool shared)
        {
            renderer.sharedMaterials = new Material[slots];
            if (shared)
                renderer.sharedMaterial = material;
            else
                renderer.material = material;
            Material[] all = renderer.sharedMaterials;
            Material last = all[all.Length - 1];
            return all.Length + " " + all[0].name + " " + (last != null ? last.name : "null");
        }

        public static string NoMaterials(Renderer renderer, Material material)
        {
            renderer.sharedMaterials = new Material[] { material, null, material };
            string text = renderer.sharedMaterials.Length + " " + renderer.sharedMaterial.name + " " +
                          (renderer.sharedMaterials[1] == null);
            text += " " + Outcomes.Of(() => renderer.sharedMaterials = null) + " " + renderer.sharedMaterials.Length;
            renderer.sharedMaterials = new Material[0];
            return text + " " + renderer.sharedMaterials.Length + " " + (renderer.sharedMaterial == null) + " " +
                   (renderer.material == null);
        }

        // The renderer's own copy of slot 0, made once.
        public static string OwnMaterial(Renderer renderer, Material material)
        {
            renderer.sharedMaterial = material;
            Material first = renderer.material;
            Material second = renderer.material;
            return first.name + " " + ReferenceEquals(first, second) + " " +
                   ReferenceEquals(renderer.sharedMaterial, first);
        }

        public static string Enable(Renderer renderer, bool enabled)
        {
            renderer.enabled = enabled;
            return renderer.enabled.ToString();
        }

        // An unknown sorting layer name, lightmap indices -1 and 300, a negative subset slot.
        public static string LayerAndLightmap(Renderer renderer)
        {
            renderer.sortingLayerName = "nope";
            string text = "'" + renderer.sortingLayerName + "' " + renderer.sortingLayerID;
            renderer.lightmapIndex = -1;
            text += " " + renderer.lightmapIndex;
            renderer.lightmapIndex = 300;
            renderer.SetSubsetIndex(-5, 0);
            return text + " " + renderer.lightmapIndex;
        }

        // Every slot's instance, read twice.
        public static string Instances(Renderer renderer, Material material)
        {
            renderer.sharedMaterials = new Material[] { material, material };
            Material[] first = renderer.materials;
            Material[] second = renderer.materials;
            return first.Length + " " + first[0].name + " " + first[1].name + " " + ReferenceEquals(first[0], second[0]) +
                   " " + ReferenceEquals(first[1], second[1]) + " " + (first[0] != first[1]) + " " +
                   ReferenceEquals(renderer.sharedMaterials[1], first[1]);
        }

        // A block set, read back into another, then removed; a null destination raises.
        public static string Blocks(Renderer renderer)
        {
            MaterialPropertyBlock block = new MaterialPropertyBlock();
            block.AddFloat("_Glow", 2);
            renderer.SetPropertyBlock(block);
            MaterialPropertyBlock read = new MaterialPropertyBlock();
            renderer.GetPropertyBlock(read);
            string text = read.GetFloat("_Glow") + " " + Outcomes.Of(() => renderer.GetPropertyBlock(null));
            renderer.SetPropertyBlock(null);
            renderer.GetPropertyBlock(read);
            return text + " " + read.GetFloat("_Glow");
        }

        static Mesh QuadMesh(string name)
        {
            Mesh mesh = new Mesh();
            mesh.name = name;
            mesh.vertices = Quad();
            mesh.triangles = new int[] { 0, 1, 2, 0, 2, 3 };
            return mesh;
        }

        static CombineInstance Element(Mesh mesh, Vector3 offset)
        {
            CombineInstance element = new CombineInstance();
            element.mesh = mesh;
            element.transform = Matrix4x4.TRS(offset, Quaternion.identity, Vector3.one);
            return element;
        }

        // Two quads, the second moved by (2, 0, 0), combined merged (one argument) and not:
        // vertex count, sub-mesh count, the last vertex's x, each sub-mesh's triangles.
        public static string Combine()
        {
            Mesh a = QuadMesh("A"), b = QuadMesh("B");
            CombineInstance[] both = { Element(a, Vector3.zero), Element(b, new Vector3(2, 0, 0)) };
            Mesh merged = new Mesh();
            merged.CombineMeshes(both);
            string text = merged.vertexCount + " " + merged.subMeshCount + " " + merged.vertices[7].x + " " +
                          Join(merged.GetTriangles(0)) + " " + merged.bounds.max.x;
            Mesh apart = new Mesh();
            apart.CombineMeshes(both, false);
            text += " | " + apart.vertexCount + " " + apart.subMeshCount + " " + Join(apart.GetTriangles(0)) + " " +
                    Join(apart.GetTriangles(1));
            Mesh unplaced = new Mesh();
            unplaced.CombineMeshes(both, true, false);
            return text + " | " + unplaced.vertices[7].x;
        }

        // An element without a mesh is skipped; the target among the inputs and an unreadable
        // input are refused, leaving the target as it was.
        public static string CombineRefusals(Mesh unreadable)
        {
            Mesh a = QuadMesh("A");
            Mesh target = new Mesh();
            target.name = "T";
            target.CombineMeshes(new CombineInstance[] { new CombineInstance(), Element(a, Vector3.zero) });
            string text = target.vertexCount + " " + target.subMeshCount;
            target.CombineMeshes(new CombineInstance[] { Element(a, Vector3.zero), Element(target, Vector3.zero) });
            text += " " + target.vertexCount;
            target.CombineMeshes(new CombineInstance[] { Element(unreadable, Vector3.zero) });
            return text + " " + target.vertexCount + " " + Outcomes.Of(() => target.CombineMeshes(null));
        }

        // A strip stored as triangles (its degenerate joint dropped) and read back as a strip.
        public static string Strips(Mesh mesh)
        {
            mesh.SetTriangleStrip(new int[] { 0, 1, 3, 2 }, 0);
            string text = Join(mesh.GetTriangleStrip(0));
            mesh.SetTriangleStrip(new int[] { 0, 1, 2, 2, 0, 3 }, 0);
            return text + " " + mesh.GetTriangleStrip(-1).Length;
        }

        // Shadow and probe flags, the anchor, the tiling offset and the placement matrices.
        public static string Placement(Renderer renderer, Transform anchor)
        {
            renderer.castShadows = false;
            renderer.receiveShadows = false;
            renderer.useLightProbes = true;
            renderer.lightProbeAnchor = anchor;
            renderer.lightmapTilingOffset = new Vector4(2, 3, 0.5f, 0.25f);
            renderer.transform.position = new Vector3(1, 2, 3);
            Vector3 origin = renderer.localToWorldMatrix.MultiplyPoint(Vector3.zero);
            Vector3 back = renderer.worldToLocalMatrix.MultiplyPoint(origin);
            return renderer.castShadows + " " + renderer.receiveShadows + " " + renderer.useLightProbes + " " +
                   (renderer.lightProbeAnchor == anchor) + " " + renderer.lightmapTilingOffset.y + " " +
                   renderer.isVisible + " " + renderer.isPartOfStaticBatch + " " + renderer.staticBatchIndex + " " +
                   (renderer.staticBatchRootTransform == null) + " " + origin.x + "," + origin.y + "," + origin.z +
                   " " + back.magnitude;
        }

        // World bounds of the renderer's mesh moved to (1, 2, 3).
        public static string RendererBounds(Renderer renderer, MeshFilter filter, Mesh mesh)
        {
            filter.sharedMesh = mesh;
            renderer.transform.position = new Vector3(1, 2, 3);
            Bounds box = renderer.bounds;
            return box.min.x + "," + box.min.y + " " + box.max.x + "," + box.max.y;
        }

        public static void Render(Renderer renderer, Material material, bool pass, int slot)
        {
            renderer.Render(slot);
        }
    }
}
