using System.Collections.Generic;
using Rig;
using VexelEngine;

public delegate void SkeletonRendererHandler(SkeletonRenderer renderer);

// Turns a skeleton instance into an engine mesh once per frame: the attachments the slots show,
// in drawing order, one submesh per run of one material. Two meshes are written in turn, so the
// mesh the renderer drew last frame is never the one being filled.
public class SkeletonRenderer : MonoBehaviour
{
    // One submesh's triangle list, kept across frames.
    public class SubmeshRecord
    {
        public int[] indices = new int[0];
        public int usedIndexCount;
        public int baseVertex = -1;
    }

    public SkeletonRendererHandler rebuiltHandlers;
    public SkelInstance skeletonInstance;
    public RigSkeletonAsset setupAsset;
    public string startSkinName;
    public MeshFilter targetFilter;
    public Mesh meshA, meshB;
    public float[] scratchVertices = new float[8];
    public Vector3[] vertexBuffer;
    public Color32[] colorBuffer;
    public Vector2[] uvBuffer;
    public Material[] rendererMaterials = new Material[0];
    public List<Material> frameMaterials = new List<Material>();
    public List<SubmeshRecord> submeshRecords = new List<SubmeshRecord>();
    public bool isReady;
    public bool writeNormals;
    public bool writeTangents;
    public float depthStep;
    public bool drawMeshAttachments = true;
    public bool keepTriangles;
    public bool reportMissingAsset;
    public bool useMeshA;
    public int preparedVertexCount;

    public virtual void Awake()
    {
        Initialize();
    }

    public virtual void LateUpdate()
    {
        BuildFrameMesh();
    }

    public virtual void Initialize()
    {
        if (targetFilter != null)
            targetFilter.sharedMesh = null;
        Renderer drawing = GetComponent<Renderer>();
        if (drawing != null)
            drawing.sharedMaterial = null;

        // The two meshes belong to this component alone: destroy them rather than leave them
        // to outlive the level.
        DestroyFrameMesh(meshA);
        DestroyFrameMesh(meshB);
        meshA = null;
        meshB = null;
        preparedVertexCount = 0;
        vertexBuffer = null;
        colorBuffer = null;
        uvBuffer = null;
        rendererMaterials = new Material[0];
        frameMaterials.Clear();
        submeshRecords.Clear();
        skeletonInstance = null;
        isReady = false;

        if (setupAsset == null)
        {
            if (reportMissingAsset)
                Debug.LogError(RigMessages.RendererAssetMissing + name, this);
            return;
        }
        SkelSetup setup = setupAsset.GetSetupData(false);
        if (setup == null)
            return;

        isReady = true;
        targetFilter = GetComponent<MeshFilter>();
        meshA = CreateFrameMesh();
        meshB = CreateFrameMesh();
        vertexBuffer = new Vector3[0];
        skeletonInstance = new SkelInstance(setup);

        if (!string.IsNullOrEmpty(startSkinName) && startSkinName != RigKeys.DefaultSet)
            skeletonInstance.UseAttachmentSet(startSkinName);

        if (rebuiltHandlers != null)
            rebuiltHandlers(this);
    }

    static void DestroyFrameMesh(Mesh mesh)
    {
        if (mesh == null)
            return;
        if (Application.isPlaying)
            Destroy(mesh);
        else
            DestroyImmediate(mesh);
    }

    public Mesh CreateFrameMesh()
    {
        Mesh mesh = new Mesh();
        mesh.name = RigMessages.FrameMeshName;
        mesh.hideFlags = (HideFlags)13;
        mesh.MarkDynamic();
        return mesh;
    }

    // The attachment's vertex and index counts, or false when it draws nothing.
    bool Contributes(Attachment attachment, out int vertexCount, out int indexCount, out object handle)
    {
        vertexCount = 0;
        indexCount = 0;
        handle = null;
        if (attachment == null)
            return false;
        System.Type kind = attachment.GetType();
        if (kind == typeof(QuadAttachment))
        {
            vertexCount = 4;
            indexCount = 6;
            handle = ((QuadAttachment)attachment).drawHandle;
            return true;
        }
        if (!drawMeshAttachments)
            return false;
        if (kind == typeof(MeshedAttachment))
        {
            MeshedAttachment meshed = (MeshedAttachment)attachment;
            vertexCount = meshed.meshVertices.Length / 2;
            indexCount = meshed.triangleIndices.Length;
            handle = meshed.drawHandle;
            return true;
        }
        if (kind == typeof(WeightedMeshAttachment))
        {
            WeightedMeshAttachment weighted = (WeightedMeshAttachment)attachment;
            vertexCount = weighted.meshUVs.Length / 2;
            indexCount = weighted.triangleIndices.Length;
            handle = weighted.drawHandle;
            return true;
        }
        return false;
    }

    static Material MaterialOf(object handle)
    {
        AtlasPieceInfo piece = handle as AtlasPieceInfo;
        if (piece == null || piece.page == null)
            return null;
        return piece.page.pageHandle as Material;
    }

    // A colour channel as a byte: clamped to 0..255 before the conversion, so tints above 1
    // saturate rather than wrap.
    static byte ToByte(double value)
    {
        if (value <= 0 || double.IsNaN(value))
            return 0;
        if (value >= 255)
            return 255;
        return (byte)(int)value;
    }

    public virtual void BuildFrameMesh()
    {
        if (!isReady)
            return;
        List<SkelSlot> drawOrder = skeletonInstance.slotDrawOrder;
        int slotCount = drawOrder.Count;

        // Pass 1: the submeshes.
        frameMaterials.Clear();
        int vertexCount = 0;
        int runIndexCount = 0;
        int runFirstVertex = 0;
        int runStartSlot = 0;
        Material lastMaterial = null;
        int slotVertices, slotIndices;
        object handle;
        for (int i = 0; i < slotCount; ++i)
        {
            SkelSlot slot = drawOrder[i];
            if (!Contributes(slot.shownAttachment, out slotVertices, out slotIndices, out handle))
                continue;
            Material material = MaterialOf(handle);
            bool splits = slot.setup.name.Length > 0 && slot.setup.name[0] == '*';
            if ((!ReferenceEquals(lastMaterial, material) && !ReferenceEquals(lastMaterial, null)) || splits)
            {
                AppendSubmesh(lastMaterial, runStartSlot, i, runIndexCount, runFirstVertex, false);
                runIndexCount = 0;
                runFirstVertex = vertexCount;
                runStartSlot = i;
            }
            lastMaterial = material;
            runIndexCount += slotIndices;
            vertexCount += slotVertices;
        }
        AppendSubmesh(lastMaterial, runStartSlot, slotCount, runIndexCount, runFirstVertex, true);

        Renderer drawing = GetComponent<Renderer>();
        if (frameMaterials.Count == rendererMaterials.Length)
            frameMaterials.CopyTo(rendererMaterials);
        else
            rendererMaterials = frameMaterials.ToArray();
        drawing.sharedMaterials = rendererMaterials;

        // Pass 2: the buffers.
        bool grew = vertexBuffer.Length < vertexCount;
        if (grew)
        {
            vertexBuffer = new Vector3[vertexCount];
            colorBuffer = new Color32[vertexCount];
            uvBuffer = new Vector2[vertexCount];
            meshA.Clear();
            meshB.Clear();
        }
        else
        {
            Vector3 zero = new Vector3(0, 0, 0);
            for (int i = vertexCount; i < preparedVertexCount; ++i)
                vertexBuffer[i] = zero;
        }
        preparedVertexCount = vertexCount;

        double sr = skeletonInstance.tintR, sg = skeletonInstance.tintG, sb = skeletonInstance.tintB;
        double sa255 = skeletonInstance.tintA * 255.0;
        int v = 0;
        for (int k = 0; k < slotCount; ++k)
        {
            SkelSlot slot = drawOrder[k];
            Attachment attachment = slot.shownAttachment;
            if (!Contributes(attachment, out slotVertices, out slotIndices, out handle))
                continue;
            TexturedAttachment textured = (TexturedAttachment)attachment;
            byte alpha = ToByte(sa255 * slot.tintA * textured.tintA);
            Color32 colour;
            colour.r = ToByte(sr * slot.tintR * textured.tintR * alpha);
            colour.g = ToByte(sg * slot.tintG * textured.tintG * alpha);
            colour.b = ToByte(sb * slot.tintB * textured.tintB * alpha);
            colour.a = slot.setup.blendsAdditively ? (byte)0 : alpha;
            float z = k * depthStep;

            QuadAttachment quad = attachment as QuadAttachment;
            if (quad != null && attachment.GetType() == typeof(QuadAttachment))
            {
                float[] w = scratchVertices;
                quad.FillWorldVertices(slot.bone, w);
                float[] uv = quad.cornerUVs;
                // Corners c0 bottom-left, c1 top-left, c2 top-right, c3 bottom-right become
                // vertices c0, c3, c1, c2.
                vertexBuffer[v] = new Vector3(w[0], w[1], z);
                vertexBuffer[v + 1] = new Vector3(w[6], w[7], z);
                vertexBuffer[v + 2] = new Vector3(w[2], w[3], z);
                vertexBuffer[v + 3] = new Vector3(w[4], w[5], z);
                uvBuffer[v] = new Vector2(uv[0], uv[1]);
                uvBuffer[v + 1] = new Vector2(uv[6], uv[7]);
                uvBuffer[v + 2] = new Vector2(uv[2], uv[3]);
                uvBuffer[v + 3] = new Vector2(uv[4], uv[5]);
                colorBuffer[v] = colour;
                colorBuffer[v + 1] = colour;
                colorBuffer[v + 2] = colour;
                colorBuffer[v + 3] = colour;
                v += 4;
                continue;
            }
            TexturedMeshAttachment meshed = (TexturedMeshAttachment)attachment;
            MeshedAttachment plain = attachment as MeshedAttachment;
            int floatCount = plain != null ? plain.meshVertices.Length : meshed.meshUVs.Length;
            if (scratchVertices.Length < floatCount)
                scratchVertices = new float[floatCount];
            float[] world = scratchVertices;
            if (plain != null)
                plain.FillWorldVertices(slot, world);
            else
                ((WeightedMeshAttachment)attachment).FillWorldVertices(slot, world);
            float[] uvs = meshed.meshUVs;
            for (int j = 0; j + 1 < floatCount; j += 2)
            {
                vertexBuffer[v] = new Vector3(world[j], world[j + 1], z);
                colorBuffer[v] = colour;
                uvBuffer[v] = new Vector2(uvs[j], uvs[j + 1]);
                ++v;
            }
        }

        Mesh mesh = useMeshA ? meshA : meshB;
        targetFilter.sharedMesh = mesh;
        mesh.vertices = vertexBuffer;
        mesh.colors32 = colorBuffer;
        mesh.uv = uvBuffer;
        mesh.subMeshCount = frameMaterials.Count;
        for (int i = 0; i < frameMaterials.Count; ++i)
            mesh.SetTriangles(submeshRecords[i].indices, i);
        mesh.RecalculateBounds();

        if (grew && writeNormals)
        {
            Vector3[] normals = new Vector3[vertexCount];
            for (int i = 0; i < vertexCount; ++i)
                normals[i] = new Vector3(0, 0, -1);
            Mesh other = useMeshA ? meshB : meshA;
            other.vertices = vertexBuffer;
            meshA.normals = normals;
            meshB.normals = normals;
            if (writeTangents)
            {
                Vector4[] tangents = new Vector4[vertexCount];
                for (int i = 0; i < vertexCount; ++i)
                    tangents[i] = new Vector4(0, 0, 1, 0);
                meshA.tangents = tangents;
                meshB.tangents = tangents;
            }
        }
        useMeshA = !useMeshA;
    }

    public void AppendSubmesh(Material material, int startSlot, int endSlot, int indexCount, int firstVertex,
                              bool last)
    {
        int index = frameMaterials.Count;
        frameMaterials.Add(material);
        if (submeshRecords.Count <= index)
            submeshRecords.Add(new SubmeshRecord());
        else if (keepTriangles)
            return;

        SubmeshRecord record = submeshRecords[index];
        int[] list = record.indices;
        if (last && list.Length > indexCount)
        {
            for (int i = indexCount; i < list.Length; ++i)
                list[i] = 0;
            record.usedIndexCount = indexCount;
        }
        else if (list.Length != indexCount)
        {
            list = new int[indexCount];
            record.indices = list;
            record.usedIndexCount = 0;
        }

        if (!drawMeshAttachments)
        {
            if (record.baseVertex == firstVertex && record.usedIndexCount >= indexCount)
                return;
            record.usedIndexCount = indexCount;
            record.baseVertex = firstVertex;
            for (int t = 0; t < indexCount; t += 6)
                WriteQuad(list, t, firstVertex + 4 * (t / 6));
            return;
        }

        List<SkelSlot> drawOrder = skeletonInstance.slotDrawOrder;
        int at = 0;
        int f = firstVertex;
        int slotVertices, slotIndices;
        object handle;
        for (int i = startSlot; i < endSlot; ++i)
        {
            Attachment attachment = drawOrder[i].shownAttachment;
            if (!Contributes(attachment, out slotVertices, out slotIndices, out handle))
                continue;
            if (attachment.GetType() == typeof(QuadAttachment))
            {
                WriteQuad(list, at, f);
                at += 6;
                f += 4;
                continue;
            }
            int[] triangles = ((TexturedMeshAttachment)attachment).triangleIndices;
            for (int j = 0; j < triangles.Length; ++j)
                list[at++] = f + triangles[j];
            f += slotVertices;
        }
    }

    static void WriteQuad(int[] list, int at, int f)
    {
        list[at] = f;
        list[at + 1] = f + 2;
        list[at + 2] = f + 1;
        list[at + 3] = f + 2;
        list[at + 4] = f + 3;
        list[at + 5] = f + 1;
    }
}
