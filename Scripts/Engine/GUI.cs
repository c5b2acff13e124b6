using System;

namespace VexelEngine
{
    public class GUI
    {
        static void CallWindowDelegate(Delegate func, int id, object skin, int forceRect, float width,
                                       float height, object style) { }
    }
}
