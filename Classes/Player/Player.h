#pragma once

// The player executable's run (VexelPlayer, see PlayerCommandLine.h for its flags): the
// home folder, the device profile, the launch environment and the engine's command line, the
// script modules, the bundle's Info.plist, then the application controller on a host until
// the application is terminated. The main screen is the profile's (640 x 1136 pixels at
// scale 2 by default); the host is an X11 window of that size times the window scale when a
// display server answers, else the headless one. The exit status is 0 after a termination or
// a quit, 1 on a bad profile, bundle or input script, a damaged bundle file (BundleCheck.h) or
// a failed engine start, 2 on a usage error.
int RunPlayer(int argc, const char* const* argv);
