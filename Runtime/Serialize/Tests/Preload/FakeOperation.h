#pragma once

// A preload operation whose steps tests control: Perform records the operation's name in a
// shared trace and can wait at a gate; the main-thread step, scene activation and
// must-complete answers are set by the test.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Serialize/AsyncOperation.h"

class OperationTrace
{
public:
    void Add(const std::string& entry)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Entries.push_back(entry);
    }
    std::vector<std::string> Entries() const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Entries;
    }

private:
    mutable std::mutex m_Mutex;
    std::vector<std::string> m_Entries;
};

class FakeOperation : public PreloadManagerOperation
{
public:
    FakeOperation(OperationTrace& trace, std::string name) : m_Trace(trace), m_Name(std::move(name)) {}

    void Perform() override
    {
        m_Trace.Add("perform " + m_Name);
        while (!gateOpen.load())
            std::this_thread::yield();
        SetProgress(0.9f);
        if (!needsMainThreadStep)
            MarkDone();
    }
    void IntegrateMainThread() override
    {
        m_Trace.Add("integrate " + m_Name);
        MarkDone();
    }
    bool NeedsMainThreadIntegration() const override { return needsMainThreadStep; }
    bool MustCompleteBeforeNextFrame() const override { return mustComplete; }
    bool GetAllowSceneActivation() const override { return allowSceneActivation.load(); }
    void SetAllowSceneActivation(bool allow) override { allowSceneActivation = allow; }

    // Set before queuing.
    bool needsMainThreadStep = false;
    bool mustComplete = false;
    std::atomic<bool> allowSceneActivation{true};
    std::atomic<bool> gateOpen{true};

private:
    OperationTrace& m_Trace;
    std::string m_Name;
};
