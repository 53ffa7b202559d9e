"""How long a run of the checker (conferir/conferir.py) may take, derived
from the limits it sets itself, for the tests that run it whole
(conferencia.py, hostis.py): a bound that only a run that hangs reaches,
not a guess at how fast this machine is.

Each folder takes at most its budget or its first build's limit,
whichever is longer, plus the slack its second build gets past the
budget, all of it stretched by the load (caixa.carga(), at most
caixa.CARGA_MAXIMA); the workers take the folders in turns; the run's own
work (the clock, this program's records and transcripts) takes at most
the limits the checker sets on it, which the load does not stretch."""
import importlib.machinery
import math
import os
import sys
import types

# The checker's limits these bounds derive from, besides those read from
# it (the folder's budget, the build's limit, the load's stretch):
# conferir.py gives each of this program's own runs (the clock's builds,
# the reference driver, each reference transcript) 120 s, its check that
# bubblewrap starts 30 s, and a killed command up to 2 s to be reaped,
# then the final wait of a program 10 s. A folder's own work outside its
# commands (copies, judging) is given FOLGA_DA_PASTA.
LIMITE_DO_QUE_E_NOSSO = 120
LIMITE_DO_SANDBOX = 30
FIM_DE_UM_COMANDO = 2 + 10
FOLGA_DA_PASTA = 15


def modulo_do_conferidor(conferidor):
    """conferir.py (or a copy of it) as a module, its caixa and juiz beside it."""
    pasta = os.path.dirname(conferidor)
    for caminho in (pasta, os.path.join(pasta, "juiz"), os.path.join(pasta, "caixa")):
        if caminho not in sys.path:  # before tests/, which has modules of the same names
            sys.path.insert(0, caminho)
    modulo = types.ModuleType("conferir_sob_teste")
    modulo.__file__ = conferidor
    importlib.machinery.SourceFileLoader(modulo.__name__, conferidor).exec_module(modulo)
    return modulo


class Limites:
    """How long a run of the checker may take, from its own limits."""

    def __init__(self, conferir):
        orcamento = conferir.ORCAMENTO_DA_PASTA
        compilacao = conferir.caixa.LIMITE_DO_COMPILADOR
        # A folder: its first build may use the whole build limit, the
        # budget covers its runs, and its second build may go past the
        # budget by half the build limit (caixa.Espaco.compilar); each of
        # these is stretched by the load when it starts, by at most
        # CARGA_MAXIMA.
        self.pasta = (max(compilacao, orcamento) + compilacao / 2 + 3 * FIM_DE_UM_COMANDO
                      + FOLGA_DA_PASTA) * conferir.caixa.CARGA_MAXIMA
        # Once a run: the clock built once a second, the reference driver,
        # this program's transcripts, and the check of bubblewrap.
        proprios = len(conferir.principal.RELOGIOS) + 1 + len(conferir.principal.CASOS)
        self.rodada = (proprios * (LIMITE_DO_QUE_E_NOSSO + FIM_DE_UM_COMANDO) + LIMITE_DO_SANDBOX
                       + FIM_DE_UM_COMANDO)

    @staticmethod
    def trabalhadores(pastas):
        """As many workers as conferir.py's conferir_tudo starts."""
        return max(1, min(pastas, 2 * (os.cpu_count() or 1), 16))

    def turma(self, pastas):
        return self.rodada + math.ceil(pastas / self.trabalhadores(pastas)) * self.pasta
