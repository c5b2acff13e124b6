// The direction in which a grid layout fills its cells.
public enum UIGridArrangement
{
    GridHorizontal = 0,
    GridVertical = 1,
}
