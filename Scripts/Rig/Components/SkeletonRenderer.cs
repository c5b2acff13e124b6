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
    // The frame's draw order read once from the skeleton, with each slot's vertex count (0 when
    // it draws nothing) and whether it shows a quad; kept and grown, so the later passes neither
    // ask the list again nor tell the attachment kinds apart again.
    public SkelSlot[] frameSlots = new SkelSlot[0];
    public int[] frameVertexCounts = new int[0];
    public bool[] frameQuads = new bool[0];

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

        // The two meshes belong to this component alone. A component initialised again (a
        // pooled actor at each spawn) keeps them, emptied, so that their storage and buffers
        // serve the new skeleton without a request; without an asset they are destroyed rather
        // than left to outlive the level.
        Mesh keptA = meshA, keptB = meshB;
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
            DestroyFrameMesh(keptA);
            DestroyFrameMesh(keptB);
            if (reportMissingAsset)
                Debug.LogError(RigMessages.RendererAssetMissing + name, this);
            return;
        }
        SkelSetup setup = setupAsset.GetSetupData(false);
        if (setup == null)
        {
            DestroyFrameMesh(keptA);
            DestroyFrameMesh(keptB);
            return;
        }

        // A start set the setup lacks raises here, once, and leaves the component not ready:
        // nothing that runs every frame then works on a half-made skeleton.
        SkelInstance instance;
        try
        {
            instance = new SkelInstance(setup);
            if (!string.IsNullOrEmpty(startSkinName) && startSkinName != RigKeys.DefaultSet)
                instance.UseAttachmentSet(startSkinName);
        }
        catch
        {
            DestroyFrameMesh(keptA);
            DestroyFrameMesh(keptB);
            throw;
        }

        targetFilter = GetComponent<MeshFilter>();
        meshA = Emptied(keptA);
        meshB = Emptied(keptB);
        vertexBuffer = new Vector3[0];
        skeletonInstance = instance;
        isReady = true;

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

    // A kept frame mesh emptied for the next skeleton, or a new one when none is kept.
    Mesh Emptied(Mesh kept)
    {
        if (kept == null)
            return CreateFrameMesh();
        kept.Clear();
        return kept;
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
        if (frameSlots.Length < slotCount)
        {
            frameSlots = new SkelSlot[slotCount];
            frameVertexCounts = new int[slotCount];
            frameQuads = new bool[slotCount];
        }
        SkelSlot[] slots = frameSlots;
        int[] vertexCounts = frameVertexCounts;

        // Pass 1: the submeshes.
        int vertexCount = CollectSubmeshes(drawOrder, slotCount);

        Renderer drawing = GetComponent<Renderer>();
        if (frameMaterials.Count == rendererMaterials.Length)
            frameMaterials.CopyTo(rendererMaterials);
        else
            rendererMaterials = frameMaterials.ToArray();
        drawing.sharedMaterials = rendererMaterials;

        // Pass 2: the buffers.
        bool grew = PrepareBuffers(vertexCount);

        Vector3[] vertices = vertexBuffer;
        Vector2[] uvs = uvBuffer;
        double sr = skeletonInstance.tintR, sg = skeletonInstance.tintG, sb = skeletonInstance.tintB;
        double sa255 = skeletonInstance.tintA * 255.0;
        int v = 0;
        for (int k = 0; k < slotCount; ++k)
        {
            if (vertexCounts[k] == 0)
                continue;
            SkelSlot slot = slots[k];
            Attachment attachment = slot.shownAttachment;
            TexturedAttachment textured = (TexturedAttachment)attachment;
            byte alpha = ToByte(sa255 * slot.tintA * textured.tintA);
            Color32 colour;
            colour.r = ToByte(sr * slot.tintR * textured.tintR * alpha);
            colour.g = ToByte(sg * slot.tintG * textured.tintG * alpha);
            colour.b = ToByte(sb * slot.tintB * textured.tintB * alpha);
            colour.a = slot.setup.blendsAdditively ? (byte)0 : alpha;
            float z = k * depthStep;

            if (frameQuads[k])
            {
                FillQuad(v, (QuadAttachment)attachment, slot, z, colour);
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
            float[] meshUVs = meshed.meshUVs;
            for (int j = 0; j + 1 < floatCount; j += 2)
            {
                vertices[v].x = world[j];
                vertices[v].y = world[j + 1];
                vertices[v].z = z;
                colorBuffer[v] = colour;
                uvs[v].x = meshUVs[j];
                uvs[v].y = meshUVs[j + 1];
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
            WriteNormals(vertexCount);
        useMeshA = !useMeshA;
    }

    // The frame's submeshes, one per run of slots drawing with one material (a slot whose name
    // starts with '*' starts a run of its own), and the slots' vertex counts; the frame's
    // vertex count.
    int CollectSubmeshes(List<SkelSlot> drawOrder, int slotCount)
    {
        SkelSlot[] slots = frameSlots;
        int[] vertexCounts = frameVertexCounts;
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
            slots[i] = slot;
            if (!Contributes(slot.shownAttachment, out slotVertices, out slotIndices, out handle))
            {
                vertexCounts[i] = 0;
                continue;
            }
            vertexCounts[i] = slotVertices;
            frameQuads[i] = slot.shownAttachment.GetType() == typeof(QuadAttachment);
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
        return vertexCount;
    }

    // The buffers hold the frame's vertices: grown (the meshes cleared; true) or with the
    // vertices the last frame used beyond them collapsed.
    bool PrepareBuffers(int vertexCount)
    {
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
        return grew;
    }

    // A quad's corners c0 bottom-left, c1 top-left, c2 top-right, c3 bottom-right become
    // vertices v to v + 3: c0, c3, c1, c2.
    void FillQuad(int v, QuadAttachment quad, SkelSlot slot, float z, Color32 colour)
    {
        Vector3[] vertices = vertexBuffer;
        Vector2[] uvs = uvBuffer;
        float[] w = scratchVertices;
        quad.FillWorldVertices(slot.bone, w);
        float[] uv = quad.cornerUVs;
        // Fields written in place: the runtime does not inline the vector constructors.
        vertices[v].x = w[0];
        vertices[v].y = w[1];
        vertices[v].z = z;
        vertices[v + 1].x = w[6];
        vertices[v + 1].y = w[7];
        vertices[v + 1].z = z;
        vertices[v + 2].x = w[2];
        vertices[v + 2].y = w[3];
        vertices[v + 2].z = z;
        vertices[v + 3].x = w[4];
        vertices[v + 3].y = w[5];
        vertices[v + 3].z = z;
        uvs[v].x = uv[0];
        uvs[v].y = uv[1];
        uvs[v + 1].x = uv[6];
        uvs[v + 1].y = uv[7];
        uvs[v + 2].x = uv[2];
        uvs[v + 2].y = uv[3];
        uvs[v + 3].x = uv[4];
        uvs[v + 3].y = uv[5];
        colorBuffer[v] = colour;
        colorBuffer[v + 1] = colour;
        colorBuffer[v + 2] = colour;
        colorBuffer[v + 3] = colour;
    }

    // Normals facing the camera, and tangents, for both meshes once they grew.
    void WriteNormals(int vertexCount)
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

        SkelSlot[] slots = frameSlots;
        int[] vertexCounts = frameVertexCounts;
        int at = 0;
        int f = firstVertex;
        for (int i = startSlot; i < endSlot; ++i)
        {
            int slotVertices = vertexCounts[i];
            if (slotVertices == 0)
                continue;
            if (frameQuads[i])
            {
                WriteQuad(list, at, f);
                at += 6;
                f += 4;
                continue;
            }
            int[] triangles = ((TexturedMeshAttachment)slots[i].shownAttachment).triangleIndices;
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
