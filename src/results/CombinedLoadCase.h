#pragma once

namespace Brevant::Impl {

/// The name of the result that holds a design part's extremes over all its
/// load cases: made by the result extraction, looked for by the client study
/// result.
inline constexpr const char* kCombinedLoadCase = "CombinedLoadCase";

}  // namespace Brevant::Impl
