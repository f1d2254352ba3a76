#pragma once
// How the lab uses the machine: `--isa scalar|sse|avx2|avx512|simd128` forces a form of the
// simulation's vector loops (default: the widest the processor runs) and `--threads N` the
// number of threads that run them (default: every hardware thread). Every choice gives the same
// bits.
#include <string>

namespace orrery::lab {

class MachineOptions {
  public:
    // Takes both options out of the arguments, wherever they stand, and applies them.
    MachineOptions(int& argc, char** argv);

    // Empty when the options were usable; otherwise what was wrong with them.
    const std::string& error() const { return error_; }

  private:
    std::string error_;
};

}  // namespace orrery::lab
