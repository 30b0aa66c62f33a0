// The encrypted app-data store reading its file through a test cipher.
#include "AppDataTarget.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Brevant::Fuzz::initAppDataTarget();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return Brevant::Fuzz::fuzzAppData(true, data, size);
}
