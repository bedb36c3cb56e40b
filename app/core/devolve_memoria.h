#pragma once
// TDevolveMemoria: a press's or a walk's memory given back to the system once,
// when it ends. A run's lot, its request and its answers take hundreds of kB
// each, freed as the run ends; the allocator keeps the freed pages spread over
// its heap, and a walk of many runs would hold more and more of them. Giving
// them back costs a look at the whole heap and the faults of touching the
// pages again, a third of a run's own time when done after each of the
// thousands of runs of a walk: so it is done once, by the outermost scope.
//
//   void TEtapasLote::EnviaLote(...) {
//     const TDevolveMemoria devolve;   // the press: runs nested in it give
//     ...                              // nothing back, it does at its end
//   }
//
// Scopes nest on one thread; only the outermost gives memory back, whether
// it ends normally or by an exception.

class TDevolveMemoria {
 public:
  TDevolveMemoria();
  ~TDevolveMemoria();
  TDevolveMemoria(const TDevolveMemoria&) = delete;
  TDevolveMemoria& operator=(const TDevolveMemoria&) = delete;

 private:
  static thread_local int abertos_;
};
