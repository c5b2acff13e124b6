// The headless runner (see HeadlessRunner.h).

#include "Classes/Runner/HeadlessRunner.h"

int main(int argc, char** argv)
{
    return RunHeadlessPlayer(argc, argv);
}
