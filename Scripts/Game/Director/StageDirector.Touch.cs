using System.Collections;
using VexelEngine;

// The director's touch combat: the hits under the pointer, the touch window, the two skills
// with their vibrations and the area strike.
public partial class StageDirector
{
    // Whether the emulated pointer is over a widget of the interface.
    public virtual bool PointerOverWidget() { return UICamera.IsPointerOverUIRoot(); }

    // The monster under the pointer: a 2D ray from the main camera through it.
    public virtual MonsterUnit MonsterUnderPointer()
    {
        Camera main = Camera.main;
        if (main == null)
            return null;
        Ray ray = main.ScreenPointToRay(Input.mousePosition);
        RaycastHit2D hit = Physics2D.Raycast(new Vector2(ray.origin.x, ray.origin.y),
                                             new Vector2(ray.direction.x, ray.direction.y), Mathf.Infinity);
        if (hit.collider == null)
            return null;
        return hit.collider.GetComponent<MonsterUnit>();
    }

    void HitTest()
    {
        MonsterUnit monster = MonsterUnderPointer();
        if (monster != null)
            monster.OnTouched();
    }

    // While the game is paused (time scale 0) touches neither hit nor count: the routine still
    // runs every frame, as frames go on without game time. One routine for the whole battle
    // (one that restarted itself made a routine and its record every frame).
    public IEnumerator TouchInputRoutine()
    {
        for (;;)
        {
            yield return null;
            ReadTouches();
        }
    }

    void ReadTouches()
    {
        bool touched = false;
        int count = Time.timeScale == 0.0f ? 0 : Input.touchCount;
        for (int i = 0; i < count; ++i)
        {
            Touch touch = Input.GetTouch(i);
            if (touch.phase == TouchPhase.Moved)
            {
                if (touchActivity < 2)
                    touched = true;
                if (PointerOverWidget())
                    continue;
                if (touch.deltaPosition.magnitude > StageDirectorData.MoveThresholdPixels)
                    HitTest();
            }
            else if (touch.phase == TouchPhase.Began)
            {
                if (touchActivity < 2)
                    touched = true;
                if (PointerOverWidget())
                    continue;
                HitTest();
            }
        }
        if (touched)
        {
            if (touchActivity <= 0)
            {
                touchActivity = 1;
                StartCoroutine(TouchWindowRoutine(StageDirectorData.TouchWindowSeconds));
            }
            else
            {
                ++touchActivity;
            }
        }
    }

    public IEnumerator TouchWindowRoutine(float interval)
    {
        yield return new WaitForSeconds(interval);
        --touchActivity;
        if (touchActivity > 0)
            StartCoroutine(TouchWindowRoutine(interval));
    }

    // Skills. Neither checks the gauge: the skill bar decides when its buttons may be used.
    public virtual void UseSmallSkill()
    {
        if (!vibrationOff)
            StartCoroutine(SmallSkillVibration());
        if (character != null)
            character.UseSkillA();
        skillGauge -= 100.0f;
        ShowSkillGauge();
    }

    public virtual void UseFullSkill()
    {
        if (!vibrationOff)
            StartCoroutine(FullSkillVibration());
        if (character != null)
            character.UseSkillB();
        skillGauge = 0.0f;
        ShowSkillGauge();
    }

    void ShowSkillGauge()
    {
        SkillButtonBar bar = InterfaceDirector.GetInstance().skillBar;
        if (bar != null)
            bar.Show(skillGauge, skillGaugeMax);
    }

    public IEnumerator SmallSkillVibration()
    {
        Vibrate();
        yield return new WaitForSeconds(0.1f);
        Vibrate();
        yield return new WaitForSeconds(0.1f);
        Vibrate();
    }

    public IEnumerator FullSkillVibration()
    {
        yield return new WaitForSeconds(0.6f);
        for (int i = 0; i < 4; ++i)
        {
            if (i > 0)
                yield return new WaitForSeconds(0.1f);
            Vibrate();
        }
    }

    // One vibration of the device. Every vibration of the game goes through here (tests count
    // them by overriding it).
    public virtual void Vibrate() { Handheld.Vibrate(); }

    // The area skill's strike at x: every walking monster farther than the strike radius takes
    // the base damage times the skill's factor, at least 1.
    public virtual void SkillStrike(float x)
    {
        float factor = currentSkill != null ? currentSkill.skillFactor : 1.0f;
        foreach (MonsterUnit monster in monsters.ToArray())
        {
            if (monster == null || !monster.gameObject.activeSelf || monster.IsDying())
                continue;
            if (!(Mathf.Abs(monster.transform.position.x - x) > StageDirectorData.StrikeRadius))
                continue;
            float damage = DrawBaseDamage() * factor;
            if (damage < 1.0f)
                damage = 1.0f;
            monster.TakeHit(damage, false, true);
        }
    }
}
