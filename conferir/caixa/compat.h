// Windows' names for the C library's case-insensitive comparisons, as a
// student who learned on Windows calls them, each the same as its Linux
// counterpart. The checker includes this first in a student's build only
// when the student's code calls one of them and defines none.
#ifndef CONFERIR_COMPAT_H
#define CONFERIR_COMPAT_H

#include <stddef.h>
#include <strings.h>

static inline int _stricmp(const char* a, const char* b) { return strcasecmp(a, b); }
static inline int stricmp(const char* a, const char* b) { return strcasecmp(a, b); }
static inline int strcmpi(const char* a, const char* b) { return strcasecmp(a, b); }
static inline int _strcmpi(const char* a, const char* b) { return strcasecmp(a, b); }
static inline int _strnicmp(const char* a, const char* b, size_t n) { return strncasecmp(a, b, n); }
static inline int strnicmp(const char* a, const char* b, size_t n) { return strncasecmp(a, b, n); }

#endif
