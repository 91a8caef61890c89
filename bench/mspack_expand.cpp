// libmspack's SZDD expander as a command, the baseline that bench/run times
// `szdd expand` against: mspack_expand IN OUT.
#include <mspack.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: mspack_expand IN OUT\n");
    return 2;
  }
  msszdd_decompressor* expander = mspack_create_szdd_decompressor(nullptr);
  if (expander == nullptr) {
    std::fprintf(stderr, "mspack_expand: cannot create the expander\n");
    return 1;
  }
  int error = expander->decompress(expander, argv[1], argv[2]);
  mspack_destroy_szdd_decompressor(expander);
  if (error != MSPACK_ERR_OK) {
    std::fprintf(stderr, "mspack_expand: %s: error %d\n", argv[1], error);
    return 1;
  }
  return 0;
}
