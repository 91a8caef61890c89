// The start-up baseline: a program of this build whose WinMain returns at
// once. bench/run times `setup` leaving at its first dialog against this, so
// that what the platform layer costs to start (options, the simulated PC, the
// display, the tasks) is told apart from what the setup program adds.
#include "host/host.h"

int PASCAL WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return 0; }

int main(int argc, char** argv) { return win::host::Main(argc, argv, WinMain); }
