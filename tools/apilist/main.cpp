// apilist: lists the script API as the program binds it. It starts the
// script host with the program's registrations and reads back what is bound:
// the free functions with their forms, the classes with their fields (and
// whether they are read-only) and methods, the constants by group, and the
// other globals and library fields the host adds to plain Lua 5.1.
//
//   apilist               prints the listing (Markdown) on standard output
//   apilist --write FILE  puts it between the marker lines of FILE
//                         (content/REFERENCE.md)
//   apilist --check FILE  exits with 1, naming them, when FILE misses bound
//                         names or its listing is not the current one
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "api/api.h"
#include "api_listing.h"
#include "reference_text.h"
#include "script/script.h"

namespace {

std::optional<std::string> ReadText(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

int Usage() {
  std::fprintf(stderr, "usage: apilist [--write FILE | --check FILE]\n");
  return 2;
}

int Write(const char* path, const std::string& part) {
  const std::optional<std::string> text = ReadText(path);
  const std::optional<std::string> updated =
      text ? apilist::WithGeneratedPart(*text, part) : std::nullopt;
  if (!updated) {
    std::fprintf(stderr, "apilist: %s cannot be read or has no marker lines\n", path);
    return 1;
  }
  if (*updated == *text) return 0;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << *updated;
  if (!out.flush()) {
    std::fprintf(stderr, "apilist: cannot write %s\n", path);
    return 1;
  }
  return 0;
}

int Check(const char* path, const apilist::Listing& listing, const std::string& part) {
  const std::optional<std::string> text = ReadText(path);
  if (!text) {
    std::fprintf(stderr, "apilist: cannot read %s\n", path);
    return 1;
  }
  int status = 0;
  for (const std::string& name : apilist::MissingNames(listing, *text)) {
    std::printf("%s: missing %s\n", path, name.c_str());
    status = 1;
  }
  if (apilist::GeneratedPart(*text) != part) {
    std::printf("%s: the listing is not the current one (apilist --write %s)\n", path, path);
    status = 1;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 1 && argc != 3) return Usage();
  script::Script& host = script::Script::Instance();
  host.Init(api::ScriptApi());
  const apilist::Listing listing = apilist::ListApi(host.state());
  const std::string part = apilist::RenderListing(listing);
  if (argc == 1) {
    std::fputs(part.c_str(), stdout);
    return 0;
  }
  if (std::strcmp(argv[1], "--write") == 0) return Write(argv[2], part);
  if (std::strcmp(argv[1], "--check") == 0) return Check(argv[2], listing, part);
  return Usage();
}
