// tolvo-snapshot: pictures of the game's screens along a scripted path.
#include <string>
#include <vector>

#include "SnapshotScript.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return snapshot::run(args);
}
