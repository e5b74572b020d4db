// Linked into the sanitizer build of the desktop tests only. Mesa's driver, unloaded with
// dlclose at exit, leaves allocations that LeakSanitizer then reports as leaks although the
// process is ending; with dlclose doing nothing the driver stays mapped and its memory stays
// reachable. Exported so the libraries that call dlclose bind to this one.

extern "C" int dlclose(void*) {
  return 0;
}
