// What the page's C library lacks of the one the history store is written for: renameat2 with
// RENAME_NOREPLACE. The page's build includes this before every source (cmake/Web.cmake).
#pragma once

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

#ifdef __cplusplus
extern "C" {
#endif
int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath,
              unsigned int flags);
#ifdef __cplusplus
}
#endif
