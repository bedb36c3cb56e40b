// Compiled into every program of a sanitizer build (-DKV_SANITIZE=...): the options the
// sanitizers read when a program starts, so that a test, the programs it starts (the window,
// the simulator, the sample company) and a run by hand behave alike with nothing to set.
// ASAN_OPTIONS, UBSAN_OPTIONS and LSAN_OPTIONS given in the environment still win.

extern "C" {

// Leaks are reported at exit (LeakSanitizer), and objects built before main are checked for
// reading another file's objects before their construction.
const char* __asan_default_options() {
  return "detect_leaks=1:check_initialization_order=1:strict_init_order=1";
}

// Undefined behaviour stops the program with its stack, as the build's
// -fno-sanitize-recover=all already asks: a test that meets it fails.
const char* __ubsan_default_options() {
  return "print_stacktrace=1:halt_on_error=1";
}

// Blocks other libraries keep for the life of the process, which the program cannot free.
// Only whole libraries, never a function of this program:
//  - fontconfig (under Qt's font set-up, in the window and its tests) keeps its caches.
const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

}  // extern "C"
