// tad3: a static sorted list of short texts.
//
// `elem` is one text of at most 49 characters in a fixed 50-character
// buffer. `Lista` keeps up to 100 elements in ascending order, ignoring
// letter case, inside one array of its own: it allocates nothing, copies
// elements whole (all 50 characters, never by string copy) and never keeps
// a pointer to a caller's element.
//
// Positions are 0-based. A search answers -1 for "not found", `Buscar` a
// null pointer for "no such position" and `Remover` the empty text for a
// refused removal. When the list is full (100 elements) `Inserir` answers
// false and changes nothing. No operation prints an error or throws.
//
// Each "Requires:" below is what a call must meet; breaking it is
// undefined behaviour. Builds with assertions on stop such a call.
//
//   Lista lista;
//   elem e;
//   std::snprintf(e.info, sizeof e.info, "%s", "Teste de TADs");
//   lista.Inserir(&e);            // true: the list now holds one element
//   int p = lista.Localizar(&e);  // 0
#ifndef TAD3_TAD3_H
#define TAD3_TAD3_H

class elem {
 public:
  // A NUL-terminated text of at most 49 characters.
  char info[50];

  // Makes the empty text: sets info[0] to the terminator and leaves the
  // other 49 characters as they are.
  elem();

  // Compares this text with b's ignoring case (A-Z fold to a-z, bytes
  // compared as unsigned): negative, zero or positive as this text sorts
  // before, equal to or after b's. Only the sign means anything.
  // Requires: b is not null.
  int compara(const elem* b) const;
};

class Lista {
 public:
  // The most elements a list holds; the array has one slot more, never
  // filled.
  static constexpr int MAXIMO = 100;

  // Number of elements held, 0 to 100.
  int nelem;
  // A[0] .. A[nelem - 1] hold the elements in ascending order under
  // elem::compara; the slots behind them are not elements.
  elem A[MAXIMO + 1];

  // An empty list whose 101 slots all hold the empty text.
  Lista();

  // The number of elements.
  int Tamanho() const { return nelem; }
  // The position of the last element; -1 when the list is empty.
  int Fim() const { return nelem - 1; }
  // True when the list holds no element.
  bool Lista_vazia() const { return nelem == 0; }
  // True when the list holds 100 elements.
  bool Lista_cheia() const { return nelem == MAXIMO; }

  // Inserts a whole copy of *x at its sorted place and answers true; when
  // the list is full, answers false and changes nothing. The place is
  // behind every element that does not sort after *x, so equal elements
  // keep their order of arrival; then, one step only, a text equal to its
  // left neighbour ignoring case but smaller under the exact comparison
  // (strcmp) goes in front of that neighbour. x is not kept and may point
  // into this list. No comparison on an empty list; at most 8 on a fuller
  // one (a bisection and the tie-break). Requires: x is not null.
  bool Inserir(const elem* x);

  // Writes the elements in order, each as its text and a newline, to
  // standard output. An empty list writes nothing.
  void Imprimir() const;
  // The same lines, written with `saida << texto << "\n"` to any
  // destination that takes texts that way (a std::ostream, the program's
  // own buffered output).
  template <typename Destino>
  void Imprimir(Destino& saida) const {
    for (int i = 0; i <= Fim(); ++i) saida << A[i].info << "\n";
  }

  // Recursive bisection over positions ini to fim, both included: the
  // position of an element equal to *x ignoring case, or -1. Among several
  // equal elements, whichever the bisection meets first.
  // Requires: the range is empty (ini > fim) or lies inside 0 .. Fim(),
  // and x is not null.
  int busbin(int ini, int fim, const elem* x) const;

  // The place where Inserir puts a new element equal to *x: the position
  // behind every element that does not sort after *x, 0 to Tamanho().
  // Found by bisection, as the list is sorted: at most 7 comparisons.
  // Requires: x is not null.
  int lugar(const elem* x) const;

  // busbin over the whole list: the position of an element equal to *x
  // ignoring case, or -1. Requires: x is not null.
  int Localizar(const elem* x) const;

  // True when p is the position of an element, 0 .. Fim(): false when
  // p > Fim(), p < 0 or the list is empty. The last test never decides by
  // itself (an empty list's Fim() is -1, so every p fails one of the first
  // two); it states the third case of the rule as a reader looks for it.
  bool posicao_valida(int p) const { return p <= Fim() && p >= 0 && !Lista_vazia(); }

  // The element at position p, or null when p is no element's position.
  // The pointer is valid until the list next changes.
  elem* Buscar(int p) { return posicao_valida(p) ? &A[p] : nullptr; }
  const elem* Buscar(int p) const { return posicao_valida(p) ? &A[p] : nullptr; }

  // Removes the element at position p and returns a whole copy of it; the
  // elements behind it move down by one. When p is no element's position,
  // returns the empty text and changes nothing. That answer looks like
  // the removal of an element whose text is empty: a caller that must
  // tell them apart checks that Buscar(p) is not null first, or compares
  // Tamanho() before and after.
  elem Remover(int p);
};

#endif  // TAD3_TAD3_H
