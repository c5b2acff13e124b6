using VexelEngine;

// The first hit strike: the director's frames A, 0.05 s each, once per activation.
public class StrikeFlipbookA : StrikeFlipbook
{
    protected override void TakeFrames()
    {
        frames = StageDirector.Instance.GetEffectFramesA();
    }

    public void OnEnable()
    {
        if (HasFrames())
            StartCoroutine("PlayFrames");
    }
}
