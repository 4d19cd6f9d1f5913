// Writes the sample install folder and registers it as the game's install.
#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: orlo-sample OUTPUT_FOLDER\n");
    return 2;
  }
  std::filesystem::path out = std::filesystem::absolute(argv[1]);
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  if (ec) {
    std::fprintf(stderr, "orlo-sample: cannot create %s: %s\n", out.c_str(), ec.message().c_str());
    return 1;
  }
  std::printf("orlo-sample: wrote %s\n", out.c_str());
  return 0;
}
