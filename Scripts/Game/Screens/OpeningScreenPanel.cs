using System.Collections;
using VexelEngine;

// The opening screen: a blinking prompt and a title that pops in with an elastic scale; the
// first tap plays the button sound, covers the screen, removes the opening screen and
// uncovers the game behind it.
public class OpeningScreenPanel : MonoBehaviour
{
    public const string PopTargetName = "Title";
    public const float PromptSpeed = 1.5f;
    public const float PromptHold = 1.0f;
    public const float PopGrowSpeed = 1.5f;
    public const float PopHigh = 1.2f;
    public const float PopLow = 0.8f;

    public Component popTarget;
    public UITextLabel prompt;
    public bool acceptsTap = true;

    public virtual void Start()
    {
        Begin();
    }

    public void Begin()
    {
        popTarget = null;
        Component[] components = GetComponentsInChildren<Component>();
        for (int i = 0; i < components.Length; ++i)
        {
            if (components[i] != null && components[i].name == PopTargetName)
            {
                popTarget = components[i];
                break;
            }
        }
        prompt = GetComponentInChildren<UITextLabel>();
        StartCoroutine(PromptRoutine());
        StartCoroutine(PopRoutine());
    }

    // The kit's click notification for the screen.
    public void OnUIClick()
    {
        OnTap();
    }

    public void OnTap()
    {
        if (!acceptsTap)
            return;
        StageDirector director = StageDirector.GetInstance();
        if (director != null)
            director.PlayButtonSound();
        StartCoroutine(DismissRoutine());
    }

    public IEnumerator PromptRoutine()
    {
        if (prompt == null)
            yield break;
        prompt.SetAlpha(0f);
        while (true)
        {
            float alpha = prompt.GetAlpha() + Time.deltaTime * PromptSpeed;
            if (alpha > 1f)
            {
                prompt.SetAlpha(1f);
                break;
            }
            prompt.SetAlpha(alpha);
            yield return null;
        }
        yield return new WaitForSeconds(PromptHold);
        StartCoroutine(PromptRoutine());
    }

    public IEnumerator PopRoutine()
    {
        if (popTarget == null)
            yield break;
        Transform target = popTarget.transform;
        target.localScale = Vector3.zero;
        float s = 0f;
        while (true)
        {
            s += Time.deltaTime * PopGrowSpeed;
            if (s > PopHigh)
            {
                s = PopHigh;
                break;
            }
            target.localScale = new Vector3(s, s, 1f);
            yield return null;
        }
        while (true)
        {
            s -= Time.deltaTime;
            if (s < PopLow)
            {
                s = PopLow;
                break;
            }
            target.localScale = new Vector3(s, s, 1f);
            yield return null;
        }
        while (true)
        {
            s += Time.deltaTime;
            if (s > 1f)
            {
                target.localScale = Vector3.one;
                yield break;
            }
            target.localScale = new Vector3(s, s, 1f);
            yield return null;
        }
    }

    public IEnumerator DismissRoutine()
    {
        acceptsTap = false;
        InterfaceDirector director = InterfaceDirector.GetInstance();
        if (director != null)
            yield return StartCoroutine(director.CoverRoutine());
        StopAllCoroutines();
        if (director != null)
            director.StartUncover();
        gameObject.SetActive(false);
    }
}
