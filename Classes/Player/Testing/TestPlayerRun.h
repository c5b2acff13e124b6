#pragma once

// Runs the test player (VEXEL_TEST_PLAYER) in a child process and collects its console and
// exit status, for the player's end-to-end tests.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

struct PlayerRun
{
    std::string output;
    int status = -1;
    // The child's peak resident size, in KiB.
    long peakResidentKiB = 0;
};

// Runs the test player with the flags and extra environment; once the console shows the third
// frame (or the given text), calls the action with the child's process id.
inline PlayerRun RunTestPlayer(const std::vector<std::string>& flags,
                               const std::vector<std::string>& environment = {},
                               const std::function<void(pid_t)>& onThirdFrame = {},
                               const std::string& actAfter = "Update 3 ")
{
    int pipeFds[2];
    EXPECT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    if (child == 0)
    {
        dup2(pipeFds[1], STDOUT_FILENO);
        dup2(pipeFds[1], STDERR_FILENO);
        close(pipeFds[0]);
        for (const std::string& variable : environment)
            putenv(const_cast<char*>(variable.c_str()));
        std::vector<char*> argv{const_cast<char*>(VEXEL_TEST_PLAYER)};
        for (const std::string& flag : flags)
            argv.push_back(const_cast<char*>(flag.c_str()));
        argv.push_back(nullptr);
        execv(VEXEL_TEST_PLAYER, argv.data());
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
    return run;
}
