using System;

namespace VexelEngine
{
    internal class AttributeHelperEngine
    {
        static bool CheckIsEditorScript(Type klass) { return false; }
        static Type[] GetRequiredComponents(Type klass) { return null; }
        static Type GetParentTypeDisallowingMultipleInclusion(Type type) { return null; }
    }
}
