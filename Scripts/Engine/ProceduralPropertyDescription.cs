using System.Runtime.InteropServices;

namespace VexelEngine
{
    // One input of a procedural material, as GetProceduralPropertyDescriptions fills it. The
    // engine writes the fields in this order.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class ProceduralPropertyDescription
    {
        public string name;
        public string label;
        public string group;
        public ProceduralPropertyType type;
        public bool hasRange;
        public float minimum;
        public float maximum;
        public float step;
        public string[] enumOptions;
        public string[] componentLabels;
    }
}
