// The host's command line on any arguments: parsed, or refused with one
// line naming the option; never a crash.
#include <string>
#include <vector>

#include "harness.h"
#include "host/options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Arguments are the input's pieces between zero bytes.
  fuzz::Input in(data, size);
  std::vector<std::string> args = {"setup"};
  while (!in.empty() && args.size() < 64) args.push_back(in.Text('\0'));
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  win::host::Options options;
  std::string error;
  if (win::host::ParseOptions(static_cast<int>(args.size()), argv.data(), &options, &error)) {
    FUZZ_CHECK(error.empty(), "an error for options that parsed");
    FUZZ_CHECK(options.scale >= 1 && options.scale <= 8, "a scale out of its range");
    FUZZ_CHECK(options.screenWidth >= 320 && options.screenHeight >= 200, "a screen below its least size");
    for (const auto& [letter, folder] : options.drives)
      FUZZ_CHECK(letter >= 'A' && letter <= 'Z' && !folder.empty(), "a drive without a letter or a folder");
    for (const auto& fault : options.faults) FUZZ_CHECK(fault.nth >= 1, "a fault at no operation");
  } else {
    FUZZ_CHECK(!error.empty(), "a refusal without a reason");
  }
  return 0;
}
