/*
 * Keeps one std::string and lends it out as a C pointer or a reference, both of which a later
 * assign can make stale.
 */
#include <hxl/hxlString.h>

#include <utility>

hxlString::hxlString() = default;
hxlString::hxlString(std::string text) : text_(std::move(text)) {}

const char* hxlString::c_str() const noexcept { return text_.c_str(); }
hxlString::operator const char*() const noexcept { return text_.c_str(); }
const std::string& hxlString::str() const noexcept { return text_; }

void hxlString::assign(std::string text) { text_ = std::move(text); }
bool hxlString::empty() const noexcept { return text_.empty(); }
