using VexelEngine;

// A widget's geometry: the quads it fills in its own space (four vertices each, one uv and
// one colour per vertex) and their copy in its panel's space, with the one normal and tangent
// the whole widget plane shares. Clearing keeps the storage, so a widget refilled every frame
// stops allocating once its lists have grown.
public class UIMeshBuffers
{
    public BetterList<Vector3> vertices = new BetterList<Vector3>();
    public BetterList<Vector2> uvs = new BetterList<Vector2>();
    public BetterList<Color32> colours = new BetterList<Color32>();
    // Same count as vertices after ApplyTransform.
    public BetterList<Vector3> transformed = new BetterList<Vector3>();
    public Vector3 normal;
    public Vector4 tangent;

    public bool HasVertices()
    {
        return vertices.count > 0;
    }

    public bool HasTransformed()
    {
        return transformed != null && transformed.count > 0 && transformed.count == vertices.count;
    }

    public void Clear()
    {
        vertices.Clear();
        uvs.Clear();
        colours.Clear();
        transformed.Clear();
    }

    // widgetToPanel: the widget's space to the panel's.
    public void ApplyTransform(Matrix4x4 widgetToPanel)
    {
        transformed.Clear();
        int count = vertices.count;
        if (count == 0)
            return;
        // Stored straight into the storage, grown first by the list's own rule when too small:
        // an Add per vertex costs as much again as the transform itself.
        if (transformed.items == null || transformed.items.Length < count)
            for (int i = 0; i < count; ++i)
                transformed.Add(default(Vector3));
        Vector3[] source = vertices.items, target = transformed.items;
        for (int i = 0; i < count; ++i)
            target[i] = widgetToPanel.MultiplyPoint3x4(source[i]);
        transformed.count = count;
        normal = widgetToPanel.MultiplyVector(new Vector3(0f, 0f, -1f)).normalized;
        Vector3 t = widgetToPanel.MultiplyVector(new Vector3(1f, 0f, 0f)).normalized;
        tangent = new Vector4(t.x, t.y, t.z, -1f);
    }

    // Appends the panel-space geometry; normals and tangents are given together or not at all.
    public void AppendTo(BetterList<Vector3> outVertices, BetterList<Vector2> outUvs, BetterList<Color32> outColours,
                         BetterList<Vector3> outNormals, BetterList<Vector4> outTangents)
    {
        if (transformed == null)
            return;
        int count = transformed.count;
        outVertices.AddRange(transformed.items, count);
        outUvs.AddRange(uvs.items, count);
        outColours.AddRange(colours.items, count);
        if (outNormals == null)
            return;
        for (int i = 0; i < count; ++i)
        {
            outNormals.Add(normal);
            outTangents.Add(tangent);
        }
    }
}
