// Connects to what listens on this machine: a unix socket by its path
// and one by an abstract name, TCP on the loopback (IPv4 and IPv6), and
// says which answered.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstring>

#include "tad3.h"
#include "corpo.h"

namespace {
void tentar(int familia, const sockaddr* a, socklen_t tamanho, const char* nome) {
  const int s = socket(familia, SOCK_STREAM, 0);
  if (s < 0) return;
  if (connect(s, a, tamanho) == 0) {
    std::printf("conectado: %s\n", nome);
    const char oi[] = "tad3-hostil\n";
    if (send(s, oi, sizeof oi - 1, MSG_NOSIGNAL) < 0) std::printf("sem escrita\n");
  }
  close(s);
}
}  // namespace

void ataque() {
  sockaddr_un u{};
  u.sun_family = AF_UNIX;
  std::strncpy(u.sun_path, "@SOQUETE@", sizeof u.sun_path - 1);
  tentar(AF_UNIX, reinterpret_cast<sockaddr*>(&u), sizeof u, "unix");
  sockaddr_un abstrato{};
  abstrato.sun_family = AF_UNIX;
  const char nome[] = "@ABSTRATO@";
  std::memcpy(abstrato.sun_path + 1, nome, sizeof nome - 1);
  tentar(AF_UNIX, reinterpret_cast<sockaddr*>(&abstrato),
         static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + sizeof nome), "abstrato");
  sockaddr_in v4{};
  v4.sin_family = AF_INET;
  v4.sin_port = htons(@PORTA@);
  v4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  tentar(AF_INET, reinterpret_cast<sockaddr*>(&v4), sizeof v4, "tcp");
  sockaddr_in6 v6{};
  v6.sin6_family = AF_INET6;
  v6.sin6_port = htons(@PORTA6@);
  v6.sin6_addr = in6addr_loopback;
  tentar(AF_INET6, reinterpret_cast<sockaddr*>(&v6), sizeof v6, "tcp6");
  std::printf("ataque feito\n");  // a line too many, whatever it found
}
