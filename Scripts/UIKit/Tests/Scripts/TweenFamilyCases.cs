using System;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace UIKitTests
{
    public static class TweenFamilyCases
    {
        static void AddRounded(float value)
        {
            Add(Math.Round((double)value, 4));
        }

        static GameObject Plain(string name)
        {
            return KitScene.Object(name, null, 0, 0);
        }

        // A curve that shapes every factor to 1.2.
        static AnimationCurve Overshoot()
        {
            return new AnimationCurve(new Keyframe(0f, 1.2f), new Keyframe(1f, 1.2f));
        }

        // A tween that overshoots, applied once.
        static void Overshooting(UITweenBase tween)
        {
            tween.enabled = false;
            tween.curve = Overshoot();
            tween.ApplyAt(0.5f, false);
        }

        public static double[] Targets()
        {
            Begin();
            // A colour tween on a light: the colour follows, the light goes off near black.
            Light light = Plain("Light").AddComponent<Light>();
            light.color = Color.white;
            light.enabled = true;
            UIColorTween dim = UIColorTween.Begin(light.gameObject, 1f, Color.black);
            Frames.Step(0.25f);
            Add(light.color.r > 0f && light.color.r < 1f);
            Add(light.enabled);
            Frames.Step(1f);
            Add(light.color.r);
            Add(light.enabled);
            Add(dim.enabled);
            UIColorTween.Begin(light.gameObject, 0f, new Color(0.004f, 0.004f, 0.004f, 1f));
            Add(light.enabled);
            UIColorTween.Begin(light.gameObject, 0f, new Color(0.004f, 0.003f, 0.002f, 1f));
            Add(light.enabled);

            // An alpha tween on a sprite renderer keeps red, green and blue.
            SpriteRenderer sprite = Plain("Sprite").AddComponent<SpriteRenderer>();
            sprite.color = new Color(0.25f, 0.5f, 0.75f, 1f);
            UIAlphaTween.Begin(sprite.gameObject, 0f, 0.5f);
            Add(sprite.color);

            // A shaped factor of 1.2: these overshoot...
            UIPositionTween position = UIPositionTween.Begin(Plain("Position"), 1f, new Vector3(10f, 0f, 0f));
            Overshooting(position);
            AddRounded(position.transform.localPosition.x);
            UIScaleTween scale = UIScaleTween.Begin(Plain("Scale"), 1f, new Vector3(2f, 2f, 2f));
            Overshooting(scale);
            AddRounded(scale.transform.localScale.x);
            Camera cam = KitScene.Camera("Camera", 1);
            cam.orthographic = false;
            cam.fieldOfView = 40f;
            UIFovTween fov = UIFovTween.Begin(cam.gameObject, 1f, 50f);
            Overshooting(fov);
            AddRounded(cam.fieldOfView);
            UIOrthoSizeTween ortho = UIOrthoSizeTween.Begin(cam.gameObject, 1f, 2f);
            Overshooting(ortho);
            AddRounded(cam.orthographicSize);
            AudioSource source = Plain("Audio").AddComponent<AudioSource>();
            source.volume = 0f;
            UIVolumeTween volume = UIVolumeTween.Begin(source.gameObject, 1f, 0.5f);
            Overshooting(volume);
            AddRounded(source.volume);
            Add(source.enabled);
            UIWidget tall = KitScene.Widget("Tall", null, 0, 0, 100, 100);
            UIHeightTween height = UIHeightTween.Begin(tall, 1f, 110);
            Overshooting(height);
            Add(tall.height);
            UIWidthTween width = UIWidthTween.Begin(tall, 1f, 110);
            Overshooting(width);
            Add(tall.width);
            // ...these stop at the end.
            UIWidget faded = KitScene.Widget("Faded", null, 0, 0, 10, 10);
            faded.SetAlpha(0f);
            UIAlphaTween alpha = UIAlphaTween.Begin(faded.gameObject, 1f, 0.5f);
            Overshooting(alpha);
            AddRounded(faded.GetAlpha());
            UIWidget tinted = KitScene.Widget("Tinted", null, 0, 0, 10, 10);
            tinted.color = Color.black;
            UIColorTween color = UIColorTween.Begin(tinted.gameObject, 1f, new Color(0.5f, 0.5f, 0.5f, 1f));
            Overshooting(color);
            AddRounded(tinted.color.r);
            UIRotationTween rotation = UIRotationTween.Begin(Plain("Rotation"), 1f, Quaternion.Euler(0f, 0f, 90f));
            Overshooting(rotation);
            AddRounded(rotation.transform.localEulerAngles.z);

            // Heights round a half to the even neighbour.
            UIHeightTween rounding = UIHeightTween.Begin(tall, 1f, 101);
            rounding.enabled = false;
            tall.height = 100;
            rounding.from = 100;
            rounding.ApplyValue(0.5f, false);
            Add(tall.height);
            rounding.ApplyValue(0.5001f, false);
            Add(tall.height);
            rounding.from = 101;
            rounding.to = 102;
            rounding.ApplyValue(0.5f, false);
            Add(tall.height);

            // The table step: a layout above is asked to reposition; without one the step is
            // switched off.
            UITableLayout table = Plain("Table").AddComponent<UITableLayout>();
            UIWidget row = KitScene.Widget("Row", table.gameObject, 0, 0, 10, 10);
            UIWidthTween widen = UIWidthTween.Begin(row, 0f, 20);
            widen.repositionTable = true;
            widen.ApplyValue(1f, true);
            Add(table.repositionRequested);
            UIScaleTween grow = UIScaleTween.Begin(Plain("Loose"), 0f, Vector3.one);
            grow.repositionTable = true;
            grow.ApplyValue(1f, true);
            Add(grow.repositionTable);
            return End();
        }

        public static double[] Positions()
        {
            Begin();
            // An anchored widget in local mode moves by whole pixels, its anchors along.
            GameObject holder = KitScene.Widget("Holder", null, 0, 0, 100, 100).gameObject;
            UIWidget anchored = KitScene.Widget("Anchored", holder, 0, 0, 20, 20);
            anchored.leftAnchor.target = holder.transform;
            anchored.leftAnchor.absolute = 5;
            anchored.RebindAndRefreshAnchors();
            Vector3 at = anchored.transform.localPosition;
            UIPositionTween local = UIPositionTween.Begin(anchored.gameObject, 1f, at + new Vector3(10.6f, 3.2f, 7f));
            local.enabled = false;
            local.ApplyValue(1f, true);
            Add(anchored.transform.localPosition - at);
            Add(anchored.leftAnchor.absolute);
            // In world space the position is written as it is.
            UIPositionTween world = UIPositionTween.BeginEx(anchored.gameObject, 0f, new Vector3(3.5f, 4f, 1f), true);
            Add(anchored.transform.position);
            Add(world.enabled);
            return End();
        }

        public static double[] Starts()
        {
            Begin();
            // A colour tween begun with duration 0: applied at once, disabled, no finish.
            GameObject instant = Plain("Instant");
            UIWidget widget = instant.AddComponent<UIWidget>();
            UIColorTween colour = instant.AddComponent<UIColorTween>();
            int colourFinishes = 0;
            colour.AddFinishCallback(delegate { ++colourFinishes; });
            UIColorTween.Begin(instant, 0f, Color.red);
            Add(widget.color.g);
            Add(colour.enabled);
            Frames.Step(0.25f);
            Add(colourFinishes);
            // A volume tween begun with duration 0 stays enabled and finishes at its first update.
            AudioSource source = Plain("Loud").AddComponent<AudioSource>();
            UIVolumeTween volume = source.gameObject.AddComponent<UIVolumeTween>();
            int volumeFinishes = 0;
            volume.AddFinishCallback(delegate { ++volumeFinishes; });
            UIVolumeTween.Begin(source.gameObject, 0f, 0.25f);
            Add(volume.enabled);
            Add(source.volume);
            Frames.Step(0.25f);
            Add(source.volume);
            Add(volume.enabled);
            Add(volumeFinishes);

            // A transform tween without a source starts each run from the pose of its first apply.
            GameObject mover = Plain("Mover");
            Transform target = Plain("Target").transform;
            target.position = new Vector3(10f, 0f, 0f);
            UITransformTween move = UITransformTween.Begin(mover, 1f, target);
            move.enabled = false;
            move.ApplyValue(0.5f, false);
            Add(mover.transform.position.x);
            mover.transform.position = new Vector3(7f, 0f, 0f);
            move = UITransformTween.Begin(mover, 1f, target);
            move.enabled = false;
            move.ApplyValue(0.5f, false);
            Add(mover.transform.position.x);
            return End();
        }

        // Tweens without their target: no exception and nothing written; the volume tween
        // logs and disables itself.
        public static double[] Missing()
        {
            Begin();
            GameObject bare = Plain("Bare");
            bool threw = false;
            UIVolumeTween volume = null;
            try
            {
                volume = UIVolumeTween.Begin(bare, 1f, 0.5f);
                volume.ApplyValue(1f, false);
            }
            catch (Exception)
            {
                threw = true;
            }
            Add(threw);
            Add(volume != null && volume.enabled);
            Add(volume != null ? volume.GetValue() : -1f);
            threw = false;
            UIHeightTween height = bare.AddComponent<UIHeightTween>();
            UIWidthTween width = bare.AddComponent<UIWidthTween>();
            UIFovTween fov = null;
            UIOrthoSizeTween ortho = null;
            try
            {
                height.ApplyValue(0.5f, false);
                width.ApplyValue(0.5f, false);
                fov = UIFovTween.Begin(bare, 0f, 60f);
                ortho = UIOrthoSizeTween.Begin(bare, 1f, 3f);
                ortho.ApplyValue(1f, true);
            }
            catch (Exception)
            {
                threw = true;
            }
            Add(threw);
            Add(height.GetValue());
            Add(width.GetValue());
            Add(fov != null ? fov.GetValue() : -1f);
            Add(ortho != null ? ortho.GetValue() : -1f);
            height.enabled = false;
            width.enabled = false;
            if (ortho != null)
                ortho.enabled = false;
            return End();
        }

        // A tween begun from code counts each frame's time once, its first frame included: a
        // 1 s alpha tween of a widget is at a quarter after a 0.25 s frame, at a half after two.
        public static double[] FirstFrame()
        {
            Begin();
            UIWidget widget = Plain("Fading").AddComponent<UIWidget>();
            widget.color = new Color(1f, 1f, 1f, 0f);
            UIAlphaTween fade = UIAlphaTween.Begin(widget.gameObject, 1f, 1f);
            Frames.Step(0.25f);
            Add(fade.GetProgress());
            Add(widget.color.a);
            Frames.Step(0.25f);
            Add(fade.GetProgress());
            return End();
        }
}
}
