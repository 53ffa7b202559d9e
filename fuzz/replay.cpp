// Replays files through the fuzz target without libFuzzer, so that the
// committed corpus runs as an ordinary test with any compiler.
// Usage: fuzz_replay FILE_OR_DIRECTORY...
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// Each argument is replayed as one file or, if a directory, as the regular files directly inside
// it, and the first unreadable file ends the run with status 1. A violated property aborts inside
// the target, so the final count is reached only when no input failed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho);

namespace {

bool repetir(const std::filesystem::path& caminho) {
  std::ifstream arquivo(caminho, std::ios::binary);
  if (!arquivo) {
    std::fprintf(stderr, "nao foi possivel ler %s\n", caminho.string().c_str());
    return false;
  }
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::vector<char> bytes((std::istreambuf_iterator<char>(arquivo)),
                                std::istreambuf_iterator<char>());
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int repetidos = 0;
  for (int i = 1; i < argc; ++i) {
    const std::filesystem::path caminho(argv[i]);
    if (std::filesystem::is_directory(caminho)) {
      for (const auto& item : std::filesystem::directory_iterator(caminho)) {
        if (!item.is_regular_file()) continue;
        if (!repetir(item.path())) return 1;
        ++repetidos;
      }
    } else {
      if (!repetir(caminho)) return 1;
      ++repetidos;
    }
  }
  std::printf("%d entradas repetidas sem falha\n", repetidos);
  // No arguments, or only empty directories, gives 1, so a run that replayed nothing cannot pass.
  return repetidos > 0 ? 0 : 1;
}
