using System;
using Object = VexelEngine.Object;
using VexelEngine;

// One run of a panel's widgets that share material, texture and shader, drawn as one mesh with
// one material instance, on a hidden object of its own. Batches are pooled: while playing a
// released batch is parked and the next Create takes it back. An upload hands the lists to a
// dynamic mesh of the batch's own, shown by a mesh filter and renderer on the same object.
public class UIDrawBatch : MonoBehaviour
{
    public const int MaxVertices = 64999;

    // Index arrays are shared by every batch, keyed by length; at most this many are kept.
    const int kIndexCacheSize = 11;
    // A clip half size at or below zero would give infinite clip uniforms: it becomes this,
    // which clips everything while keeping the uniforms finite.
    const float kSmallestClipHalfSize = 0.0001f;
    const float kSharpClipEdge = 1000f;
    // Above this many entries the lists' storage is never handed to the mesh as it is.
    const int kLargestSharedStorage = 65000;

    static readonly BetterList<int[]> s_IndexCache = new BetterList<int[]>();
    static readonly int[] s_ClipRangeIds = new int[4];
    static readonly int[] s_ClipArgumentIds = new int[4];
    static bool s_ClipIdsFound;

    static readonly BetterList<UIDrawBatch> s_Active = new BetterList<UIDrawBatch>();
    static readonly BetterList<UIDrawBatch> s_Inactive = new BetterList<UIDrawBatch>();

    public UIPanel creatorPanel;
    public UIPanel panel;
    public readonly BetterList<Vector3> vertices = new BetterList<Vector3>();
    public readonly BetterList<Vector3> normals = new BetterList<Vector3>();
    public readonly BetterList<Vector4> tangents = new BetterList<Vector4>();
    public readonly BetterList<Vector2> uvs = new BetterList<Vector2>();
    public readonly BetterList<Color32> colours = new BetterList<Color32>();
    public Action<Material> onRender;
    public int firstDepth = int.MaxValue;
    public int lastDepth = int.MinValue;
    public bool alwaysOnScreen;
    public bool dirty;

    Material m_BaseMaterial;
    Texture m_MainTexture;
    Shader m_Shader;
    Transform m_Transform;
    Mesh m_Mesh;
    MeshFilter m_Filter;
    MeshRenderer m_Renderer;
    Material m_BatchMaterial;
    int[] m_Indices;
    // The exact-size copies the mesh was last given, filled again while the vertex count stays.
    Vector3[] m_VertexCopy;
    Vector2[] m_UvCopy;
    Color32[] m_ColourCopy;
    Vector3[] m_NormalCopy;
    Vector4[] m_TangentCopy;
    int m_WidgetCount;
    int m_ClipCount;
    bool m_LegacyClipping;
    bool m_RebuildMaterial = true;
    int m_RenderQueue = 3000;
    int m_TriangleCount;

    public static BetterList<UIDrawBatch> GetActiveList()
    {
        return s_Active;
    }

    public static BetterList<UIDrawBatch> GetInactiveList()
    {
        return s_Inactive;
    }

    public Material GetBatchMaterial()
    {
        return m_BatchMaterial;
    }

    public Material GetBaseMaterial()
    {
        return m_BaseMaterial;
    }

    public Texture GetMainTexture()
    {
        return m_MainTexture;
    }

    public Shader GetShader()
    {
        return m_Shader;
    }

    public int GetRenderQueue()
    {
        return m_RenderQueue;
    }

    public int GetFinalRenderQueue()
    {
        return m_BatchMaterial != null ? m_BatchMaterial.renderQueue : m_RenderQueue;
    }

    public int GetTriangleCount()
    {
        return m_Mesh != null ? m_TriangleCount : 0;
    }

    public int GetSortingOrder()
    {
        return m_Renderer != null ? m_Renderer.sortingOrder : 0;
    }

    public void SetSortingOrder(int value)
    {
        if (m_Renderer != null && m_Renderer.sortingOrder != value)
            m_Renderer.sortingOrder = value;
    }

    // The mesh of the last upload; null before the first.
    public Mesh GetMesh()
    {
        return m_Mesh;
    }

    public int GetWidgetCount()
    {
        return m_WidgetCount;
    }

    public int GetClipCount()
    {
        return m_ClipCount;
    }

    public bool IsClipped()
    {
        return m_ClipCount > 0;
    }

    public Transform GetCachedTransform()
    {
        if (m_Transform == null)
            m_Transform = transform;
        return m_Transform;
    }

    public void SetRenderQueue(int value)
    {
        if (m_RenderQueue == value)
            return;
        m_RenderQueue = value;
        if (m_BatchMaterial != null)
            m_BatchMaterial.renderQueue = value;
    }

    public void SetBaseMaterial(Material value)
    {
        if (m_BaseMaterial == value)
            return;
        m_BaseMaterial = value;
        m_RebuildMaterial = true;
    }

    public void SetShader(Shader value)
    {
        if (m_Shader == value)
            return;
        m_Shader = value;
        m_RebuildMaterial = true;
    }

    public void SetMainTexture(Texture value)
    {
        m_MainTexture = value;
        if (m_BatchMaterial != null)
            m_BatchMaterial.mainTexture = value;
    }

    // ---- The pool ----

    public static UIDrawBatch Create(UIPanel panel, Material material, Texture texture, Shader shader)
    {
        return Create(null, panel, material, texture, shader);
    }

    public static UIDrawBatch Create(string name, UIPanel panel, Material material, Texture texture, Shader shader)
    {
        UIDrawBatch batch;
        if (s_Inactive.count > 0)
        {
            batch = s_Inactive.Pop();
            s_Active.Add(batch);
            if (name != null)
                batch.name = name;
            UITools.SetActiveTree(batch.gameObject, true);
        }
        else
        {
            GameObject go = new GameObject(name);
            Object.DontDestroyOnLoad(go);
            batch = go.AddComponent<UIDrawBatch>();
            s_Active.Add(batch);
        }
        batch.gameObject.layer = panel.gameObject.layer;
        batch.SetBaseMaterial(material);
        batch.SetMainTexture(texture);
        batch.SetShader(shader);
        batch.SetRenderQueue(panel.startingRenderQueue);
        batch.SetSortingOrder(panel.sortingOrder);
        batch.creatorPanel = panel;
        return batch;
    }

    // While playing a batch is parked for reuse; otherwise its object is destroyed now.
    public static void Destroy(UIDrawBatch batch)
    {
        if (batch == null)
            return;
        batch.onRender = null;
        if (Application.isPlaying)
        {
            if (s_Active.Remove(batch))
            {
                UITools.SetActiveTree(batch.gameObject, false);
                s_Inactive.Add(batch);
            }
        }
        else
        {
            s_Active.Remove(batch);
            Object.DestroyImmediate(batch.gameObject);
        }
    }

    // Every active batch goes; deactivated ones are not parked.
    public static void ClearAll()
    {
        bool playing = Application.isPlaying;
        for (int i = s_Active.count - 1; i >= 0; --i)
        {
            UIDrawBatch batch = s_Active.items[i];
            if (batch == null)
                continue;
            if (playing)
                UITools.SetActiveTree(batch.gameObject, false);
            else
                Object.DestroyImmediate(batch.gameObject);
        }
        s_Active.Clear();
    }

    public static void ReleaseInactive()
    {
        for (int i = s_Inactive.count - 1; i >= 0; --i)
        {
            UIDrawBatch batch = s_Inactive.items[i];
            if (batch != null)
                Object.DestroyImmediate(batch.gameObject);
        }
        s_Inactive.Clear();
    }

    public static void ReleaseAll()
    {
        ClearAll();
        ReleaseInactive();
    }

    public static int CountFor(UIPanel owner)
    {
        int count = 0;
        for (int i = 0; i < s_Active.count; ++i)
        {
            if (s_Active.items[i].creatorPanel == owner)
                ++count;
        }
        return count;
    }

    // ---- Geometry ----

    // Hands the lists to the mesh (whole quads, matching counts, at most 64,999 vertices) and
    // empties every list, whatever the outcome. The lists' storage itself is assigned when it
    // can be, so a panel refilled every frame copies nothing on the managed side; exact-size
    // copies are made only when the storage would leave the mesh oversized or mismatched.
    public void UploadGeometry(int widgetCount)
    {
        m_WidgetCount = widgetCount;
        int n = vertices.count;
        if (n > 0 && uvs.count == n && colours.count == n && (n & 3) == 0)
        {
            if (m_Filter == null)
                m_Filter = gameObject.GetComponent<MeshFilter>();
            if (m_Filter == null)
                m_Filter = gameObject.AddComponent<MeshFilter>();
            if (n > MaxVertices)
            {
                m_TriangleCount = 0;
                ClearShownMesh();
                Debug.LogError(UIKitTexts.BatchTooManyVertices + n);
            }
            else
            {
                UploadMesh(n);
                if (m_Renderer == null)
                    m_Renderer = gameObject.GetComponent<MeshRenderer>();
                if (m_Renderer == null)
                    m_Renderer = gameObject.AddComponent<MeshRenderer>();
                UpdateMaterials();
            }
        }
        else
        {
            m_TriangleCount = 0;
            ClearShownMesh();
            Debug.LogError(UIKitTexts.BatchBadGeometry + n);
        }
        vertices.Clear();
        normals.Clear();
        tangents.Clear();
        uvs.Clear();
        colours.Clear();
    }

    void UploadMesh(int n)
    {
        int indexCount = (n >> 1) * 3;
        bool newIndices = m_Indices == null || m_Indices.Length != indexCount;
        if (m_Mesh == null)
        {
            m_Mesh = new Mesh();
            m_Mesh.hideFlags = HideFlags.DontSave;
            m_Mesh.name = m_BaseMaterial != null ? UIKitTexts.BatchMeshPrefix + m_BaseMaterial.name
                                                 : UIKitTexts.BatchMeshName;
            m_Mesh.MarkDynamic();
            newIndices = true;
        }
        int storage = vertices.items.Length;
        bool withNormals = normals.items != null;
        bool withTangents = tangents.items != null;
        bool trim = uvs.items.Length != storage || colours.items.Length != storage ||
                    (withNormals && normals.items.Length != storage) ||
                    (withTangents && tangents.items.Length != storage);
        if (!trim && panel != null && panel.renderQueueMode != PanelQueueMode.SequentialQueue)
            trim = m_Mesh.vertexCount != storage;
        if (n < (storage >> 1))
            trim = true;
        m_TriangleCount = n >> 1;

        if (trim || storage > kLargestSharedStorage)
        {
            if (trim || m_Mesh.vertexCount != n)
            {
                m_Mesh.Clear();
                newIndices = true;
            }
            m_Mesh.vertices = ExactCopy(vertices, ref m_VertexCopy);
            m_Mesh.uv = ExactCopy(uvs, ref m_UvCopy);
            m_Mesh.colors32 = ExactCopy(colours, ref m_ColourCopy);
            if (withNormals)
                m_Mesh.normals = ExactCopy(normals, ref m_NormalCopy);
            if (withTangents)
                m_Mesh.tangents = ExactCopy(tangents, ref m_TangentCopy);
        }
        else
        {
            if (m_Mesh.vertexCount != storage)
            {
                m_Mesh.Clear();
                newIndices = true;
            }
            m_Mesh.vertices = vertices.items;
            m_Mesh.uv = uvs.items;
            m_Mesh.colors32 = colours.items;
            if (withNormals)
                m_Mesh.normals = normals.items;
            if (withTangents)
                m_Mesh.tangents = tangents.items;
        }
        if (newIndices)
        {
            m_Indices = GetIndexBuffer(n, indexCount);
            m_Mesh.triangles = m_Indices;
        }
        if (trim || !alwaysOnScreen)
            m_Mesh.RecalculateBounds();
        m_Filter.sharedMesh = m_Mesh;
    }

    // The filter's mesh is read through its shared reference: reading its own mesh would make
    // one (and, outside play, a copy that leaks) just to clear it.
    void ClearShownMesh()
    {
        Mesh shown = m_Filter != null ? m_Filter.sharedMesh : null;
        if (shown != null)
            shown.Clear();
    }

    // The mesh takes the array's contents, so the batch's own copy of the last size serves again:
    // a batch re-uploaded at the same vertex count (a moving gauge, a rising text) makes no garbage.
    static T[] ExactCopy<T>(BetterList<T> list, ref T[] kept)
    {
        if (kept == null || kept.Length != list.count)
            kept = new T[list.count];
        Array.Copy(list.items, kept, list.count);
        return kept;
    }

    // The indices the last successful upload draws with.
    public int[] GetIndices()
    {
        return m_Indices;
    }

    // ---- Material ----

    static int SoftClipCount(UIPanel p)
    {
        return p != null ? p.softClipCount : 0;
    }

    void CreateMaterial()
    {
        m_LegacyClipping = false;
        m_ClipCount = SoftClipCount(panel);
        string name = m_Shader != null                                       ? m_Shader.name
                      : m_BaseMaterial != null && m_BaseMaterial.shader != null ? m_BaseMaterial.shader.name
                                                                                : UIKitTexts.DefaultShader;
        name = NormalizeShaderName(name);
        Shader shader;
        if (m_ClipCount == 0)
        {
            shader = Shader.Find(name);
        }
        else
        {
            shader = Shader.Find(UIKitTexts.ShaderHiddenPrefix + name + UIKitTexts.ShaderVariantSeparator + m_ClipCount);
            if (shader == null)
                shader = Shader.Find(name + UIKitTexts.ShaderVariantSeparator + m_ClipCount);
            if (shader == null && m_ClipCount == 1)
            {
                shader = Shader.Find(name + UIKitTexts.ShaderSingleClipSuffix);
                m_LegacyClipping = true;
            }
        }
        SetShader(shader);
        if (m_BaseMaterial != null)
        {
            m_BatchMaterial = new Material(m_BaseMaterial);
            m_BatchMaterial.name = UIKitTexts.BatchMaterialPrefix + m_BaseMaterial.name;
            m_BatchMaterial.hideFlags = (HideFlags)12;
            m_BatchMaterial.CopyPropertiesFromMaterial(m_BaseMaterial);
            string[] keywords = m_BaseMaterial.shaderKeywords;
            for (int i = 0; keywords != null && i < keywords.Length; ++i)
                m_BatchMaterial.EnableKeyword(keywords[i]);
            if (shader != null)
                m_BatchMaterial.shader = shader;
            else if (m_ClipCount > 0)
                Debug.LogError(UIKitTexts.BatchNoClipShader + name + UIKitTexts.BatchNoClipShaderCount + m_ClipCount);
        }
        else if (shader != null)
        {
            m_BatchMaterial = new Material(shader);
            m_BatchMaterial.name = UIKitTexts.BatchMaterialPrefix + shader.name;
            m_BatchMaterial.hideFlags = (HideFlags)12;
        }
    }

    // What the batch material was made from: a batch taken from the pool again for the same
    // material, shader and clip count keeps it rather than making another.
    Material m_BuiltBase;
    Shader m_BuiltShader;
    int m_BuiltClipCount = -1;

    void RebuildMaterial()
    {
        if (m_BatchMaterial != null && m_BuiltBase == m_BaseMaterial && m_BuiltShader == m_Shader &&
            m_BuiltClipCount == SoftClipCount(panel))
        {
            m_BatchMaterial.renderQueue = m_RenderQueue;
            if (m_MainTexture != null)
                m_BatchMaterial.mainTexture = m_MainTexture;
            if (m_Renderer != null && m_Renderer.sharedMaterial != m_BatchMaterial)
                m_Renderer.sharedMaterials = new Material[] { m_BatchMaterial };
            return;
        }
        if (m_BatchMaterial != null)
            Object.DestroyImmediate(m_BatchMaterial);
        m_BatchMaterial = null;
        m_BuiltBase = m_BaseMaterial;
        m_BuiltShader = m_Shader;
        CreateMaterial();
        m_BuiltClipCount = m_ClipCount;
        if (m_BatchMaterial == null)
            return;
        m_BatchMaterial.renderQueue = m_RenderQueue;
        if (m_MainTexture != null)
            m_BatchMaterial.mainTexture = m_MainTexture;
        if (m_Renderer != null)
            m_Renderer.sharedMaterials = new Material[] { m_BatchMaterial };
    }

    void UpdateMaterials()
    {
        if (!m_RebuildMaterial && m_BatchMaterial != null && m_ClipCount == SoftClipCount(panel))
        {
            if (m_Renderer != null && m_Renderer.sharedMaterial != m_BatchMaterial)
                m_Renderer.sharedMaterials = new Material[] { m_BatchMaterial };
            return;
        }
        RebuildMaterial();
        m_RebuildMaterial = false;
    }

    // ---- Engine handlers ----

    void OnEnable()
    {
        m_RebuildMaterial = true;
    }

    void OnDisable()
    {
        firstDepth = int.MaxValue;
        lastDepth = int.MinValue;
        panel = null;
        creatorPanel = null;
        m_BaseMaterial = null;
        m_MainTexture = null;
        if (m_Renderer != null)
            m_Renderer.sharedMaterials = new Material[0];
    }

    void OnDestroy()
    {
        if (m_BatchMaterial != null)
            Object.DestroyImmediate(m_BatchMaterial);
        m_BatchMaterial = null;
        if (m_Mesh != null)
            Object.DestroyImmediate(m_Mesh);
        m_Mesh = null;
    }

    // Brings the material up to date and writes the clips of the batch's panel and the soft-
    // clipping panels above it. Without a live panel there is nothing to clip.
    void OnWillRenderObject()
    {
        UpdateMaterials();
        if (onRender != null)
            onRender(m_BatchMaterial != null ? m_BatchMaterial : m_BaseMaterial);
        if (m_BatchMaterial == null || m_ClipCount == 0 || panel == null)
            return;
        if (m_LegacyClipping)
        {
            Vector4 cr = SafeClipRange(panel.batchClipRange);
            Vector2 soft = panel.clipSoftness;
            m_BatchMaterial.mainTextureOffset = new Vector2(-cr.x / cr.z, -cr.y / cr.w);
            m_BatchMaterial.mainTextureScale = new Vector2(1f / cr.z, 1f / cr.w);
            Vector4 args = ClipArgumentsProperty(cr, soft, 0f);
            m_BatchMaterial.SetVector(UIKitTexts.ClipSharpnessProperty, new Vector4(args.x, args.y, 0f, 0f));
            return;
        }
        WriteClips();
    }

    // The clips from the batch's panel upward, k counting soft-clipping panels from 0.
    public void WriteClips()
    {
        if (panel == null)
            return;
        int k = 0;
        Transform own = panel.GetCachedTransform();
        for (UIPanel p = panel; p != null; p = p.parentPanel)
        {
            if (p.clipping != PanelClipMode.SoftClip)
                continue;
            Vector4 cr = p.batchClipRange;
            float angle = 0f;
            if (p != panel)
            {
                Transform t = p.GetCachedTransform();
                Vector3 pos = t.InverseTransformPoint(own.position);
                cr.x -= pos.x;
                cr.y -= pos.y;
                Vector3 a = own.rotation.eulerAngles;
                Vector3 b = t.rotation.eulerAngles;
                Vector3 d = new Vector3(UIMath.WrapDegrees(a.x - b.x), UIMath.WrapDegrees(a.y - b.y),
                                        UIMath.WrapDegrees(a.z - b.z));
                if (Mathf.Abs(d.x) > 0.001f || Mathf.Abs(d.y) > 0.001f)
                    Debug.LogWarning(UIKitTexts.BatchClipTilted + UITools.GetObjectPath(p.gameObject));
                angle = d.z;
            }
            SetClipping(k++, cr, p.clipSoftness, angle);
        }
    }

    // Six indices per quad of four vertices (0, 1, 2, 2, 3, 0 from its first vertex), shared
    // by every batch whose index count matches.
    public static int[] GetIndexBuffer(int vertexCount, int indexCount)
    {
        for (int i = 0; i < s_IndexCache.count; ++i)
        {
            if (s_IndexCache.items[i].Length == indexCount)
                return s_IndexCache.items[i];
        }
        int[] indices = new int[indexCount];
        int index = 0;
        for (int v = 0; v < vertexCount && index + 6 <= indexCount; v += 4)
        {
            indices[index++] = v;
            indices[index++] = v + 1;
            indices[index++] = v + 2;
            indices[index++] = v + 2;
            indices[index++] = v + 3;
            indices[index++] = v;
        }
        if (s_IndexCache.count >= kIndexCacheSize)
            s_IndexCache.RemoveAt(0);
        s_IndexCache.Add(indices);
        return indices;
    }

    // The name the kit's shader lookup starts from: a renamed shader under its current name, a
    // numbered duplicate (" 2" .. " 9") and the hidden prefix dropped, a single-clip suffix
    // removed.
    public static string NormalizeShaderName(string name)
    {
        name = name.Replace(UIKitTexts.ShaderRenamedFrom, UIKitTexts.ShaderRenamedTo);
        int length = name.Length;
        if (length > 2 && name[length - 2] == ' ' && name[length - 1] >= '1' && name[length - 1] <= '9')
            name = name.Substring(0, length - 2);
        if (name.StartsWith(UIKitTexts.ShaderHiddenPrefix, StringComparison.Ordinal))
            name = name.Substring(UIKitTexts.ShaderHiddenPrefix.Length);
        return name.Replace(UIKitTexts.ShaderSingleClipSuffix, "");
    }

    // A clip range (centre x, centre y, half width, half height) as the shader's offset and
    // scale: (-x / w, -y / h, 1 / w, 1 / h).
    public static Vector4 ClipRangeProperty(Vector4 range)
    {
        range = SafeClipRange(range);
        return new Vector4(-range.x / range.z, -range.y / range.w, 1f / range.z, 1f / range.w);
    }

    // Edge sharpness per axis (half size over softness, sharp without softness) and the clip's
    // rotation as (sin, cos) of the negated angle.
    public static Vector4 ClipArgumentsProperty(Vector4 range, Vector2 softness, float angleDegrees)
    {
        range = SafeClipRange(range);
        float angle = angleDegrees * -0.017453292f;
        float sharpX = softness.x > 0f ? range.z / softness.x : kSharpClipEdge;
        float sharpY = softness.y > 0f ? range.w / softness.y : kSharpClipEdge;
        return new Vector4(sharpX, sharpY, Mathf.Sin(angle), Mathf.Cos(angle));
    }

    static Vector4 SafeClipRange(Vector4 range)
    {
        if (!(range.z > 0f))
            range.z = kSmallestClipHalfSize;
        if (!(range.w > 0f))
            range.w = kSmallestClipHalfSize;
        return range;
    }

    // Writes clip k (0..3; later ones have no shader slots) into the batch material.
    public void SetClipping(int k, Vector4 range, Vector2 softness, float angleDegrees)
    {
        if (k >= 4 || k < 0 || m_BatchMaterial == null)
            return;
        FindClipIds();
        m_BatchMaterial.SetVector(s_ClipRangeIds[k], ClipRangeProperty(range));
        m_BatchMaterial.SetVector(s_ClipArgumentIds[k], ClipArgumentsProperty(range, softness, angleDegrees));
    }

    static void FindClipIds()
    {
        if (s_ClipIdsFound)
            return;
        s_ClipIdsFound = true;
        for (int i = 0; i < 4; ++i)
        {
            s_ClipRangeIds[i] = Shader.PropertyToID(UIKitTexts.ClipRangeProperty + i);
            s_ClipArgumentIds[i] = Shader.PropertyToID(UIKitTexts.ClipArgumentsProperty + i);
        }
    }
}
