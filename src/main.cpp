// The poker client: reads the settings, builds the runtime and starts the root.
#include <cstdio>

int main() {
    std::puts("poker client");
    return 0;
}
