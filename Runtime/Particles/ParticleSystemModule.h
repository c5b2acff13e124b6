#pragma once

// The base of a particle system's modules: whether the module takes part in a step. Only
// the destructor is virtual: the system calls each module through its own class, so a step
// makes no virtual calls. The stored form of every module starts with this one's.

class ParticleSystemModule
{
public:
    ParticleSystemModule() = default;
    explicit ParticleSystemModule(bool startsEnabled) : m_Enabled(startsEnabled) {}
    virtual ~ParticleSystemModule() = default;

    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }

    // "enabled" (bool), then alignment to 4 bytes; the module's own fields follow.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Enabled, "enabled");
        transfer.Align();
    }

private:
    bool m_Enabled = false;
};
