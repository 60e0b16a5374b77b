#include <cstdio>

// Stand-in entry point until the host and the game's start-up land.
int main() {
    std::puts("tolvo");
    return 0;
}
