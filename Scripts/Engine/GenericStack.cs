using System.Collections;

namespace VexelEngine
{
    // The class library's stack under the engine's own name; the GUI keeps its open scroll
    // views on one.
    internal sealed class GenericStack : Stack
    {
        public GenericStack() { }
    }
}
