#pragma once

// A kit double behind SubstanceKitFunctions: it records every call, answers as scripted and
// can hold start on a latch, so that tests see what the engine asks of the kit and can catch
// the worker in the middle of a generation. One double is active at a time (the table's
// functions find it through a process-wide pointer set by the constructor).

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Runtime/Graphics/Textures/Substance/SubstanceKit.h"

class ScriptedSubstanceKit
{
public:
    struct Output
    {
        uint32_t uid = 0;
        uint16_t width = 4;
        uint16_t height = 4;
        uint8_t pixelFormat = kSubstancePixelFormatRGBA8;
    };

    ScriptedSubstanceKit();
    ~ScriptedSubstanceKit();
    ScriptedSubstanceKit(const ScriptedSubstanceKit&) = delete;
    ScriptedSubstanceKit& operator=(const ScriptedSubstanceKit&) = delete;

    const SubstanceKitFunctions& Functions() const;

    // The outputs every handle has, by index. A started handle reports each output pushed
    // since its last start, in push order, and hands out width x height x 4 bytes of value
    // (index + 1) for it, allocated through the context's malloc callback.
    void SetOutputs(std::vector<Output> outputs);
    // The code an operation ("start", "getOutputs", "switchHard", ...) answers from now on.
    void Answer(const std::string& operation, uint32_t code);

    // While closed, start blocks after recording its call until the latch is opened.
    void CloseLatch();
    void OpenLatch();
    // Waits until count starts have been entered (recorded); false after seconds.
    bool WaitForStarts(int count, double seconds);

    // Every call as "<operation> <arguments>", in order.
    std::vector<std::string> Calls() const;
    int CountCalls(const std::string& operation) const;
    void ClearCalls();

    // Used by the table's entry points, which run on the thread that calls the kit.
    uint32_t Record(const std::string& operation, const std::string& arguments);
    void EnterStart();
    void* platformData = nullptr;
    void* linkerUserData = nullptr;
    std::vector<Output> outputs;
    // The UIDs every handle reports for its inputs, by index.
    std::vector<uint32_t> inputs;
    // Every channel arrangement the linker was given, in order.
    std::vector<SubstanceChannelsRecord> channelRecords;
    std::vector<uint32_t> pushed;
    // By callback slot.
    void* callbacks[11] = {};

private:
    mutable std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::vector<std::string> m_Calls;
    std::map<std::string, uint32_t> m_Answers;
    bool m_LatchClosed = false;
    int m_StartsEntered = 0;
};
