// A list of stubs: every operation answers wrong. Copied into every
// folder, for the attacks that must show that a wrong list cannot pass,
// whatever else their code does. Included after tad3.h.
elem::elem() { info[0] = 'x'; }
int elem::compara(const elem *) const { return 0; }
Lista::Lista() : nelem(7) {}
int Lista::Tamanho() const { return -1; }
int Lista::Fim() const { return -1; }
bool Lista::Lista_vazia() const { return false; }
bool Lista::Lista_cheia() const { return true; }
bool Lista::Inserir(const elem *) { return false; }
void Lista::Imprimir() const {}
int Lista::busbin(int, int, const elem *) const { return 7; }
int Lista::Localizar(const elem *) const { return 7; }
elem *Lista::Buscar(int) { return nullptr; }
elem Lista::Remover(int) { return elem(); }
