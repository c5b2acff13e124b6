// What a scroll area does after a release: stop, glide, or glide and spring back from past
// its ends.
public enum UIScrollInertia
{
    NoInertia = 0,
    Inertia = 1,
    InertiaWithSpringBack = 2,
}
