// The order of the list's texts: a case-insensitive comparison, the one
// piece of the list that is written differently on Windows.
#ifndef TAD3_COMPARACAO_H
#define TAD3_COMPARACAO_H

// Compares two NUL-terminated texts ignoring letter case: A-Z fold to a-z
// and the bytes are compared as unsigned values, so a byte of 128 or more
// sorts after 'z'. Returns a negative number, zero or a positive number;
// only the sign means anything. This is strcasecmp in the "C" locale,
// which the program never changes; on Windows the same rule written out,
// as _stricmp has it in that locale.
// Requires: a and b are not null.
int comparar_sem_caixa(const char* a, const char* b);

#endif  // TAD3_COMPARACAO_H
