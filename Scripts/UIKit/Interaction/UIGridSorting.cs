// The order in which a grid layout takes its children.
public enum UIGridSorting
{
    GridNoSort = 0,
    GridSortByName = 1,
    GridSortByX = 2,
    GridSortByY = 3,
    GridSortCustom = 4,
}
