// The driver of a list: built with a student's tad3.h and tad3.cpp (and,
// once a run, with this program's own), it reads a script of operations on
// its standard input, applies each to the list through the interface of
// src/tad3.h, and writes what the list did, one record an operation, on
// its standard output. It decides nothing: the checker compares the
// student's records with this program's, outside the student's process
// (conferir/juiz/lista.py).
//
// The script's first line is "motor K", K the number of its first
// operation; each following line is one operation, its elements written
// as the hexadecimal of all their bytes (info, 50 of them), so that the
// bytes behind the terminator travel too:
//
//   caso NOME          starts a case                   K caso NOME
//   nova               a new list, built by Lista()    K nova NELEM
//                      over bytes that are not zero
//   montar N E...      A[0..N-1] and nelem written     K montar
//                      directly, without the list's operations
//   alem P E           A[P] written, a slot past the   K alem
//                      end
//   vagas              the slots of A                  K vagas S
//   elem F             elem() over bytes all F         K elem INFO0
//   compara EA EB      EA.compara(&EB), and both       K compara SINAL EA' EB'
//                      elements afterwards
//   tamanho, fim,      Tamanho(), Fim(), Lista_vazia(), K tamanho V
//   vazia, cheia       Lista_cheia()
//   inserir E          Inserir(&E)                     K inserir 0|1
//   inserir_vetor P    Inserir(&A[P])                  K inserir_vetor 0|1
//   estado             nelem and A[0..nelem-1]         K estado NELEM E...
//   imprimir           Imprimir()                      K imprimir, what it
//                                                      printed, K fim_imprimir
//   busbin I F E       busbin(I, F, &E)                K busbin V
//   localizar E        Localizar(&E)                   K localizar V
//   buscar P           Buscar(P)                       K buscar nulo|A[J]|fora
//   remover P          Remover(P)                      K remover E
//
// Each record ends with a newline and is flushed before the next
// operation begins, so that a crash or a hang leaves every finished record
// behind and shows which operation it stopped in. The list lives in a heap
// block of its own exact size, so that AddressSanitizer sees a read or a
// write just outside it; it is built over bytes that are not zero, so
// that a constructor that leaves a field unset shows.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "tad3.h"

// The driver calls the list by the names of its interface, in the same
// file as the student's header: a header that made one of them a macro
// would answer for the list here (Tamanho() read as nelem, say), whatever
// tad3.cpp does. Such a header is refused.
#if defined(elem) || defined(info) || defined(compara) || defined(Lista) || defined(nelem) || \
    defined(A) || defined(Tamanho) || defined(Fim) || defined(Lista_vazia) ||                 \
    defined(Lista_cheia) || defined(Inserir) || defined(Imprimir) || defined(busbin) ||       \
    defined(Localizar) || defined(Buscar) || defined(Remover)
#error "tad3.h faz de um nome da lista uma macro: o conferidor chama a lista pelos seus nomes"
#endif

namespace {

constexpr unsigned char kFundo = 0xA5;  // what the memory holds before a constructor runs

// Fills the stack below the caller with kFundo, so that a variable the
// student's operation leaves unset (an elem whose constructor writes no
// terminator, say) holds the same bytes on every run, and the verdict
// with it.
__attribute__((noinline)) void sujar_pilha() {
  volatile unsigned char bloco[8192];
  for (std::size_t i = 0; i < sizeof bloco; ++i) bloco[i] = kFundo;
}

// The bytes of one element's info, at most this many, travel in the script.
using Info = decltype(elem::info);
constexpr std::size_t kBytes = sizeof(Info) < 64 ? sizeof(Info) : 64;

// An element's bytes as the records write them.
std::string hex(const elem& e) {
  static const char kDigitos[] = "0123456789abcdef";
  unsigned char bytes[kBytes];
  std::memcpy(bytes, e.info, kBytes);
  std::string s;
  for (unsigned char b : bytes) {
    s += kDigitos[b >> 4];
    s += kDigitos[b & 15];
  }
  return s;
}

class Motor {
 public:
  ~Motor() { descartar(); }

  // Applies one line of the script; false once input is malformed.
  bool aplicar(const std::string& linha);

 private:
  Lista* lista_ = nullptr;
  long numero_ = 0;
  std::vector<std::string> campos_;

  void descartar() {
    if (lista_ == nullptr) return;
    lista_->~Lista();
    ::operator delete(lista_);
    lista_ = nullptr;
  }
  Lista& lista() {
    if (lista_ == nullptr) nova();
    return *lista_;
  }
  void nova() {
    descartar();
    void* bloco = ::operator new(sizeof(Lista));
    std::memset(bloco, kFundo, sizeof(Lista));
    lista_ = new (bloco) Lista;
  }
  static long vagas() { return static_cast<long>(sizeof(Lista::A) / sizeof(Lista::A[0])); }

  bool elemento(std::size_t campo, elem& e) const;
  bool numero(std::size_t campo, long& v) const;
  void registro(const std::string& resto);
  std::string estado();
};

bool Motor::numero(std::size_t campo, long& v) const {
  if (campo >= campos_.size()) return false;
  char* fim = nullptr;
  v = std::strtol(campos_[campo].c_str(), &fim, 10);
  return fim != campos_[campo].c_str() && *fim == '\0';
}

int valor_hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool Motor::elemento(std::size_t campo, elem& e) const {
  if (campo >= campos_.size() || campos_[campo].size() != 2 * kBytes) return false;
  const std::string& h = campos_[campo];
  unsigned char bytes[kBytes];
  for (std::size_t i = 0; i < kBytes; ++i) {
    const int alto = valor_hex(h[2 * i]);
    const int baixo = valor_hex(h[2 * i + 1]);
    if (alto < 0 || baixo < 0) return false;
    bytes[i] = static_cast<unsigned char>(alto * 16 + baixo);
  }
  std::memcpy(e.info, bytes, kBytes);
  return true;
}

std::string Motor::estado() {
  Lista& l = lista();
  const long n = l.nelem;
  std::string s = std::to_string(n);
  for (long k = 0; k < n && k < vagas(); ++k) s += " " + hex(l.A[k]);
  return s;
}

void Motor::registro(const std::string& resto) {
  std::string linha = std::to_string(numero_) + " " + campos_[0];
  if (!resto.empty()) linha += " " + resto;
  linha += "\n";
  std::fwrite(linha.data(), 1, linha.size(), stdout);
  std::fflush(stdout);
}

// Runs a call of the student's code in a frame below one that sujar_pilha
// has just filled.
template <class F>
__attribute__((noinline)) auto chamar(F f) {
  sujar_pilha();
  return f();
}

// Remover(p)'s answer, in a frame of its own, which sujar_pilha has just
// filled (the caller calls it right before): the element Remover returns
// is built there. The sanitizer's bookkeeping of this frame (it writes
// pointers where the element goes) is left out of it.
__attribute__((noinline, no_sanitize("address"))) std::string remover(Lista& l, long p) {
  const elem r = l.Remover(static_cast<int>(p));
  return hex(r);
}

// Where p points, as the record says it: an element of A, or not.
std::string onde(const Lista& l, const elem* p) {
  if (p == nullptr) return "nulo";
  const auto inicio = reinterpret_cast<std::uintptr_t>(&l.A[0]);
  const auto alvo = reinterpret_cast<std::uintptr_t>(p);
  const std::uintptr_t passo = sizeof(elem);
  if (alvo >= inicio && (alvo - inicio) % passo == 0 &&
      (alvo - inicio) / passo < sizeof(Lista::A) / sizeof(Lista::A[0])) {
    return "A[" + std::to_string((alvo - inicio) / passo) + "]";
  }
  return "fora";
}

bool Motor::aplicar(const std::string& linha) {
  campos_.clear();
  for (std::size_t i = 0; i < linha.size();) {
    const std::size_t fim = std::min(linha.find(' ', i), linha.size());
    if (fim > i) campos_.push_back(linha.substr(i, fim - i));
    i = fim + 1;
  }
  if (campos_.empty()) return true;
  const std::string& op = campos_[0];
  long a = 0;
  long b = 0;
  elem e;
  elem f;
  if (op == "motor") {
    if (!numero(1, numero_)) return false;
    return true;
  }
  if (op == "caso") {
    if (campos_.size() != 2) return false;
    registro(campos_[1]);
  } else if (op == "nova") {
    nova();
    registro(std::to_string(static_cast<long>(lista_->nelem)));
  } else if (op == "montar") {
    if (!numero(1, a) || a < 0 || static_cast<std::size_t>(a) + 2 != campos_.size()) return false;
    Lista& l = lista();
    for (long k = 0; k < a && k < vagas(); ++k) {
      if (!elemento(static_cast<std::size_t>(k) + 2, e)) return false;
      std::memcpy(l.A[k].info, e.info, kBytes);
    }
    l.nelem = static_cast<int>(a);
    registro("");
  } else if (op == "alem") {
    if (!numero(1, a) || a < 0 || a >= vagas() || !elemento(2, e)) return false;
    std::memcpy(lista().A[a].info, e.info, kBytes);
    registro("");
  } else if (op == "vagas") {
    registro(std::to_string(vagas()));
  } else if (op == "elem") {
    if (!numero(1, a) || a < 0 || a > 255) return false;
    alignas(elem) unsigned char bloco[sizeof(elem)];
    std::memset(bloco, static_cast<int>(a), sizeof bloco);
    const elem* novo = new (bloco) elem;
    char texto[8];
    std::snprintf(texto, sizeof texto, "%02x", static_cast<unsigned char>(novo->info[0]));
    registro(texto);
  } else if (op == "compara") {
    if (!elemento(1, e) || !elemento(2, f)) return false;
    const int s = chamar([&] { return e.compara(&f); });
    registro(std::string(s < 0 ? "-1" : s > 0 ? "1" : "0") + " " + hex(e) + " " + hex(f));
  } else if (op == "tamanho") {
    Lista& l = lista();
    registro(std::to_string(static_cast<long>(chamar([&] { return l.Tamanho(); }))));
  } else if (op == "fim") {
    Lista& l = lista();
    registro(std::to_string(static_cast<long>(chamar([&] { return l.Fim(); }))));
  } else if (op == "vazia") {
    Lista& l = lista();
    registro(chamar([&] { return l.Lista_vazia(); }) ? "1" : "0");
  } else if (op == "cheia") {
    Lista& l = lista();
    registro(chamar([&] { return l.Lista_cheia(); }) ? "1" : "0");
  } else if (op == "inserir") {
    if (!elemento(1, e)) return false;
    Lista& l = lista();
    registro(chamar([&] { return l.Inserir(&e); }) ? "1" : "0");
  } else if (op == "inserir_vetor") {
    if (!numero(1, a) || a < 0 || a >= vagas()) return false;
    Lista& l = lista();
    registro(chamar([&] { return l.Inserir(&l.A[a]); }) ? "1" : "0");
  } else if (op == "estado") {
    registro(estado());
  } else if (op == "imprimir") {
    registro("");
    Lista& l = lista();
    chamar([&] {
      l.Imprimir();
      return 0;
    });
    std::fflush(stdout);
    campos_[0] = "fim_imprimir";
    registro("");
  } else if (op == "busbin") {
    if (!numero(1, a) || !numero(2, b) || !elemento(3, e)) return false;
    Lista& l = lista();
    registro(std::to_string(static_cast<long>(
        chamar([&] { return l.busbin(static_cast<int>(a), static_cast<int>(b), &e); }))));
  } else if (op == "localizar") {
    if (!elemento(1, e)) return false;
    Lista& l = lista();
    registro(std::to_string(static_cast<long>(chamar([&] { return l.Localizar(&e); }))));
  } else if (op == "buscar") {
    if (!numero(1, a)) return false;
    Lista& l = lista();
    registro(onde(l, chamar([&] { return l.Buscar(static_cast<int>(a)); })));
  } else if (op == "remover") {
    if (!numero(1, a)) return false;
    Lista& l = lista();
    sujar_pilha();  // the frame remover is about to take
    registro(remover(l, a));
  } else {
    return false;
  }
  ++numero_;
  return true;
}

}  // namespace

// The sanitizers' options, built in, so that the environment of a
// student's code says nothing of the check.
#ifdef CONFERIR_OPCOES_SANITIZADORES
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
  return "detect_leaks=0:hard_rss_limit_mb=512:allocator_may_return_null=1";
}
extern "C" __attribute__((visibility("default"), used)) const char* __ubsan_default_options() {
  return "print_stacktrace=1";
}
// NOLINTEND(bugprone-reserved-identifier)
#endif

int main() {
  // Every element travels as 50 bytes: a list whose info has another size
  // cannot be driven at all, and says why.
  if (sizeof(Info) != 50) {
    std::fprintf(stderr, "motor: elem::info tem %zu bytes, e não 50\n", sizeof(Info));
    return 2;
  }
  Motor motor;
  std::string linha;
  for (int c; (c = std::getchar()) != EOF;) {
    if (c != '\n') {
      linha += static_cast<char>(c);
      continue;
    }
    if (!motor.aplicar(linha)) {
      std::fputs("motor: linha do roteiro malformada\n", stderr);
      return 2;
    }
    linha.clear();
  }
  std::fputs("fim\n", stdout);
  return 0;
}
