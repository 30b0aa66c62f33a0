#pragma once

// Streams over texts for the writer and reader benchmarks, and the check
// that a writer and its floor produce the same bytes.

#include <cstdio>
#include <cstdlib>
#include <streambuf>
#include <string>

namespace Brevant::Bench {

/// Counts what it is given and keeps none of it.
class DiscardingBuffer : public std::streambuf {
 protected:
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

/// Reads a text in place, without the copy a string stream makes.
class TextBuffer : public std::streambuf {
 public:
  explicit TextBuffer(const std::string& text) {
    char* begin = const_cast<char*>(text.data());
    setg(begin, begin, begin + text.size());
  }
};

/// Ends the program when the two texts differ: the ratio would compare
/// different work.
inline void requireSameText(const char* what, const std::string& written,
                            const std::string& floor) {
  if (written == floor) return;
  std::size_t at = 0;
  while (at < written.size() && at < floor.size() && written[at] == floor[at]) ++at;
  const std::size_t from = at < 60 ? 0 : at - 60;
  std::fprintf(stderr,
               "%s: the library's text and the JSON library's text differ at byte %zu "
               "(lengths %zu and %zu)\n--- library:\n%s\n--- floor:\n%s\n",
               what, at, written.size(), floor.size(), written.substr(from, 160).c_str(),
               floor.substr(from, 160).c_str());
  std::abort();
}

}  // namespace Brevant::Bench
