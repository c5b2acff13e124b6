namespace VexelEngine
{
    // What a layout option sets. 8 to 12 carry nothing the layout reads.
    internal enum GUILayoutOptionKind
    {
        FixedWidth = 0,
        FixedHeight = 1,
        MinWidth = 2,
        MaxWidth = 3,
        MinHeight = 4,
        MaxHeight = 5,
        StretchWidth = 6,
        StretchHeight = 7,
        Spacing = 13,
    }
}
