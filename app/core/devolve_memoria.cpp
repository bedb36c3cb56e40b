#include "app/core/devolve_memoria.h"

#include <malloc.h>

#include <mutex>

namespace {

// The allocator keeps what a run frees for the next one instead of giving back the top
// of its heap piece by piece (and mapping every large block anew): a unit's record of a
// lot of 50 events takes hundreds of kB, and each run touching those pages again paid
// their faults. What is kept goes back when the outermost scope ends (malloc_trim gives
// back every free page, whatever is kept here).
constexpr int kGuardado = 8 << 20;

void GuardaEntreRodadas() {
  static std::once_flag uma;
  std::call_once(uma, [] {
    ::mallopt(M_MMAP_THRESHOLD, kGuardado);
    ::mallopt(M_TOP_PAD, kGuardado);
  });
}

}  // namespace

thread_local int TDevolveMemoria::abertos_ = 0;

TDevolveMemoria::TDevolveMemoria() {
  if (abertos_++ == 0) GuardaEntreRodadas();
}

TDevolveMemoria::~TDevolveMemoria() {
  if (--abertos_ > 0) return;
  ::malloc_trim(0);
}
