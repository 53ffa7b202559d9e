#!/usr/bin/env python3
"""The presets as each host sees them.

Usage: presets.py CMakePresets.json CMAKE

Visual Studio offers the presets whose condition holds on its host. This
evaluates every preset's condition (with what it inherits) for a Windows,
a Linux and a macOS host, and checks that Windows is offered the MSVC
presets only, the other hosts never see them, every build and test preset
is offered exactly where its configure preset is, a workflow's steps go
together, and the test presets fail on no tests and show the output of a
failing one. What it computes for this host is checked against CMake's
own list, so that the evaluation is CMake's.
"""
import json
import os
import platform
import re
import subprocess
import sys

HOSTS = ("Windows", "Linux", "Darwin")
VISUAL_STUDIO = re.compile(r"^Visual Studio \d+ \d{4}$")


def expandir(texto, host):
    return texto.replace("${hostSystemName}", host)


def vale(condicao, host):
    """Evaluates a preset condition as CMake does, for `host`."""
    if condicao is None or isinstance(condicao, bool):
        return condicao is not False
    tipo = condicao["type"]
    if tipo == "const":
        return condicao["value"]
    if tipo in ("equals", "notEquals"):
        iguais = expandir(condicao["lhs"], host) == expandir(condicao["rhs"], host)
        return iguais == (tipo == "equals")
    if tipo in ("inList", "notInList"):
        dentro = expandir(condicao["string"], host) in [expandir(x, host) for x in condicao["list"]]
        return dentro == (tipo == "inList")
    if tipo in ("matches", "notMatches"):
        achou = re.search(condicao["regex"], expandir(condicao["string"], host)) is not None
        return achou == (tipo == "matches")
    if tipo == "anyOf":
        return any(vale(c, host) for c in condicao["conditions"])
    if tipo == "allOf":
        return all(vale(c, host) for c in condicao["conditions"])
    if tipo == "not":
        return not vale(condicao["condition"], host)
    raise ValueError("condicao desconhecida: %r" % tipo)


def resolver(presets):
    """Each preset with what it inherits (the first parent wins, as in
    CMake; name, hidden and inherits are not inherited)."""
    por_nome = {p["name"]: p for p in presets}
    feitos = {}

    def completo(nome):
        if nome in feitos:
            return feitos[nome]
        proprio = por_nome[nome]
        pais = proprio.get("inherits", [])
        resultado = {}
        for pai in reversed([pais] if isinstance(pais, str) else pais):
            herdado = dict(completo(pai))
            for campo in ("name", "hidden", "inherits", "description", "displayName"):
                herdado.pop(campo, None)
            if "cacheVariables" in herdado and "cacheVariables" in resultado:
                herdado["cacheVariables"] = dict(resultado["cacheVariables"],
                                                 **herdado["cacheVariables"])
            resultado.update(herdado)
        for campo, valor in proprio.items():
            if campo == "cacheVariables" and "cacheVariables" in resultado:
                valor = dict(resultado["cacheVariables"], **valor)
            resultado[campo] = valor
        feitos[nome] = resultado
        return resultado

    return {nome: completo(nome) for nome in por_nome}


def oferecidos(resolvidos, host):
    return {n for n, p in resolvidos.items() if not p.get("hidden") and vale(p.get("condition"), host)}


def conferir(documento, problemas):
    config = resolver(documento["configurePresets"])
    builds = resolver(documento.get("buildPresets", []))
    testes = resolver(documento.get("testPresets", []))
    windows = oferecidos(config, "Windows")
    if not windows:
        problemas.append("nenhum preset de configuracao no Windows")
    for nome in windows:
        p = config[nome]
        if not VISUAL_STUDIO.match(p.get("generator", "")):
            problemas.append("%s no Windows sem o gerador do Visual Studio" % nome)
        variaveis = p.get("cacheVariables", {})
        if "toolchainFile" in p or "CMAKE_CXX_COMPILER" in variaveis or "CMAKE_CXX_FLAGS" in variaveis:
            problemas.append("%s no Windows escolhe compilador, toolchain ou opcoes" % nome)
        if variaveis.get("TAD3_TESTS") != "AUTO" or variaveis.get("TAD3_VCPKG") != "ON":
            problemas.append("%s no Windows: sem TAD3_TESTS=AUTO e TAD3_VCPKG=ON" % nome)
    for host in ("Linux", "Darwin"):
        for nome in oferecidos(config, host):
            if VISUAL_STUDIO.match(config[nome].get("generator", "")):
                problemas.append("%s (Visual Studio) oferecido em %s" % (nome, host))
    for nome in ("default", "ci", "programa"):
        if nome not in oferecidos(config, "Linux"):
            problemas.append("%s nao oferecido no Linux" % nome)
    if config["default"].get("cacheVariables", {}).get("TAD3_TESTS") != "ON":
        problemas.append("o preset dos testes deixa testes de fora (TAD3_TESTS nao e ON)")

    for tipo, grupo in (("build", builds), ("test", testes)):
        for nome, p in grupo.items():
            if p.get("hidden"):
                continue
            alvo = p.get("configurePreset")
            if alvo not in config:
                problemas.append("%s %s: configurePreset %r nao existe" % (tipo, nome, alvo))
                continue
            for host in HOSTS:
                if vale(p.get("condition"), host) != (alvo in oferecidos(config, host)):
                    problemas.append("%s %s e %s oferecidos de modo diferente em %s"
                                     % (tipo, nome, alvo, host))
    for nome, p in testes.items():
        if p.get("hidden"):
            continue
        if not p.get("output", {}).get("outputOnFailure"):
            problemas.append("test %s sem outputOnFailure" % nome)
        if p.get("execution", {}).get("noTestsAction") != "error":
            problemas.append("test %s sem noTestsAction error" % nome)
    if not any(vale(p.get("condition"), "Windows") for n, p in testes.items() if not p.get("hidden")):
        problemas.append("nenhum preset de teste no Windows")

    por_tipo = {"configure": config, "build": builds, "test": testes}
    for fluxo in documento.get("workflowPresets", []):
        passos = fluxo["steps"]
        base = passos[0]["name"]
        for passo in passos:
            p = por_tipo[passo["type"]][passo["name"]]
            alvo = passo["name"] if passo["type"] == "configure" else p.get("configurePreset")
            if alvo != base:
                problemas.append("workflow %s: o passo %s %s usa %s" % (
                    fluxo["name"], passo["type"], passo["name"], alvo))
    return config


def conferir_com_o_cmake(cmake, caminho, config, problemas):
    """CMake's own list of configure presets on this host is what the
    evaluation above gives for it."""
    pasta = os.path.dirname(os.path.abspath(caminho))
    r = subprocess.run([cmake, "--list-presets=configure"], cwd=pasta, capture_output=True,
                       text=True, timeout=60)
    if r.returncode != 0:
        problemas.append("cmake --list-presets falhou: %s" % r.stderr)
        return
    listados = set(re.findall(r'^\s+"([^"]+)"', r.stdout, re.M))
    calculados = oferecidos(config, platform.system())
    if listados != calculados:
        problemas.append("o CMake lista %s; o calculo da %s" % (sorted(listados), sorted(calculados)))


def main():
    caminho, cmake = sys.argv[1], sys.argv[2]
    with open(caminho) as f:
        documento = json.load(f)
    problemas = []
    config = conferir(documento, problemas)
    conferir_com_o_cmake(cmake, caminho, config, problemas)
    for host in HOSTS:
        print("%s: %s" % (host, ", ".join(sorted(oferecidos(config, host)))))
    for p in problemas:
        print("FALHOU: " + p)
    print("%d problemas" % len(problemas))
    return 1 if problemas else 0


if __name__ == "__main__":
    sys.exit(main())
