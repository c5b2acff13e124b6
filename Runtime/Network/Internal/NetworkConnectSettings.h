#pragma once
// How every connect of the manager and its tester retries: attempts and their interval.
constexpr int kConnectAttempts = 12;
constexpr int kConnectIntervalMs = 500;
