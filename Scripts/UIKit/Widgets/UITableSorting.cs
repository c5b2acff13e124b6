// The order in which a table layout takes its children.
public enum UITableSorting
{
    TableNoSort = 0,
    TableSortByName = 1,
    TableSortByX = 2,
    TableSortByY = 3,
    TableSortCustom = 4,
}
