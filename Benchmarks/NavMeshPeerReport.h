#pragma once

// One counter of a benchmark of the navigation peer program (NavMeshPeerBenchmark), read from
// its JSON report; 0 when the program cannot run.

#include <cstdio>
#include <cstdlib>
#include <string>

inline double NavMeshPeerCounter(const char* program, const char* benchmarkName, const char* counter)
{
    const std::string command = std::string("'") + program + "' --benchmark_filter='^" + benchmarkName +
                                "$' --benchmark_format=json 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return 0.0;
    std::string report;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0;)
        report.append(buffer, n);
    if (pclose(pipe) != 0)
        return 0.0;
    const std::string key = std::string("\"") + counter + "\": ";
    const size_t at = report.find(key);
    return at == std::string::npos ? 0.0 : std::strtod(report.c_str() + at + key.size(), nullptr);
}
