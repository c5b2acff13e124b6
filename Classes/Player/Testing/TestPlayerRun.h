#pragma once

// Runs the test player (VEXEL_TEST_PLAYER) in a child process and collects its console and
// exit status, for the player's end-to-end tests.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct PlayerRun
{
    // Standard output and standard error as they came, or standard output only when the
    // errors were asked for apart.
    std::string output;
    // Standard error, when asked for apart.
    std::string errors;
    int status = -1;
    // The child's peak resident size, in KiB.
    long peakResidentKiB = 0;
};

// Runs the test player with the flags and extra environment; once the console shows the third
// frame (or the given text), calls the action with the child's process id. separateErrors
// keeps standard error apart, in `errors`.
inline PlayerRun RunTestPlayer(const std::vector<std::string>& flags,
                               const std::vector<std::string>& environment = {},
                               const std::function<void(pid_t)>& onThirdFrame = {},
                               const std::string& actAfter = "Update 3 ", bool separateErrors = false)
{
    // The child's arguments and environment are made before the fork: a child of a threaded
    // process may call only async-signal-safe functions until it execs, since a lock another
    // thread held at the fork (the allocator's, say) stays taken in the child for ever.
    std::vector<char*> argv{const_cast<char*>(VEXEL_TEST_PLAYER)};
    for (const std::string& flag : flags)
        argv.push_back(const_cast<char*>(flag.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (char** entry = environ; *entry != nullptr; ++entry)
    {
        const std::string_view inherited(*entry);
        const std::string_view name = inherited.substr(0, inherited.find('='));
        bool replaced = false;
        for (const std::string& variable : environment)
            replaced = replaced || std::string_view(variable).substr(0, variable.find('=')) == name;
        if (!replaced)
            envp.push_back(*entry);
    }
    for (const std::string& variable : environment)
        envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);
    int pipeFds[2];
    EXPECT_EQ(pipe(pipeFds), 0);
    // Standard error kept apart goes to an unnamed file, read once the child is gone.
    FILE* errorFile = separateErrors ? std::tmpfile() : nullptr;
    const int errorFd = errorFile != nullptr ? fileno(errorFile) : pipeFds[1];
    const pid_t child = fork();
    if (child == 0)
    {
        dup2(pipeFds[1], STDOUT_FILENO);
        dup2(errorFd, STDERR_FILENO);
        close(pipeFds[0]);
        execve(VEXEL_TEST_PLAYER, argv.data(), envp.data());
        _exit(127);
    }
    close(pipeFds[1]);
    PlayerRun run;
    char buffer[4096];
    bool acted = !onThirdFrame;
    for (ssize_t got; (got = read(pipeFds[0], buffer, sizeof(buffer))) > 0;)
    {
        run.output.append(buffer, static_cast<size_t>(got));
        if (!acted && run.output.find(actAfter) != std::string::npos)
        {
            onThirdFrame(child);
            acted = true;
        }
    }
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    run.peakResidentKiB = usage.ru_maxrss;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (errorFile != nullptr)
    {
        std::rewind(errorFile);
        for (size_t got; (got = std::fread(buffer, 1, sizeof(buffer), errorFile)) > 0;)
            run.errors.append(buffer, got);
        std::fclose(errorFile);
    }
    return run;
}
