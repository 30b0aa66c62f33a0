#pragma once

#include <string>

/// Owned text handed out through out-parameters; callers read its C text.
class hxlString {
 public:
  hxlString();
  explicit hxlString(std::string text);

  const char* c_str() const noexcept;
  operator const char*() const noexcept;
  const std::string& str() const noexcept;

  void assign(std::string text);
  bool empty() const noexcept;

 private:
  std::string text_;
};
