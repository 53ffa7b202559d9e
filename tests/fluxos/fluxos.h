// The process's standard streams pointed at files, so that the dialogue
// (src/main3.cpp), which reads standard input and writes standard output
// through stdio, runs in-process: in the tests, the fuzz target and the
// benchmarks. Standard C, and the descriptor calls that Windows has too
// (_dup, _dup2), to put standard output back afterwards.
#ifndef TAD3_TESTS_FLUXOS_H
#define TAD3_TESTS_FLUXOS_H

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#include <process.h>
#else
#include <unistd.h>
#endif

namespace fluxos {

#ifdef _WIN32
inline int duplicar(int fd) { return _dup(fd); }
inline int duplicar_em(int fd, int destino) { return _dup2(fd, destino); }
inline void fechar(int fd) { _close(fd); }
inline int descritor(std::FILE* f) { return _fileno(f); }
inline long processo() { return _getpid(); }
constexpr const char* kNulo = "NUL";
#else
inline int duplicar(int fd) { return dup(fd); }
inline int duplicar_em(int fd, int destino) { return dup2(fd, destino); }
inline void fechar(int fd) { close(fd); }
inline int descritor(std::FILE* f) { return fileno(f); }
inline long processo() { return getpid(); }
constexpr const char* kNulo = "/dev/null";
#endif

// A new path for a temporary file, unique among this process's and
// others' (tests run in parallel, a process each).
inline std::string caminho_temporario(const char* sufixo) {
  static unsigned proximo = 0;
  std::error_code erro;
  std::filesystem::path pasta = std::filesystem::temp_directory_path(erro);
  if (erro) pasta = ".";
  const std::string nome =
      "tad3-" + std::to_string(processo()) + "-" + std::to_string(proximo++) + sufixo;
  return (pasta / nome).string();
}

// The whole of a file, read in binary.
inline std::string conteudo(const std::string& caminho) {
  std::string texto;
  if (std::FILE* f = std::fopen(caminho.c_str(), "rb")) {
    char bloco[4096];
    for (std::size_t n; (n = std::fread(bloco, 1, sizeof bloco, f)) > 0;) texto.append(bloco, n);
    std::fclose(f);
  }
  return texto;
}

}  // namespace fluxos

// While it lives, standard input reads `entrada` from a file, `pedaco`
// bytes a read (1: a byte at a time, as a pipe may hand them out; 0:
// stdio's own buffer), and standard output writes into a new temporary
// file, or into `destino` when given. Then standard output is put back as
// it was, and standard input reads nothing.
class Fluxos {
 public:
  explicit Fluxos(const std::string& entrada, std::size_t pedaco = 0, const char* destino = nullptr)
      : entrada_(fluxos::caminho_temporario(".entrada")),
        saida_(destino != nullptr ? destino : fluxos::caminho_temporario(".saida")),
        saida_temporaria_(destino == nullptr) {
    std::FILE* f = std::fopen(entrada_.c_str(), "wb");
    if (f == nullptr) return;
    const bool escrita = std::fwrite(entrada.data(), 1, entrada.size(), f) == entrada.size();
    if (std::fclose(f) != 0 || !escrita) return;
    if (std::freopen(entrada_.c_str(), "rb", stdin) == nullptr) return;
    if (pedaco == 1) {
      std::setvbuf(stdin, nullptr, _IONBF, 0);
    } else if (pedaco > 1) {
      buffer_.reset(new char[pedaco]);
      std::setvbuf(stdin, buffer_.get(), _IOFBF, pedaco);
    }
    std::fflush(stdout);
    guarda_ = fluxos::duplicar(fluxos::descritor(stdout));
    if (guarda_ == -1) return;
    ok_ = std::freopen(saida_.c_str(), "wb", stdout) != nullptr;
  }

  Fluxos(const Fluxos&) = delete;
  Fluxos& operator=(const Fluxos&) = delete;

  ~Fluxos() {
    if (guarda_ != -1) {
      std::fflush(stdout);
      fluxos::duplicar_em(guarda_, fluxos::descritor(stdout));
      fluxos::fechar(guarda_);
      std::clearerr(stdout);
    }
    // Before buffer_ goes, and so that the file can be removed on Windows.
    static_cast<void>(std::freopen(fluxos::kNulo, "rb", stdin));
    std::remove(entrada_.c_str());
    if (saida_temporaria_) std::remove(saida_.c_str());
  }

  // Whether both streams were pointed at their files.
  bool ok() const { return ok_; }

  // What standard output has received, flushed first.
  std::string saida() {
    std::fflush(stdout);
    return fluxos::conteudo(saida_);
  }

  // What standard input has not handed out yet, read to its end.
  std::string resto() {
    std::string texto;
    for (int c = std::getchar(); c != EOF; c = std::getchar()) texto += static_cast<char>(c);
    return texto;
  }

  // Standard input read again from its start, standard output left as it is.
  void recomecar() { std::rewind(stdin); }

 private:
  std::string entrada_;
  std::string saida_;
  bool saida_temporaria_;
  std::unique_ptr<char[]> buffer_;  // standard input's buffer, when pedaco > 1
  int guarda_ = -1;                 // the process's standard output, put back at the end
  bool ok_ = false;
};

#endif  // TAD3_TESTS_FLUXOS_H
