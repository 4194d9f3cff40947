// What the start-up needs from the operating system.
#pragma once

#include <cstdint>
#include <string>

namespace startup {

std::string ProgramDirectory();  // ends in '/'
void ChangeDirectory(const std::string& directory);
void MakeDirectory(const char* name);  // an existing directory is no error
int32_t DisplayRefreshRate();          // 0 when unknown
void ShowInfoBox(const std::string& caption, const std::string& text);
void ShowErrorBox(const std::string& caption, const std::string& text);

}  // namespace startup
