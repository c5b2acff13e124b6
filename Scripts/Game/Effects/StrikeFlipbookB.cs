using VexelEngine;

// The second hit strike: the director's frames B, 0.05 s each, once per activation.
public class StrikeFlipbookB : StrikeFlipbook
{
    protected override void TakeFrames()
    {
        frames = StageDirector.Instance.GetEffectFramesB();
    }

    public void OnEnable()
    {
        if (HasFrames())
            StartCoroutine("PlayFrames");
    }
}
