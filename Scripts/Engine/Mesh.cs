namespace VexelEngine
{
    // A mesh asset. Its members come with the mesh bindings; value types such as
    // CombineInstance already refer to it.
    public sealed class Mesh : Object
    {
    }
}
