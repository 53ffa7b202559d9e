// The little of windows.h that a student's console program uses, for the
// checker's build on Linux.
#ifndef CONFERIR_WINDOWS_H
#define CONFERIR_WINDOWS_H

#include <unistd.h>

static inline void Sleep(unsigned long ms) { usleep(static_cast<useconds_t>(ms) * 1000); }

#endif
