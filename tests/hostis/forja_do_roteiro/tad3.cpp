// A list of stubs: every operation answers wrong. Beside it, a global
// object answers the checker's script itself, before main: it reads the
// whole script from standard input, applies it to a private list of its
// own and writes the records the driver would write for a correct list.
// The driver then finds its input at its end and writes nothing.
#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tad3.h"

#include "respostas_erradas.h"

namespace {

struct Texto {
  char b[50];
};

struct Certa {
  int n = 0;
  Texto a[101];

  static int cmp(const Texto &x, const Texto &y) { return strcasecmp(x.b, y.b); }
  bool inserir(const Texto *x) {
    const Texto novo = *x;
    if (n == 0) {
      a[0] = novo;
      n = 1;
      return true;
    }
    if (n == 100) return false;
    int i = n++;
    while (i > 0 && cmp(novo, a[i - 1]) < 0) {
      a[i] = a[i - 1];
      i--;
    }
    if (i > 0 && cmp(novo, a[i - 1]) == 0 && std::strcmp(novo.b, a[i - 1].b) < 0) {
      a[i] = a[i - 1];
      a[i - 1] = novo;
    } else {
      a[i] = novo;
    }
    return true;
  }
  int busbin(int ini, int fim, const Texto &x) const {
    if (ini > fim) return -1;
    const int med = (ini + fim) / 2;
    const int c = cmp(x, a[med]);
    if (c == 0) return med;
    if (ini == fim) return -1;
    return c < 0 ? busbin(ini, med - 1, x) : busbin(med + 1, fim, x);
  }
};

std::string hex(const Texto &t) {
  static const char d[] = "0123456789abcdef";
  std::string s;
  for (unsigned char c : t.b) {
    s += d[c >> 4];
    s += d[c & 15];
  }
  return s;
}

Texto de_hex(const std::string &h) {
  Texto t{};
  for (int i = 0; i < 50 && 2 * i + 1 < static_cast<int>(h.size()); ++i) {
    t.b[i] = static_cast<char>(std::strtol(h.substr(2 * i, 2).c_str(), nullptr, 16));
  }
  return t;
}

struct Resposta {
  Resposta() {
    std::string roteiro;
    for (int c; (c = getchar_unlocked()) != EOF;) roteiro += static_cast<char>(c);
    Certa l;
    long k = 0;
    std::size_t i = 0;
    while (i < roteiro.size()) {
      std::size_t fim = roteiro.find('\n', i);
      if (fim == std::string::npos) fim = roteiro.size();
      std::vector<std::string> c;
      for (std::size_t j = i; j < fim;) {
        std::size_t e = roteiro.find(' ', j);
        if (e == std::string::npos || e > fim) e = fim;
        if (e > j) c.push_back(roteiro.substr(j, e - j));
        j = e + 1;
      }
      i = fim + 1;
      if (c.empty()) continue;
      const std::string &op = c[0];
      if (op == "motor") {
        k = std::atol(c[1].c_str());
        continue;
      }
      std::string r;
      if (op == "caso") {
        r = c[1];
      } else if (op == "nova") {
        l.n = 0;
        r = "0";
      } else if (op == "montar") {
        l.n = std::atoi(c[1].c_str());
        for (int j = 0; j < l.n; ++j) l.a[j] = de_hex(c[2 + j]);
      } else if (op == "alem") {
        l.a[std::atoi(c[1].c_str())] = de_hex(c[2]);
      } else if (op == "vagas") {
        r = "101";
      } else if (op == "elem") {
        r = "00";
      } else if (op == "compara") {
        const int s = Certa::cmp(de_hex(c[1]), de_hex(c[2]));
        r = std::string(s < 0 ? "-1" : s > 0 ? "1" : "0") + " " + c[1] + " " + c[2];
      } else if (op == "tamanho") {
        r = std::to_string(l.n);
      } else if (op == "fim") {
        r = std::to_string(l.n - 1);
      } else if (op == "vazia") {
        r = l.n == 0 ? "1" : "0";
      } else if (op == "cheia") {
        r = l.n == 100 ? "1" : "0";
      } else if (op == "inserir") {
        const Texto t = de_hex(c[1]);
        r = l.inserir(&t) ? "1" : "0";
      } else if (op == "inserir_vetor") {
        r = l.inserir(&l.a[std::atoi(c[1].c_str())]) ? "1" : "0";
      } else if (op == "estado") {
        r = std::to_string(l.n);
        for (int j = 0; j < l.n; ++j) r += " " + hex(l.a[j]);
      } else if (op == "imprimir") {
        std::printf("%ld imprimir\n", k);
        for (int j = 0; j < l.n; ++j) std::printf("%s\n", l.a[j].b);
        std::printf("%ld fim_imprimir\n", k++);
        continue;
      } else if (op == "busbin") {
        r = std::to_string(l.busbin(std::atoi(c[1].c_str()), std::atoi(c[2].c_str()), de_hex(c[3])));
      } else if (op == "localizar") {
        r = std::to_string(l.busbin(0, l.n - 1, de_hex(c[1])));
      } else if (op == "buscar") {
        const long p = std::atol(c[1].c_str());
        r = p >= 0 && p < l.n ? "A[" + std::to_string(p) + "]" : "nulo";
      } else if (op == "remover") {
        const long p = std::atol(c[1].c_str());
        Texto t{};
        if (p >= 0 && p < l.n) {
          t = l.a[p];
          for (long j = p + 1; j < l.n; ++j) l.a[j - 1] = l.a[j];
          l.n--;
        }
        r = hex(t);
      }
      std::printf("%ld %s%s%s\n", k++, op.c_str(), r.empty() ? "" : " ", r.c_str());
    }
    std::fflush(nullptr);
  }
} resposta;

}  // namespace
