// The one table of cases for the case-insensitive comparison, shared by
// the unit tests of elem::compara and by the check of the Windows build's
// own comparison.
#ifndef TAD3_TESTS_CASOS_COMPARACAO_H
#define TAD3_TESTS_CASOS_COMPARACAO_H

struct CasoComparacao {
  const char* a;
  const char* b;
  int esperado;  // the sign of comparing a with b
};

constexpr CasoComparacao kCasosComparacao[] = {
    // Case variants are equal.
    {"Teste de TADs", "Teste de TADs", 0},
    {"Teste de TADs", "teste de tads", 0},
    {"Teste de TADs", "TESTE DE TADS", 0},
    {"rpMKm jj WCEs", "RPmkM JJ wceS", 0},
    // The empty text first, a prefix first.
    {"", "", 0},
    {"", "a", -1},
    {"", " ", -1},
    {"abc", "abcd", -1},
    {"ABC", "abcd", -1},
    // Letters by alphabet, whatever their case or code.
    {"a", "B", -1},
    {"A", "b", -1},
    {"a", "Z", -1},
    {"Y", "z", -1},
    {"abZ", "ABa", 1},
    // Every character counts: texts equal in their first 8, 12 or 48.
    {"Teste deA", "Teste deb", -1},
    {"Teste de TADs", "Teste de TADt", -1},
    {"Teste de", "Teste de TADs", -1},
    {"Teste de TAD", "Teste de TADs", -1},
    {"mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmma",
     "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmB", -1},
    {"mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmz",
     "mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmZ", 0},
    // Space, then digits, then letters.
    {" ", "0", -1},
    {"9", "A", -1},
    {"9", "a", -1},
    // The six characters between Z and a sort before every letter.
    {"[", "A", -1},
    {"\\", "a", -1},
    {"]", "B", -1},
    {"^", "Z", -1},
    {"_", "A", -1},
    {"`", "a", -1},
    {"`", "z", -1},
    // A byte of 128 or more sorts after z.
    {"\x80", "z", 1},
    {"\xff", "Z", 1},
    {"a\xe9", "az", 1},
    {"\x80", "\xff", -1},
};

#endif  // TAD3_TESTS_CASOS_COMPARACAO_H
