/* Notes the time and becomes the program: STAMP_T0 is the exec's moment for the shim. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  char t0[32];
  snprintf(t0, sizeof t0, "%lld", (long long)now.tv_sec * 1000000000 + now.tv_nsec);
  setenv("STAMP_T0", t0, 1);
  execv(argv[1], argv + 1);
  perror(argv[1]);
  return 127;
}
