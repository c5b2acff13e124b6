namespace VexelEngine
{
    // How the detail renderer draws a detail layer; each mode has its own shader.
    public enum DetailRenderMode
    {
        GrassBillboard = 0,
        VertexLit = 1,
        Grass = 2,
    }
}
