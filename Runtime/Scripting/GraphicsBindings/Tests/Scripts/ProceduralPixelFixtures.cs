using VexelEngine;

namespace BindingTests
{
    public static class ProceduralPixels
    {
        // The material's outputs generated before the call returns; its first output.
        public static ProceduralTexture RebuildNow(ProceduralMaterial material)
        {
            material.RebuildTexturesImmediately();
            return (ProceduralTexture)material.GetGeneratedTextures()[0];
        }
    }
}
