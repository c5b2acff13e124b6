using VexelEngine;

namespace BindingTests
{
    // One call of a class whose internal calls convert `this`.
    public static class ThisOfClasses
    {
        // `self` is handed over null or destroyed.
        public static string TouchAsThis(string className, Object self)
        {
            switch (className)
            {
                case "OcclusionArea":
                    return Outcomes.Of(() => { Vector3 center = ((OcclusionArea)self).center; });
                case "OcclusionPortal":
                    return Outcomes.Of(() => ((OcclusionPortal)self).open = false);
                case "LightProbes":
                    return Outcomes.Of(() => { int count = ((LightProbes)self).count; });
                case "ProceduralMaterial":
                    return Outcomes.Of(() => ((ProceduralMaterial)self).SetProceduralVector("f", Vector4.one));
                case "ProceduralTexture":
                    return Outcomes.Of(() => ((ProceduralTexture)self).GetPixels32(0, 0, 1, 1));
            }
            return "unknown class " + className;
        }
    }
}
