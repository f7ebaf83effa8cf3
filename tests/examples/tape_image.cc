/*
 * Makes tar archives for the tests and runs programs for them. WriteVolume lays its files out in a
 * scratch directory inside the image, has tar pack them through Run, then removes the directory;
 * Run gathers what a program prints and returns its status.
 */
#include "examples/tape_image.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "platform/machine/processes.h"

namespace examples {

namespace fs = std::filesystem;

std::string ExamplePath(const std::string& name) {
  // This file lives in tests/examples/ of the source tree.
  return (fs::path(__FILE__).parent_path().parent_path().parent_path() / "examples" / name)
      .string();
}

void WriteVolume(const std::string& image, const std::string& volume,
                 const std::map<std::string, std::string>& files, bool dotSlash) {
  const fs::path source = fs::path(image) / (volume + ".files");
  fs::create_directories(source);
  // The -- ends tar's options, so a member name that begins with a dash is still taken as a file.
  std::vector<std::string> arguments = {"-c", "-f", fs::absolute(fs::path(image) / volume).string(),
                                        "-C", source.string(), "--"};
  for (const auto& [name, contents] : files) {
    // A name such as sub/DEEP.TXT needs its directory first, or the stream could not create the
    // file.
    fs::create_directories((source / name).parent_path());
    std::ofstream(source / name, std::ios::binary) << contents;
    arguments.push_back(dotSlash ? "./" + name : name);
  }
  std::string output;
  if (Run("/bin/tar", arguments, output) != 0) throw std::runtime_error("tar: " + output);
  // A directory left in the image would be one more entry for a tool that reads it.
  fs::remove_all(source);
}

int Run(const std::string& program, const std::vector<std::string>& arguments,
        std::string& output) {
  output.clear();
  lintel::PosixProcessRunner runner;
  return runner.RunBatch(program, arguments, [&](std::string_view chunk) { output += chunk; });
}

}  // namespace examples
