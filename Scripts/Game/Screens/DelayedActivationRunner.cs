using VexelEngine;

// Carries the interface director's timed activations on the UI root, apart from the cover
// routines that the director stops.
public class DelayedActivationRunner : MonoBehaviour
{
}
