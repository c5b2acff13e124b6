#pragma once

// Prepares the process before the engine starts, in this order: the uncaught-exception
// logger; the operating-system version flags from the device's system version; when standard
// output is not a positionable file (a console or a pipe), console lines go to the system
// log as well; XDG_CONFIG_HOME set to the home folder's "Documents"; the game-controller
// probe; the cameras' back-end (Video4Linux). Main thread, first thing in main.
void PrepareLaunchEnvironment();
