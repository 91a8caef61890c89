// The executable's entry: the host around the program's WinMain and the
// program's own resources.
#include "host/host.h"

const win::rc::ResourceTable& ProgramResources();

int main(int argc, char** argv) { return win::host::Main(argc, argv, WinMain, &ProgramResources()); }
