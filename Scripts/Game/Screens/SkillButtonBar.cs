using VexelEngine;

// The skill bar of the battle; the interface director creates it in its screen layer. Reached
// through the static instance; the screen's contents come with its own work.
public class SkillButtonBar : MonoBehaviour
{
    public static SkillButtonBar instance;

    public virtual void Awake()
    {
        instance = this;
    }

    // The gauge's charge out of its capacity.
    public float charge;
    public float capacity;

    public virtual void Show(float value, float max)
    {
        charge = value;
        capacity = max;
    }
}
