#pragma once

// How a subsystem joins the engine's start-up and shutdown: one row of an ordered table of
// subsystems, each column one step. The player runs every column of the engine's table
// (Runtime/Player/Engine/EngineSubsystems.h) at its fixed points; programs that run the
// object model without the player (the data builder, tests, benchmarks) run the install
// column of a table through StartObjectModel (ObjectModelStartup.h): the engine's table, or
// one of their own level built the same way. Main thread.
//
// Each subsystem publishes its row beside its installers, naming the rows it needs started
// before it; the engine's table is the list of those rows. A program below the player engine
// asks for the rows it wants (ResolveEngineSubsystems) and gets them with their needs.

#include <span>
#include <vector>

struct EngineSubsystem;
using EngineSubsystemRows = std::span<const EngineSubsystem* const>;

struct EngineSubsystem
{
    const char* name = nullptr;
    // The rows that must run each step before this one (their classes, managers and hook
    // tables are what this row's classes use). The engine's table lists every need before
    // the rows that need it.
    EngineSubsystemRows needs = {};
    // Before the managed runtime starts (and so before every other column): a feature
    // module's start-up (InstallEngineModuleStartup), which the runtime's start runs.
    void (*startModule)() = nullptr;
    // Before class registration: the subsystem's class implementations
    // (InstallClassImplementation) and the hook tables the subsystem owns.
    void (*install)() = nullptr;
    // After every row's install, with the managed runtime running: the subsystem's script
    // API, its internal calls.
    void (*addScriptBindings)() = nullptr;
    // After the class tables, the message handler and the manager context's class IDs, before
    // the classes' init callbacks: the subsystem's engine-wide state.
    void (*startEngine)() = nullptr;
    // At the graphics start, after the job scheduler exists and before the classes'
    // post-init callbacks.
    void (*startGraphics)() = nullptr;
    // At the engine's clean-up, with the instance-ID map locked and the game objects gone,
    // before the other objects are destroyed: what refers to engine objects without owning
    // them lets them go (or finishes the work that reads them).
    void (*releaseObjects)() = nullptr;
    // At the engine's clean-up, after every class's clean-up callback and before the job
    // scheduler stops.
    void (*cleanupEngine)() = nullptr;
    // At the engine's clean-up, after the job scheduler stopped.
    void (*finalCleanup)() = nullptr;
};

using EngineSubsystems = std::span<const EngineSubsystem>;
using EngineSubsystemStep = void (*EngineSubsystem::*)();

// Runs one column of every row in row order, the clean-up columns too (the engine frees its
// subsystems' state in the order its shutdown lists them); an empty entry is skipped.
void RunEngineSubsystemStep(EngineSubsystems subsystems, EngineSubsystemStep step);

// The rows asked for and every row they need, directly or through others, each once: every
// row after the rows it needs, and otherwise in the order asked (a need in the order its
// row lists it). An order that matters between two rows is a need, so this is the engine
// table's order restricted to the rows a program starts.
std::vector<EngineSubsystem> ResolveEngineSubsystems(EngineSubsystemRows wanted);
