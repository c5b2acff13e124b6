// The player executable (see Classes/Player/Player.h).

#include "Classes/Player/Player.h"

int main(int argc, char** argv)
{
    return RunPlayer(argc, argv);
}
