using System;
using VexelEngine;
using static VexelTesting.CaseResults;

namespace AudioBindingTests
{
    // The audio script API called from scripts over sources, listeners and clips the native
    // test makes; each method returns its table's results in order.
    public static class SourceFixtures
    {
        // Every setting set, then read back.
        public static double[] RoundTrips(AudioSource source, AudioClip clip)
        {
            Begin();
            source.volume = 0.25f; Add(source.volume);
            source.pitch = 1.5f; Add(source.pitch);
            source.clip = clip; Add(source.clip == clip);
            source.timeSamples = 4410; Add(source.timeSamples);
            source.time = 0.25f; Add(source.time);
            source.loop = true; Add(source.loop);
            source.mute = true; Add(source.mute);
            source.priority = 7; Add(source.priority);
            source.pan = -0.5f; Add(source.pan);
            source.panLevel = 0.5f; Add(source.panLevel);
            source.spread = 90.0f; Add(source.spread);
            source.dopplerLevel = 0.5f; Add(source.dopplerLevel);
            source.minDistance = 2.0f; Add(source.minDistance);
            source.maxDistance = 50.0f; Add(source.maxDistance);
            source.rolloffMode = AudioRolloffMode.Linear; Add((int)source.rolloffMode);
            source.bypassEffects = true; Add(source.bypassEffects);
            source.bypassListenerEffects = true; Add(source.bypassListenerEffects);
            source.bypassReverbZones = true; Add(source.bypassReverbZones);
            source.ignoreListenerVolume = true; Add(source.ignoreListenerVolume);
            source.ignoreListenerPause = true; Add(source.ignoreListenerPause);
            source.playOnAwake = true; Add(source.playOnAwake);
            source.velocityUpdateMode = AudioVelocityUpdateMode.Fixed; Add((int)source.velocityUpdateMode);
            return End();
        }

        public static double[] ClearClip(AudioSource source)
        {
            Begin();
            source.clip = null; Add(source.clip == null);
            return End();
        }

        // Infinite and NaN pitches are refused; the pitch stays.
        public static double[] RefusedPitches(AudioSource source)
        {
            Begin();
            source.pitch = 2.0f;
            source.pitch = float.PositiveInfinity; Add(source.pitch);
            source.pitch = float.NegativeInfinity; Add(source.pitch);
            source.pitch = float.NaN; Add(source.pitch);
            return End();
        }

        public static void PlayLegacyDelay(AudioSource source) { source.Play(44100); }
        public static void PlayNegativeDelay(AudioSource source) { source.PlayDelayed(-1.0f); }
        public static void PlayNow(AudioSource source) { source.Play(); }
        public static void PlayOneShot(AudioSource source, AudioClip clip) { source.PlayOneShot(clip); }
        public static void Stop(AudioSource source) { source.Stop(); }

        // The retired members log and read 0.
        public static double[] Retired(AudioSource source)
        {
            Begin();
            source.minVolume = 1.0f; Add(source.minVolume);
            source.maxVolume = 1.0f; Add(source.maxVolume);
            source.rolloffFactor = 1.0f; Add(source.rolloffFactor);
            return End();
        }

        // A destroyed source raises on getters, setters and calls alike.
        public static double[] Destroyed()
        {
            Begin();
            var source = (AudioSource)new GameObject("gone").AddComponent(typeof(AudioSource));
            VexelEngine.Object.DestroyImmediate(source);
            Add(Raises<NullReferenceException>(() => { float v = source.volume; }));
            Add(Raises<NullReferenceException>(() => source.mute = true));
            Add(Raises<NullReferenceException>(() => source.PlayOneShot(null)));
            Add(Raises<NullReferenceException>(() => source.Play()));
            var listener = (AudioListener)new GameObject("deaf").AddComponent(typeof(AudioListener));
            VexelEngine.Object.DestroyImmediate(listener);
            Add(Raises<NullReferenceException>(() => listener.velocityUpdateMode = AudioVelocityUpdateMode.Fixed));
            return End();
        }

        public static void ClipAtPoint(AudioClip clip) { AudioSource.PlayClipAt(clip, new Vector3(1, 2, 3), 0.5f); }
        public static void SetTimeScale(float scale) { Time.timeScale = scale; }
    }

    public static class ClipFixtures
    {
        static string Message(Action action)
        {
            ArgumentException raised = Raised<ArgumentException>(action);
            return raised != null ? raised.Message : "none";
        }

        // A stereo clip of 100 frames at 22,050 Hz.
        public static string[] Data(AudioClip clip)
        {
            var lines = new System.Collections.Generic.List<string>();
            lines.Add("format: " + clip.channels + " " + clip.samples + " " + clip.frequency + " " + clip.length.ToString("F4"));
            lines.Add("offset = samples: " + Message(() => clip.SetData(new float[2], 100)));
            lines.Add("offset -1: " + Message(() => clip.SetData(new float[2], -1)));
            lines.Add("null data: " + Message(() => clip.SetData(null, 0)));
            lines.Add("empty data: " + Message(() => clip.SetData(new float[0], 0)));
            clip.SetData(new float[] { 0.5f, -0.25f, 0.75f, 1.0f }, 98);
            var back = new float[] { 9, 9, 9, 9 };
            clip.GetData(back, 98);
            lines.Add("written and read: " + string.Join(" ", Array.ConvertAll(back, v => v.ToString("F2"))));
            var shortArray = new float[] { 9 };
            clip.GetData(shortArray, 98);
            lines.Add("shorter than the channels: " + shortArray[0].ToString("F2"));
            lines.Add("ready: " + clip.isReadyToPlay);
            return lines.ToArray();
        }
    }

    public static class ListenerFixtures
    {
        public static void Set(AudioListener listener)
        {
            AudioListener.volume = 0.5f;
            AudioListener.pause = true;
            listener.velocityUpdateMode = AudioVelocityUpdateMode.Dynamic;
        }

        public static double[] Get(AudioListener listener)
        {
            Begin();
            Add(AudioListener.volume);
            Add(AudioListener.pause);
            Add((int)listener.velocityUpdateMode);
            return End();
        }
    }

    public static class SignalFixtures
    {
        static int Peak(float[] values)
        {
            int peak = 0;
            for (int i = 1; i < values.Length; ++i)
                if (values[i] > values[peak])
                    peak = i;
            return peak;
        }

        // The mix and the source play a 1 kHz sine.
        public static double[] Reads(AudioSource source)
        {
            Begin();
            float[] output = AudioListener.ReadOutputSamples(512, 0);
            Add(output.Length);
            float loudest = 0;
            foreach (float v in output)
                loudest = Math.Max(loudest, Math.Abs(v));
            Add(loudest > 0.5f);
            float[] spectrum = AudioListener.ReadSpectrum(1024, 0, SpectrumWindow.Hann);
            Add(spectrum.Length);
            Add(Peak(spectrum));
            var given = new float[1024];
            AudioListener.ReadSpectrum(given, 0, SpectrumWindow.BlackmanHarris);
            Add(Peak(given));
            Add(source.ReadSpectrum(1024, 0, SpectrumWindow.Hamming).Length);
            Add(Peak(source.ReadSpectrum(1024, 0, SpectrumWindow.Hamming)));
            Add(source.ReadOutputSamples(256, 0).Length);
            Add(Raises<NullReferenceException>(() => AudioListener.ReadOutputSamples(null, 0)));
            Add(Raises<NullReferenceException>(() => AudioListener.ReadSpectrum(null, 0, SpectrumWindow.Hann)));
            Add(Raises<NullReferenceException>(() => source.ReadOutputSamples(null, 0)));
            Add(Raises<NullReferenceException>(() => source.ReadSpectrum(null, 0, SpectrumWindow.Hann)));
            return End();
        }
    }

    public static class SettingsFixtures
    {
        public static double[] DSPBuffer(int length, int count)
        {
            Begin();
            AudioSettings.SetDSPBufferSize(length, count);
            int readLength, readCount;
            AudioSettings.GetDSPBufferSize(out readLength, out readCount);
            Add(readLength);
            Add(readCount);
            return End();
        }

        public static double[] SetRate(int rate)
        {
            Begin();
            AudioSettings.outputSampleRate = rate;
            Add(AudioSettings.outputSampleRate);
            return End();
        }

        public static double[] Modes()
        {
            Begin();
            Add((int)AudioSettings.speakerMode);
            Add((int)AudioSettings.driverCaps);
            Add(AudioSettings.dspTime >= 0.0);
            return End();
        }
    }

    public static class FilterFixtures
    {
        // Every filter takes the script's values as given; the echo delay is whole milliseconds
        // and the chorus feedback always reads 0.
        public static double[] Set(AudioLowPassFilter low, AudioHighPassFilter high, AudioEchoFilter echo,
                                   AudioDistortionFilter distortion, AudioChorusFilter chorus, AudioReverbFilter reverb)
        {
            Begin();
            low.cutoffFrequency = 30000.0f; Add(low.cutoffFrequency);
            low.lowpassResonaceQ = 20.0f; Add(low.lowpassResonaceQ);
            high.cutoffFrequency = 5.0f; Add(high.cutoffFrequency);
            high.highpassResonaceQ = 3.0f; Add(high.highpassResonaceQ);
            echo.delay = 9000.0f; Add(echo.delay);
            echo.delay = -3.0f; Add(echo.delay);
            echo.decayRatio = 2.0f; Add(echo.decayRatio);
            echo.wetMix = 0.25f; Add(echo.wetMix);
            distortion.distortionLevel = 1.5f; Add(distortion.distortionLevel);
            chorus.delay = 500.0f; Add(chorus.delay);
            chorus.depth = 0.5f; Add(chorus.depth);
            chorus.feedback = 0.7f; Add(chorus.feedback);
            reverb.reverbPreset = AudioReverbPreset.User;
            reverb.room = -500.0f; Add(reverb.room);
            reverb.reflectionsDelay = 0.5f; Add(reverb.reflectionsDelay);
            reverb.reverbPreset = AudioReverbPreset.Cave; Add((int)reverb.reverbPreset);
            return End();
        }

        public static double[] Zone(AudioReverbZone zone)
        {
            Begin();
            zone.reverbPreset = AudioReverbPreset.User; Add((int)zone.reverbPreset);
            zone.reflectionsDelay = 0.02f; Add(zone.reflectionsDelay);
            zone.reflectionsDelay = 5.0f; Add(zone.reflectionsDelay);
            zone.room = 500; Add(zone.room);
            zone.reverb = -300; Add(zone.reverb);
            zone.minDistance = 20.0f; Add(zone.maxDistance);
            zone.decayTime = 100.0f; Add(zone.decayTime);
            return End();
        }

        // Destroyed filters and zones raise on getters and setters.
        public static double[] Destroyed()
        {
            Begin();
            var owner = new GameObject("gone");
            var echo = (AudioEchoFilter)owner.AddComponent(typeof(AudioEchoFilter));
            var chorus = (AudioChorusFilter)owner.AddComponent(typeof(AudioChorusFilter));
            var zone = (AudioReverbZone)owner.AddComponent(typeof(AudioReverbZone));
            VexelEngine.Object.DestroyImmediate(echo);
            VexelEngine.Object.DestroyImmediate(chorus);
            VexelEngine.Object.DestroyImmediate(zone);
            Add(Raises<NullReferenceException>(() => echo.delay = 1.0f));
            Add(Raises<NullReferenceException>(() => chorus.feedback = 1.0f));
            Add(Raises<NullReferenceException>(() => { float v = chorus.feedback; }));
            Add(Raises<NullReferenceException>(() => zone.room = 0));
            return End();
        }
    }

    public static class GeneratedClipFixtures
    {
        static string Error(Action action)
        {
            try { action(); }
            catch (Exception e) { return e.GetType().Name + ": " + e.Message; }
            return "none";
        }

        // The factory's argument checks, in order.
        public static string[] Refusals()
        {
            return new string[] {
                Error(() => AudioClip.Generate(null, 0, 0, 0, false, false)).Split(':')[0],
                Error(() => AudioClip.Generate("tone", 0, 0, 0, false, false)),
                Error(() => AudioClip.Generate("tone", 10, 0, 0, false, false)),
                Error(() => AudioClip.Generate("tone", 10, 1, 0, false, false)),
            };
        }

        public static int reads;
        public static int lastPosition = -1;
        static float s_Level;

        static void Fill(float[] data)
        {
            ++reads;
            for (int i = 0; i < data.Length; ++i)
                data[i] = s_Level;
        }

        static void Seek(int position) { lastPosition = position; }

        // A sample clip is read once when made: every sample is the level.
        public static AudioClip Sample(float level)
        {
            s_Level = level;
            return AudioClip.Generate("sample", 100, 2, 8000, false, false, Fill);
        }

        public static AudioClip Stream(float level)
        {
            s_Level = level;
            return AudioClip.Generate("stream", 44100, 1, 44100, false, true, Fill, Seek);
        }

        public static void StopReading(AudioClip clip)
        {
            clip.samplesNeeded -= Fill;
            clip.positionSet -= Seek;
        }

        public static int lastLength;
        static void Spoil(float[] data)
        {
            lastLength = data.Length;
            for (int i = 0; i < data.Length; ++i)
                data[i] = 0.75f;
            throw new InvalidOperationException("reader failed");
        }

        public static double[] ReaderLength()
        {
            Begin();
            Add(lastLength);
            return End();
        }

        // A two-channel stream whose reader writes, then throws.
        public static AudioClip Throwing()
        {
            return AudioClip.Generate("u", 1000, 2, 8000, false, true, Spoil);
        }

        // Adds the reader to a clip the script took anew.
        public static void StartReading(AudioClip clip, float level)
        {
            s_Level = level;
            clip.samplesNeeded += Fill;
        }

        public static double[] Counters()
        {
            Begin();
            Add(reads);
            Add(lastPosition);
            return End();
        }
    }

    public static class MicrophoneFixtures
    {
        public static string[] Devices()
        {
            string[] first = Microphone.devices;
            string[] second = Microphone.devices;
            var lines = new System.Collections.Generic.List<string>(first);
            lines.Add("new array: " + !ReferenceEquals(first, second));
            return lines.ToArray();
        }

        public static AudioClip Start(string device, int lengthSec) { return Microphone.Start(device, true, lengthSec, 8000); }
        public static void Stop(string device) { Microphone.End(device); }

        public static double[] State(string device)
        {
            Begin();
            Add(Microphone.IsRecording(device));
            Add(Microphone.GetPosition(device));
            int minFreq, maxFreq;
            Microphone.GetDeviceCaps(device, out minFreq, out maxFreq);
            Add(minFreq > 0 && maxFreq >= minFreq);
            return End();
        }
    }
}
