// The point of a widget's rectangle that sits at its transform's origin: three rows of three,
// top row first, each row left to right. UIMath.PivotToOffset gives each one's place in the
// rectangle, whose y runs from the bottom edge (0) up.
public enum UIPivot
{
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight,
}
