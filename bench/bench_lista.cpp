// What the list and a whole run cost, each beside the same work done a
// way a user could pick instead, so that every figure is a ratio measured
// in one run (bench/razoes.py prints them).
//
//   Lista_*  the sorted static list        Vetor_*  std::vector of 50-char
//                                                   arrays, std::upper_bound /
//                                                   lower_bound, insert, erase
//   Execucao a whole dialogue, count 100    Piso     the same bytes written
//                                                   with the same flushes
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fluxos.h"
#include "gerador.h"
#include "main3.h"
#include "tad3.h"

namespace {

using Texto = std::array<char, 50>;

// elem::compara's comparison, written out here so that the vector's side
// gets it inline, as the list's walk does inside tad3.cpp: the ratios then
// compare the number of comparisons and copies, not two ways of calling
// one comparison. main checks that it orders as elem::compara does.
int comparar_sem_caixa(const char* a, const char* b) {
  auto minuscula = [](char c) {
    const int v = static_cast<unsigned char>(c);
    return v >= 'A' && v <= 'Z' ? v - 'A' + 'a' : v;
  };
  while (*a != '\0' && minuscula(*a) == minuscula(*b)) {
    ++a;
    ++b;
  }
  return minuscula(*a) - minuscula(*b);
}

bool menor(const Texto& a, const Texto& b) { return comparar_sem_caixa(a.data(), b.data()) < 0; }

int sinal(int v) { return (v > 0) - (v < 0); }

// Whether comparar_sem_caixa gives the sign elem::compara gives, for every
// pair of bytes, alone and behind letters equal up to case, before the
// end of the text or before another letter.
bool ordena_como_compara() {
  for (int x = 1; x < 256; ++x) {
    for (int y = 1; y < 256; ++y) {
      elem a;
      elem b;
      std::snprintf(a.info, sizeof a.info, "%c", x);
      std::snprintf(b.info, sizeof b.info, "%c", y);
      elem c;
      elem d;
      std::snprintf(c.info, sizeof c.info, "aA%c", x);
      std::snprintf(d.info, sizeof d.info, "Aa%cz", y);
      if (sinal(comparar_sem_caixa(a.info, b.info)) != sinal(a.compara(&b)) ||
          sinal(comparar_sem_caixa(c.info, d.info)) != sinal(c.compara(&d))) {
        return false;
      }
    }
  }
  return true;
}

// The 100 phrases of the sequence, the initial one first.
std::vector<elem> frases() {
  std::vector<elem> f(100);
  std::strcpy(f[0].info, "Teste de TADs");
  for (std::size_t i = 1; i < f.size(); ++i) {
    f[i] = f[i - 1];
    gerar(&f[i], 13);
  }
  return f;
}

std::vector<Texto> como_textos(const std::vector<elem>& f) {
  std::vector<Texto> t(f.size());
  for (std::size_t i = 0; i < f.size(); ++i) std::memcpy(t[i].data(), f[i].info, 50);
  return t;
}

Lista lista_cheia(const std::vector<elem>& f) {
  Lista l;
  for (const elem& e : f) l.Inserir(&e);
  return l;
}

std::vector<Texto> vetor_cheio(const std::vector<Texto>& t) {
  std::vector<Texto> v;
  v.reserve(100);
  for (const Texto& x : t) v.insert(std::upper_bound(v.begin(), v.end(), x, menor), x);
  return v;
}

// ---- Filling an empty list with the 100 phrases ----------------------

void Lista_Encher(benchmark::State& state) {
  const std::vector<elem> f = frases();
  Lista l;
  for (auto _ : state) {
    l.nelem = 0;  // empty again, without building a new list
    for (const elem& e : f) l.Inserir(&e);
    benchmark::DoNotOptimize(l.A);
  }
}
BENCHMARK(Lista_Encher);

void Vetor_Encher(benchmark::State& state) {
  const std::vector<Texto> t = como_textos(frases());
  std::vector<Texto> v;
  v.reserve(100);
  for (auto _ : state) {
    v.clear();
    for (const Texto& x : t) v.insert(std::upper_bound(v.begin(), v.end(), x, menor), x);
    benchmark::DoNotOptimize(v.data());
  }
}
BENCHMARK(Vetor_Encher);

// ---- Searching a full list for each of its 100 phrases ---------------

void Lista_Localizar(benchmark::State& state) {
  const std::vector<elem> f = frases();
  const Lista l = lista_cheia(f);
  for (auto _ : state) {
    for (const elem& e : f) benchmark::DoNotOptimize(l.Localizar(&e));
  }
}
BENCHMARK(Lista_Localizar);

void Vetor_Localizar(benchmark::State& state) {
  const std::vector<Texto> t = como_textos(frases());
  const std::vector<Texto> v = vetor_cheio(t);
  for (auto _ : state) {
    for (const Texto& x : t) {
      const auto p = std::lower_bound(v.begin(), v.end(), x, menor);
      const bool achou = p != v.end() && !menor(x, *p);
      benchmark::DoNotOptimize(achou ? p - v.begin() : -1);
    }
  }
}
BENCHMARK(Vetor_Localizar);

// ---- Reaching each of 100 positions ----------------------------------

void Lista_Buscar(benchmark::State& state) {
  Lista l = lista_cheia(frases());
  for (auto _ : state) {
    for (int p = 0; p < 100; ++p) benchmark::DoNotOptimize(l.Buscar(p));
  }
}
BENCHMARK(Lista_Buscar);

void Vetor_Buscar(benchmark::State& state) {
  std::vector<Texto> v = vetor_cheio(como_textos(frases()));
  for (auto _ : state) {
    for (int p = 0; p < 100; ++p) {
      Texto* t = p >= 0 && p < static_cast<int>(v.size()) ? &v[p] : nullptr;
      benchmark::DoNotOptimize(t);
    }
  }
}
BENCHMARK(Vetor_Buscar);

// ---- Emptying a full list from the front: a copy of the full list, then
// Remover(0) (erase(begin())) 100 times -------------------------------

void Lista_RemoverFrente(benchmark::State& state) {
  const Lista cheia = lista_cheia(frases());
  Lista l;
  for (auto _ : state) {
    l = cheia;
    while (!l.Lista_vazia()) benchmark::DoNotOptimize(l.Remover(0));
  }
}
BENCHMARK(Lista_RemoverFrente);

void Vetor_RemoverFrente(benchmark::State& state) {
  const std::vector<Texto> cheio = vetor_cheio(como_textos(frases()));
  std::vector<Texto> v;
  v.reserve(100);
  for (auto _ : state) {
    v = cheio;
    while (!v.empty()) {
      Texto removido = v.front();
      benchmark::DoNotOptimize(removido);
      v.erase(v.begin());
    }
  }
}
BENCHMARK(Vetor_RemoverFrente);

// ---- A whole run ------------------------------------------------------

// A count of 100, every answer C, every draw 0: 99 insertions, then 77
// removals before the initial phrase is hit at position 0.
std::string entrada_cem() {
  std::string s = "100\n";
  for (int i = 0; i < 300; ++i) s += "c\n";
  return s;
}

int sempre_a_primeira(int /*tamanho*/) { return 0; }

void um_caractere() { static_cast<void>(std::getchar()); }

// The whole dialogue, its standard input a file and its standard output
// /dev/null, through stdio as the program writes it.
void Execucao(benchmark::State& state) {
  Fluxos fluxos(entrada_cem(), 0, "/dev/null");
  if (!fluxos.ok()) {
    state.SkipWithError("a entrada e a saida padrao nao foram apontadas");
    return;
  }
  for (auto _ : state) {
    fluxos.recomecar();
    const int status = testa_lista(sempre_a_primeira, um_caractere);
    benchmark::DoNotOptimize(status);
    if (status != 0) {
      state.SkipWithError("o dialogo nao chegou ao fim (status diferente de 0)");
      break;
    }
  }
}
BENCHMARK(Execucao);

// The end of every prompt after which the dialogue waits, and flushes.
constexpr const char* kEsperas[] = {"lista: ", "continuar: ", "continuar. . . "};

// The same bytes to /dev/null through stdio, flushed where the dialogue
// flushes: before each wait, and after the last line.
void Piso(benchmark::State& state) {
  std::string transcricao;
  {
    Fluxos fluxos(entrada_cem());
    if (!fluxos.ok()) {
      state.SkipWithError("a entrada e a saida padrao da transcricao nao foram apontadas");
      return;
    }
    if (testa_lista(sempre_a_primeira, um_caractere) != 0) {
      state.SkipWithError("o dialogo da transcricao nao chegou ao fim (status diferente de 0)");
      return;
    }
    transcricao = fluxos.saida();
  }
  std::vector<std::string> pedacos;
  std::size_t inicio = 0;
  while (inicio < transcricao.size()) {
    std::size_t fim = transcricao.size();
    for (const char* espera : kEsperas) {
      const std::size_t p = transcricao.find(espera, inicio);
      if (p != std::string::npos) fim = std::min(fim, p + std::strlen(espera));
    }
    pedacos.push_back(transcricao.substr(inicio, fim - inicio));
    inicio = fim;
  }
  Fluxos fluxos("", 0, "/dev/null");
  if (!fluxos.ok()) {
    state.SkipWithError("a saida padrao nao foi apontada");
    return;
  }
  for (auto _ : state) {
    for (const std::string& p : pedacos) {
      std::fwrite(p.data(), 1, p.size(), stdout);
      std::fflush(stdout);
    }
  }
  state.counters["descargas"] = static_cast<double>(pedacos.size());
}
BENCHMARK(Piso);

}  // namespace

int main(int argc, char** argv) {
  if (!ordena_como_compara()) {
    std::fputs("tad3_bench: the vector's comparison does not order as elem::compara\n", stderr);
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
