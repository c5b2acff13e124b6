// The direction in which a table layout's rows follow each other.
public enum UITableDirection
{
    TableRowsDown = 0,
    TableRowsUp = 1,
}
