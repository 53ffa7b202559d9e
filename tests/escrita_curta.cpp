// A stand-in for the C library's write(), preloaded into the built program
// (LD_PRELOAD) so that a test can show how it meets short writes, which a
// pipe or a terminal may make: every call writes at most 100 bytes and
// answers how many it wrote.
#include <sys/syscall.h>
#include <unistd.h>

#include <cstddef>

extern "C" ssize_t write(int fd, const void* dados, std::size_t n) {
  constexpr std::size_t kMaximo = 100;
  return syscall(SYS_write, fd, dados, n < kMaximo ? n : kMaximo);
}
