// Tape images for the tests of the sample door's tools: a directory holding
// one tar archive per volume, made by tar from files the test names.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace examples {

// A file of the sample door tools shipped in examples/ (for example
// "door/REELIX_4.BAT").
std::string ExamplePath(const std::string& name);

// Writes archive image/volume holding each file (name, contents); with
// dotSlash the members are stored as ./NAME, as `tar -C dir -cf ... .` does.
void WriteVolume(const std::string& image, const std::string& volume,
                 const std::map<std::string, std::string>& files, bool dotSlash);

// Runs program with arguments in the working directory, as the door runs its
// batch; output gets standard output and error. Returns the exit status.
int Run(const std::string& program, const std::vector<std::string>& arguments,
        std::string& output);

}  // namespace examples
