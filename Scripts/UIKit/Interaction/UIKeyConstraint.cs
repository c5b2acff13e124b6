// Which automatic neighbour searches a key focus allows; explicit links always work.
public enum UIKeyConstraint
{
    NoConstraint = 0,
    VerticalOnly = 1,
    HorizontalOnly = 2,
    ExplicitOnly = 3,
}
