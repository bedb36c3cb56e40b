#include "app/core/devolve_memoria.h"

#include <malloc.h>

thread_local int TDevolveMemoria::abertos_ = 0;

TDevolveMemoria::TDevolveMemoria() {
  ++abertos_;
}

TDevolveMemoria::~TDevolveMemoria() {
  if (--abertos_ > 0) return;
  ::malloc_trim(0);
}
