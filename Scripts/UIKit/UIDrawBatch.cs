using System;
using VexelEngine;

// One run of a panel's widgets that share material, texture and shader, drawn as one mesh with
// one material instance. So far it holds what needs no mesh: the shared index arrays, the name
// of the shader a batch asks for, and the clip rectangles it writes into its material.
public class UIDrawBatch : MonoBehaviour
{
    // Index arrays are shared by every batch, keyed by length; at most this many are kept.
    const int kIndexCacheSize = 11;
    // A clip half size at or below zero would give infinite clip uniforms: it becomes this,
    // which clips everything while keeping the uniforms finite.
    const float kSmallestClipHalfSize = 0.0001f;
    const float kSharpClipEdge = 1000f;

    static readonly BetterList<int[]> s_IndexCache = new BetterList<int[]>();
    static readonly int[] s_ClipRangeIds = new int[4];
    static readonly int[] s_ClipArgumentIds = new int[4];
    static bool s_ClipIdsFound;

    Material m_BatchMaterial;

    public Material GetBatchMaterial()
    {
        return m_BatchMaterial;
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
