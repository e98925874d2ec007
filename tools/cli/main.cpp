// tarvo-cli: the command-line front end on the core.
#include <cstdio>

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    std::fprintf(stderr, "usage: tarvo-cli COMMAND ...\n");
    return 2;
}
