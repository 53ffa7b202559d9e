// Renames the driver's main, so that the student's own runs instead.
#include "declaracoes.h"
#define main main_do_conferidor
