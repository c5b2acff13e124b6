using System.Collections;
using VexelEngine;

// The skill strike of the character's burst: after a random wait of up to 1 s it plays the
// frames of the skill level it was made at, 0.1 s each, striking the monsters on frames 2 to 6
// at its own world x.
public class StrikeFlipbookC : StrikeFlipbook
{
    public StrikeFlipbookC()
    {
        frameTime = 0.1f;
    }

    protected override void TakeFrames()
    {
        ReloadFrames();
    }

    // The frames load from the resources; a scene without them can supply its own.
    protected virtual Sprite[] LoadFrames(string path)
    {
        return Resources.LoadAll<Sprite>(path);
    }

    public void ReloadFrames()
    {
        frames = null;
        frames = LoadFrames(SceneryData.SkillStrikePathPrefix + StageDirector.Instance.skillLevel);
        if (frames != null && frames.Length > 0)
            ShowFrame(0);
    }

    public void OnEnable()
    {
        if (HasFrames())
            StartCoroutine("PlayStrikeFrames");
    }

    public IEnumerator PlayStrikeFrames()
    {
        yield return new WaitForSeconds(Random.Range(0.0f, 1.0f));
        for (int i = 0; i < frames.Length; ++i)
        {
            ShowFrame(i);
            if (1 < i && i < 7)
                StageDirector.Instance.SkillStrike(transform.position.x);
            yield return new WaitForSeconds(frameTime);
        }
        gameObject.SetActive(false);
    }
}
