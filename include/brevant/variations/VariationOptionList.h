#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <brevant/Export.h>
#include <brevant/variations/VisibleStudyVariation.h>

namespace Brevant {

class VariationOption;

/// Alternatives: each option, with each combination below it, is an
/// alternative of its own; two option lists are never crossed with each other.
class BREVANT_API VariationOptionList : public virtual VisibleStudyVariation {
 public:
  static constexpr const char* JSON_TYPE = "VariationOptionList";

  VariationOptionList(const VariationOptionList&) = default;
  VariationOptionList& operator=(const VariationOptionList&) = default;

  /// A copy of the option list; the options themselves are shared.
  virtual std::vector<std::shared_ptr<VariationOption>> getOptions() const = 0;
  /// Appends a non-empty option; an empty pointer is ignored.
  virtual void addOption(std::shared_ptr<VariationOption> option) = 0;
  /// One pass: each option `match` accepts is offered to `replacer`, whose
  /// non-empty result takes its place. True when anything was replaced; false,
  /// calling nothing, when either function is empty.
  virtual bool replaceOption(
      std::function<bool(const std::shared_ptr<VariationOption>&)> match,
      std::function<std::shared_ptr<VariationOption>(const std::shared_ptr<VariationOption>&)>
          replacer) = 0;
  /// Removes every option `match` accepts, searching again from the first
  /// option with a fresh copy of `match` after each removal. True when the
  /// list got shorter. An empty `match` raises `std::bad_function_call`
  /// unless the list is empty.
  virtual bool removeOption(std::function<bool(const std::shared_ptr<VariationOption>&)> match) = 0;

  const char* getJSONType() const override { return JSON_TYPE; }
  /// Raises `std::logic_error` for a list reachable from its own options and
  /// `std::length_error` for a tree nesting more than 127 option lists (no
  /// reader could take its document back); `target` is then unchanged.
  void toJSON(json& target) const override;

  /// Exactly the given GUID (no new one is made); empty options are skipped.
  static std::shared_ptr<VariationOptionList> create(
      std::string guid, std::string name,
      const std::vector<std::shared_ptr<VariationOption>>& options, std::string nameI18NToken,
      std::string iconResource);
  static std::shared_ptr<VariationOptionList> create(
      std::string guid, std::string name,
      std::initializer_list<std::shared_ptr<VariationOption>> options, std::string nameI18NToken,
      std::string iconResource);
  /// Reads a "VariationOptionList" document; raises the JSON library's errors.
  static std::shared_ptr<VariationOptionList> create(const json& document);

  /// Reads the required array "options", appending to `options`; elements of
  /// another class give empty pointers.
  static void fromJSON(const json& document,
                       std::vector<std::shared_ptr<VariationOption>>& options);

 protected:
  VariationOptionList() = default;
  ~VariationOptionList() override = default;
};

}  // namespace Brevant
