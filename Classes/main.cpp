// The player's entry point. Until the platform shell opens a window and drives the frames,
// the player runs the same engine path as the headless runner.

#include "Classes/Runner/HeadlessRunner.h"

int main(int argc, char** argv)
{
    return RunHeadlessPlayer(argc, argv);
}
