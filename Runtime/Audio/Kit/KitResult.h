#pragma once

// Every kit operation answers one of these codes; 0 is success. Fixed to int: codes from
// outside the list (a newer kit's, a caller's) pass through and read as "Unknown error.".
namespace vexel::kit
{
enum Result : int
{
    kOk = 0,
    kErrAlreadyLocked = 1,
    kErrBadCommand = 2,
    kErrChannelAlloc = 10,
    kErrChannelStolen = 11,
    kErrDspConnection = 14,
    kErrDspFormat = 15,
    kErrDspNotFound = 16,
    kErrFileBad = 19,
    kErrFileCouldNotSeek = 20,
    kErrFileEof = 22,
    kErrFileNotFound = 23,
    kErrFormat = 25,
    kErrInitialization = 31,
    kErrInitialized = 32,
    kErrInternal = 33,
    kErrInvalidHandle = 36,
    kErrInvalidParam = 37,
    kErrInvalidPosition = 38,
    kErrInvalidSpeaker = 39,
    kErrMemory = 43,
    kErrNeeds3D = 47,
    kErrNotReady = 54,
    kErrOutputDriverCall = 57,
    kErrOutputFormat = 59,
    kErrOutputInit = 60,
    kErrRecord = 70,
    kErrUnimplemented = 78,
    kErrUninitialized = 79,
    kErrUnsupported = 80,
    kLastResult = 95,
};

// One stable sentence per code 0..95; "Unknown error." for anything else.
const char* ResultText(int result);
} // namespace vexel::kit
