// The UI kit's label and panel work beside their plain C# peers, in the same run:
// - UIText.EmitText of a 1,000-glyph label without markup against one dictionary lookup and
//   twelve list appends per glyph (goal: at most 1.3 x), "time_per_op" per glyph;
// - UIText.WrapTextEx over 2,000 characters of words against UIText.MeasureText of the same
//   text (goal: at most 2.0 x), "time_per_op" per character;
// - one frame of a panel of 500 unchanged widgets, UIWidget.TrackTransform and
//   RebuildGeometry each, against reading each widget's transform.hasChanged once (goal: at
//   most 1.5 x), "time_per_op" per widget;
// - UIPanel.UpdatePanel, the late pass, over 1,000 unchanged widgets against reading each
//   one's transform.hasChanged (goal: at most 3 x), "time_per_op" per widget (the host has no
//   materials, so the widgets form no batches here);
// - UIMeshBuffers.ApplyTransform of 10,000 vertices against Matrix4x4.MultiplyPoint3x4 over a
//   Vector3[] (goal: at most 1.3 x), "time_per_op" per vertex.
// - UICamera.Notify of one message to an object with a handler against a direct
//   SendMessage without requiring a receiver (goal: at most 1.3 x), "time_per_op" per message.
// The internal calls per widget of the panel frame and the anchor passes of a chain of rects
// are counted by UIKitCallCountBenchmark, in a process of its own.

#include <cstdint>

#include <benchmark/benchmark.h>

#include "Benchmarks/UIKitBenchmarkRuntime.h"

namespace
{
void LayoutPass(benchmark::State& state, const char* passName, int64_t opsPerPass)
{
    RunScriptPasses(state, ScriptLoopMethod(UIKitLayoutLoops(), passName, 0), opsPerPass);
}
BENCHMARK_CAPTURE(LayoutPass, EmitText, "EmitLabel", 1000);
BENCHMARK_CAPTURE(LayoutPass, GlyphLookupAndAppends, "PeerEmit", 1000);
BENCHMARK_CAPTURE(LayoutPass, WrapTextEx, "WrapWords", 2000);
BENCHMARK_CAPTURE(LayoutPass, MeasureText, "MeasureWords", 2000);
BENCHMARK_CAPTURE(LayoutPass, PanelFrame, "PanelFrame", 500);
BENCHMARK_CAPTURE(LayoutPass, TransformHasChanged, "PeerPanelFrame", 500);
BENCHMARK_CAPTURE(LayoutPass, PanelLatePass, "LatePass", 1000);
BENCHMARK_CAPTURE(LayoutPass, LateTransformHasChanged, "PeerLatePass", 1000);
BENCHMARK_CAPTURE(LayoutPass, ApplyTransform, "TransformGeometry", 10000);
BENCHMARK_CAPTURE(LayoutPass, MultiplyPoint3x4, "PeerTransformPoints", 10000);
BENCHMARK_CAPTURE(LayoutPass, Notify, "Notify", 1000);
BENCHMARK_CAPTURE(LayoutPass, SendMessage, "PeerSendMessage", 1000);
} // namespace
