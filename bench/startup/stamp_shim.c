/* Preloaded into the measured program: stamps the way from exec to the first frame presented. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

/* Milliseconds since the launcher's exec (STAMP_T0, CLOCK_MONOTONIC nanoseconds). */
static double Since(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  const char* t0 = getenv("STAMP_T0");
  /* Without STAMP_T0 the start is 0, and the figures count from the clock's own origin instead of
     the exec. */
  const int64_t start = t0 ? strtoll(t0, NULL, 10) : 0;
  /* The subtraction is done in whole nanoseconds and only the difference becomes a double:
     12345678 ns after the start gives 12.345678, printed as 12.346. */
  return ((int64_t)now.tv_sec * 1000000000 + now.tv_nsec - start) / 1e6;
}

/* Zero means not stamped yet, so the wrappers keep the first call of each kind; a step the program
   skips, such as setting an icon, is reported as 0.000. */
static double loaded, entered, init_begin, init_end, window_end, renderer_end, icon_end,
    show_begin, show_end;

static void Report(double presented, int presents) {
  const char* out = getenv("STAMP_OUT");
  /* Appending lets successive runs gather in one file, a line each. */
  FILE* f = out ? fopen(out, "a") : stderr;
  if (!f) return;
  fprintf(f,
          "loaded=%.3f main=%.3f sdl_init_begin=%.3f sdl_init_end=%.3f window=%.3f "
          "renderer=%.3f icon=%.3f show_begin=%.3f show_end=%.3f present%d=%.3f\n",
          loaded, entered, init_begin, init_end, window_end, renderer_end, icon_end, show_begin,
          show_end, presents, presented);
  /* Closing also flushes the line, which the _exit after this report would otherwise lose; stderr
     is not ours to close. */
  if (out) fclose(f);
}

__attribute__((constructor)) static void Loaded(void) { loaded = Since(); }

static int (*real_main)(int, char**, char**);
static int Main(int argc, char** argv, char** env) {
  entered = Since();
  return real_main(argc, argv, env);
}

/* Wraps main to stamp its entry, after the program's static set-up. */
int __libc_start_main(int (*main)(int, char**, char**), int argc, char** argv, void (*init)(void),
                      void (*fini)(void), void (*rtld_fini)(void), void* stack_end) {
  /* RTLD_NEXT finds the definition after this library in the search order; calling the plain name
     would re-enter this wrapper. */
  int (*real)(int (*)(int, char**, char**), int, char**, void (*)(void), void (*)(void),
              void (*)(void), void*) = dlsym(RTLD_NEXT, "__libc_start_main");
  /* Must be set before the real call, which runs Main and through it this pointer. */
  real_main = main;
  return real(Main, argc, argv, init, fini, rtld_fini, stack_end);
}

int SDL_Init(uint32_t flags) {
  int (*real)(uint32_t) = dlsym(RTLD_NEXT, "SDL_Init");
  if (init_begin == 0) init_begin = Since();
  const int rc = real(flags);
  if (init_end == 0) init_end = Since();
  return rc;
}

void* SDL_CreateWindow(const char* title, int x, int y, int w, int h, uint32_t flags) {
  void* (*real)(const char*, int, int, int, int, uint32_t) = dlsym(RTLD_NEXT, "SDL_CreateWindow");
  void* window = real(title, x, y, w, h, flags);
  if (window_end == 0) window_end = Since();
  return window;
}

void* SDL_CreateRenderer(void* window, int index, uint32_t flags) {
  void* (*real)(void*, int, uint32_t) = dlsym(RTLD_NEXT, "SDL_CreateRenderer");
  void* renderer = real(window, index, flags);
  if (renderer_end == 0) renderer_end = Since();
  return renderer;
}

void SDL_SetWindowIcon(void* window, void* icon) {
  void (*real)(void*, void*) = dlsym(RTLD_NEXT, "SDL_SetWindowIcon");
  real(window, icon);
  if (icon_end == 0) icon_end = Since();
}

void SDL_ShowWindow(void* window) {
  void (*real)(void*) = dlsym(RTLD_NEXT, "SDL_ShowWindow");
  if (show_begin == 0) show_begin = Since();
  real(window);
  if (show_end == 0) show_end = Since();
}

/* The run ends at the STAMP_PRESENTS-th present (default 1), once it has returned. */
void SDL_RenderPresent(void* renderer) {
  static int presents;
  void (*real)(void*) = dlsym(RTLD_NEXT, "SDL_RenderPresent");
  real(renderer);
  /* Taken before the environment lookups and the report, so their cost stays out of the figure. */
  const double presented = Since();
  const char* wanted = getenv("STAMP_PRESENTS");
  /* With STAMP_PRESENTS=3 the first two presents just return and the third reports present3; text
     that is no number reads as 0 and ends the run at the first. */
  if (++presents >= (wanted ? atoi(wanted) : 1)) {
    if (getenv("STAMP_SIZE")) {
      int (*size)(void*, int*, int*) = dlsym(RTLD_NEXT, "SDL_GetRendererOutputSize");
      int w = 0, h = 0;
      size(renderer, &w, &h);
      printf("%d %d\n", w, h);
      fflush(stdout);
    }
    Report(presented, presents);
    /* Leaves with status 0 at once, skipping exit handlers and stdio flushing, hence the explicit
       fflush above. */
    _exit(0);
  }
}
